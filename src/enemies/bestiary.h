#pragma once
// The catalogue of every monster of the game, in bestiary order, with two short texts derived from a
// definition: strengths and weaknesses as hints, and a one-line profile.
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace eld {

class EnemyData;

class Bestiary {
public:
    static constexpr std::array<const char*, 30> IDS = {
        "goblin",     "wolf_rider",    "goblin_bomber", "orc",           "harpy",           "shaman",
        "shroomling", "forest_troll",  "skeleton",      "ice_wolf",      "ghost",           "ghost_knight",
        "scorpion",   "mummy",         "sand_digger",   "stone_golem",   "fire_imp",        "lava_golem",
        "drake",      "shadow_runner", "goblin_chief",  "mushroom_king", "bone_colossus",   "scorpion_queen",
        "lava_giant", "grak",          "ogre_king",     "lich",          "sandworm_mother", "pyraxis"};

    static std::vector<std::string> ids();
    // The definition under data/enemies/<id>; none when the content lacks it.
    static std::shared_ptr<EnemyData> data(const std::string& id);
    // German source texts, in a fixed order, each when its condition holds.
    static std::vector<std::string> hints(const EnemyData& definition);
    // "Boss · ab Karte 1 · Leben 700 · Tempo langsam · Rüstung mittel · Magieres. mittel · Gold 150".
    static std::string stats_text(const EnemyData& definition);
    // "keine", "niedrig", "mittel", "hoch" or "sehr hoch" for an armour or magic resistance value.
    static const char* level_word(float value);
    static const char* speed_word(float speed);
};

}  // namespace eld
