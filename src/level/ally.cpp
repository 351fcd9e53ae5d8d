/*
 * Moves an ally back along its path and lets it strike monsters on the way. After start() has
 * reset the object, update() is called each frame until it returns false; zombies branch off to
 * their own step, while phoenix and boulder share one loop. Burns, stuns and pushes act on the
 * monster directly, whereas typed damage and the collapse are appended as events for the caller.
 */
#include "src/level/ally.h"

#include <algorithm>

#include "src/core/damage.h"
#include "src/enemies/enemy_logic.h"
#include "src/towers/tower_logic.h"

namespace eld {

namespace {

// Room for the monsters one phoenix or boulder meets on a busy route; the round makes room for all
// its monsters when it calls one, and pooled allies keep what they have.
constexpr size_t HIT_ROOM = 256;

bool within(Vec2 p, Vec2 at, float reach) {
    const Vec2 d = p - at;
    return glm::dot(d, d) <= reach * reach;
}

}  // namespace

Ally::Ally() { hit.reserve(HIT_ROOM); }

void Ally::start(Kind what, std::shared_ptr<TowerLogic> owner, std::shared_ptr<const PathLine> route, float at) {
    kind = what;
    tower = std::move(owner);
    path = std::move(route);
    dist = at;
    // The floor keeps health() from dividing by zero when the ally starts at distance 0.
    start_dist = std::max(at, 1e-3f);
    life = what == ZOMBIE ? ZOMBIE_LIFE : 0.0f;
    cd = 0.0f;
    hit.clear();
    _gone = false;
}

Vec2 Ally::position() const { return path ? path->position_at(dist) : Vec2(0.0f); }

float Ally::health() const {
    if (kind == ZOMBIE) return std::clamp(life / ZOMBIE_LIFE, 0.0f, 1.0f);
    return std::clamp(dist / start_dist, 0.0f, 1.0f);
}

// Compares addresses only, so the monster itself is not read.
void Ally::forget(const EnemyLogic* monster) { std::erase(hit, monster); }

bool Ally::update(float delta, std::span<EnemyLogic* const> alive, std::span<Vec2> where, bool tower_in_round,
                  std::vector<AllyEvent>& out) {
    if (_gone) return false;
    if (kind == ZOMBIE) return _update_zombie(delta, alive, where, out);
    dist -= delta * (kind == PHOENIX ? PHOENIX_SPEED : BOULDER_SPEED);
    // Ends without an event, unlike a zombie, which reports its collapse.
    if (dist <= 0.0f || !tower || !tower_in_round) {
        _gone = true;
        return false;
    }
    const Vec2 at = position();
    const float power = tower->effect_power();
    for (size_t i = 0; i < alive.size() && i < where.size(); ++i) {
        EnemyLogic* m = alive[i];
        if (!within(where[i], at, REACH) || !m || !m->is_alive()) continue;
        if (std::find(hit.begin(), hit.end(), m) != hit.end()) continue;
        if (kind == PHOENIX) {
            m->apply_dot("burn", power, BURN_TIME, Damage::MAGIC);
            hit.push_back(m);
            continue;
        }
        // A boulder rolls under flyers.
        if (m->is_flying()) continue;
        // Recorded after the flyer test, so a flyer is not marked as struck.
        hit.push_back(m);
        // The push moves the monster, so its entry in where is renewed for the next reader of the
        // span.
        m->knock_back(m->is_boss() ? BOSS_PUSH : PUSH);
        where[i] = m->position();
        out.push_back({AllyEvent::HIT, m, power, at});
    }
    return true;
}

bool Ally::_update_zombie(float delta, std::span<EnemyLogic* const> alive, std::span<const Vec2> where,
                          std::vector<AllyEvent>& out) {
    life -= delta;
    cd -= delta;
    dist -= delta * ZOMBIE_SPEED;
    // Checked before the blow, so a zombie whose time runs out in this frame no longer strikes.
    if (life <= 0.0f || dist <= 0.0f) {
        _gone = true;
        out.push_back({AllyEvent::COLLAPSE, nullptr, 0.0f, position()});
        return false;
    }
    if (cd > 0.0f || !tower) return true;
    const Vec2 at = position();
    for (size_t i = 0; i < alive.size() && i < where.size(); ++i) {
        EnemyLogic* m = alive[i];
        // The first match in alive's order is struck, not the nearest, and the loop then stops.
        if (!within(where[i], at, ZOMBIE_REACH) || !m || !m->is_alive() || m->is_flying()) continue;
        // Set rather than added, so time spent waiting for a victim does not earn extra blows.
        cd = ZOMBIE_PAUSE;
        m->apply_stun(ZOMBIE_STUN);
        out.push_back({AllyEvent::HIT, m, tower->effect_power(), at});
        break;
    }
    return true;
}

}  // namespace eld
