#pragma once
// TowerPanel — the actions for the selected tower: upgrade, repair, targeting and sell.
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/signal.h"

namespace eld {

class TowerLogic;

// A panel on the screen layer, hidden until a tower is tapped. It shows what the tower can do with
// the gold the player sees and reports which button was pressed; the round screen acts on it.
class TowerPanel {
public:
    static constexpr Vec2 SIZE{380.0f, 470.0f};

    // Adds the (hidden) panel to parent, which outlives it.
    explicit TowerPanel(engine::Control* parent);
    TowerPanel(const TowerPanel&) = delete;
    TowerPanel& operator=(const TowerPanel&) = delete;

    engine::Signal<> upgrade_pressed;
    engine::Signal<> sell_pressed;
    engine::Signal<> repair_pressed;
    engine::Signal<> targeting_pressed;
    // Before the panel shows, so another panel can make room.
    engine::Signal<> opening;

    // Opens on the given half of the screen, away from the tower.
    void open(const TowerLogic& tower, int gold, bool on_left = false);
    void refresh(const TowerLogic& tower, int gold);
    void close();
    bool is_open() const;

private:
    engine::Panel* _panel = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _stats = nullptr;
    engine::Button* _upgrade = nullptr;
    engine::Button* _sell = nullptr;
    engine::Button* _repair = nullptr;
    engine::Button* _targeting = nullptr;
};

}  // namespace eld
