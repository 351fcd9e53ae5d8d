#pragma once
// What the bestiary and the recipe book list, read from the content as it stands: every monster
// record under data/enemies and every fusion or master tower whose definition names its recipe.
// The two books' screens ask only this, so the catalogues can take its place in one spot.
#include <memory>
#include <string>
#include <vector>

namespace eld {

class EnemyData;
class TowerData;

class CodexSource {
public:
    // Bestiary order: the catalogue's ids first, in its order, then any other monster by region.
    static std::vector<std::shared_ptr<const EnemyData>> bestiary_entries();
    // Strengths and weaknesses of a monster as short hints.
    static std::vector<std::string> hints(const EnemyData& d);
    // "ab Karte 1 · Leben 30 · Tempo mittel · Rüstung keine · Magieres. keine · Gold 5".
    static std::string stats_text(const EnemyData& d);

    // Every fusion and master tower in the content (recipe of two base kinds).
    static std::vector<std::shared_ptr<const TowerData>> recipe_entries();
    // The tower made from base kinds a and b (in either order), or none.
    static std::shared_ptr<const TowerData> recipe_result(int a, int b);
    // "Bogen + Kanone", the smaller kind first.
    static std::string pair_label(int a, int b);
};

}  // namespace eld
