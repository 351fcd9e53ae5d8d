/*
 * Carries a tower under the finger, either a new one from the bar or a standing one being moved,
 * and shows whether it may be dropped. start_new or start_move opens the drag through _begin, and
 * update turns each finger position into a cell, a verdict and a reason. finish runs update once
 * more and acts on that result, and cancel clears the drag on either path. A moved tower is held
 * by the level and shown with its own view, while a new one exists only as _ghost until it is
 * built.
 */
#include "src/level/presentation/build_drag.h"

#include <vector>

#include "engine/render/mesh_node.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/input/camera_rig.h"
#include "src/level/level.h"
#include "src/level/level_presenter.h"
#include "src/level/presentation/range_disc.h"
#include "src/level/presentation/round_views.h"
#include "src/map/presentation/map_view.h"
#include "src/towers/presentation/tower_view.h"
#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"
#include "src/ui/level_hud.h"

namespace eld {

namespace {

constexpr const char* DROP_BUILD = "Loslassen zum Bauen – zurück auf die Leiste = abbrechen";
constexpr const char* DROP_MOVE = "Loslassen zum Versetzen – zurück auf die Leiste = abbrechen";
constexpr const char* DROP_CANCEL = "Loslassen = abbrechen";
constexpr const char* NO_GOLD = "Zu wenig Gold!";
constexpr const char* NOT_FREE = "Hier geht es nicht – nur auf freie Wiese, nicht auf den Weg";

// Flat triangles on the ground (y = 0, facing up) for a quad given by its four corners.
void flat_quad(std::vector<Vec3>& tris, Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // The corners must run from +x towards +z, as in (-1,-1), (1,-1), (1,1), (-1,1); the other way
    // round the triangles would face down.
    for (Vec2 p : {a, c, b, a, d, c}) tris.push_back(Vec3(p.x, 0.0f, p.y));
}

// A square frame about the origin, from half side outer to half side inner.
engine::MeshPtr square_frame(float outer, float inner) {
    std::vector<Vec3> tris;
    const float o = outer, i = inner;
    // The first two strips span the full width with the corners; the other two fill only the gap
    // between them, so no strips overlap.
    flat_quad(tris, {-o, -o}, {o, -o}, {o, -i}, {-o, -i});
    flat_quad(tris, {-o, i}, {o, i}, {o, o}, {-o, o});
    flat_quad(tris, {-o, -i}, {-i, -i}, {-i, i}, {-o, i});
    flat_quad(tris, {i, -i}, {o, -i}, {o, i}, {i, i});
    return engine::shapes::triangles(tris);
}

// Two bars crossing at the origin, reaching to half side reach, each half_width wide either way.
engine::MeshPtr cross(float reach, float half_width) {
    std::vector<Vec3> tris;
    const float r = reach, w = half_width;
    for (float s : {1.0f, -1.0f}) {
        // The diagonal from (-r, -s r) to (r, s r), widened across it.
        const Vec2 a(-r, -s * r), b(r, s * r);
        // The normal is scaled to unit length first, so the bar's width doesn't depend on reach,
        // which must not be zero.
        const Vec2 n = glm::normalize(Vec2(-(b - a).y, (b - a).x)) * w;
        flat_quad(tris, a - n, b - n, b + n, a + n);
    }
    return engine::shapes::triangles(tris);
}

}  // namespace

BuildDrag::BuildDrag(Level& level, LevelPresenter& presenter, LevelHud& hud, MapView& map, CameraRig& rig,
                     RoundViews& views, RangeDisc& range, ShapeKit& kit, engine::Node& round)
    : _level(level),
      _presenter(presenter),
      _hud(hud),
      _map(map),
      _rig(rig),
      _views(views),
      _range(range),
      _kit(kit),
      _round(round) {}

BuildDrag::~BuildDrag() {
    if (_marker) _marker->queue_free();
}

bool BuildDrag::marker_shown() const { return _marker && _marker->visible; }
// This is the last verdict given and holds even while the marker is hidden; before the first
// marker it is false.
bool BuildDrag::marker_says_ok() const { return _mark_cross && !_mark_cross->visible; }

void BuildDrag::_show_marker(Vec3 at, bool ok) {
    if (!_marker) {
        // The rim sits under the coloured frame and the cross, a touch wider, so both keep an edge.
        _marker = _round.add<engine::Node>();
        _marker->name = "drop_marker";
        const auto add = [&](engine::Node* parent, engine::MeshPtr mesh, float y, Color tint) {
            auto* m = parent->add<engine::MeshNode>(std::move(mesh), _kit.clear());
            m->position.y = y;
            m->tint = tint;
            m->cast_shadow = false;
            return m;
        };
        // The rim shows 0.04 on both sides of the frame: 0.54 against 0.5 outside, 0.3 against
        // 0.34 inside. The rising heights keep the flat layers from lying in one plane and
        // fighting for the same pixels.
        add(_marker, square_frame(0.54f, 0.3f), 0.0f, MARK_RIM);
        _mark_frame = add(_marker, square_frame(0.5f, 0.34f), 0.004f, MARK_OK);
        _mark_cross = _marker->add<engine::Node>();
        add(_mark_cross, cross(0.34f, 0.1f), 0.006f, MARK_RIM);
        add(_mark_cross, cross(0.31f, 0.06f), 0.008f, MARK_BAD);
    }
    _marker->visible = true;
    // Just above the grid overlay, so the verdict is never tinted by it.
    _marker->position = at + Vec3(0.0f, 0.11f, 0.0f);
    _mark_frame->tint = ok ? MARK_OK : MARK_BAD;
    _mark_cross->visible = !ok;
}

void BuildDrag::_begin(std::shared_ptr<const TowerData> data) {
    _data = std::move(data);
    // The buildable cells show while a tower is dragged.
    _overlay_before = _map.is_grid_overlay_visible();
    _map.set_grid_overlay_visible(true);
}

void BuildDrag::start_new(std::shared_ptr<const TowerData> data, Vec2 ui_pos) {
    _begin(std::move(data));
    _ghost = std::make_unique<TowerView>(_kit, _round, nullptr, _data);
    // Ghost and disc stay hidden until update below has found a place on the ground for them.
    _ghost->root()->visible = false;
    _range.show(Vec2(0.0f), TowerData::at(_data->attack_range, 1), RangeDisc::OK);
    _range.node()->visible = false;
    _rig.clear_fingers();
    update(ui_pos);
}

bool BuildDrag::start_move(TowerLogic& tower, Vec2 ui_pos) {
    // A refused pick-up leaves before _begin, so neither the overlay nor the disc has changed.
    if (!_level.pick_up_tower(tower)) return false;
    _begin(tower.data);
    _range.show(tower.pos, tower.attack_range(), RangeDisc::OK);
    _rig.clear_fingers();
    _presenter.vibrate(40);
    update(ui_pos);
    return true;
}

void BuildDrag::update(Vec2 ui_pos) {
    if (!active()) return;
    // The ground is sampled FINGER_OFFSET above the finger, so the finger doesn't cover the ghost,
    // but the bar is tested at the finger itself.
    const auto hit = _rig.screen_to_ground(ui_pos - Vec2(0.0f, FINGER_OFFSET));
    const bool over_bar = _hud.is_over_bar(ui_pos);
    TowerLogic* const moved = _level.moving_tower();
    TowerView* ghost = moved ? _views.tower_view(*moved) : _ghost.get();
    if (!ghost) return;
    engine::MeshNode* range = _range.node();
    // Over the bar a new tower's ghost disappears, while a moved tower stays visible because it is
    // the real one; the range disc hides in both cases.
    ghost->root()->visible = hit && (moved || !over_bar);
    range->visible = ghost->root()->visible && !over_bar;
    // Hidden and refused first, so the return for a missed ground leaves no old marker or approval
    // behind.
    if (_marker) _marker->visible = false;
    _ok = false;
    if (!hit) {
        _reason = NOT_FREE;
        return;
    }
    const MapGrid& grid = *_level.grid;
    _cell = grid.ground_to_cell(*hit);
    const Vec2 centre = grid.cell_center(_cell);
    ghost->root()->position = Vec3(centre.x, (moved ? 0.5f : 0.15f) + grid.ground_height(centre), centre.y);
    range->position = Vec3(centre.x, 0.06f, centre.y);
    // The bounds test comes first, so is_buildable is asked only about cells on the map.
    const bool free = grid.in_bounds(_cell) && grid.is_buildable(_cell);
    // Moving a tower isn't checked against the gold.
    const bool gold = moved || _level.economy.can_afford(_data->build_cost());
    _ok = !over_bar && free && gold;
    const Color tint = _ok ? Color(0.2f, 1.0f, 0.3f, 0.45f) : Color(1.0f, 0.15f, 0.1f, 0.55f);
    ghost->set_ghost_tint(tint);
    range->tint = _ok ? RangeDisc::OK : RangeDisc::BAD;
    if (range->visible) _show_marker(Vec3(centre.x, grid.ground_height(centre), centre.y), _ok);
    if (over_bar)
        _reason = DROP_CANCEL;
    else if (!gold)
        _reason = NO_GOLD;
    else if (!free)
        _reason = NOT_FREE;
    else
        _reason = moved ? DROP_MOVE : DROP_BUILD;
    _hud.set_info(_reason);
}

bool BuildDrag::finish(Vec2 ui_pos, const std::string& idle_info) {
    if (!active()) return false;
    update(ui_pos);
    const bool over_bar = _hud.is_over_bar(ui_pos);
    // Copied because cancel resets _ok and _data, which the build below still needs.
    const bool ok = _ok;
    const Cell cell = _cell;
    const std::string reason = _reason;
    auto data = _data;
    if (TowerLogic* t = _level.moving_tower()) {
        if (ok)
            _level.put_down_tower(cell);
        else
            _level.cancel_move();
        // update had shifted the view to the hovered cell, so it is set back onto the tower's
        // actual position, whether the move went through or not.
        _views.place_tower(*t, _level.grid->ground_height(t->pos));
        cancel();
        _hud.set_info(idle_info);
        // True is kept for a newly built tower; even a successful move returns false.
        return false;
    }
    cancel();
    _hud.set_info(idle_info);
    if (ok) return _level.build_tower(data, cell) != nullptr;
    // A refused drop on the map says why; dropping back on the bar just cancels.
    if (!over_bar) {
        // Beside the ghost the finger just let go of.
        _hud.show_refusal(reason, ui_pos - Vec2(0.0f, FINGER_OFFSET * 0.5f));
        _presenter.sound("error", -6.0f);
    }
    return false;
}

void BuildDrag::cancel() {
    if (TowerLogic* t = _level.moving_tower()) {
        _level.cancel_move();
        _views.place_tower(*t, _level.grid->ground_height(t->pos));
    }
    // _data marks an open drag. Without this test, a cancel with nothing dragged would apply an
    // overlay setting left from an earlier drag.
    if (_data) _map.set_grid_overlay_visible(_overlay_before);
    if (_ghost) {
        _ghost->remove();
        _ghost.reset();
    }
    _data = nullptr;
    _ok = false;
    _range.hide();
    if (_marker) _marker->visible = false;
}

void BuildDrag::update_ghost(float real_dt, const ViewFrame& frame) {
    // Only a new tower's ghost is stepped here; for a move _ghost is empty.
    if (_ghost) _ghost->update(real_dt, frame);
}

}  // namespace eld
