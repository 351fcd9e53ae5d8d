#pragma once
// Every monster of the game as a card: met ones with icon and name and, on a tap, a slowly turning
// figure with its profile, description and hints; the others as a question mark with the region
// they first come from.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/signal.h"

namespace eld::engine {
class Grid;
class Label;
class PreviewView;
class ToggleButton;
class UiRoot;
}  // namespace eld::engine

namespace eld {

class EnemyData;
class EnemyLogic;
class EnemyView;
class PathLine;
class ShapeKit;

class BestiaryScreen : public engine::Control {
public:
    static constexpr const char* DETAIL_START = "Tippe auf ein Monster: Werte, Stärken und Schwächen.";
    static constexpr float TURN_SPEED = 0.8f;

    BestiaryScreen();
    ~BestiaryScreen() override;
    static BestiaryScreen* open(engine::UiRoot& root);
    // The card's caption: "👺\nGoblin" once met (or with show-all), else "?".
    static std::string card_text(const EnemyData& d, bool shown);
    // The detail text of a monster shown.
    static std::string detail_text(const EnemyData& d);

    engine::Signal<> closed;
    void close();
    void set_show_all(bool on);
    // Fills title and grid anew.
    void fill();
    // A tap on the card of entry i.
    void tap(int index);
    const std::string& detail() const;
    const std::string& title() const;
    // The id of the monster whose figure turns in the preview; empty when none.
    const std::string& shown() const { return _shown; }
    int figure_count() const;

private:
    void _show(const std::shared_ptr<const EnemyData>& d);
    engine::UiRoot* _root = nullptr;
    engine::Label* _title = nullptr;
    engine::Grid* _grid = nullptr;
    engine::Label* _detail = nullptr;
    engine::PreviewView* _preview = nullptr;
    std::vector<std::shared_ptr<const EnemyData>> _entries;
    bool _show_all = false;
    std::unique_ptr<ShapeKit> _kit;
    std::shared_ptr<const PathLine> _route;
    std::unique_ptr<EnemyLogic> _logic;
    std::unique_ptr<EnemyView> _view;
    std::string _shown;
};

}  // namespace eld
