/*
 * Runs one placed tower: its timers, choice of target, firing rhythm, health, upgrades and saved
 * state. Each update() first counts the timers down, then picks a target, and only when there is
 * one starts the cooldown and fills the power bar; the enemy it returns is the one to shoot, and
 * no damage is dealt to it here. Targets come either from a plain list or from a TargetIndex, with
 * ties settled by list order in both. Stats are computed on demand from the shared definition, the
 * level, the research factors and the running boosts, so a change to any of these shows at once.
 */
#include "src/towers/tower_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/state_fields.h"
#include "engine/core/state_hasher.h"
#include "src/enemies/enemy_logic.h"
#include "src/towers/target_index.h"

namespace eld {

namespace {

// Flyers come first for a storm cloud tower, whatever the mode.
constexpr float FLYER_BONUS = 100000.0f;

// Left squared to save a root; callers compare it with a squared radius.
float distance_sq(Vec2 a, Vec2 b) {
    Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

// Builds the factors from keys such as "archer_damage". A base tower uses its own kind, a fused
// one the mean of its recipe kinds: factors of 1.2 and 1.0 give 1.1. A kind listed twice counts
// twice.
TowerResearch TowerResearch::for_tower(const TowerData& data, const std::function<float(const std::string&)>& factor) {
    TowerResearch r;
    // Calling an empty function would throw, so the default factors are returned instead.
    if (!factor) return r;
    std::vector<int> kinds;
    if (data.tier == TowerData::BASE) kinds.push_back(data.kind);
    for (int k : data.recipe)
        if (data.tier != TowerData::BASE && k >= 0 && k < TowerData::KIND_COUNT) kinds.push_back(k);
    // Without a valid kind the mean would divide by zero; the four stat factors then keep their
    // defaults.
    if (!kinds.empty()) {
        auto mean = [&](const char* stat) {
            float sum = 0.0f;
            for (int k : kinds) sum += factor(std::string(TowerData::KIND_IDS[static_cast<size_t>(k)]) + "_" + stat);
            return sum / static_cast<float>(kinds.size());
        };
        r.damage = mean("damage");
        r.range = mean("range");
        r.rate = mean("rate");
        r.hp = mean("hp");
    }
    r.sell_value = factor("sell_value");
    r.repair_cost = factor("repair_cost");
    return r;
}

// A null definition is replaced by a default one, so the methods below can use data without a
// check.
TowerLogic::TowerLogic(std::shared_ptr<const TowerData> definition, Cell cell_, Vec2 position,
                       const TowerResearch& research)
    : data(definition ? std::move(definition) : std::make_shared<const TowerData>()), cell(cell_), pos(position) {
    res_damage = research.damage;
    res_range = research.range;
    res_rate = research.rate;
    res_hp = research.hp;
    res_sell = research.sell_value;
    res_repair = research.repair_cost;
    // max_hp() multiplies by res_hp, so the research factors have to be copied before this.
    hp = max_hp();
    invested = static_cast<float>(std::max(data->build_cost(), 0));
    targeting = static_cast<Targeting>(std::clamp(data->default_targeting, 0, 4));
    special_timer = period();
}

LevelGain TowerLogic::next_level_gain() const {
    LevelGain g;
    // At the top level both columns show the same numbers and has_next is false, where
    // TowerGain::next_level() returns nothing.
    const int next = is_max_level() ? level : level + 1;
    g.has_next = next != level;
    auto at = [](const std::vector<float>& list, int lv) { return TowerData::at(list, lv); };
    g.damage = {at(data->damage, level) * res_damage, at(data->damage, next) * res_damage};
    g.range = {at(data->attack_range, level) * res_range, at(data->attack_range, next) * res_range};
    g.rate = {at(data->fire_rate, level) * res_rate, at(data->fire_rate, next) * res_rate};
    return g;
}

std::string TowerLogic::gain_text(const StatGain& gain, int decimals) {
    char buf[64];
    const int d = std::clamp(decimals, 0, 2);
    // With one decimal, 10 and 15 give "10.0 → 15.0". Text too long for the buffer is cut, not
    // written past its end.
    std::snprintf(buf, sizeof buf, "%.*f → %.*f", d, static_cast<double>(gain.now), d, static_cast<double>(gain.next));
    return buf;
}

float TowerLogic::base_damage() const { return _main(data->damage) * res_damage; }

// Boosts multiply: a base of 10 with damage_mult 1.5 and a running holy_bonus of 0.2 gives 18.
float TowerLogic::damage() const {
    float d = base_damage() * damage_mult;
    if (holy_timer > 0.0f) d *= 1.0f + holy_bonus;
    return d;
}

float TowerLogic::attack_range() const {
    float r = _main(data->attack_range) * range_mult * res_range;
    if (star_timer > 0.0f) r *= 1.0f + star_bonus;
    return r;
}

// Haste, aura haste and overcharge are not included; _fired() applies them when it sets the
// cooldown.
float TowerLogic::fire_rate() const {
    float f = _main(data->fire_rate) * res_rate;
    if (curse_timer > 0.0f) f *= 0.7f;
    return f;
}

float TowerLogic::splash_radius() const { return _main(data->splash_radius); }

// The floor of 1 also protects sell_value() and repair_cost(), which divide by this.
float TowerLogic::max_hp() const { return std::max(_main(data->max_hp) * res_hp, 1.0f); }

const char* TowerLogic::level_name() const {
    switch (data->tier) {
        case TowerData::FUSION:
            return "Fusionsstufe";
        case TowerData::MASTER:
            return "Meisterstufe";
        default:
            return "Stufe";
    }
}

const char* TowerLogic::targeting_name() const {
    return TARGETING_NAMES[static_cast<size_t>(std::clamp(static_cast<int>(targeting), 0, 4))];
}

// The position is handed in so that the index version can use the one stored in its entry. An
// enemy exactly at the range counts as inside.
bool TowerLogic::_hittable(const EnemyLogic& enemy, Vec2 enemy_pos, float range) const {
    if (!enemy.is_alive() || !enemy.is_targetable()) return false;
    if (!data->hits_flyers && enemy.is_flying()) return false;
    return distance_sq(enemy_pos, pos) <= range * range;
}

bool TowerLogic::can_hit(const EnemyLogic& enemy) const { return _hittable(enemy, enemy.position(), attack_range()); }

// The highest score wins, so modes that look for the smallest value return it negated. The hunter
// effect ignores the mode: speed 2 with 50 remaining scores 150 and beats speed 1 with 10
// remaining, which scores 90.
float TowerLogic::target_score(const EnemyLogic& enemy, Vec2 enemy_pos) const {
    if (has_effect(TowerData::Effect::HUNTER)) return enemy.current_speed() * 100.0f - enemy.remaining();
    float score;
    switch (targeting) {
        case STRONGEST:
        case MANUAL:
            score = enemy.hp;
            break;
        case NEAREST:
            score = -std::sqrt(distance_sq(enemy_pos, pos));
            break;
        case WEAKEST:
            score = -enemy.hp;
            break;
        default:
            score = -enemy.remaining();
            break;
    }
    if (has_effect(TowerData::Effect::STORM_CLOUD) && enemy.is_flying()) score += FLYER_BONUS;
    return score;
}

EnemyLogic* TowerLogic::pick_target(std::span<EnemyLogic* const> enemies) const {
    float range = attack_range();
    if (is_manual() && manual_point) {
        EnemyLogic* best = nullptr;
        float best_d = MANUAL_RADIUS * MANUAL_RADIUS;
        for (EnemyLogic* e : enemies) {
            if (!e) continue;
            Vec2 p = e->position();
            float d = distance_sq(p, *manual_point);
            // An enemy exactly on the edge of the radius is accepted as the first find; after that
            // an equal distance keeps the earlier one. The enemy must also be within the tower's
            // own range, not just near the point.
            if (d > best_d || (best && d == best_d) || !_hittable(*e, p, range)) continue;
            best = e;
            best_d = d;
        }
        // With nothing to hit near the point, the ordinary choice below takes over, where MANUAL
        // scores like STRONGEST.
        if (best) return best;
    }
    EnemyLogic* best = nullptr;
    float best_score = 0.0f;
    for (EnemyLogic* e : enemies) {
        if (!e) continue;
        Vec2 p = e->position();
        if (!_hittable(*e, p, range)) continue;
        float s = target_score(*e, p);
        // Scores are often negative, so the first candidate is taken whatever its score rather
        // than compared with the initial 0.
        if (!best || s > best_score) {
            best = e;
            best_score = s;
        }
    }
    return best;
}

// Ties are settled by the order stored in each entry, not by the order of the visit, so the result
// agrees with the list version. Pointers to entries are used after the walk, which requires the
// index to pass references into its own storage.
EnemyLogic* TowerLogic::pick_target(const TargetIndex& index) const {
    float range = attack_range();
    if (is_manual() && manual_point) {
        const TargetIndex::Entry* best = nullptr;
        float best_d = 0.0f;
        index.for_each_within(*manual_point, MANUAL_RADIUS, [&](const TargetIndex::Entry& en) {
            float d = distance_sq(en.pos, *manual_point);
            if (best && (d > best_d || (d == best_d && en.order > best->order))) return;
            if (!_hittable(*en.enemy, en.pos, range)) return;
            best = &en;
            best_d = d;
        });
        if (best) return best->enemy;
    }
    const TargetIndex::Entry* best = nullptr;
    float best_score = 0.0f;
    index.for_each_within(pos, range, [&](const TargetIndex::Entry& en) {
        if (!_hittable(*en.enemy, en.pos, range)) return;
        float s = target_score(*en.enemy, en.pos);
        if (!best || s > best_score || (s == best_score && en.order < best->order)) {
            best = &en;
            best_score = s;
        }
    });
    return best ? best->enemy : nullptr;
}

void TowerLogic::pick_extra_targets(const TargetIndex& index, const EnemyLogic* primary,
                                    std::vector<EnemyLogic*>& out) const {
    out.clear();
    constexpr size_t MAX_EXTRA = 16;
    // The primary target uses up one shot, so multi_target 3 asks for 2 extras. The subtraction is
    // floored at 0 before the cast to an unsigned type.
    size_t wanted = std::min(static_cast<size_t>(std::max(data->multi_target - 1, 0)), MAX_EXTRA);
    if (wanted == 0) return;
    float range = attack_range();
    // The best `wanted` entries so far, farthest along first; ties by list order.
    std::array<const TargetIndex::Entry*, MAX_EXTRA + 1> best{};
    size_t n = 0;
    auto ahead = [](const TargetIndex::Entry* a, const TargetIndex::Entry* b) {
        if (a->enemy->distance != b->enemy->distance) return a->enemy->distance > b->enemy->distance;
        return a->order < b->order;
    };
    index.for_each_within(pos, range, [&](const TargetIndex::Entry& en) {
        if (en.enemy == primary || !_hittable(*en.enemy, en.pos, range)) return;
        // Insertion into a short sorted array. With 2 wanted and distances 9 and 5 held, a 7 lands
        // at index 1 and replaces the 5; a 12 lands at index 0, moves the 9 down and drops the 5.
        size_t at = n;
        while (at > 0 && ahead(&en, best[at - 1])) --at;
        if (at >= wanted) return;
        for (size_t i = std::min(n, wanted - 1); i > at; --i) best[i] = best[i - 1];
        best[at] = &en;
        n = std::min(n + 1, wanted);
    });
    for (size_t i = 0; i < n; ++i) out.push_back(best[i]->enemy);
}

void TowerLogic::cycle_targeting() {
    switch (targeting) {
        case FIRST:
            targeting = STRONGEST;
            break;
        case STRONGEST:
            targeting = NEAREST;
            break;
        case NEAREST:
            targeting = WEAKEST;
            break;
        case WEAKEST:
            // MANUAL is entered only when the tower can aim; the default branch leads from it back
            // to FIRST.
            targeting = can_aim() ? MANUAL : FIRST;
            break;
        default:
            targeting = FIRST;
            break;
    }
}

// Steps 1 to 4 of a frame: timers, health, stun and cooldown. True when the tower cannot shoot now.
bool TowerLogic::_run_timers(float delta) {
    // A negative step would lengthen the timers.
    delta = std::max(delta, 0.0f);
    auto run_down = [delta](float& t) { t = std::max(t - delta, 0.0f); };
    run_down(_cooldown);
    run_down(holy_timer);
    run_down(overcharge);
    run_down(effect_cooldown);
    run_down(curse_timer);
    run_down(star_timer);

    // Runs before the repair and the ruin check, so a tower that dies of it this frame neither
    // heals nor shoots. The shield absorbs this damage first, as with any call of take_damage().
    if (sting_timer > 0.0f) {
        run_down(sting_timer);
        take_damage(sting_dps * delta);
    }
    if (repair_timer > 0.0f) {
        if (is_destroyed()) {
            // A ruin is not repaired back to life.
            repair_timer = 0.0f;
        } else {
            // Heals only for the time left: with 0.1 s remaining and a frame of 0.25 s, 0.1 s
            // counts.
            float step = std::min(delta, repair_timer);
            repair_timer -= step;
            hp = std::min(hp + repair_rate * step, max_hp());
            if (repair_timer <= 0.0f) {
                repair_timer = 0.0f;
                // Ends on exactly full health, which removes rounding error and also makes good
                // any damage taken during the repair.
                hp = max_hp();
            }
        }
    }
    if (is_destroyed()) return true;
    // The cooldown has already run down above, so it keeps going during a stun. The frame in which
    // the stun ends still does not shoot.
    if (stun_timer > 0.0f) {
        run_down(stun_timer);
        return true;
    }
    return _cooldown > 0.0f;
}

// Needs a rate above 0, which both update() versions check first. A rate of 2 with haste 1.5 waits
// a third of a second, and overcharge cuts that to a quarter.
void TowerLogic::_fired() {
    float rate = fire_rate() * haste * aura_haste * (overcharge > 0.0f ? 4.0f : 1.0f);
    _cooldown = 1.0f / rate;
    // Shots during overcharge do not fill the bar. At 0.08 per shot and a charge_mult of 1 it is
    // full after 13 shots.
    if (overcharge <= 0.0f) power = std::min(power + data->charge_per_shot * charge_mult, 1.0f);
}

EnemyLogic* TowerLogic::update(float delta, std::span<EnemyLogic* const> enemies) {
    if (_run_timers(delta)) return nullptr;
    // A tower whose rate is 0 (bad content, or every factor at 0) holds fire instead of dividing by 0.
    if (!(fire_rate() * haste * aura_haste > 0.0f)) return nullptr;
    EnemyLogic* target = pick_target(enemies);
    // Without a target the cooldown stays at 0, so the tower shoots in the first frame an enemy
    // comes into reach.
    if (target) _fired();
    return target;
}

// Takes the same steps as the list version; a change to one belongs in the other too.
EnemyLogic* TowerLogic::update(float delta, const TargetIndex& index) {
    if (_run_timers(delta)) return nullptr;
    if (!(fire_rate() * haste * aura_haste > 0.0f)) return nullptr;
    EnemyLogic* target = pick_target(index);
    if (target) _fired();
    return target;
}

bool TowerLogic::take_super() {
    if (power < 1.0f) return false;
    power = 0.0f;
    return true;
}

int TowerLogic::upgrade_cost() const {
    if (is_max_level()) return -1;
    return data->cost_of_level(level + 1);
}

// Takes no money itself, it only adds the price to invested, which sell_value() and repair_cost()
// build on.
bool TowerLogic::upgrade() {
    int cost = upgrade_cost();
    if (cost < 0) return false;
    float old_max = max_hp();
    invested += static_cast<float>(cost);
    ++level;
    // Health grows by the gain in maximum, so existing damage remains: 80 of 100 becomes 110 of
    // 130. The old maximum therefore has to be read before the level changes.
    hp += max_hp() - old_max;
    return true;
}

float TowerLogic::sell_value() const { return invested * SELL_RATIO * res_sell * (hp / max_hp()); }

int TowerLogic::repair_cost() const {
    float raw = invested * REPAIR_COST_RATIO * res_repair * (1.0f - hp / max_hp());
    // The tolerance keeps float noise on an exact price from adding a gold piece.
    return std::max(static_cast<int>(std::ceil(raw - 1e-4f)), 0);
}

// The rate is fixed here from the health missing now, so that REPAIR_TIME seconds fill it. Payment
// is not handled here, and a running sting is ended.
bool TowerLogic::start_repair() {
    if (!is_damaged() || is_repairing() || is_destroyed()) return false;
    repair_timer = REPAIR_TIME;
    repair_rate = (max_hp() - hp) / REPAIR_TIME;
    sting_timer = 0.0f;
    return true;
}

bool TowerLogic::take_damage(float amount) {
    // Also rejects NaN. As a ruin returns false here, true is reported only by the hit that
    // destroys the tower.
    if (hp <= 0.0f || !(amount > 0.0f)) return false;
    // The shield goes first: 30 damage against a shield of 10 empties it and costs 20 health.
    float absorbed = std::min(shield, amount);
    shield -= absorbed;
    hp = std::max(hp - (amount - absorbed), 0.0f);
    return hp <= 0.0f;
}

// The fields added by hand here are hashed but not written by save_state(), which covers only
// those in _visit().
void TowerLogic::hash_state(engine::StateHasher& h) const {
    h.add(data ? std::string_view(data->id) : std::string_view());
    h.add(level);
    h.add(cell);
    h.add(pos);
    h.add(static_cast<int>(targeting));
    // Adding the flag first keeps a tower without an aim point distinct from one that has it.
    h.add(manual_point.has_value());
    if (manual_point) h.add(*manual_point);
    _visit(*this, h);
}

void TowerLogic::save_state(engine::StateWriter& out) const { _visit(*this, out); }

// Fields are overwritten as they are read, with no way back, so after a false result the tower may
// hold a mix of old and new values.
bool TowerLogic::load_state(engine::StateReader& in) {
    _visit(*this, in);
    return in.ok();
}

// One field list serves hashing, saving and loading, which keeps their order equal. Reordering it
// or adding a field changes the layout of the saved state. Self is const for the first two and
// mutable for loading.
template <class Self, class Fields>
void TowerLogic::_visit(Self& s, Fields& f) {
    // The pointers in the braces must all have the same type for the loop to compile.
    for (auto* v : {&s.hp,          &s.invested,    &s.haste,      &s.damage_mult,   &s.power,           &s.charge_mult,
                    &s.holy_timer,  &s.holy_bonus,  &s.overcharge, &s.special_timer, &s.effect_cooldown, &s.aura_haste,
                    &s.frost_touch, &s.fire_shield, &s.range_mult, &s.star_timer,    &s.star_bonus,      &s.stun_timer,
                    &s.curse_timer, &s.sting_timer, &s.sting_dps,  &s.repair_timer,  &s.repair_rate,     &s.shield,
                    &s.res_damage,  &s.res_range,   &s.res_rate,   &s.res_hp,        &s.res_sell,        &s.res_repair,
                    &s._cooldown})
        f.add(*v);
    f.add(s.beam_stacks);
    f.add(s.shot_count);
    f.add(s.shrouded);
}

}  // namespace eld
