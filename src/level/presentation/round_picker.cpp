/*
 * Finds what the finger points at, mostly by projecting world points to the screen and measuring
 * their distance to it; obstacles go the other way, from finger to ground to cell. Towers and
 * traps yield the nearest candidate, ruins and the citadel the first point within reach. Points
 * without a projection are skipped. The finger size is one value shared by all callers.
 */
#include "src/level/presentation/round_picker.h"

#include "src/input/camera_rig.h"
#include "src/level/level.h"

namespace eld {

namespace {
float g_finger_px = 0.0f;
}

// Zero or less is stored as 0, which leaves each pick its own radius.
void RoundPicker::set_finger_px(float ui_px) { g_finger_px = ui_px > 0.0f ? ui_px : 0.0f; }
float RoundPicker::finger_px() { return g_finger_px; }

TrapLogic* RoundPicker::trap_at(const Level& level, const CameraRig& rig, Vec2 ui_pos) {
    TrapLogic* best = nullptr;
    // Starts as the limit and shrinks to the best distance so far; on a tie the earlier trap
    // stays.
    float best_d = reach(TRAP_PX);
    for (const auto& t : level.traps) {
        const auto s = rig.world_to_screen(Vec3(t->pos.x, level.grid->ground_height(t->pos) + 0.1f, t->pos.y));
        if (!s) continue;
        const float d = glm::length(*s - ui_pos);
        if (d < best_d) {
            best_d = d;
            best = t.get();
        }
    }
    return best;
}

TowerLogic* RoundPicker::tower_at(const Level& level, const CameraRig& rig, Vec2 ui_pos) {
    TowerLogic* best = nullptr;
    float best_d = reach(TOWER_PX);
    for (const auto& t : level.towers) {
        // Measured above the tower's base, which stands higher on a hill.
        const float base = level.grid->ground_height(t->pos);
        // The nearer of two heights counts, so touching the foot or higher up both work.
        for (float h : {0.3f, 1.0f}) {
            const auto s = rig.world_to_screen(Vec3(t->pos.x, base + h, t->pos.y));
            if (!s) continue;
            const float d = glm::length(*s - ui_pos);
            if (d < best_d) {
                best_d = d;
                best = t.get();
            }
        }
    }
    return best;
}

std::optional<SiteRecord> RoundPicker::ruin_at(const Level& level, const CameraRig& rig, Vec2 ui_pos) {
    for (const Ruin& r : level.ruins) {
        const Vec2 c = level.grid->cell_center(r.cell);
        const auto s = rig.world_to_screen(Vec3(c.x, level.grid->ground_height(c) + 0.2f, c.y));
        if (s && glm::length(*s - ui_pos) < reach(RUIN_PX)) return SiteRecord{r.cell, r.cost, {}};
    }
    return std::nullopt;
}

std::optional<SiteRecord> RoundPicker::obstacle_at(const Level& level, const CameraRig& rig, Vec2 ui_pos) {
    const auto hit = rig.screen_to_ground(ui_pos);
    if (!hit) return std::nullopt;
    const Cell cell = level.grid->ground_to_cell(*hit);
    const SmallObstacle what = level.grid->small_obstacle_at(cell);
    if (!what.found()) return std::nullopt;
    return SiteRecord{cell, Level::OBSTACLE_COST, what};
}

bool RoundPicker::citadel_at(const Level& level, const CameraRig& rig, Vec2 ui_pos) {
    const Vec2 at = level.map_data->citadel_pos;
    const float base = level.grid->ground_height(at);
    // Points spaced up the citadel let a touch anywhere along its height count.
    for (float h : {1.0f, 4.0f, 7.0f, 10.0f}) {
        const auto s = rig.world_to_screen(Vec3(at.x, base + h, at.y));
        if (s && glm::length(*s - ui_pos) < reach(CITADEL_PX)) return true;
    }
    return false;
}

}  // namespace eld
