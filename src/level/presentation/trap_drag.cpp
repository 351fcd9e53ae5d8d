/*
 * Drags a trap in one of two modes, told apart by whether the level has a moving trap. A new trap
 * is shown by a ghost view owned here, over a logic object that is not in the round; a laid trap
 * is shown by its own view from the round views. Both share update, which finds the nearest route
 * spot, snaps to it and sets _ok and _reason for finish to act on. A set _data marks the drag as
 * active.
 */
#include "src/level/presentation/trap_drag.h"

#include "src/input/camera_rig.h"
#include "src/level/level_presenter.h"
#include "src/level/presentation/round_views.h"
#include "src/map/path_line.h"
#include "src/traps/presentation/trap_view.h"
#include "src/ui/level_hud.h"

namespace eld {

TrapDrag::TrapDrag(Level& level, LevelPresenter& presenter, LevelHud& hud, CameraRig& rig, RoundViews& views,
                   ShapeKit& kit, engine::Node& round)
    : _level(level), _presenter(presenter), _hud(hud), _rig(rig), _views(views), _kit(kit), _round(round) {}

TrapDrag::~TrapDrag() {
    if (_ghost) _ghost->remove();
}

void TrapDrag::start_new(std::shared_ptr<const TrapData> data, Vec2 ui_pos) {
    _data = std::move(data);
    // The view is built on a reference to this logic, so the logic is made first and, in cancel,
    // dropped last.
    _ghost_logic = std::make_unique<TrapLogic>(_data, 0.0f, Vec2(0.0f));
    _ghost = std::make_unique<TrapView>(_kit, _round, *_ghost_logic);
    _ghost->root()->visible = false;
    _rig.clear_fingers();
    update(ui_pos);
}

bool TrapDrag::start_move(TrapLogic& trap, Vec2 ui_pos) {
    // The view is checked first, so a trap that could not be shown is never picked up from the
    // level.
    if (!_views.trap_view(trap) || !_level.pick_up_trap(trap)) return false;
    _data = trap.data;
    _rig.clear_fingers();
    _presenter.vibrate(40);
    update(ui_pos);
    return true;
}

void TrapDrag::update(Vec2 ui_pos) {
    if (!active()) return;
    const auto hit = _rig.screen_to_ground(ui_pos - Vec2(0.0f, FINGER_OFFSET));
    const bool over_bar = _hud.is_over_bar(ui_pos);
    TrapLogic* const moved = _level.moving_trap();
    TrapView* ghost = moved ? _views.trap_view(*moved) : _ghost.get();
    if (!ghost) return;
    // Over the bar a new trap's ghost disappears, while a moved trap stays in sight because it is
    // still a trap of the round.
    ghost->root()->visible = hit && (moved || !over_bar);
    _ok = false;
    if (!hit) {
        _reason = Level::TRAP_OFF_ROUTE;
        return;
    }
    _spot = _level.closest_route(*hit);
    const PathLine& route = *_level.routes[static_cast<size_t>(_spot.route)];
    // The small allowance keeps a spot right at the snap distance from failing through rounding.
    // Being close is not enough: the level must also accept the spot.
    const bool on_path = _spot.off <= Level::TRAP_SNAP + 1e-4f && _level.trap_spot_ok(_spot.distance, _spot.route);
    const Vec2 at = on_path ? route.position_at(_spot.distance) : *hit;
    const float lift = moved ? 0.35f : 0.1f;
    ghost->place(Vec3(at.x, _level.grid->ground_height(at) + lift, at.y),
                 on_path ? route.direction_at(_spot.distance) : Vec2(0.0f));
    if (over_bar)
        _reason = DROP_CANCEL;
    else
        _reason = _level.trap_refusal(*_data, _spot, moved != nullptr);
    _ok = !over_bar && _reason.empty();
    // An empty refusal means the drop is allowed, and only then is the text replaced by what the
    // release will do. The order matters, as _ok is read from the empty text.
    if (_ok) _reason = moved ? DROP_MOVE : DROP_LAY;
    ghost->set_ghost_tint(_ok ? OK_TINT : BAD_TINT);
    _hud.set_info(_reason);
}

bool TrapDrag::finish(Vec2 ui_pos, const std::string& idle_info) {
    if (!active()) return false;
    update(ui_pos);
    const bool over_bar = _hud.is_over_bar(ui_pos);
    // Copies are taken because cancel below clears _ok and _data before the new trap is built.
    const bool ok = _ok;
    const Level::RouteSpot spot = _spot;
    const std::string reason = _reason;
    auto data = _data;
    // The move must be settled in the level before cancel runs, since cancel sends a trap that is
    // still moving back. The result is false even for a good move, as no new trap was laid.
    if (TrapLogic* t = _level.moving_trap()) {
        if (ok)
            _level.put_down_trap(spot.distance, spot.route);
        else
            _level.cancel_trap_move();
        _views.place_trap(*t, _level.grid->ground_height(t->pos));
        cancel();
        _hud.set_info(idle_info);
        return false;
    }
    cancel();
    _hud.set_info(idle_info);
    if (ok) return _level.build_trap(data, spot.distance, spot.route) != nullptr;
    // A refused drop on the map says why; dropping back on the bar just cancels.
    if (!over_bar) {
        // Shown halfway between finger and ghost: with the finger at y 800 the text goes to 745.
        _hud.show_refusal(reason, ui_pos - Vec2(0.0f, FINGER_OFFSET * 0.5f));
        _presenter.sound("error", -6.0f);
    }
    return false;
}

void TrapDrag::cancel() {
    if (TrapLogic* t = _level.moving_trap()) {
        _level.cancel_trap_move();
        // Comes after the level has ended the move, so that the view is placed at the position the
        // trap then has.
        _views.place_trap(*t, _level.grid->ground_height(t->pos));
    }
    if (_ghost) {
        _ghost->remove();
        _ghost.reset();
    }
    _ghost_logic.reset();
    _data = nullptr;
    _ok = false;
}

void TrapDrag::update_ghost(float real_dt, const ViewFrame& frame) {
    // Only the ghost made here needs this; a moved trap's view is updated with the other round
    // views.
    if (_ghost) _ghost->update(real_dt, frame);
}

}  // namespace eld
