// Index: helpers · hit · selection, line, factor, ramp, suction · chain · per-victim step · impact step.
#include "src/towers/tower_attack.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "src/core/damage.h"
#include "src/enemies/enemy_logic.h"
#include "src/towers/tower_logic.h"

namespace eld {

namespace {

using Effect = TowerData::Effect;

float distance(Vec2 a, Vec2 b) { return glm::length(a - b); }

// Compares addresses only and never reads e, so it may be asked about a monster that no longer
// exists.
bool in_list(const EnemyLogic* e, std::span<EnemyLogic* const> enemies) {
    return std::find(enemies.begin(), enemies.end(), e) != enemies.end();
}

// The result points into m.dots and dies when that list changes, so callers read dps and time
// before they call remove_dot.
const DotEntry* find_dot(const EnemyLogic& m, std::string_view kind) {
    for (const DotEntry& d : m.dots)
        if (d.kind == kind) return &d;
    return nullptr;
}

void remove_dot(EnemyLogic& m, std::string_view kind) {
    std::erase_if(m.dots, [kind](const DotEntry& d) { return d.kind == kind; });
}

// Sets the count to zero but keeps the entry; a key that was never counted is left alone.
void reset_counter(EnemyLogic& m, std::string_view key) {
    for (auto& [k, n] : m.counters)
        if (k == key) n = 0;
}

// Lifts a value to a minimum and never lowers it, so a weaker or shorter effect cannot cut a
// stronger one that is still running.
void raise(float& value, float at_least) { value = std::max(value, at_least); }

// Radius, time and dps are neighbouring floats that the compiler cannot tell apart, so mind their
// order: ICE_BLOCK passes its power as the time, CRATER as the dps.
ZoneRecord zone(Vec2 pos, float radius, float time, float dps, ZoneRecord::Kind kind, bool air = false,
                EnemyLogic* follow = nullptr) {
    ZoneRecord z;
    z.pos = pos;
    z.radius = radius;
    z.time = time;
    z.dps = dps;
    z.kind = kind;
    z.air = air;
    z.follow = follow;
    return z;
}

}  // namespace

// Resolves one shot in fixed steps: suction, choice of victims, beam ramp, on_hit for each victim,
// then one impact. Damage, kills, blasts and zones are written to the record, while slows, stuns,
// stacks and timers change the monsters at once.
void TowerAttack::hit(TowerLogic& tower, EnemyLogic* target, Vec2 centre, std::span<EnemyLogic* const> enemies,
                      HitResult& record) {
    record.clear();
    // Room for every monster at once, so that a record never grows in a bigger crowd than before.
    record.hits.reserve(enemies.size());
    float damage = tower.damage();
    // Counted before any hit, so PRISM3 sees the number of the current shot.
    ++tower.shot_count;
    // The pull comes before the victims are picked, and it works for chain towers too.
    if (tower.has_effect(Effect::SUCTION)) suction(tower, centre, enemies);
    // Chain towers strike through chain() alone; the beam ramp and the impact step below do not
    // run for them.
    if (!tower.data->chain.empty()) {
        chain(tower, target, static_cast<int>(tower.stat(tower.data->chain)), damage, enemies, record);
        return;
    }

    bool target_alive = target && target->is_alive();
    // Victims are chosen before any is struck (a knock-back moves monsters); the list is reused
    // between shots, and a shot never starts another one meanwhile.
    thread_local std::vector<EnemyLogic*> victims;
    victims.clear();
    victims.reserve(enemies.size());
    // Splash takes precedence over the piercing line and needs no living target: the shot still
    // lands on centre when its target has died on the way.
    if (tower.splash_radius() > 0.0f) {
        around(centre, tower.splash_radius(), tower.data->hits_flyers, enemies, victims);
    } else if ((tower.has_effect(Effect::PIERCE_FROST) || tower.has_effect(Effect::PIN)) && target_alive) {
        piercing_line(tower, *target, enemies, victims);
    } else if (target_alive) {
        victims.push_back(target);
    }
    // Each call can advance the stacks, so it is made once per shot and not per victim. The raised
    // damage goes into the hits and the impact alike.
    if (tower.data->shot == TowerData::BEAM && target_alive) damage *= beam_ramp(tower, target, enemies);

    for (EnemyLogic* v : victims) on_hit(tower, *v, damage, record);
    // Runs even when there were no victims, so ground effects still appear where a shot hits
    // nobody.
    impact(tower, target, centre, damage, enemies, record);
    // The list outlives the call, so it is emptied to keep no monster pointers between shots.
    victims.clear();
}

// Appends to out without clearing it, in the order of the round's list; a monster exactly on the
// edge counts. The radius is squared, so a negative one would act as if positive; hit() calls this
// only with a radius above zero.
void TowerAttack::around(Vec2 centre, float radius, bool flyers, std::span<EnemyLogic* const> enemies,
                         std::vector<EnemyLogic*>& out) {
    float r2 = radius * radius;
    for (EnemyLogic* e : enemies) {
        if (!e || !e->is_alive() || !e->is_targetable()) continue;
        if (!flyers && e->is_flying()) continue;
        Vec2 d = e->position() - centre;
        if (d.x * d.x + d.y * d.y <= r2) out.push_back(e);
    }
}

// Picks everything in a strip that starts at the tower and runs through the target, PIERCE_WIDTH
// to either side and PIERCE_EXTRA beyond the tower's range. Flyers are not filtered out here,
// unlike in around().
void TowerAttack::piercing_line(const TowerLogic& tower, const EnemyLogic& target, std::span<EnemyLogic* const> enemies,
                                std::vector<EnemyLogic*>& out) {
    Vec2 dir = target.position() - tower.pos;
    float len = glm::length(dir);
    if (len <= 1e-6f) {
        // A target standing on the tower: the line has no direction, so it strikes the target alone.
        out.push_back(const_cast<EnemyLogic*>(&target));
        return;
    }
    // With unit length, the dot product below gives the distance along the line and the cross
    // product the distance beside it. For a tower at (0, 0) and a target at (3, 4), dir is (0.6,
    // 0.8); a monster at (4, 3) then lies 4.8 along and 1.4 beside the line.
    dir /= len;
    float reach = tower.attack_range() + PIERCE_EXTRA;
    for (EnemyLogic* e : enemies) {
        if (!e || !e->is_alive() || !e->is_targetable()) continue;
        Vec2 off = e->position() - tower.pos;
        float along = off.x * dir.x + off.y * dir.y;
        float across = std::fabs(off.x * dir.y - off.y * dir.x);
        // A negative along means behind the tower, so the line does not strike backwards.
        if (along >= 0.0f && along <= reach && across <= PIERCE_WIDTH) out.push_back(e);
    }
}

// Damage factor from the monster's traits. A BASE tower of kind FIRE does nothing to a fire-immune
// monster, whatever the undead bonus; a tower of another tier that has FIRE among its kinds does
// half. With an undead_mult of 1.5, such a tower deals 0.75 to an undead, fire-immune monster.
float TowerAttack::versus(const TowerLogic& tower, const EnemyLogic& monster) {
    const TowerData& d = *tower.data;
    float f = monster.data->undead ? d.undead_mult : 1.0f;
    if (monster.data->immune_fire) {
        if (d.tier == TowerData::BASE && d.kind == TowerData::FIRE)
            f = 0.0f;
        else if (d.tier != TowerData::BASE && d.has_kind(TowerData::FIRE))
            f *= 0.5f;
    }
    return f;
}

// Damage factor for a beam that stays on one target, kept in beam_target and beam_stacks on the
// tower. The first shot at a target adds no stack, each further one adds one up to a cap. INFERNO
// has its own rule and is tested first; other beams ramp only while overcharge lasts.
float TowerAttack::beam_ramp(TowerLogic& tower, EnemyLogic* target, std::span<EnemyLogic* const> enemies) {
    if (tower.has_effect(Effect::INFERNO)) {
        if (target == tower.beam_target) {
            tower.beam_stacks = std::min(tower.beam_stacks + 1, INFERNO_MAX_STACKS);
        } else {
            // The old target is looked up in the round's list before it is read: a monster that
            // has left the round may no longer exist.
            bool old_alive = tower.beam_target && in_list(tower.beam_target, enemies) && tower.beam_target->is_alive();
            // Stacks are lost only by turning away from a living target. If the old one is dead or
            // gone they carry over: 4 stacks at power 0.1 give 1.4 on the first shot at the next
            // monster.
            if (old_alive) tower.beam_stacks = 0;
        }
        tower.beam_target = target;
        return 1.0f + tower.effect_power() * static_cast<float>(tower.beam_stacks);
    }
    if (tower.overcharge > 0.0f) {
        if (target == tower.beam_target) {
            tower.beam_stacks = std::min(tower.beam_stacks + 1, BEAM_MAX_STACKS);
        } else {
            // Here, unlike with INFERNO, every change of target starts from zero, even after a
            // kill.
            tower.beam_stacks = 0;
            tower.beam_target = target;
        }
        return 1.0f + BEAM_RAMP * static_cast<float>(tower.beam_stacks);
    }
    return 1.0f;
}

// Drags ground monsters along their own path towards the point nearest to centre, forwards or
// backwards, by at most p per shot and 0.4 p for a boss. They never leave the path, as only their
// distance along it changes.
void TowerAttack::suction(const TowerLogic& tower, Vec2 centre, std::span<EnemyLogic* const> enemies) {
    float p = tower.effect_power();
    for (EnemyLogic* e : enemies) {
        if (!e || !e->is_alive() || e->is_flying() || !e->path) continue;
        if (distance(e->position(), centre) > 2.2f) continue;
        Vec2 nearest = e->path->closest(centre);
        if (nearest.y > 1.5f) continue;
        float limit = e->is_boss() ? 0.4f * p : p;
        // With p at 0.5, a monster at 7.0 whose nearest point is at 8.2 moves to 7.5, and a boss
        // to 7.2. Within the limit it stops exactly on the point instead of overshooting.
        float move = std::clamp(nearest.x - e->distance, -limit, limit);
        e->distance = std::max(e->distance + move, 0.0f);
    }
}

// Strikes the first monster, then jumps again and again to the nearest one not yet struck. With 3
// jumps, up to 4 monsters are hit, each for CHAIN_FALLOFF times the one before. A swamp tower may
// go on past its jumps from monster to monster inside a swamp, up to the fixed cap.
void TowerAttack::chain(TowerLogic& tower, EnemyLogic* first, int jumps, float damage,
                        std::span<EnemyLogic* const> enemies, HitResult& record) {
    if (!first || !first->is_alive()) return;
    const bool crystal = tower.has_effect(Effect::CRYSTAL_CHAIN);
    const bool swamp = tower.has_effect(Effect::SWAMP);
    // One slot more than CHAIN_MAX_STRUCK, because the loop breaks only once count has passed that
    // number; the last strike fills the last slot.
    std::array<EnemyLogic*, CHAIN_MAX_STRUCK + 1> struck{};
    int count = 0;
    EnemyLogic* current = first;
    float amount = damage;
    while (current) {
        struck[static_cast<size_t>(count++)] = current;
        // Taken before the hit, since a knock-back may move the monster; the next jump is measured
        // from where it was struck.
        Vec2 here = current->position();
        record.chain.push_back(here);
        // Also read before the hit, so that nothing the hit does to the monster changes the bonus.
        // The double damage is for this monster only, as amount itself stays as it was.
        bool bonus = crystal && current->is_frozen();
        on_hit(tower, *current, bonus ? amount * 2.0f : amount, record);
        bool in_swamp = swamp && current->swamp_timer > 0.0f;
        if ((count > jumps && !in_swamp) || count > CHAIN_MAX_STRUCK) break;
        // A jump that starts from a monster in a swamp costs no damage.
        if (!in_swamp) amount *= CHAIN_FALLOFF;
        // Frozen and swamp together still double the reach only once.
        float reach = (bonus || in_swamp) ? 2.0f * CHAIN_RANGE : CHAIN_RANGE;
        bool beyond = count > jumps;
        EnemyLogic* next = nullptr;
        float best = reach;
        for (EnemyLogic* e : enemies) {
            if (!e || !e->is_alive() || !e->is_targetable()) continue;
            if (std::find(struck.begin(), struck.begin() + count, e) != struck.begin() + count) continue;
            // Once the normal jumps are used up, only monsters standing in a swamp can carry the
            // chain on.
            if (beyond && e->swamp_timer <= 0.0f) continue;
            float d = distance(e->position(), here);
            // <= : on equal distance the later monster wins.
            if (d <= best) {
                best = d;
                next = e;
            }
        }
        // Only a chain that finds nobody left to jump to freezes its last monster; one that has
        // used up its jumps has already left the loop.
        if (!next && crystal) current->apply_freeze(tower.effect_power());
        current = next;
    }
}

// Bosses take 30% of the stun, so a power of 1 holds them for 0.3.
void TowerAttack::_scaled_stun(EnemyLogic& monster, float p) { monster.apply_stun(monster.is_boss() ? p * 0.3f : p); }

void TowerAttack::_freeze_scaled(EnemyLogic& monster, float p) {
    monster.apply_freeze(monster.is_boss() ? p * 0.4f : p);
}

// Applies one hit in three stages: effects that change the amount or kill outright, then the
// recorded hit with the tower's plain slow, dot, shred and push, then effects that mark the
// monster. From here on amount carries the monster's traits and bonuses while damage does not;
// later effects such as STICKY, CHARGE and LAVA build on damage.
void TowerAttack::on_hit(TowerLogic& tower, EnemyLogic& monster, float damage, HitResult& record) {
    const TowerData& d = *tower.data;
    const float p = tower.effect_power();
    // Kept from before the push below, so blasts, bolts and zones appear where the monster was
    // struck.
    const Vec2 at = monster.position();
    float amount = damage * versus(tower, monster);

    switch (d.effect_id) {
        case Effect::HUNTER:
            if (monster.data->speed >= FAST_SPEED) amount *= 1.0f + p;
            break;
        case Effect::BAN_BOLT:
            if (monster.is_boss()) {
                amount *= 2.0f;
                raise(monster.silence_timer, p);
            }
            break;
        case Effect::STORM_CLOUD:
            if (monster.is_flying()) amount *= 1.0f + p;
            break;
        case Effect::FIRE_SHIELD:
            if (monster.is_flying()) amount *= 2.0f;
            break;
        case Effect::LONG_SHOT: {
            // Share of the range between tower and monster, held to 0..1; the 0.1 guards against
            // dividing by zero. With p at 1, a monster at half range takes 1.5 times the damage.
            float f = std::clamp(distance(tower.pos, at) / std::max(tower.attack_range(), 0.1f), 0.0f, 1.0f);
            amount *= 1.0f + p * f;
            break;
        }
        case Effect::SNAKEBITE:
            // The count is reset only when the burst goes off, so without poison it stays due
            // until a later hit finds some.
            if (monster.count_hit("snakebite") >= 10) {
                if (const DotEntry* poison = find_dot(monster, "poison")) {
                    // Deals the poison still to come at once, scaled by p: 4 dps with 3 left and p
                    // at 0.5 adds 6. It must be read before the entry is removed.
                    amount += poison->dps * poison->time * p;
                    remove_dot(monster, "poison");
                    reset_counter(monster, "snakebite");
                    record.blasts.push_back({at, 0.5f});
                }
            }
            break;
        case Effect::ELF:
            if (engine::global_random().chance(p)) {
                amount *= 3.0f;
                record.blasts.push_back({at, 0.35f});
            }
            break;
        case Effect::SHATTER:
            if (monster.is_frozen()) {
                amount *= 1.0f + p;
                // The bonus uses up the ice: the monster is free again, stun included, and must be
                // frozen anew for the next one.
                monster.freeze_timer = 0.0f;
                monster.stun_timer = 0.0f;
                record.blasts.push_back({at, 0.9f});
            }
            break;
        case Effect::BANISH:
            // With p at 0.1 and 200 max hp, the limit is below 20. Bosses are never banished and
            // take double damage instead.
            if (monster.hp < p * monster.max_hp) {
                if (!monster.is_boss()) {
                    // A kill replaces the hit: the return skips the damage entry and every slow,
                    // dot or mark that would follow.
                    record.kills.push_back(&monster);
                    return;
                }
                amount *= 2.0f;
            }
            break;
        case Effect::CATHEDRAL:
            if (monster.data->undead && !monster.is_boss()) {
                record.kills.push_back(&monster);
                return;
            }
            break;
        case Effect::OVERLOAD:
            if (const DotEntry* burn = find_dot(monster, "burn")) {
                // The burn still to come goes into an area entry round the monster, not into the
                // amount of this hit.
                float rest = burn->dps * burn->time * p;
                remove_dot(monster, "burn");
                record.blasts.push_back({at, 1.0f});
                record.area.push_back({at, 1.0f, rest});
            }
            break;
        default:
            break;
    }

    // Recorded even when the amount is 0, and the effects below are applied all the same: a
    // fire-immune monster can still be slowed or pushed.
    record.hits.push_back({&monster, amount, d.damage_type});

    // The stronger of the two slows counts; they do not add up.
    float slow = std::max(tower.stat(d.slow), tower.frost_touch);
    if (slow > 0.0f) monster.apply_slow(slow, d.slow_time);
    // Also read by effects in the second switch: FLAME_TRAIL, CONTAGION and LIFEDRAIN scale with
    // it and give nothing on a tower without a dot.
    float dot = tower.stat(d.dot_dps);
    if (dot > 0.0f) monster.apply_dot(d.dot_kind, dot, d.dot_time, Damage::MAGIC);
    float shred = tower.stat(d.armor_shred);
    if (shred > 0.0f) monster.apply_shred(shred, SHRED_TIME);
    float push = tower.stat(d.knockback);
    if (push > 0.0f) {
        if (monster.data->flying) monster.ground(WIND_GROUND);
        monster.knock_back(monster.data->heavy ? push * 0.5f : push);
    }

    switch (d.effect_id) {
        case Effect::STICKY:
            monster.add_sticky(damage * p, 1.5f);
            break;
        case Effect::PIERCE_FROST:
            // The stacks sit on the monster, so hits from several such towers add up to the fifth.
            if (++monster.frost_stacks >= 5) {
                monster.frost_stacks = 0;
                monster.apply_freeze(p);
            }
            break;
        case Effect::FLAME_TRAIL:
            // The cooldown belongs to the tower, so of all victims of one shot only the first
            // leaves a trail.
            if (tower.effect_cooldown <= 0.0f) {
                tower.effect_cooldown = 0.8f;
                record.zones.push_back(zone(at, 0.7f, 2.5f, dot * p, ZoneRecord::FIRE));
            }
            break;
        case Effect::LAVA:
            // Burning monsters explode on death with the strongest lava blast they have taken.
            raise(monster.death_blast, damage * 0.8f);
            break;
        case Effect::CHARGE:
            // Each fourth hit discharges: a stun, a bolt and an area of damage times p round the
            // monster.
            if (++monster.charge_hits >= 4) {
                monster.charge_hits = 0;
                monster.apply_stun(monster.is_boss() ? 0.4f : 1.0f);
                record.bolts.push_back(at);
                record.area.push_back({at, 1.2f, damage * p});
            }
            break;
        case Effect::QUAKE_STUN:
            _scaled_stun(monster, p);
            break;
        case Effect::WEAKSPOT:
            // The time restarts with each hit, while the bonus keeps the strongest value given so
            // far.
            monster.mark_timer = 4.0f;
            raise(monster.mark_bonus, p);
            break;
        case Effect::INFERNO:
            // beam_ramp() has already counted this shot. Starting from no stacks, the sixth comes
            // with the seventh shot in a row.
            if (tower.beam_stacks >= 6) {
                monster.armor_shred = 1.0f;
                monster.mr_shred = 1.0f;
                raise(monster.shred_timer, 3.0f);
            }
            break;
        case Effect::TAILWIND:
            // A boss is left alone and does not use up the cooldown either.
            if (tower.effect_cooldown <= 0.0f && !monster.is_boss()) {
                tower.effect_cooldown = 3.0f;
                monster.apply_stun(1.0f);
            }
            break;
        case Effect::ACID:
            // Adds up over hits and may turn negative, but stops at -1.
            monster.armor_bonus = std::max(monster.armor_bonus - p, -1.0f);
            break;
        case Effect::BLIND:
            raise(monster.blind_timer, p);
            break;
        case Effect::TORPOR: {
            int n = monster.count_hit("torpor");
            // Slows harder with each hit: 0.36 at the third, 0.6 at the fifth, and the sixth is
            // capped at 0.7. That sixth hit also freezes and starts the count afresh.
            monster.apply_slow(std::min(0.12f * static_cast<float>(n), 0.7f), 1.5f);
            if (n >= 6) {
                reset_counter(monster, "torpor");
                _freeze_scaled(monster, p);
            }
            break;
        }
        case Effect::PRISM_FREEZE:
            if (monster.count_hit("prism") >= 5) {
                reset_counter(monster, "prism");
                _freeze_scaled(monster, p);
            }
            break;
        case Effect::WHITEOUT:
            raise(monster.miss_timer, 3.0f);
            if (monster.data->flying && !monster.is_boss()) monster.ground(p);
            break;
        case Effect::CONTAGION:
            raise(monster.contagion_timer, 3.0f);
            // A poison of its own on top of the tower's regular dot, at p times its strength and
            // for the same time.
            monster.apply_dot("poison", dot * p, d.dot_time, Damage::MAGIC);
            break;
        case Effect::PURGE:
            monster.purge(p);
            break;
        case Effect::MANAFLOW:
            monster.mana_timer = 2.0f;
            raise(monster.mana_gift, p);
            break;
        case Effect::PLAGUE_SERVANT:
            if (!monster.is_boss()) {
                monster.servant_timer = 4.0f;
                // The monster keeps the tower's address, so the tower must still exist whenever
                // that is read.
                monster.servant_tower = &tower;
            }
            break;
        case Effect::CURSE:
            raise(monster.curse_timer, 5.0f);
            raise(monster.curse_gold, p);
            break;
        case Effect::LIFEDRAIN:
            // Heals around the tower, not the monster, by p of what the dot deals in full: 5 dps
            // for 4 at p 0.1 gives 2.
            record.heal.push_back({tower.pos, AURA_RANGE * 1.3f, dot * d.dot_time * p});
            break;
        case Effect::LEVITATE:
            if (tower.effect_cooldown <= 0.0f && !monster.data->flying) {
                tower.effect_cooldown = 2.5f;
                // One duration for both, so the extra damage taken ends together with the stun.
                float t = monster.is_boss() ? 0.6f : 2.0f;
                monster.apply_stun(t);
                monster.apply_vuln(p, t);
                record.blasts.push_back({at, 0.5f});
            }
            break;
        case Effect::PRISM3:
            // The shot number decides, so all victims of one shot get the same of the three
            // effects: burn, slow, blindness.
            switch (tower.shot_count % 3) {
                case 0:
                    monster.apply_dot("burn", tower.damage() * 0.3f * p, 3.0f, Damage::MAGIC);
                    break;
                case 1:
                    monster.apply_slow(0.4f, 1.5f);
                    break;
                default:
                    raise(monster.blind_timer, 2.0f * p);
                    break;
            }
            break;
        default:
            break;
    }
}

// Runs once per shot after all hits, for effects tied to the point of impact or to the tower
// instead of to each victim. The target may be null or dead here, so each case that uses it checks
// for itself.
void TowerAttack::impact(TowerLogic& tower, EnemyLogic* target, Vec2 centre, float damage,
                         std::span<EnemyLogic* const> enemies, HitResult& record) {
    const TowerData& d = *tower.data;
    const float p = tower.effect_power();
    const bool ready = tower.effect_cooldown <= 0.0f;
    const bool target_alive = target && target->is_alive();
    using Z = ZoneRecord;

    switch (d.effect_id) {
        case Effect::PIN:
            if (target_alive) {
                _scaled_stun(*target, p);
                // A flyer stays down 0.5 longer than the full stun lasts.
                if (target->data->flying) target->ground(p + 0.5f);
            }
            break;
        case Effect::ACID:
            record.zones.push_back(zone(centre, 0.9f, 3.0f, tower.stat(d.dot_dps), Z::POISON));
            break;
        case Effect::FORTRESS:
            if (ready) {
                // Faster towers quake more often: a fire rate of 2 gives 2.5 between quakes. The
                // floor of 0.1 limits the wait to 50.
                tower.effect_cooldown = 5.0f / std::max(tower.fire_rate(), 0.1f);
                float range = tower.attack_range();
                for (EnemyLogic* e : enemies) {
                    if (!e || !e->is_alive() || !e->is_targetable() || e->is_flying()) continue;
                    if (distance(e->position(), tower.pos) <= range) _scaled_stun(*e, p);
                }
                record.blasts.push_back({tower.pos, range});
            }
            break;
        case Effect::BOUNCE:
            if (target && target->path) {
                float f_damage = damage * 0.7f;
                // Each bounce lands 1.3 further back along the target's path, and p is cut to a
                // whole number. For a target at 3.0 and p at 2, the spots lie at 1.7 and 0.4; a
                // third would be held at the start of the path.
                for (int k = 1; k <= static_cast<int>(p); ++k) {
                    Vec2 spot =
                        target->path->position_at(std::max(target->distance - 1.3f * static_cast<float>(k), 0.0f));
                    record.blasts.push_back({spot, 0.9f});
                    for (EnemyLogic* e : enemies) {
                        if (!e || !e->is_alive() || !e->is_targetable() || e->is_flying()) continue;
                        // Spots lie closer together than two radii, so one monster can be hit by
                        // neighbouring bounces. These hits skip on_hit and carry damage only.
                        if (distance(e->position(), spot) <= 0.9f)
                            record.hits.push_back({e, f_damage * versus(tower, *e), Damage::MIXED});
                    }
                }
            }
            break;
        case Effect::ICE_BLOCK:
            if (ready) {
                tower.effect_cooldown = 6.0f;
                record.zones.push_back(zone(centre, 0.7f, p, 0.0f, Z::BLOCK));
            }
            break;
        case Effect::CRATER:
            record.zones.push_back(zone(centre, 1.1f, 3.0f, p, Z::FIRE));
            break;
        case Effect::SWAMP:
            if (ready && target) {
                // Outlasts the zone by 1, so a tower's swamps do not overlap in time.
                tower.effect_cooldown = p + 1.0f;
                record.zones.push_back(zone(target->position(), 1.8f, p, 0.0f, Z::SWAMP));
            }
            break;
        case Effect::ROD:
            if (ready) {
                tower.effect_cooldown = 3.0f;
                // Lasts longer than the cooldown, so a second rod can stand before the first is
                // gone.
                record.zones.push_back(zone(centre, 1.6f, 6.0f, p, Z::ROD, true));
            }
            break;
        case Effect::PLAGUE_SERVANT:
            record.zones.push_back(zone(centre, 1.0f, 3.0f, tower.stat(d.dot_dps), Z::POISON));
            break;
        case Effect::WANDERING_CLOUD:
            if (ready && target) {
                tower.effect_cooldown = 3.0f;
                // The zone is handed the target itself to follow, not just the place where it
                // stood.
                record.zones.push_back(zone(target->position(), 1.3f, 4.0f, p, Z::POISON, true, target));
            }
            break;
        case Effect::RECALL_RUNE:
            if (ready && target && target->path) {
                tower.effect_cooldown = 5.0f;
                // Laid 1 ahead of the target so that it walks onto the rune, but never past the
                // end: at 9.6 on a path of length 10, it lies at 10.
                float s = std::min(target->distance + 1.0f, target->path->length());
                record.zones.push_back(zone(target->path->position_at(s), 0.6f, 15.0f, p, Z::RUNE));
            }
            break;
        case Effect::STARFIELD:
            record.starfield = Starfield{centre, p};
            break;
        case Effect::LAVA:
            record.zones.push_back(zone(centre, 0.9f, 4.0f, p, Z::FIRE));
            break;
        case Effect::SHATTER:
            record.zones.push_back(zone(centre, 0.9f, 2.0f, 0.0f, Z::ICE));
            break;
        case Effect::QUAKE_STUN: {
            int n = 0;
            // Strikes up to two flyers near the impact, the first in the list and not the nearest.
            for (EnemyLogic* e : enemies) {
                if (n >= 2) break;
                if (!e || !e->is_alive() || !e->is_flying()) continue;
                Vec2 at = e->position();
                if (distance(at, centre) > 2.5f) continue;
                record.hits.push_back({e, damage * 0.6f, Damage::MAGIC});
                record.chain.push_back(at);
                ++n;
            }
            break;
        }
        case Effect::MINES:
            if (ready) {
                tower.effect_cooldown = 2.0f;
                // Mines last 60 with only 2 between them, so a tower can build up a whole field.
                record.zones.push_back(zone(centre, 0.6f, 60.0f, p, Z::MINE));
            }
            break;
        default:
            break;
    }
}

}  // namespace eld
