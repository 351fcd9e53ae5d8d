/*
 * Runs one zone on the ground for a frame and splits its work in two: slows, stops, burns and
 * throws are written straight onto the monsters, while damage and visible effects leave as events
 * in out for the caller to carry out. Time runs first, then a followed monster's position is taken
 * over, then the monsters are tested against the circle in list order. _over never goes back to
 * false, so a finished zone does nothing on later calls.
 */
#include "src/level/ground_zone.h"

#include <algorithm>

#include "src/core/damage.h"
#include "src/enemies/enemy_logic.h"

namespace eld {

GroundZone::GroundZone(const ZoneRecord& record, std::shared_ptr<const TowerLogic> owner_)
    : zone(record), owner(std::move(owner_)) {}

void GroundZone::forget(const EnemyLogic* monster) {
    if (monster && zone.follow == monster) zone.follow = nullptr;
}

bool GroundZone::update(float delta, std::span<EnemyLogic* const> alive, std::span<Vec2> where,
                        std::vector<ZoneEvent>& out) {
    if (_over) return false;
    zone.time -= delta;
    // Tested before any effect: a zone with 0.01 s left does nothing in a step of 0.02 s.
    if (zone.time <= 0.0f) {
        _over = true;
        return false;
    }
    if (zone.follow) {
        if (zone.follow->is_alive())
            zone.pos = zone.follow->position();
        else
            zone.follow = nullptr;
    }
    bool strikes = false;
    if (zone.kind == ZoneRecord::ROD) {
        tick -= delta;
        if (tick <= 0.0f) {
            // The timer runs even with nobody inside, so a strike that finds no monster is spent
            // and the next comes a full period later.
            tick = ROD_PERIOD;
            strikes = true;
        }
    }
    const float r2 = zone.radius * zone.radius;
    for (size_t i = 0; i < alive.size() && i < where.size(); ++i) {
        const Vec2 d = where[i] - zone.pos;
        if (glm::dot(d, d) > r2) continue;
        EnemyLogic* m = alive[i];
        if (!m || !m->is_alive() || (m->is_flying() && !zone.air)) continue;
        switch (zone.kind) {
            case ZoneRecord::POISON:
                m->apply_dot("poison", zone.dps, DOT_TIME, Damage::MAGIC);
                break;
            case ZoneRecord::FIRE:
                m->apply_dot("burn", zone.dps, DOT_TIME, Damage::MAGIC);
                break;
            case ZoneRecord::ICE:
                m->apply_slow(ICE_SLOW, ICE_TIME);
                break;
            case ZoneRecord::SWAMP:
                // Chain lightning jumps on freely between monsters standing in a swamp.
                m->swamp_timer = SWAMP_TIME;
                m->apply_slow(SWAMP_SLOW, SWAMP_TIME);
                break;
            case ZoneRecord::BLOCK:
                if (m->is_boss())
                    m->apply_slow(BLOCK_BOSS_SLOW, BLOCK_BOSS_TIME);
                else
                    m->pause_timer = std::max(m->pause_timer, BLOCK_PAUSE);
                break;
            case ZoneRecord::ROD:
                if (strikes) out.push_back({ZoneEvent::STRIKE, m, zone.pos, 0.0f, zone.dps});
                break;
            case ZoneRecord::RUNE:
                // A boss walks over it; the first other monster is thrown back and the rune is spent.
                if (m->is_boss()) break;
                // For a rune, dps holds the strength of the throw, not damage.
                m->knock_back(zone.dps);
                where[i] = m->position();
                out.push_back({ZoneEvent::SPARKLE, m, where[i], 0.0f, 0.0f});
                _over = true;
                return false;
            case ZoneRecord::MINE:
                // The first monster in list order sets it off, but the blast is centred on the
                // mine.
                out.push_back({ZoneEvent::BLAST, m, zone.pos, MINE_RADIUS, zone.dps});
                _over = true;
                return false;
        }
    }
    return true;
}

}  // namespace eld
