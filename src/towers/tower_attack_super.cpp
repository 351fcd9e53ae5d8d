// Index: super shots (fusion, then by base kind) · periodic effects · contagion · the aura pass.
#include <algorithm>
#include <cmath>
#include <vector>

#include "src/core/damage.h"
#include "src/enemies/enemy_logic.h"
#include "src/towers/tower_attack.h"
#include "src/towers/tower_logic.h"

namespace eld {

namespace {

using Effect = TowerData::Effect;

float distance(Vec2 a, Vec2 b) { return glm::length(a - b); }

// The victims of one super shot, chosen before any is struck (knock-backs and freezes move nothing
// in the list). Reused; a super shot never starts another one meanwhile.
std::vector<EnemyLogic*>& victims_of_shot(size_t room) {
    // One list per thread, so every call hands out the same storage and empties what an earlier
    // caller still holds. A caller must be done with its victims before anything else asks for the
    // list; clearing keeps the capacity, so later shots need no new allocation.
    thread_local std::vector<EnemyLogic*> victims;
    victims.clear();
    victims.reserve(room);
    return victims;
}

ZoneRecord fire_wall(Vec2 centre, float dps) {
    ZoneRecord z;
    z.pos = centre;
    z.radius = 1.3f;
    z.time = 4.0f;
    z.dps = dps;
    z.kind = ZoneRecord::FIRE;
    return z;
}

}  // namespace

// ---- super shots ----

void TowerAttack::super_shot(TowerLogic& tower, EnemyLogic* target, std::span<EnemyLogic* const> enemies,
                             std::span<TowerLogic* const> towers, HitResult& record) {
    record.clear();
    record.hits.reserve(enemies.size() * 2);
    const TowerData& d = *tower.data;
    const Vec2 centre = target ? target->position() : tower.pos;
    // The unit of p depends on the kind: damage for archer and cannon, a freeze or stun strength
    // for frost and catapult, a jump count for lightning, a bonus for light. Fusion and master
    // towers do not use it below.
    const float p = tower.super_power();
    std::vector<EnemyLogic*>& victims = victims_of_shot(enemies.size());

    // Here the blow goes through on_hit, so the tower-versus-monster factor, status effects and
    // effect rules apply. With 40 damage, each victim starts from 40 * 2.5 = 100. Most base kinds
    // below write their hits straight into the record and skip those steps.
    if (d.tier != TowerData::BASE) {
        around(centre, FUSION_SUPER_RADIUS, d.hits_flyers, enemies, victims);
        const float blow = tower.damage() * FUSION_SUPER_MULT;
        for (EnemyLogic* m : victims) on_hit(tower, *m, blow, record);
        record.blasts.push_back({centre, FUSION_SUPER_RADIUS});
        if (tower.period() > 0.0f) {
            // This must follow the loop over victims, because the glacier effect takes the same
            // shared list, refills it and clears it. The record is appended to, so the blow's hits
            // stay in front.
            periodic(tower, enemies, record);
            tower.special_timer = tower.period();
        }
        victims.clear();
        return;
    }

    switch (d.kind) {
        case TowerData::ARCHER:
            around(centre, 1.6f, true, enemies, victims);
            for (EnemyLogic* m : victims) record.hits.push_back({m, p, Damage::PHYSICAL});
            record.blasts.push_back({centre, 1.6f});
            break;
        case TowerData::CANNON:
            // Cluster bombs: the centre and four spots round it; a monster inside two spots is hit twice.
            for (int k = -1; k < 4; ++k) {
                // k = -1 leaves the spot on the centre. The other four lie 1.1 away, a quarter
                // turn apart, beginning at 0.4 radians: k = 0 gives an offset of about (1.01,
                // 0.43).
                Vec2 spot = centre;
                if (k >= 0) {
                    const float a = 0.4f + static_cast<float>(k) * 1.5707963f;
                    spot += Vec2{std::cos(a), std::sin(a)} * 1.1f;
                }
                record.blasts.push_back({spot, 0.8f});
                // Each spot makes its own selection, and hits add up. A monster 0.6 from the
                // centre, straight towards an outer spot, is 0.5 from that one, so it takes p from
                // both.
                victims.clear();
                around(spot, 0.8f, false, enemies, victims);
                for (EnemyLogic* m : victims) record.hits.push_back({m, p, Damage::PHYSICAL});
            }
            break;
        case TowerData::FROST:
            around(centre, 1.6f, true, enemies, victims);
            // The freeze is written to the monster at once and no hit is recorded, so this shot
            // adds no damage to the record.
            for (EnemyLogic* m : victims) m->apply_freeze(p);
            record.blasts.push_back({centre, 1.6f});
            break;
        case TowerData::FIRE:
            record.zones.push_back(fire_wall(centre, p));
            break;
        case TowerData::LIGHTNING:
            // The cast drops the fraction: a power of 6.9 gives 6 jumps.
            chain(tower, target, static_cast<int>(p), tower.damage() * 1.5f, enemies, record);
            break;
        case TowerData::POISON:
            around(centre, 1.8f, false, enemies, victims);
            for (EnemyLogic* m : victims) {
                // The same p serves as damage per second for the poison and as the plague's
                // strength. Both go directly onto the monster, with no entry in hits.
                m->apply_dot("poison", p, 5.0f, Damage::MAGIC);
                m->apply_plague(p, 6.0f);
            }
            record.blasts.push_back({centre, 1.8f});
            break;
        case TowerData::CATAPULT: {
            around(centre, 1.4f, false, enemies, victims);
            const float blow = tower.damage() * 1.5f;
            for (EnemyLogic* m : victims) {
                record.hits.push_back({m, blow, Damage::PHYSICAL});
                // Damage comes from the tower's own value while p sets the stun alone. Heavy
                // monsters get 40 percent of it: p = 2 stuns them with 0.8.
                m->apply_stun(m->data->heavy ? 0.4f * p : p);
            }
            record.blasts.push_back({centre, 1.4f});
            break;
        }
        case TowerData::ARCANE:
            // Nothing is struck now; the power is stored on the tower for its beam. Forgetting the
            // target and its stacks makes the ramp start from zero, even if the beam returns to
            // the same monster.
            tower.overcharge = p;
            tower.beam_target = nullptr;
            tower.beam_stacks = 0;
            break;
        case TowerData::WIND: {
            const float range = tower.attack_range();
            // The gust is centred on the tower and covers its whole range, wherever the target
            // stands.
            around(tower.pos, range, true, enemies, victims);
            const float blow = tower.damage();
            for (EnemyLogic* m : victims) {
                // Flyers are grounded for 2 * 1.5 = 3 seconds, twice the time of a normal
                // knock-back hit.
                if (m->data->flying) m->ground(2.0f * WIND_GROUND);
                m->knock_back(m->data->heavy ? p * 0.5f : p);
                record.hits.push_back({m, blow, Damage::MAGIC});
            }
            record.blasts.push_back({tower.pos, range});
            break;
        }
        case TowerData::LIGHT:
            for (TowerLogic* t : towers) {
                // The tower is at distance 0 from itself, so it receives the blessing too if it is
                // in the list. Timer and bonus are overwritten, not added: a second blessing
                // restarts the 6 seconds and replaces the bonus, even with a smaller one.
                if (!t || distance(t->pos, tower.pos) > HOLY_RANGE) continue;
                t->holy_timer = HOLY_TIME;
                t->holy_bonus = p;
                record.towers.push_back(t);
            }
            record.blasts.push_back({tower.pos, HOLY_RANGE});
            break;
    }
    // Leaves no monster pointers behind in the reused list, since they could outlive their
    // monsters.
    victims.clear();
}

// ---- periodic effects ----

void TowerAttack::periodic(TowerLogic& tower, std::span<EnemyLogic* const> enemies, HitResult& record) {
    // As with super shots, the unit depends on the effect: a freeze strength, damage, a number of
    // monsters or a share of a boss's health.
    const float p = tower.effect_power();
    switch (tower.effect()) {
        case Effect::GLACIER: {
            const float range = tower.attack_range();
            std::vector<EnemyLogic*>& victims = victims_of_shot(enemies.size());
            around(tower.pos, range, true, enemies, victims);
            for (EnemyLogic* m : victims) m->apply_freeze(m->is_boss() ? p * 0.5f : p);
            record.blasts.push_back({tower.pos, range});
            victims.clear();
            break;
        }
        case Effect::WORLD_STORM:
            for (EnemyLogic* m : enemies) {
                // There is no distance test, so the storm reaches targetable monsters anywhere,
                // flyers included.
                if (!m || !m->is_alive() || !m->is_targetable()) continue;
                record.hits.push_back({m, p, Damage::MAGIC});
                record.bolts.push_back(m->position());
            }
            break;
        case Effect::FROG: {
            // The fraction is dropped, so 2.9 turns two monsters, and a power below 1 turns none.
            const int most = static_cast<int>(p);
            int turned = 0;
            const float range = tower.attack_range();
            for (EnemyLogic* m : enemies) {
                if (turned >= most) break;
                if (!m || !m->is_alive() || !m->is_targetable() || m->is_flying()) continue;
                // Bosses are immune, and a monster that is already a frog is passed over without
                // using up the count, so the effect moves on to fresh ones in list order.
                if (m->is_boss() || m->frog_timer > 0.0f) continue;
                if (distance(m->position(), tower.pos) > range) continue;
                m->frog_timer = 4.0f;
                record.blasts.push_back({m->position(), 0.5f});
                ++turned;
            }
            break;
        }
        case Effect::JUDGMENT: {
            EnemyLogic* strongest = nullptr;
            for (EnemyLogic* m : enemies) {
                if (!m || !m->is_alive() || !m->is_targetable()) continue;
                // Compares current health, not maximum, at any distance. On a tie the earlier
                // monster in the list stays chosen.
                if (!strongest || m->hp > strongest->hp) strongest = m;
            }
            if (!strongest) break;
            float amount = tower.damage() * 3.0f * versus(tower, *strongest);
            // The boss share is added after the versus factor and is not scaled by it. With damage
            // 50, factor 1, 2000 maximum health and p = 0.05, the hit is 150 + 100 = 250.
            if (strongest->is_boss()) amount += strongest->max_hp * p;
            record.hits.push_back({strongest, amount, Damage::MAGIC});
            record.bolts.push_back(strongest->position());
            break;
        }
        case Effect::SHIELD_WIND:
            record.shields.push_back({tower.pos, AURA_RANGE, p});
            record.blasts.push_back({tower.pos, AURA_RANGE});
            break;
        case Effect::PHOENIX:
            // Just the name is passed on; no ally is created here.
            record.ally = "phoenix";
            break;
        case Effect::AVALANCHE:
            record.ally = "boulder";
            break;
        default:
            break;
    }
}

// ---- contagion ----

void TowerAttack::spread_contagion(std::span<EnemyLogic* const> enemies) {
    const float r2 = CONTAGION_RANGE * CONTAGION_RANGE;
    for (EnemyLogic* m : enemies) {
        // A monster whose contagion still runs but which has no damage over time left has nothing
        // to hand on, so its neighbours' timers are not raised either.
        if (!m || m->contagion_timer <= 0.0f || !m->is_alive() || m->dots.empty()) continue;
        const Vec2 at = m->position();
        for (EnemyLogic* o : enemies) {
            if (!o || o == m || !o->is_alive()) continue;
            const Vec2 d = o->position() - at;
            if (d.x * d.x + d.y * d.y > r2) continue;
            // By index: the neighbour's list is another one, and m's own does not change here.
            for (size_t i = 0; i < m->dots.size(); ++i) {
                const DotEntry& e = m->dots[i];
                o->apply_dot(e.kind, e.dps * CONTAGION_FACTOR, CONTAGION_TIME, e.type);
            }
            // Taking the larger value never shortens a longer contagion: 0.3 becomes 1.5, 5 stays
            // 5. A neighbour later in the list can pass the effect on within this same pass,
            // weakened again: 10 per second becomes 8, then 6.4.
            o->contagion_timer = std::max(o->contagion_timer, CONTAGION_PASS_ON);
        }
    }
}

// ---- the aura pass ----

void TowerAttack::apply_auras(std::span<TowerLogic* const> towers) {
    for (TowerLogic* t : towers) {
        if (!t) continue;
        // Here t receives and o gives. Starting from neutral values for each receiver means an
        // aura vanishes on the next pass once its giver is gone.
        float best = 0.0f, haste = 1.0f, frost = 0.0f, fire = 0.0f;
        bool shrouded = false;
        for (const TowerLogic* o : towers) {
            if (!o) continue;
            const float d = distance(t->pos, o->pos);
            const bool other = o != t;
            const TowerData& od = *o->data;
            // Auras do not stack, the strongest wins: 0.2 and 0.3 give a damage factor of 1.3. A
            // tower gets nothing from its own aura, and a cathedral's reaches any distance.
            if (other && !od.aura.empty() && (d <= AURA_RANGE || od.effect_id == Effect::CATHEDRAL))
                best = std::max(best, o->stat(od.aura));
            switch (od.effect_id) {
                case Effect::TAILWIND:
                    // The giver's range decides, not the receiver's, and the giver speeds itself
                    // up as well. A power of 0.25 gives a haste of 1.25.
                    if (d <= o->attack_range()) haste = std::max(haste, 1.0f + o->effect_power());
                    break;
                case Effect::STEAM:
                    // For steam the effect power is itself the radius, which is why aura_reach
                    // returns it unchanged.
                    if (d <= o->effect_power()) shrouded = true;
                    break;
                case Effect::FROST_BLESSING:
                    if (other && d <= AURA_RANGE) frost = std::max(frost, o->effect_power());
                    break;
                case Effect::FIRE_SHIELD:
                    if (d <= AURA_RANGE) fire = std::max(fire, o->effect_power());
                    break;
                default:
                    break;
            }
        }
        t->damage_mult = 1.0f + best;
        t->aura_haste = haste;
        t->shrouded = shrouded;
        t->frost_touch = frost;
        t->fire_shield = fire;
    }
}

float TowerAttack::aura_reach(const TowerLogic& tower) {
    const TowerData& d = *tower.data;
    const float base_range = TowerData::at(d.attack_range, tower.level) * tower.res_range;
    // The effect is checked before the plain aura, so a tower with both shows the reach of its
    // effect. When a distance in apply_auras changes, the matching case here must change too, or
    // the ring will mislead the player.
    switch (d.effect_id) {
        case Effect::TAILWIND:
        case Effect::GLACIER:
            return base_range;
        case Effect::STEAM:
            return tower.effect_power();
        case Effect::FROST_BLESSING:
        case Effect::FIRE_SHIELD:
        case Effect::SHIELD_WIND:
            return AURA_RANGE;
        default:
            return d.aura.empty() ? 0.0f : AURA_RANGE;
    }
}

}  // namespace eld
