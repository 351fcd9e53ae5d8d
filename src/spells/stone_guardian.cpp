/*
 * Holds walking ground monsters in front of the guardian by lowering their block_at, and trades
 * blows with those that have reached the block point. Their blows come off hp at once, while the
 * guardian's own are only returned as a list for the caller to apply.
 */
#include "src/spells/stone_guardian.h"

#include <algorithm>

#include "src/enemies/enemy_logic.h"

namespace eld {

StoneGuardian::StoneGuardian(float at_distance, Vec2 position, float hit_points, float seconds, float damage)
    : distance(at_distance), pos(position), max_hp(hit_points), hp(hit_points), time_left(seconds), dps(damage) {
    _hits.reserve(16);
}

const std::vector<GuardianHit>& StoneGuardian::update(float delta, std::span<EnemyLogic* const> enemies) {
    _hits.clear();
    time_left = std::max(time_left - delta, 0.0f);
    if (!is_alive()) return _hits;
    const float block = block_point();
    for (EnemyLogic* m : enemies) {
        if (!m || !m->is_alive() || m->is_flying() || m->state != EnemyLogic::WALKING) continue;
        const float on_route = m->distance_on(route.get());
        // Past it already, or still far (a monster off this route reads far below).
        if (on_route > distance - 0.25f || on_route < distance - REACH) continue;
        // The block point on the monster's own route.
        m->block_at = std::min(m->block_at, block - (on_route - m->distance));
        if (on_route >= block - 0.05f) {
            // A stunned monster does not strike but is still hit. Damage 10 every 2 s costs 0.5 hp
            // in a 0.1 s step.
            if (!m->is_stunned()) hp -= m->data->citadel_damage / std::max(m->data->attack_interval, 0.1f) * delta;
            _hits.push_back({m, dps * delta});
        }
    }
    return _hits;
}

}  // namespace eld
