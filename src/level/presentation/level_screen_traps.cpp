// The round screen's side of traps: the drag from the trap row, moving, picking, the plain panel
// with a trap's actions, and the trap calls of the presenter.
#include <cmath>

#include "src/level/presentation/level_screen.h"
#include "src/traps/presentation/trap_view.h"
#include "src/ui/hud_style.h"
#include "src/ui/ring_builder.h"
#include "src/ui/tower_menu.h"

namespace eld {

namespace {
constexpr const char* NO_GOLD = "Zu wenig Gold!";
}

// ---- the drag ----

void LevelScreen::start_trap_drag(std::shared_ptr<const TrapData> data, Vec2 ui_pos) {
    if (!_level || _level->is_over() || !data) return;
    // A trap drag replaces whatever the player was doing: a running build drag and the open
    // selection both end before the trap is picked up.
    cancel_build_drag();
    deselect();
    _input->forget_press();
    _trap_drag->start_new(std::move(data), ui_pos);
}

void LevelScreen::update_trap_drag(Vec2 ui_pos) {
    if (_trap_drag) _trap_drag->update(ui_pos);
}

// The null check comes first, so without a drag object the answer is false and _idle_info() is not
// evaluated.
bool LevelScreen::finish_trap_drag(Vec2 ui_pos) { return _trap_drag && _trap_drag->finish(ui_pos, _idle_info()); }

void LevelScreen::start_trap_move(TrapLogic* trap, Vec2 ui_pos) {
    if (!_level || _level->is_over() || !trap) return;
    cancel_build_drag();
    deselect();
    _trap_drag->start_move(*trap, ui_pos);
}

// Dereferences the level, so a round must exist when this is called.
TrapLogic* LevelScreen::trap_at_screen(Vec2 ui_pos) const { return RoundPicker::trap_at(*_level, _rig, ui_pos); }

// ---- selection and actions ----

void LevelScreen::select_trap(TrapLogic* trap) {
    // Deselecting comes before the checks: null, or a trap the level does not list, still closes
    // the old selection.
    deselect();
    if (!trap || !_level || _level->trap_index(*trap) < 0) return;
    _selected_trap = trap;
    // A small trap still gets a visible disc: a radius of 0.3 is shown as 0.55, while 1.2 stays
    // 1.2.
    _range->show(trap->pos, std::max(trap->radius(), 0.55f), RangeDisc::SELECTED);
    _hud->set_info("");
    _hud->tower_menu().open(RingBuilder::trap(*trap, _level->economy.display_gold()));
    _follow_selection();
    _menu_timer = 0.3f;
}

void LevelScreen::_upgrade_trap() {
    TrapLogic* t = _selected_trap;
    if (!t || t->is_max_level()) return;
    if (!_level->upgrade_trap(*t)) {
        // Whatever made the level refuse, the player reads the gold message at the pointer.
        _hud->show_refusal(NO_GOLD, _input->pointer());
        return;
    }
    // Selecting anew redraws the disc with the radius the trap has now and reopens the ring with
    // fresh values.
    select_trap(t);
}

void LevelScreen::_repair_trap() {
    TrapLogic* t = _selected_trap;
    if (!t || !t->needs_repair()) return;
    if (!_level->repair_trap(*t)) {
        _hud->show_refusal(NO_GOLD, _input->pointer());
        return;
    }
    // Unlike an upgrade, a repair redraws no disc; the open ring is just brought up to date.
    _refresh_menu();
}

void LevelScreen::_sell_trap() {
    TrapLogic* t = _selected_trap;
    if (!t) return;
    // The selection closes while the trap still exists; the local pointer carries it on to the
    // sale.
    deselect();
    _level->sell_trap(*t);
}

// ---- presenter: traps ----

void LevelScreen::trap_added(const TrapLogic& trap) {
    _views->add_trap(trap, _level ? _level->grid->ground_height(trap.pos) : 0.0f);
}

void LevelScreen::trap_removed(const TrapLogic& trap) {
    // Selection and a running move are ended before the view goes, as both refer to this trap.
    if (_selected_trap == &trap) deselect();
    if (_level && _level->moving_trap() == &trap) cancel_build_drag();
    _views->remove_trap(trap);
}

void LevelScreen::trap_refreshed(const TrapLogic& trap) {
    // The moved trap's view is the drag's ghost until it is put down.
    if (_level && _level->moving_trap() == &trap) return;
    TrapView* view = _views->trap_view(trap);
    if (!view) return;
    const Vec3 at(trap.pos.x, _level ? _level->grid->ground_height(trap.pos) : 0.0f, trap.pos.y);
    // A trap that has moved, or whose view still carries a tint, is placed anew at ground height;
    // otherwise refreshing the view in place is enough.
    if (view->root()->position != at || view->is_tinted())
        _views->place_trap(trap, at.y);
    else
        view->refresh();
}

void LevelScreen::trap_triggered(const TrapLogic& trap, std::string_view fx) {
    if (TrapView* view = _views->trap_view(trap)) view->play_trigger(fx);
}

void LevelScreen::trap_upgraded(const TrapLogic& trap) {
    if (TrapView* view = _views->trap_view(trap)) view->play_upgrade();
}

}  // namespace eld
