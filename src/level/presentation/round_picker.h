#pragma once
// What lies under the finger on the round screen.
#include <optional>

#include "engine/core/math.h"
#include "src/map/map_grid.h"

namespace eld {

class CameraRig;
class Level;
class TowerLogic;
class TrapLogic;

// A ruin or a small obstacle the player can pay to clear: what a tap on one selects.
struct SiteRecord {
    Cell cell{0, 0};
    int cost = 0;
    // Kind and index of the small tree or rock; empty for a ruin.
    SmallObstacle obstacle;
    bool is_obstacle() const { return obstacle.found(); }
};

// Picks towers, ruins, small obstacles and the citadel by their projected figures, within a
// finger's reach in UI pixels. Stateless.
class RoundPicker {
public:
    static constexpr float TOWER_PX = 70.0f;
    static constexpr float RUIN_PX = 60.0f;
    static constexpr float CITADEL_PX = 90.0f;
    static constexpr float TRAP_PX = 60.0f;
    // A fingertip: nothing is harder to hit than a circle of this many dp around it.
    static constexpr float FINGER_DP = 48.0f;

    // The finger's reach in UI pixels (the round screen sets it from the display); every pick
    // radius is at least this.
    static void set_finger_px(float ui_px);
    static float finger_px();
    static float reach(float own_px) { return own_px > finger_px() ? own_px : finger_px(); }

    // The tower whose base is nearest to the finger, or none.
    static TowerLogic* tower_at(const Level& level, const CameraRig& rig, Vec2 ui_pos);
    // The first ruin of the round's list near the finger, or none.
    static std::optional<SiteRecord> ruin_at(const Level& level, const CameraRig& rig, Vec2 ui_pos);
    // The small obstacle on the ground cell under the finger, or none.
    static std::optional<SiteRecord> obstacle_at(const Level& level, const CameraRig& rig, Vec2 ui_pos);
    // The trap nearest to the finger, measured 0.1 above it, or none.
    static TrapLogic* trap_at(const Level& level, const CameraRig& rig, Vec2 ui_pos);
    static bool citadel_at(const Level& level, const CameraRig& rig, Vec2 ui_pos);
};

}  // namespace eld
