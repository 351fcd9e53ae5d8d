/*
 * Builds a hidden column of two labels and four buttons once and reuses it for whichever tower is
 * passed in. open announces itself, picks the side and shows the panel, then lets refresh write
 * every caption from the tower's current values. No tower is stored, so the caller has to call
 * refresh again when the tower or the gold changes. Button presses are only passed on as signals.
 */
#include "src/ui/tower_panel.h"

#include <cmath>

#include "engine/ui/box_container.h"
#include "engine/ui/theme.h"
#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"
#include "src/ui/hud_style.h"

namespace eld {

using namespace engine;

TowerPanel::TowerPanel(Control* parent) {
    BoxStyle style = theme().panel;
    _panel = parent->add<Panel>(style);
    _panel->name = "tower_panel";
    _panel->padding = Vec2(18.0f, 16.0f);
    _panel->place(Anchor::RIGHT, SIZE, Vec2(20.0f, -20.0f));
    _panel->visible = false;
    auto* col = _panel->add<Column>(10.0f);
    _title = HudStyle::label(col, "", 28.0f, "panel_title");
    _stats = HudStyle::label(col, "", 20.0f, "panel_stats");
    _upgrade = HudStyle::button(col, "", Vec2(340.0f, 70.0f), "upgrade_button", 24.0f);
    _repair = HudStyle::button(col, "", Vec2(340.0f, 64.0f), "repair_button", 22.0f);
    _targeting = HudStyle::button(col, "", Vec2(340.0f, 64.0f), "targeting_button", 22.0f);
    _sell = HudStyle::button(col, "", Vec2(340.0f, 64.0f), "sell_button", 22.0f);
    _upgrade->pressed.connect([this] { upgrade_pressed.emit(); });
    _repair->pressed.connect([this] { repair_pressed.emit(); });
    _targeting->pressed.connect([this] { targeting_pressed.emit(); });
    _sell->pressed.connect([this] { sell_pressed.emit(); });
}

void TowerPanel::open(const TowerLogic& tower, int gold, bool on_left) {
    // The panel opens on the half of the screen away from the tower, so the tower stays in view.
    opening.emit();
    _panel->place(on_left ? Anchor::LEFT : Anchor::RIGHT, SIZE, Vec2(20.0f, 20.0f));
    _panel->visible = true;
    refresh(tower, gold);
}

void TowerPanel::refresh(const TowerLogic& tower, int gold) {
    using S = HudStyle;
    // The tower must have its data set, as the pointer is followed unchecked.
    const TowerData& d = *tower.data;
    _title->set_text(S::fmt("%s %s · %s %d", d.icon.c_str(), d.short_name.c_str(), tower.level_name(), tower.level));
    // Hit points are rounded up, so a tower with 0.3 left shows 1 and not 0. The casts are needed
    // because lround returns a long and ceil a floating-point number, while %d takes an int.
    _stats->set_text(S::fmt("⚔ %d   🎯 %.1f   ❤ %d / %d", static_cast<int>(std::lround(tower.damage())),
                            tower.attack_range(), static_cast<int>(std::ceil(tower.hp)),
                            static_cast<int>(std::lround(tower.max_hp()))));
    if (tower.is_max_level()) {
        _upgrade->set_text("★ Höchste Stufe");
        _upgrade->set_enabled(false);
    } else {
        const int cost = tower.upgrade_cost();
        _upgrade->set_text(S::fmt("⬆ Verbessern  💰 %d", cost));
        _upgrade->set_enabled(true);
        // Too little gold only tints the button, as with 40 gold against a cost of 50; it still
        // reports presses, so the receiver has to check the price.
        _upgrade->modulate = gold >= cost ? Color(1.0f) : S::GREY_CARD;
    }
    // Repairing is asked first, because a tower under repair may still count as damaged.
    if (tower.is_repairing())
        _repair->set_text("🔧 Wird repariert …");
    else if (tower.is_damaged())
        _repair->set_text(S::fmt("🔧 Reparieren  💰 %d", tower.repair_cost()));
    else
        _repair->set_text("🔧 Unbeschädigt");
    _repair->set_enabled(tower.is_damaged() && !tower.is_repairing());
    _targeting->set_text(S::fmt("🎯 Ziel: %s", tower.targeting_name()));
    // The small addition absorbs float error before rounding down: 49.99999 gives 50, while 49.7
    // still gives 49.
    _sell->set_text(S::fmt("💰 Verkaufen  +%d", static_cast<int>(std::floor(tower.sell_value() + 0.0001f))));
}

void TowerPanel::close() { _panel->visible = false; }
bool TowerPanel::is_open() const { return _panel->visible; }

}  // namespace eld
