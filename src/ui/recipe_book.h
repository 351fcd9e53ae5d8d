#pragma once
// The fusion table: the ten base kinds across and down, each cell the tower their fusion makes
// (icon and short name once discovered, a question mark before), "·" where the game has none.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/signal.h"

namespace eld::engine {
class Label;
class UiRoot;
}  // namespace eld::engine

namespace eld {

class TowerData;

class RecipeBook : public engine::Control {
public:
    static constexpr int PAIRS = 55;
    static constexpr const char* DETAIL_START =
        "Tippe auf ein entdecktes Rezept. Zwei Türme auf Stufe 5 nebeneinander stellen → Fusion!";

    RecipeBook();
    static RecipeBook* open(engine::UiRoot& root);
    // The caption of cell (a, b).
    std::string cell_text(int a, int b) const;
    // A tap on cell (a, b).
    void tap(int a, int b);

    engine::Signal<> closed;
    void close();
    const std::string& detail() const;
    const std::string& title() const;

private:
    std::shared_ptr<const TowerData> _result(int a, int b) const;
    engine::UiRoot* _root = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _detail = nullptr;
    // The fusion of each pair of kinds (a * 10 + b, both orders), none where the game has none.
    std::vector<std::shared_ptr<const TowerData>> _table;
};

}  // namespace eld
