/*
 * Runs one monster's ability and its attack on a tower for a frame. It changes the monster, and
 * any neighbours it heals, directly; whatever concerns towers, spawns or the screen is appended as
 * events. update checks for life and stun, counts ability_timer down, then lets _ability act
 * before _attack_towers, so the attack sees the state the ability has just left. Only
 * ability_timer is counted down here; tower_cd, pause_timer and burrow_timer are merely set. Boss
 * stages live in the monster's phase, which only ever climbs here, so each stage change happens
 * once.
 */
#include "src/enemies/enemy_abilities.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "engine/core/random.h"
#include "engine/core/record_reader.h"
#include "engine/core/translation.h"
#include "src/enemies/enemy_data.h"
#include "src/enemies/enemy_logic.h"
#include "src/map/path_line.h"

namespace eld {

namespace {

// The abilities this rule set runs each frame; the others act elsewhere (walking, death).
enum class Ability {
    NONE,
    HEAL,
    REGEN,
    BURROW,
    STEALTH,
    CURSE,
    SUMMON,
    SPLIT_BOSS,
    BURROW_JUMP,
    LAVA_TRAIL,
    GRAK,
    OGRE,
    LICH,
    WORM,
    DRAGON,
    ELSEWHERE
};

Ability ability_of(const std::string& id) {
    if (id.empty()) return Ability::NONE;
    static constexpr std::array<std::pair<std::string_view, Ability>, 14> TABLE = {{
        {"heal", Ability::HEAL},
        {"regen", Ability::REGEN},
        {"burrow", Ability::BURROW},
        {"stealth", Ability::STEALTH},
        {"curse", Ability::CURSE},
        {"summon", Ability::SUMMON},
        {"split_boss", Ability::SPLIT_BOSS},
        {"burrow_jump", Ability::BURROW_JUMP},
        {"lava_trail", Ability::LAVA_TRAIL},
        {"grak", Ability::GRAK},
        {"ogre", Ability::OGRE},
        {"lich", Ability::LICH},
        {"worm", Ability::WORM},
        {"dragon", Ability::DRAGON},
    }};
    for (const auto& [name, ability] : TABLE)
        if (id == name) return ability;
    // Ids such as "sting" end up here: _attack_towers reads that one by its text, and _ability
    // returns for it without doing anything.
    return Ability::ELSEWHERE;
}

float dist(Vec2 a, Vec2 b) { return glm::length(a - b); }

// Returns what was really gained: 20 on a monster with 95 of 100 hp gives 5.
float heal_amount(EnemyLogic& m, float amount) {
    const float before = m.hp;
    m.hp = std::min(m.hp + amount, m.max_hp);
    return m.hp - before;
}

// The reference points into the vector, so fill the event in before the next push, which may move
// the elements.
AbilityEvent& push(std::vector<AbilityEvent>& out, AbilityEvent::Kind kind) {
    out.emplace_back();
    AbilityEvent& e = out.back();
    e.kind = kind;
    return e;
}

AbilityEvent& at(std::vector<AbilityEvent>& out, AbilityEvent::Kind kind, Vec2 pos) {
    AbilityEvent& e = push(out, kind);
    e.pos = pos;
    return e;
}

void spawn(std::vector<AbilityEvent>& out, EnemyLogic& m, std::shared_ptr<const EnemyData> data, int count,
           EnemyLogic* summoner) {
    // A record that could not be loaded or a count of 0 asks for nothing, so callers need not
    // check first.
    if (!data || count <= 0) return;
    AbilityEvent& e = push(out, AbilityEvent::SPAWN);
    e.data = std::move(data);
    e.count = count;
    // Newcomers start 0.6 behind the monster on its route, but not before the route's start: at
    // 0.4 they start at 0.
    e.distance = std::max(m.distance - 0.6f, 0.0f);
    // A plain pointer that owns nothing; only the lich passes itself, the other callers pass null.
    e.summoner = summoner;
    e.path = m.path;
}

void tower_hit(std::vector<AbilityEvent>& out, const EnemyLogic& m, int tower, float damage,
               AbilityEvent::Style style) {
    AbilityEvent& e = push(out, AbilityEvent::TOWER_HIT);
    e.tower = tower;
    e.damage = damage;
    e.from = m.position();
    e.style = style;
}

void tower_effect(std::vector<AbilityEvent>& out, AbilityEvent::Kind kind, int tower, float time, float amount) {
    AbilityEvent& e = push(out, kind);
    e.tower = tower;
    e.time = time;
    e.damage = amount;
}

void banner(std::vector<AbilityEvent>& out, std::string text) {
    push(out, AbilityEvent::BANNER).text = std::move(text);
}

// Burrows and comes up p ahead, never past a little before the route's end and never backwards.
void jump(std::vector<AbilityEvent>& out, EnemyLogic& m, float ahead, float seconds) {
    // Pushed before distance changes, so the effect marks the place the monster leaves.
    at(out, AbilityEvent::BURROW, m.position());
    m.burrow_timer = seconds;
    // On a route of length 20 with ahead 4, a monster at 10 moves to 14, one at 17 stops at 18.5,
    // and one at 19 stays where it is.
    if (m.state == EnemyLogic::WALKING)
        m.distance = std::max(m.distance, std::min(m.distance + ahead, m.path->length() - 1.5f));
}

}  // namespace

const char* AbilityEvent::kind_name(Kind kind) {
    // The names must stand in the order of Kind, since the value is the index; a new kind without
    // a name here would leave a null entry.
    static constexpr std::array<const char*, KIND_COUNT> NAMES = {
        "spawn",     "tower_hit", "heal",   "burrow",      "surface",    "stomp",       "lava",
        "eat_traps", "sandstorm", "banner", "tower_curse", "tower_stun", "tower_sting", "tower_drain"};
    return kind >= 0 && kind < KIND_COUNT ? NAMES[static_cast<size_t>(kind)] : "";
}

const std::string& AbilityEvent::style_name(Style style) {
    // Static, so the returned reference stays valid for the caller; a value outside the enum gets
    // the equally static empty string.
    static const std::array<std::string, STYLE_COUNT> NAMES = {"melee", "ranged", "swoop", "fire", "stomp", "lava"};
    static const std::string none;
    return style >= 0 && style < STYLE_COUNT ? NAMES[static_cast<size_t>(style)] : none;
}

int EnemyAbilities::attack_mode(const EnemyLogic& monster) {
    const int own = monster.data->tower_attack;
    // An elite breaker that has an attack keeps its mode and gains only the doubled damage from
    // tower_damage.
    if (own <= 0 && monster.elite && monster.elite_trait == "breaker") return EnemyData::ATTACK_MELEE;
    return own;
}

float EnemyAbilities::tower_damage(const EnemyLogic& monster) {
    const EnemyData& d = *monster.data;
    // Without a tower damage of its own a monster hits for 8 times its citadel damage. With
    // citadel damage 2 and dmg_mult 1 that is 16, for an elite breaker 32, and 16 again while
    // cursed.
    float damage = d.tower_damage > 0.0f ? d.tower_damage : 8.0f * d.citadel_damage;
    damage *= monster.dmg_mult;
    if (monster.elite && monster.elite_trait == "breaker") damage *= 2.0f;
    if (monster.curse_timer > 0.0f) damage *= 0.5f;
    return damage;
}

int EnemyAbilities::pick_tower(const EnemyLogic& monster, Towers towers) {
    const int mode = attack_mode(monster);
    if (mode <= 0) return -1;
    const bool melee = mode == EnemyData::ATTACK_MELEE;
    const float reach = melee ? MELEE_REACH : monster.data->tower_range;
    const Vec2 p = monster.position();
    int best = -1;
    float best_score = 0.0f;
    for (size_t i = 0; i < towers.size(); ++i) {
        const AbilityTower& t = towers[i];
        if (!t.standing || t.shrouded) continue;
        const float d = dist(p, t.pos);
        // Reach is tested on the true distance, so the fortress bonus below changes the order of
        // preference but never extends the reach.
        if (d > reach) continue;
        // A fortress draws melee attackers as if it stood 10 nearer.
        const float score = melee && t.fortress ? d - 10.0f : d;
        // Fortress scores are negative, so best < 0, not the score, marks the first candidate. A
        // fortress at 1.3 scores -8.7 and beats a plain tower at 0.2; on a tie the earlier index
        // stays.
        if (best < 0 || score < best_score) {
            best = static_cast<int>(i);
            best_score = score;
        }
    }
    return best;
}

void EnemyAbilities::_attack_towers(EnemyLogic& m, Towers towers, std::vector<AbilityEvent>& out) {
    if (m.tower_cd > 0.0f || m.blind_timer > 0.0f) return;
    const int mode = attack_mode(m);
    const int target = pick_tower(m, towers);
    if (target < 0) return;
    // Set only once a target is found, so a monster with nothing in reach stays ready to strike. A
    // shot that misses below still costs the full interval and the pause.
    m.tower_cd = m.data->tower_interval;
    m.pause_timer = ATTACK_PAUSE;
    const std::string& ability = m.data->ability;
    // The sting comes before the miss roll, so it takes hold even when the hit itself fails. A
    // power below 3 counts as 3, which makes at least 12 damage over the 4 seconds.
    if (ability == "sting" || ability == "burrow_jump")
        tower_effect(out, AbilityEvent::TOWER_STING, target, 4.0f, std::max(m.data->ability_power, 3.0f));
    // Only ranged attacks can miss. The random draw comes last in the condition, so the shared
    // generator advances only for a shooter whose miss_timer is running.
    if (mode == EnemyData::ATTACK_RANGED && m.miss_timer > 0.0f && engine::global_random().chance(0.5)) return;
    AbilityEvent::Style style = mode == EnemyData::ATTACK_RANGED  ? AbilityEvent::RANGED
                                : mode == EnemyData::ATTACK_SWOOP ? AbilityEvent::SWOOP
                                                                  : AbilityEvent::MELEE;
    // Changes only the style reported; whether the shot could miss was decided by mode above.
    if (m.data->id == "drake" || ability == "dragon") style = AbilityEvent::FIRE;
    tower_hit(out, m, target, tower_damage(m), style);
}

void EnemyAbilities::update(EnemyLogic& m, float delta, Monsters others, Towers towers,
                            std::vector<AbilityEvent>& out) {
    if (!m.is_alive()) return;
    // While busy the ability timer stands still, so a stun delays the next use by its own length.
    const bool busy = m.is_stunned() || m.frog_timer > 0.0f;
    if (!busy && !m.data->ability.empty()) {
        m.ability_timer -= delta;
        _ability(m, delta, others, towers, out);
    }
    // Outside the busy check, so an elite heals through a stun: 2 % of max_hp per second, 10 hp a
    // second at 500.
    if (m.elite && m.elite_trait == "regen" && m.can_heal()) heal_amount(m, m.max_hp * 0.02f * delta);
    if (!busy && !m.is_burrowed() && m.state == EnemyLogic::WALKING) _attack_towers(m, towers, out);
}

std::vector<AbilityEvent> EnemyAbilities::update(EnemyLogic& monster, float delta, Monsters others, Towers towers) {
    std::vector<AbilityEvent> out;
    update(monster, delta, others, towers, out);
    return out;
}

void EnemyAbilities::_ability(EnemyLogic& m, float delta, Monsters others, Towers towers,
                              std::vector<AbilityEvent>& out) {
    const Ability ability = ability_of(m.data->ability);
    if (ability == Ability::NONE || ability == Ability::ELSEWHERE) return;
    // update keeps counting the timer down during silence, so a use that fell due meanwhile comes
    // on the first frame after it. Phase changes and steady effects wait as well.
    if (m.is_boss() && m.silence_timer > 0.0f) return;
    const EnemyData& d = *m.data;
    const float p = d.ability_power;
    const bool ready = m.ability_timer <= 0.0f;
    // Starts a full period anew and drops the overshoot: from -0.02 a period of 5 gives 5, not
    // 4.98. One long frame therefore triggers a single use.
    if (ready) m.ability_timer = d.ability_period;
    // Taken before the ability moves the monster; cases that move it ask position() again
    // afterwards.
    const Vec2 pos = m.position();

    switch (ability) {
        case Ability::HEAL:
            if (!ready) break;
            // The healer is in this list too and heals itself. The event below is sent even when
            // nobody was hurt.
            for (EnemyLogic* other : others)
                if (other && other->is_alive() && other->can_heal() && dist(other->position(), pos) <= 2.2f)
                    heal_amount(*other, p);
            at(out, AbilityEvent::HEAL, pos);
            break;
        case Ability::REGEN:
            // Here ability_power is hp per second, spread over the frames; the period plays no
            // part.
            if (m.can_heal()) heal_amount(m, p * delta);
            break;
        case Ability::BURROW:
            if (!ready) break;
            m.burrow_timer = 2.0f;
            at(out, AbilityEvent::BURROW, pos);
            break;
        case Ability::STEALTH: {
            if (ready) {
                m.stealthed = !m.stealthed;
                // Replaces the period set above: 3 seconds hidden, then 2 seconds visible,
                // whatever the data says.
                m.ability_timer = m.stealthed ? 3.0f : 2.0f;
            }
            // Worked out afresh each frame, so a monster that leaves the light, or whose light
            // tower falls, is no longer revealed.
            bool revealed = false;
            for (const AbilityTower& t : towers)
                if (t.standing && t.light && dist(t.pos, pos) <= REVEAL_RANGE) revealed = true;
            m.revealed = revealed;
            break;
        }
        case Ability::CURSE:
            // Not tied to ready: the curse is renewed every frame, and its 0.3 seconds bridge the
            // gap to the next one and run out soon after the monster has passed.
            for (size_t i = 0; i < towers.size(); ++i)
                if (towers[i].standing && dist(towers[i].pos, pos) <= 2.0f)
                    tower_effect(out, AbilityEvent::TOWER_CURSE, static_cast<int>(i), 0.3f, 0.0f);
            break;
        case Ability::SUMMON:
            if (ready) spawn(out, m, d.spawn, d.spawn_count, nullptr);
            break;
        case Ability::SPLIT_BOSS: {
            static constexpr float THRESHOLDS[2] = {0.5f, 0.25f};
            // With 1000 hp the splits come at 500 and 250. A blow from 600 down to 200 passes
            // both, but only one phase is taken per call, so the second split follows a frame
            // later. Testing phase < 2 first keeps the index inside the table.
            if (m.phase < 2 && m.hp <= m.max_hp * THRESHOLDS[std::max(m.phase, 0)]) {
                m.phase += 1;
                spawn(out, m, d.spawn, d.spawn_count, nullptr);
                char text[160];
                std::snprintf(text, sizeof text, engine::Translation::t("%s teilt sich!").c_str(),
                              d.display_name.c_str());
                banner(out, text);
            }
            break;
        }
        case Ability::BURROW_JUMP:
            if (ready) jump(out, m, p, 1.5f);
            break;
        case Ability::LAVA_TRAIL:
            if (!ready) break;
            for (size_t i = 0; i < towers.size(); ++i)
                if (towers[i].standing && dist(towers[i].pos, pos) <= 1.5f)
                    tower_hit(out, m, static_cast<int>(i), p, AbilityEvent::LAVA_HIT);
            at(out, AbilityEvent::LAVA, pos);
            break;
        case Ability::GRAK:
            if (ready) spawn(out, m, d.spawn, d.spawn_count, nullptr);
            // Checked every frame, independent of the summoning timer; phase 1 keeps it from
            // happening again, even if he is healed above half.
            if (m.phase == 0 && m.hp <= m.max_hp * 0.5f) {
                // The rider is thrown off: he goes on foot, slower, while his wolf runs on.
                m.phase = 1;
                m.model_override = "goblin";
                // Multiplied, not set, so a factor already on the monster is kept.
                m.speed_mult *= 0.75f;
                spawn(out, m, engine::load_record<EnemyData>(GRAK_WOLF), 1, nullptr);
                banner(out, "Graks Riesenwolf flieht!");
            }
            break;
        case Ability::OGRE:
            if (ready) {
                for (size_t i = 0; i < towers.size(); ++i) {
                    if (!towers[i].standing || dist(towers[i].pos, pos) > 2.6f) continue;
                    tower_effect(out, AbilityEvent::TOWER_STUN, static_cast<int>(i), 2.0f, 0.0f);
                    tower_hit(out, m, static_cast<int>(i), p, AbilityEvent::STOMP_HIT);
                }
                at(out, AbilityEvent::STOMP, pos);
            }
            // The rage starts at 30 %, such as 300 of 1000 hp, without waiting for a stomp, and is
            // not taken back by healing.
            if (m.phase == 0 && m.hp <= m.max_hp * 0.3f) {
                m.phase = 1;
                m.speed_mult *= 1.5f;
                m.dmg_mult *= 1.5f;
                banner(out, "Der Ogerkönig gerät in Raserei!");
            }
            break;
        case Ability::LICH:
            if (ready) {
                m.ability_count += 1;
                spawn(out, m, d.spawn, d.spawn_count, &m);
                // Every second use also carries the lich up to 2.5 ahead, stopping 1 before the
                // route's end. The minions were placed before this, so they appear where it stood.
                if (m.ability_count % 2 == 0) {
                    m.distance = std::max(m.distance, std::min(m.distance + 2.5f, m.path->length() - 1.0f));
                    at(out, AbilityEvent::SURFACE, m.position());
                }
            }
            // Measured from the current position, since the lich may have just moved. The drain
            // runs every frame and is scaled by delta: a tower_damage of 40 takes 10 per second
            // from each tower in range.
            for (size_t i = 0; i < towers.size(); ++i)
                if (towers[i].standing && dist(towers[i].pos, m.position()) <= 3.5f)
                    tower_effect(out, AbilityEvent::TOWER_DRAIN, static_cast<int>(i), 0.0f,
                                 d.tower_damage * 0.25f * delta);
            break;
        case Ability::WORM:
            if (!ready) break;
            m.ability_count += 1;
            jump(out, m, p, 2.5f);
            // Comes after the jump, so the traps are eaten where the worm lands, not where it
            // dived.
            at(out, AbilityEvent::EAT_TRAPS, m.position()).radius = 1.6f;
            // Uses 3, 6, 9 and so on also raise the storm.
            if (m.ability_count % 3 == 0) push(out, AbilityEvent::SANDSTORM).time = 8.0f;
            break;
        case Ability::DRAGON: {
            // The else-if allows one step per call: a blow from 60 % to 10 % lands the dragon in
            // this frame and starts the rain in the next, so can_fly is cleared in either case.
            if (m.phase == 0 && m.hp <= m.max_hp * 0.5f) {
                m.phase = 1;
                m.can_fly = false;
                banner(out, "Pyraxis landet!");
            } else if (m.phase == 1 && m.hp <= m.max_hp * 0.2f) {
                m.phase = 2;
                banner(out, "Flammenregen!");
            }
            if (!ready) break;
            // Up to three towers: the nearest unshrouded ones within 4.5 while it flies, any
            // three at random in the rain of fire.
            int chosen[3] = {-1, -1, -1};
            // The first n entries of chosen are filled. In phase 1 neither branch below runs, n
            // stays 0 and the landed dragon breathes no fire, though its timer goes on.
            int n = 0;
            if (m.phase == 0) {
                // Each pass takes the nearest tower not yet chosen, and a pass that finds none
                // ends the search. Towers at 1, 3, 4 and 4.4 give the first three; towers at 2 and
                // 6 give only the first.
                for (; n < 3; ++n) {
                    float best = 0.0f;
                    for (size_t i = 0; i < towers.size(); ++i) {
                        const AbilityTower& t = towers[i];
                        const int index = static_cast<int>(i);
                        if (!t.standing || t.shrouded || std::find(chosen, chosen + n, index) != chosen + n) continue;
                        const float dd = dist(t.pos, pos);
                        if (dd <= 4.5f && (chosen[n] < 0 || dd < best)) {
                            chosen[n] = index;
                            best = dd;
                        }
                    }
                    if (chosen[n] < 0) break;
                }
            } else if (m.phase == 2) {
                int standing = 0;
                for (const AbilityTower& t : towers) standing += t.standing ? 1 : 0;
                // n < standing keeps the divisor below above zero, and with fewer than three
                // towers each one is hit once.
                for (; n < 3 && n < standing; ++n) {
                    // The k-th standing tower not chosen yet.
                    int k = static_cast<int>(engine::global_random().next_u32() % uint32_t(standing - n));
                    // Counts k down over the towers still open. With 0, 2 and 3 standing and 2
                    // already chosen, k is 0 or 1: k = 1 passes tower 0 and takes tower 3.
                    for (size_t i = 0; i < towers.size(); ++i) {
                        const int index = static_cast<int>(i);
                        if (!towers[i].standing || std::find(chosen, chosen + n, index) != chosen + n) continue;
                        if (k-- == 0) {
                            chosen[n] = index;
                            break;
                        }
                    }
                }
            }
            for (int k = 0; k < n; ++k) tower_hit(out, m, chosen[k], p, AbilityEvent::FIRE);
            break;
        }
        default:
            break;
    }
}

}  // namespace eld
