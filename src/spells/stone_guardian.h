#pragma once
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "src/map/path_line.h"

namespace eld {

class EnemyLogic;

// What a guardian dealt in one step: the monster and its (physical) damage.
struct GuardianHit {
    EnemyLogic* monster = nullptr;
    float damage = 0.0f;
};

// A stone figure standing on a route for a while: walking monsters in front of it stop, strike it
// with their citadel damage and take its blows. Flyers pass over; monsters at the citadel are beyond it.
class StoneGuardian {
public:
    // Monsters stop this far before the guardian.
    static constexpr float STOP_BEFORE = 0.5f;
    // Monsters up to this far before it are held.
    static constexpr float REACH = 1.6f;

    StoneGuardian(float distance, Vec2 position, float hit_points, float seconds, float dps = 8.0f);

    // Its place along its route.
    float distance = 0.0f;
    // Null on a map with a single route: every monster walks the one route.
    std::shared_ptr<const PathLine> route;
    Vec2 pos{0.0f};
    float max_hp = 0.0f;
    float hp = 0.0f;
    float time_left = 0.0f;
    // Damage per second to each monster standing at it.
    float dps = 8.0f;

    bool is_alive() const { return hp > 0.0f && time_left > 0.0f; }
    float block_point() const { return distance - STOP_BEFORE; }
    float hp_ratio() const { return max_hp > 0.0f ? hp / max_hp : 0.0f; }

    // Runs its time down, blocks the monsters in front of it (their block_at, which the round resets
    // each step first) and returns the blows it deals in this step. The list lives until the next call.
    const std::vector<GuardianHit>& update(float delta, std::span<EnemyLogic* const> enemies);

private:
    std::vector<GuardianHit> _hits;
};

}  // namespace eld
