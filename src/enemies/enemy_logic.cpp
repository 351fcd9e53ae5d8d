/*
 * Simulates one monster of a round without drawing it. The update method runs down the status
 * timers first, then lets a pause or stun end the step early, and otherwise walks the route or
 * strikes the citadel, returning the damage for the caller to apply. The apply methods merely
 * store strengths and times that later steps read. Damage over time and sticky charges are
 * likewise handed back as amounts, and hit points fall only through take_damage or kill, which
 * also set DEAD. Hash, save and load share one field list, so its order is the saved format.
 */
#include "src/enemies/enemy_logic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/state_fields.h"
#include "engine/core/state_hasher.h"
#include "src/core/damage.h"

namespace eld {

namespace {

// One shared default, created on first use, so the constructor leaves data non-null and the
// methods can read it unchecked.
const std::shared_ptr<const EnemyData>& default_definition() {
    static const std::shared_ptr<const EnemyData> d = std::make_shared<EnemyData>();
    return d;
}

const std::shared_ptr<const PathLine>& empty_route() {
    static const std::shared_ptr<const PathLine> route = std::make_shared<PathLine>();
    return route;
}

// Branch-free: a timer at 0 stays at 0.
inline void run_down(float& timer, float delta) { timer = std::max(0.0f, timer - delta); }

}  // namespace

// The body reads data rather than definition, because the parameter has been moved from by then.
EnemyLogic::EnemyLogic(std::shared_ptr<const EnemyData> definition, std::shared_ptr<const PathLine> route,
                       Vec2 citadel_centre, float citadel_radius, float hp_factor, float lateral_offset)
    : data(definition ? std::move(definition) : default_definition()),
      path(route ? std::move(route) : empty_route()),
      lateral(lateral_offset),
      _citadel(citadel_centre) {
    max_hp = data->max_hp * hp_factor;
    hp = max_hp;
    _stop_distance = citadel_radius + data->attack_range;
    can_fly = data->flying;
    ability_timer = data->ability_period;
    // The first wait lies between 1 and 2.5 seconds, so monsters spawned together get different
    // cooldowns. The draw advances the global random sequence, which makes the order of
    // construction matter to whatever draws next.
    tower_cd = 1.0f + static_cast<float>(engine::global_random().uniform_real(0.0, 1.5));
    const std::string& a = data->ability;
    // Ids without a branch in these methods become OTHER_ABILITY; "stealth" is one of them and
    // acts through its flag alone.
    _ability = a.empty()           ? NO_ABILITY
               : a == "sprint"     ? SPRINT
               : a == "shield"     ? SHIELD
               : a == "lich"       ? LICH
               : a == "revive"     ? REVIVE
               : a == "reassemble" ? REASSEMBLE
                                   : OTHER_ABILITY;
    // Here ability_power is a plain amount of shield points and does not grow with hp_factor.
    if (_ability == SHIELD) shield_max = shield = data->ability_power;
    if (a == "stealth") stealthed = true;
    // Room for every kind of damage over time and hit counter the towers use, taken at spawn so
    // that the first burn or counted hit in a frame allocates nothing.
    dots.reserve(DOT_KINDS);
    counters.reserve(HIT_COUNTERS);
}

// Armour 0.7 with an elite bonus of 0.3 would reach 1.0 and is cut to 0.9, so a tenth of the
// damage still counts.
float EnemyLogic::armor() const { return std::clamp(data->armor + armor_bonus - armor_shred, 0.0f, 0.9f); }

float EnemyLogic::magic_resist() const { return std::max(0.0f, data->magic_resist - mr_shred); }

// The slow fraction is left out here; update multiplies it in. Speed 1.6 on ground of 0.5 with
// haste gives 1.6 x 0.5 x 1.6 = 1.28.
float EnemyLogic::current_speed() const {
    float terrain = terrain_mult;
    // Flyers ignore the ground both ways, while slow-immune walkers ignore only factors below 1
    // and still gain from fast ground. A grounded flyer counts as a walker.
    if (is_flying() || (data->immune_slow && terrain_mult < 1.0f)) terrain = 1.0f;
    return data->speed * speed_mult * terrain * (haste_timer > 0.0f ? 1.6f : 1.0f);
}

// Effects multiply: a mark of 0.2 on a frog gives 1.2 x 1.5 = 1.8. Since take_damage does not call
// this, the caller has to.
float EnemyLogic::damage_taken_mult() const {
    float m = 1.0f;
    if (mark_timer > 0.0f) m *= 1.0f + mark_bonus;
    if (frog_timer > 0.0f) m *= 1.5f;
    if (vuln_timer > 0.0f) m *= 1.0f + vuln;
    return m;
}

float EnemyLogic::type_mult(int type) const {
    switch (type) {
        case Damage::PHYSICAL:
            return data->physical_taken;
        case Damage::MIXED:
            // Half the damage is treated as physical: physical_taken 0.4 gives 0.7.
            return (1.0f + data->physical_taken) * 0.5f;
        default:
            return 1.0f;
    }
}

// Must run before _at_point or _at_dir is read. The length is compared too, so a route changed in
// place is noticed. Const queries write this cache, so two threads must not query one monster at
// once.
void EnemyLogic::_locate() const {
    if (_at_path == path.get() && _at_distance == distance && _at_length == path->length()) return;
    _cursor.locate(*path, distance, _at_point, _at_dir);
    _at_path = path.get();
    _at_distance = distance;
    _at_length = path->length();
}

Vec2 EnemyLogic::position() const {
    _locate();
    // The normal is the heading turned a quarter: heading (1, 0) gives (0, -1), so a positive
    // lateral shifts towards negative y.
    return _at_point + Vec2(_at_dir.y, -_at_dir.x) * lateral;
}

Vec2 EnemyLogic::direction() const {
    if (state == ATTACKING) {
        Vec2 to = _citadel - position();
        float len = glm::length(to);
        // Standing exactly on the centre falls through to the route heading, as dividing by zero
        // length would give NaN.
        if (len > 0.0f) return to / len;
    }
    _locate();
    return _at_dir;
}

float EnemyLogic::remaining() const { return path->length() - distance; }

float EnemyLogic::progress() const {
    float len = path->length();
    return len > 0.0f ? std::clamp(distance / len, 0.0f, 1.0f) : 0.0f;
}

float EnemyLogic::distance_on(const PathLine* route) const {
    if (!route || route == path.get()) return distance;
    // The result's y is tested as the gap to the route and its x used as the distance: a gap of
    // 1.0 counts as on it, 1.5 does not.
    Vec2 c = route->closest(position());
    return c.y <= 1.4f ? c.x : -1000.0f;
}

const std::string& EnemyLogic::model() const { return model_override.empty() ? data->model : model_override; }

float EnemyLogic::update(float delta) {
    // Written as a negation so that a NaN step is rejected as well.
    if (!(delta > 0.0f)) return 0.0f;
    // 1. Status timers.
    run_down(slow_timer, delta);
    // The strength is cleared with the timer, or apply_slow would measure a new, weaker slow
    // against one that has ended.
    if (slow_timer <= 0.0f) slow = 0.0f;
    run_down(grounded_timer, delta);
    run_down(freeze_timer, delta);
    run_down(plague_timer, delta);
    run_down(shred_timer, delta);
    if (shred_timer <= 0.0f) armor_shred = mr_shred = 0.0f;
    run_down(mark_timer, delta);
    run_down(vuln_timer, delta);
    run_down(haste_timer, delta);
    run_down(burrow_timer, delta);
    run_down(tower_cd, delta);
    run_down(silence_timer, delta);
    run_down(blind_timer, delta);
    run_down(miss_timer, delta);
    run_down(curse_timer, delta);
    run_down(purge_timer, delta);
    run_down(contagion_timer, delta);
    run_down(swamp_timer, delta);
    run_down(mana_timer, delta);
    run_down(servant_timer, delta);

    // 2. Shield recharge, a quarter of the maximum per second once the pause is over.
    if (shield_max > 0.0f && purge_timer <= 0.0f) {
        // A purge halts the pause as well as the recharge. With a maximum of 40 the shield regains
        // 10 points per second.
        if (_shield_pause > 0.0f) _shield_pause -= delta;
        if (_shield_pause <= 0.0f) shield = std::min(shield_max, shield + shield_max * 0.25f * delta);
    }

    // 3. Standing still (tower attack, ice block).
    if (pause_timer > 0.0f) {
        run_down(pause_timer, delta);
        // An attacking monster goes on striking through a pause. For a walking one this return
        // also holds back the frog and stun timers until the pause is over.
        if (state == WALKING) return 0.0f;
    }

    // 4. A frog hops slowly.
    if (frog_timer > 0.0f) {
        run_down(frog_timer, delta);
        // Renewed each step for only 0.2 seconds, so the slow fades by itself soon after the frog
        // state ends.
        if (frog_timer > 0.0f) apply_slow(0.6f, 0.2f);
    }

    // 5. Stunned (or frozen): neither walks nor strikes.
    if (stun_timer > 0.0f) {
        run_down(stun_timer, delta);
        return 0.0f;
    }

    if (state == WALKING) {
        // An empty route (content mistake) leads nowhere: the monster stands where it is.
        const float length = path->length();
        float step = length > 0.0f ? current_speed() * (1.0f - slow) * delta : 0.0f;
        // A monster already past the block stays put and is not pulled back: at 5 with a block at
        // 4 it remains at 5, while one at 3.95 stops at 4.
        if (distance + step > block_at)
            distance = std::max(distance, block_at);
        else
            distance += step;
        Vec2 to = position() - _citadel;
        // Arrival is judged on squared lengths, which saves a root, or by reaching the route's
        // end. The length test keeps an empty route from counting as finished at distance 0.
        if (glm::dot(to, to) <= _stop_distance * _stop_distance || (length > 0.0f && distance >= length)) {
            state = ATTACKING;
            _blow_timer = data->attack_interval * 0.5f;
        }
        return 0.0f;
    }
    if (state == ATTACKING) {
        // A definition made in code could hold a zero interval: never strike without end.
        const float interval = std::max(data->attack_interval, 0.01f);
        float dealt = 0.0f;
        _blow_timer -= delta;
        // A long step can hold several blows. With interval 0.5, timer 0.25 and a step of 1.0, the
        // timer goes to -0.75, -0.25, then 0.25: two blows. Adding the interval keeps the leftover
        // time.
        while (_blow_timer <= 0.0f) {
            dealt += data->citadel_damage * dmg_mult;
            _blow_timer += interval;
        }
        return dealt;
    }
    return 0.0f;
}

bool EnemyLogic::take_damage(float amount) {
    // A dead monster ignores hits, so true is returned only by the hit that kills.
    if (state == DEAD) return false;
    // A negative (or NaN) hit must not heal past the maximum.
    if (!(amount > 0.0f)) amount = 0.0f;
    if (_ability == LICH && minions > 0) amount *= 0.3f;
    // A hit of 30 on a shield of 20 empties it and passes 10 on. Only a hit on a standing shield
    // restarts the five-second pause.
    if (shield > 0.0f) {
        float absorbed = std::min(shield, std::max(0.0f, amount));
        shield -= absorbed;
        amount -= absorbed;
        _shield_pause = 5.0f;
    }
    // Sprint fires once, on the first damage that gets through the shield.
    if (amount > 0.0f && !_sprint_used && _ability == SPRINT) {
        _sprint_used = true;
        haste_timer = 2.0f;
    }
    hp -= amount;
    if (hp <= 0.0f) {
        hp = 0.0f;
        state = DEAD;
        return true;
    }
    return false;
}

bool EnemyLogic::kill() {
    if (state == DEAD) return false;
    shield = 0.0f;
    hp = 0.0f;
    state = DEAD;
    return true;
}

// The strongest slow wins. With 0.5 running and 0.1 seconds left, a slow of 0.3 for 3 seconds
// leaves 0.5 in place and merely stretches it to 0.2 seconds.
void EnemyLogic::apply_slow(float amount, float seconds) {
    if (data->immune_slow) return;
    if (amount >= slow) {
        slow = std::clamp(amount, 0.0f, MAX_SLOW);
        slow_timer = std::max(slow_timer, seconds);
    } else if (amount > 0.0f) {
        slow_timer = std::max(slow_timer, std::min(seconds, 0.2f));
    }
}

void EnemyLogic::apply_stun(float seconds) { stun_timer = std::max(stun_timer, seconds); }

void EnemyLogic::apply_freeze(float seconds) {
    if (data->immune_slow) return;
    // The stun is what holds the monster still; freeze_timer alone only marks it as frozen.
    apply_stun(seconds);
    freeze_timer = std::max(freeze_timer, seconds);
}

void EnemyLogic::ground(float seconds) { grounded_timer = std::max(grounded_timer, seconds); }

void EnemyLogic::apply_shred(float amount, float seconds) {
    armor_shred = std::max(armor_shred, amount);
    shred_timer = std::max(shred_timer, seconds);
}

void EnemyLogic::apply_plague(float dps, float seconds) {
    plague_dps = std::max(plague_dps, dps);
    plague_timer = std::max(plague_timer, seconds);
}

void EnemyLogic::apply_vuln(float amount, float seconds) {
    // An ended effect keeps its old value, so the timer is checked first to let a weaker one
    // replace it.
    if (vuln_timer <= 0.0f || amount >= vuln) vuln = amount;
    vuln_timer = std::max(vuln_timer, seconds);
}

void EnemyLogic::apply_dot(std::string_view kind, float dps, float seconds, int type) {
    if (kind == "burn") {
        if (data->immune_fire) return;
        // Scaled before the comparison below, because stored burn entries are already scaled.
        dps *= data->fire_taken;
    }
    // Any value that is not a damage type counts as mixed, as the resist rule treats it.
    if (type < Damage::PHYSICAL || type > Damage::MIXED) type = Damage::MIXED;
    for (DotEntry& e : dots) {
        if (e.kind != kind) continue;
        // An equal or stronger effect replaces the time too, even with a shorter one; a weaker
        // effect can only prolong the stronger.
        if (dps >= e.dps) {
            e.dps = dps;
            e.time = seconds;
            e.type = type;
        } else {
            e.time = std::max(e.time, seconds);
        }
        return;
    }
    dots.push_back(DotEntry{std::string(kind), dps, seconds, type});
}

void EnemyLogic::add_sticky(float amount, float fuse) {
    // Only the first charge lights the fuse; later ones add damage without delaying the blast.
    if (sticky_damage <= 0.0f) sticky_timer = fuse;
    sticky_damage += amount;
}

void EnemyLogic::purge(float seconds) {
    shield = 0.0f;
    haste_timer = 0.0f;
    purge_timer = std::max(purge_timer, seconds);
}

void EnemyLogic::knock_back(float amount) {
    if (state == DEAD) return;
    distance = std::max(distance - amount, 0.0f);
    // A monster pushed off the citadel has to walk back, and its blow timer starts afresh on
    // arrival.
    state = WALKING;
}

// Meant for a fresh monster, since it refills hp and a second call would double again. From 100 hp
// the "shield" trait gives 200 hp and a shield of 60.
void EnemyLogic::make_elite(const std::string& trait) {
    elite = true;
    elite_trait = trait;
    max_hp *= 2.0f;
    hp = max_hp;
    if (trait == "fast") speed_mult *= 1.3f;
    if (trait == "armored") armor_bonus = 0.3f;
    if (trait == "shield") shield_max = shield = max_hp * 0.3f;
}

void EnemyLogic::tick_dots(float delta, std::vector<DotTick>& out) {
    size_t kept = 0;
    for (size_t i = 0; i < dots.size(); ++i) {
        DotEntry& e = dots[i];
        // The last tick is cut to the time left, so 10 per second with 0.05 seconds left deals 0.5
        // even in a longer step.
        out.push_back(DotTick{e.dps * std::min(delta, e.time), e.type});
        e.time -= delta;
        if (e.time > 0.0f) {
            // Survivors move forward in order; the test avoids moving an entry onto itself.
            if (kept != i) dots[kept] = std::move(e);
            ++kept;
        }
    }
    dots.resize(kept);
}

std::vector<DotTick> EnemyLogic::tick_dots(float delta) {
    std::vector<DotTick> out;
    tick_dots(delta, out);
    return out;
}

float EnemyLogic::tick_sticky(float delta) {
    if (sticky_damage <= 0.0f) return 0.0f;
    sticky_timer -= delta;
    if (sticky_timer > 0.0f) return 0.0f;
    float blast = sticky_damage;
    // Clearing the sum makes the blast count once and lets the next charge light a new fuse.
    sticky_damage = 0.0f;
    sticky_timer = 0.0f;
    return blast;
}

bool EnemyLogic::try_revive(float roll) {
    if (revived) return false;
    float chance = 0.0f;
    if (_ability == REVIVE) chance = data->ability_power;
    if (_ability == REASSEMBLE) chance = 1.0f;
    // Succeeds when roll is below the chance, so REASSEMBLE works for any roll under 1 and other
    // abilities fail for any roll from 0 up.
    if (roll >= chance) return false;
    revived = true;
    hp = max_hp * 0.5f;
    state = WALKING;
    stun_timer = 1.0f;
    dots.clear();
    return true;
}

int EnemyLogic::count_hit(std::string_view key) {
    for (auto& [k, n] : counters)
        if (k == key) return ++n;
    counters.emplace_back(std::string(key), 1);
    return 1;
}

void EnemyLogic::hash_state(engine::StateHasher& h) const {
    h.add(data ? std::string_view(data->id) : std::string_view());
    _visit(*this, h);
}

void EnemyLogic::save_state(engine::StateWriter& out) const { _visit(*this, out); }

bool EnemyLogic::load_state(engine::StateReader& in) {
    _visit(*this, in);
    // The cached route point belongs to the old distance.
    _at_path = nullptr;
    _at_length = -1.0f;
    return in.ok();
}

// Self is const for hash and save and mutable for load, so one list serves all three. Adding or
// moving a field changes both the saved format and the hash.
template <class Self, class Fields>
void EnemyLogic::_visit(Self& s, Fields& f) {
    for (auto* v : {&s.max_hp,          &s.hp,          &s.distance,       &s.lateral,      &s.slow,
                    &s.slow_timer,      &s.stun_timer,  &s.grounded_timer, &s.freeze_timer, &s.block_at,
                    &s.armor_shred,     &s.shred_timer, &s.mr_shred,       &s.plague_timer, &s.plague_dps,
                    &s.mark_timer,      &s.mark_bonus,  &s.vuln,           &s.vuln_timer,   &s.sticky_damage,
                    &s.sticky_timer,    &s.frog_timer,  &s.death_blast,    &s.speed_mult,   &s.terrain_mult,
                    &s.dmg_mult,        &s.haste_timer, &s.shield,         &s.shield_max,   &s.burrow_timer,
                    &s.ability_timer,   &s.tower_cd,    &s.pause_timer,    &s.armor_bonus,  &s.silence_timer,
                    &s.blind_timer,     &s.miss_timer,  &s.curse_timer,    &s.curse_gold,   &s.purge_timer,
                    &s.contagion_timer, &s.swamp_timer, &s.mana_timer,     &s.mana_gift,    &s.servant_timer,
                    &s._stop_distance,  &s._blow_timer, &s._shield_pause})
        f.add(*v);
    f.add(s.state);
    for (auto* v : {&s.wave, &s.frost_stacks, &s.charge_hits, &s.phase, &s.ability_count, &s.minions}) f.add(*v);
    f.add(s._ability);
    for (auto* v : {&s.can_fly, &s.stealthed, &s.revealed, &s.revived, &s.elite, &s._sprint_used}) f.add(*v);
    f.add(s.elite_trait);
    f.add(s.model_override);
    f.add(s._citadel);
    // The count goes first because the loop runs over the vector as it stands after this call.
    engine::add_size(f, s.dots);
    for (auto& d : s.dots) {
        f.add(d.kind);
        f.add(d.dps);
        f.add(d.time);
        f.add(d.type);
    }
    engine::add_size(f, s.counters);
    for (auto& [key, n] : s.counters) {
        f.add(key);
        f.add(n);
    }
}

}  // namespace eld
