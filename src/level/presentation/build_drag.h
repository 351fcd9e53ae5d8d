#pragma once
// Dragging a tower onto the map: a new one from the build bar, or a placed one picked up to move.
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace eld {

namespace engine {
class MeshNode;
class Node;
}  // namespace engine
class CameraRig;
class Level;
class LevelHud;
class LevelPresenter;
class MapView;
class RangeDisc;
class RoundViews;
class ShapeKit;
class TowerData;
class TowerLogic;
class TowerView;
struct ViewFrame;

// The drag's ghost (or the moved tower's own view) follows the finger a little above it, snapped to
// cells and tinted by whether the drop would build; the grid overlay shows meanwhile and the info
// line says what a release does.
class BuildDrag {
public:
    // The ghost stands this far above the finger, so the finger does not hide it.
    static constexpr float FINGER_OFFSET = 110.0f;

    BuildDrag(Level& level, LevelPresenter& presenter, LevelHud& hud, MapView& map, CameraRig& rig, RoundViews& views,
              RangeDisc& range, ShapeKit& kit, engine::Node& round);
    ~BuildDrag();

    // The caller cancels any drag and selection first.
    void start_new(std::shared_ptr<const TowerData> data, Vec2 ui_pos);
    // Picks the placed tower up (free of charge); false when the round refused it.
    bool start_move(TowerLogic& tower, Vec2 ui_pos);
    void update(Vec2 ui_pos);
    // Builds or puts the moved tower down where the drag ends, the info line back to idle_info;
    // true when a tower was built.
    bool finish(Vec2 ui_pos, const std::string& idle_info);
    void cancel();
    // Moves the ghost's own animation.
    void update_ghost(float real_dt, const ViewFrame& frame);

    bool active() const { return _data != nullptr; }
    // Read by tests: whether the cell marker shows and which of its two looks.
    bool marker_shown() const;
    bool marker_says_ok() const;

    // Cell marker colours: the drop's verdict, on a dark rim that stands out on snow and sand alike.
    static constexpr Color MARK_OK{0.2f, 1.0f, 0.3f, 1.0f};
    static constexpr Color MARK_BAD{1.0f, 0.15f, 0.1f, 1.0f};
    static constexpr Color MARK_RIM{0.04f, 0.05f, 0.04f, 0.8f};

private:
    Level& _level;
    LevelPresenter& _presenter;
    LevelHud& _hud;
    MapView& _map;
    CameraRig& _rig;
    RoundViews& _views;
    RangeDisc& _range;
    ShapeKit& _kit;
    engine::Node& _round;

    std::shared_ptr<const TowerData> _data;
    std::unique_ptr<TowerView> _ghost;
    Cell _cell{-1, -1};
    bool _ok = false;
    // Whether the grid overlay was on before the drag showed it.
    bool _overlay_before = false;
    std::string _reason;
    // A frame around the target cell, with a cross through it where the drop is refused.
    engine::Node* _marker = nullptr;
    engine::MeshNode* _mark_frame = nullptr;
    engine::Node* _mark_cross = nullptr;

    void _show_marker(Vec3 at, bool ok);

    void _begin(std::shared_ptr<const TowerData> data);
};

}  // namespace eld
