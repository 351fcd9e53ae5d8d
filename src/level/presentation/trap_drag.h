#pragma once
// Dragging a trap onto a route: a new one from the trap row, or a laid one picked up to move.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "src/level/level.h"

namespace eld {

namespace engine {
class Node;
}
class CameraRig;
class LevelHud;
class LevelPresenter;
class RoundViews;
class ShapeKit;
class TrapView;
struct ViewFrame;

// The ghost (or the moved trap's own view) follows the finger a little above it and snaps onto the
// nearest route when close to its centre line, tinted by whether the drop would lay it; the info
// line says what a release does or why it cannot.
class TrapDrag {
public:
    static constexpr float FINGER_OFFSET = 110.0f;
    static constexpr const char* DROP_LAY = "Loslassen zum Legen – zurück auf die Leiste = abbrechen";
    static constexpr const char* DROP_MOVE = "Loslassen zum Versetzen – zurück auf die Leiste = abbrechen";
    static constexpr const char* DROP_CANCEL = "Loslassen = abbrechen";
    static constexpr Color OK_TINT{0.2f, 1.0f, 0.3f, 0.5f};
    static constexpr Color BAD_TINT{1.0f, 0.15f, 0.1f, 0.6f};

    TrapDrag(Level& level, LevelPresenter& presenter, LevelHud& hud, CameraRig& rig, RoundViews& views, ShapeKit& kit,
             engine::Node& round);
    ~TrapDrag();

    // The caller cancels any drag and selection first.
    void start_new(std::shared_ptr<const TrapData> data, Vec2 ui_pos);
    // Picks the laid trap up (free of charge); false when the round refused it.
    bool start_move(TrapLogic& trap, Vec2 ui_pos);
    void update(Vec2 ui_pos);
    // Lays the trap or puts the moved one down where the drag ends; true when a trap was laid.
    bool finish(Vec2 ui_pos, const std::string& idle_info);
    void cancel();
    void update_ghost(float real_dt, const ViewFrame& frame);

    bool active() const { return _data != nullptr; }
    bool says_ok() const { return _ok; }
    const std::string& reason() const { return _reason; }
    const Level::RouteSpot& spot() const { return _spot; }
    const TrapView* ghost() const { return _ghost.get(); }

private:
    Level& _level;
    LevelPresenter& _presenter;
    LevelHud& _hud;
    CameraRig& _rig;
    RoundViews& _views;
    ShapeKit& _kit;
    engine::Node& _round;

    std::shared_ptr<const TrapData> _data;
    // A trap not in the round, for the ghost of a new one to show.
    std::unique_ptr<TrapLogic> _ghost_logic;
    std::unique_ptr<TrapView> _ghost;
    Level::RouteSpot _spot;
    bool _ok = false;
    std::string _reason;
};

}  // namespace eld
