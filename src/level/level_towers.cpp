// Tower modifiers, auras, contagion and the selection in the round.
#include <algorithm>

#include "src/level/level.h"

namespace eld {

void Level::_update_tower_modifiers(float delta) {
    _war_cry_timer = std::max(_war_cry_timer - delta, 0.0f);
    _time_warp_timer = std::max(_time_warp_timer - delta, 0.0f);
    _tower_list.clear();
    for (const auto& t : towers) {
        t->haste = _war_cry_timer > 0.0f ? 1.5f : 1.0f;
        t->charge_mult = _time_warp_timer > 0.0f ? 2.0f : 1.0f;
        _tower_list.push_back(t.get());
    }
    // Tower auras run here once the attack rules offer them.
}

void Level::_spread_contagion(float delta) {
    _contagion_timer -= delta;
    if (_contagion_timer > 0.0f) return;
    _contagion_timer = 0.25f;
    // The spread itself runs here once the attack rules offer it.
}

// Long presses start moves once the screen's input joins the round.
void Level::_test_long_press(float) {}

void Level::_refresh_ring_menu(float delta) {
    _menu_timer -= delta;
    if (_menu_timer > 0.0f) return;
    _menu_timer = 0.3f;
    // The ring menu refreshes here once selection joins the round.
}

// The ring menu follows the selection once selection joins the round.
void Level::_follow_selection() {}

}  // namespace eld
