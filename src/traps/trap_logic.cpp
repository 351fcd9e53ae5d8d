// Index: construction · durability and money · level values · triggering (the steps of a frame,
// the rules by kind, tar, mini charges).
#include "src/traps/trap_logic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/state_hasher.h"
#include "src/core/damage.h"
#include "src/enemies/enemy_logic.h"
#include "src/map/path_line.h"

namespace eld {

namespace {

// Straight-line distance on the ground, used for blast circles and neighbours; whether a monster
// lies on the trap is measured along the route instead, through _along.
float ground_distance(Vec2 a, Vec2 b) { return glm::length(a - b); }

}  // namespace

// ---- construction ----

TrapLogic::TrapLogic(std::shared_ptr<const TrapData> definition, float at, Vec2 position, TrapResearch research)
    : data(definition ? std::move(definition) : std::make_shared<const TrapData>()),
      distance(at),
      pos(position),
      res_mult(research.mult),
      milestone(research.milestone),
      repair_factor(research.repair_cost),
      sell_factor(research.sell_value) {
    // Runs in the body because max_durability reads data, level and res_mult, which are all set by
    // now. With the default lists and a mult of 1.5 a new trap starts at 40 * 1.5 = 60.
    durability = max_durability();
    // Counts the laying price as the first money put in; repair and sale prices both derive from
    // this sum. An empty costs list also makes max_level 0, so such a trap can never be upgraded.
    invested = data->costs.empty() ? 0.0f : data->costs.front();
    // Room for a crowd on the trap, so a busy frame does not grow the lists.
    _triggered.reserve(32);
    _held.reserve(4);
    _fresh.reserve(32);
}

// ---- durability and money ----

float TrapLogic::max_durability() const { return TrapData::at(data->durability, level) * res_mult; }

float TrapLogic::durability_ratio() const {
    const float most = max_durability();
    // A maximum of zero yields 0 rather than a division by zero.
    return most > 0.0f ? std::clamp(durability / most, 0.0f, 1.0f) : 0.0f;
}

int TrapLogic::repair_cost() const {
    // The price grows with the wear: with 55 invested, factor 1 and a ratio of 0.2 it is 55 * 0.4
    // * 0.8 = 17.6, rounded to 18. The floor of 5 applies even at full durability, so ask
    // needs_repair before offering a repair.
    const float cost = std::max(invested * 0.4f * repair_factor * (1.0f - durability_ratio()), 5.0f);
    return static_cast<int>(std::lround(cost));
}

// Also revives a broken trap and ends a running recharge. Held monsters stay held, so letting one
// go later can start the recharge again.
void TrapLogic::repair() {
    durability = max_durability();
    _cooldown = 0.0f;
}

int TrapLogic::upgrade_cost() const { return is_max_level() ? -1 : data->cost_of_level(level + 1); }

void TrapLogic::upgrade() {
    if (is_max_level()) return;
    // Prices are stored from index 0, so the index equal to the current level is the price of the
    // next one: going from level 1 to 2 adds costs[1], taking the default 30 to 55. This has to
    // happen before level is raised.
    invested += data->costs[static_cast<size_t>(level)];
    const float gain = TrapData::at(data->durability, level + 1) - TrapData::at(data->durability, level);
    ++level;
    // The trap keeps its wear and gains only the difference between the levels: with the default
    // list and factor 1, 20 of 40 becomes 35 of 55. A broken trap stays at 0 until it is repaired.
    if (!is_broken()) durability = std::min(durability + gain, max_durability());
}

// Wear lowers the price, but not below a fifth of the full one: 30 invested brings 21 when intact
// and 4.2 when broken, with a factor of 1. The result is not rounded here.
float TrapLogic::sell_value() const { return invested * 0.7f * sell_factor * std::max(durability_ratio(), 0.2f); }

// ---- level values ----

int TrapLogic::targets() const {
    // The list holds floats, hence the rounding; an empty list or a zero entry still catches one
    // monster.
    return std::max(1, static_cast<int>(std::lround(TrapData::at(data->targets, level))));
}

// ---- triggering ----

float TrapLogic::_along(const EnemyLogic& monster) const { return monster.distance_on(path.get()); }

bool TrapLogic::covers(const EnemyLogic& monster) const {
    if (!monster.is_alive()) return false;
    // A monster of another route counts where it stands on this one, which takes a search along the
    // route; one that far from the trap on the ground cannot be on it (0.45 along, 1.4 aside).
    if (path && monster.path != path) {
        // Compares squares to spare the root. Without a path, or for a monster on this very path,
        // the shortcut is skipped and the distance along the route alone decides.
        const Vec2 d = monster.position() - pos;
        if (d.x * d.x + d.y * d.y > 1.9f * 1.9f) return false;
    }
    // Both ends count: a trap at 5.0 covers 4.55 to 5.45.
    return std::abs(_along(monster) - distance) <= HALF_LENGTH;
}

// Burrowed monsters escape every kind, the net included, so that test comes first. After it the
// net takes flyers only and all other kinds take walkers only.
bool TrapLogic::can_trigger(const EnemyLogic& monster) const {
    if (monster.is_burrowed()) return false;
    if (data->kind == TrapData::NET) return monster.is_flying();
    if (monster.is_flying()) return false;
    return !(data->kind == TrapData::FIRE_RUNE && monster.data->immune_fire);
}

bool TrapLogic::has_triggered(const EnemyLogic& monster) const {
    return std::find(_triggered.begin(), _triggered.end(), &monster) != _triggered.end();
}

// Checks first because the blasts mark everyone in reach, including monsters already on the list;
// the list therefore holds no duplicates.
void TrapLogic::_mark(const EnemyLogic& monster) {
    if (!has_triggered(monster)) _triggered.push_back(&monster);
}

void TrapLogic::_release_rule() {
    // At milestone 20 the jaws are ready again at once.
    if (milestone < 20) _cooldown = std::max(_cooldown, TrapData::at(data->recharge, level));
}

// Must be called before a monster is destroyed or its storage reused: both lists keep bare
// pointers, and update dereferences them. Dropping a held monster counts as letting it go and
// starts the recharge, whereas dropping one that was merely marked does not.
void TrapLogic::forget(const EnemyLogic& monster) {
    std::erase(_triggered, &monster);
    const size_t before = _held.size();
    std::erase_if(_held, [&](const auto& h) { return h.first == &monster; });
    if (_held.size() != before) _release_rule();
}

// Convenience form that builds a new vector on each call; the per-frame path should pass its own
// list.
std::vector<TrapEvent> TrapLogic::update(float delta, const std::vector<EnemyLogic*>& enemies) {
    std::vector<TrapEvent> out;
    update(delta, enemies, out);
    return out;
}

void TrapLogic::update(float delta, const std::vector<EnemyLogic*>& enemies, std::vector<TrapEvent>& out) {
    // 1. Held monsters are let go when their time is up or they died.
    for (size_t i = 0; i < _held.size();) {
        // This runs ahead of the broken check in step 3, so a trap that broke on its last catch
        // still lets go. Since step 4 follows, a recharge started here already loses this frame's
        // delta.
        _held[i].second -= delta;
        if (_held[i].second <= 0.0f || !_held[i].first->is_alive()) {
            // The next entry moves into slot i, so i is not advanced here.
            _held.erase(_held.begin() + static_cast<std::ptrdiff_t>(i));
            _release_rule();
        } else {
            ++i;
        }
    }
    // 2. Mini charges keep working, even on a broken rune.
    if (mini_charges > 0) _mini_blast(enemies, out);
    // 3.
    if (is_broken()) return;
    // 4.
    _cooldown = std::max(_cooldown - delta, 0.0f);
    // 5. Who walked on (or died) may trigger it again when it comes back.
    std::erase_if(_triggered, [&](const EnemyLogic* m) {
        // Forgetting starts at 1.35, well beyond the 0.45 at which a monster triggers, so one that
        // lingers at the edge does not set the trap off again and again. For a trap at 5.0 it must
        // get below 3.65 or above 6.35.
        return !m->is_alive() || std::abs(_along(*m) - distance) > FORGET_DISTANCE;
    });
    // 6. Tar works on everything on it, every frame.
    if (data->kind == TrapData::TAR) {
        // Tar keeps no marks and has no recharge, so the frame ends here and _kind_rule is never
        // reached for it.
        _tar(delta, enemies, out);
        return;
    }
    // 7.
    if (_cooldown > 0.0f) return;
    // 8.
    _fresh.clear();
    // Collected before any effect is applied. The order of enemies decides who is caught when a
    // kind takes only a few.
    for (EnemyLogic* m : enemies)
        if (covers(*m) && !has_triggered(*m) && can_trigger(*m)) _fresh.push_back(m);
    if (_fresh.empty()) return;
    // 9.
    _kind_rule(enemies, out);
}

// Expects a filled _fresh. In the kinds that go through _fresh, each monster handled is marked and
// costs one use, and the loop stops once the trap breaks; those left over stay unmarked and may
// trigger later. Damage goes out as events, everything else is applied directly.
void TrapLogic::_kind_rule(const std::vector<EnemyLogic*>& enemies, std::vector<TrapEvent>& out) {
    const int m = milestone;
    const int type = data->damage_type;
    switch (data->kind) {
        case TrapData::SPIKES: {
            for (EnemyLogic* e : _fresh) {
                _mark(*e);
                out.push_back({e, power(), type});
                if (dot_dps() > 0.0f) e->apply_dot("poison", dot_dps(), data->dot_seconds, Damage::MAGIC);
                if (m >= 10) e->apply_slow(0.3f, 1.0f);
                // Neighbours take half the damage, 6 for a power of 12, but are neither marked nor
                // charged as a use, so they can still trigger the spikes themselves.
                if (m >= 20)
                    for (EnemyLogic* n : enemies)
                        if (n != e && n->is_alive() && !n->is_flying() &&
                            ground_distance(n->position(), e->position()) <= NEIGHBOUR)
                            out.push_back({n, power() * 0.5f, type});
                _use();
                if (is_broken()) break;
            }
            // One effect for the whole frame, however many monsters were hit.
            out.push_back({nullptr, 0.0f, 0, "spikes", pos, 0.5f});
            break;
        }
        case TrapData::BEAR: {
            // Jaws still holding someone are not free: with one target and one monster held,
            // nothing is caught and nothing wears.
            int free_jaws = std::max(targets() - held_count(), 0);
            for (EnemyLogic* e : _fresh) {
                if (free_jaws-- <= 0) break;
                _mark(*e);
                // The fixed hold for heavy monsters ignores level and research, which both feed
                // into power().
                const float hold = e->data->heavy ? HEAVY_HOLD : power();
                e->apply_stun(hold);
                if (m >= 10) e->apply_vuln(0.25f, hold);
                _held.emplace_back(e, hold);
                _use();
                out.push_back({nullptr, 0.0f, 0, "snap", pos, 0.5f});
                if (is_broken()) break;
            }
            break;
        }
        case TrapData::FIRE_RUNE: {
            // Only the monster that triggered burns for the doubled time; with dot_seconds at 3 it
            // burns 6 seconds and its neighbours 3.
            const float seconds = data->dot_seconds * (m >= 10 ? 2.0f : 1.0f);
            for (EnemyLogic* e : _fresh) {
                _mark(*e);
                e->apply_dot("burn", power(), seconds, Damage::MAGIC);
                if (m >= 20) e->apply_shred(0.2f, seconds);
                if (radius() > 0.0f)
                    for (EnemyLogic* n : enemies)
                        if (n != e && n->is_alive() && ground_distance(n->position(), e->position()) <= radius())
                            n->apply_dot("burn", power(), data->dot_seconds, Damage::MAGIC);
                _use();
                if (is_broken()) break;
            }
            // The floor keeps the effect visible at levels whose radius is 0.
            out.push_back({nullptr, 0.0f, 0, "fire", pos, std::max(radius(), 0.6f)});
            break;
        }
        case TrapData::BLAST_RUNE: {
            // The fresh monsters only set the rune off; the blast itself hits every living walker
            // within the radius around the trap, and costs a single use in total.
            for (EnemyLogic* e : enemies) {
                if (!e->is_alive() || e->is_flying() || ground_distance(e->position(), pos) > radius()) continue;
                out.push_back({e, power(), type});
                if (m >= 10) e->apply_stun(1.0f);
                // Marking all who were hit keeps them from setting off the mini charges until they
                // have gone far enough to be forgotten.
                _mark(*e);
            }
            out.push_back({nullptr, 0.0f, 0, "blast", pos, radius()});
            // Refills to three rather than adding up. The first can go off in the next frame at
            // the earliest, as step 2 has already passed.
            if (m >= 20) mini_charges = MINI_CHARGES;
            _use();
            _cooldown = TrapData::at(data->recharge, level);
            break;
        }
        case TrapData::SPRING: {
            int left = targets();
            for (EnemyLogic* e : _fresh) {
                if (left-- <= 0) break;
                _mark(*e);
                e->knock_back(e->data->heavy ? power() * 0.5f : power());
                if (m >= 10) e->apply_stun(1.0f);
                // Neighbours fly half as far, and heavy ones half of that: a power of 2 moves them
                // 1 cell or 0.5.
                if (m >= 20)
                    for (EnemyLogic* n : enemies)
                        if (n != e && n->is_alive() && !n->is_flying() &&
                            ground_distance(n->position(), e->position()) <= NEIGHBOUR)
                            n->knock_back(power() * 0.5f * (n->data->heavy ? 0.5f : 1.0f));
                _use();
                out.push_back({nullptr, 0.0f, 0, "spring", pos, 0.5f});
                if (is_broken()) break;
            }
            break;
        }
        case TrapData::NET: {
            int left = targets();
            for (EnemyLogic* e : _fresh) {
                if (left-- <= 0) break;
                _mark(*e);
                e->ground(power());
                // The stun ends after a second at most, even if the monster stays grounded longer.
                e->apply_stun(std::min(power(), 1.0f));
                if (m >= 10) e->apply_vuln(0.3f, power());
                // Measured from the trap, not from the caught monster, and for 0.6 of the time: 3
                // seconds for a power of 5.
                if (m >= 20)
                    for (EnemyLogic* n : enemies)
                        if (n != e && n->is_alive() && n->is_flying() &&
                            ground_distance(n->position(), pos) <= NET_REACH)
                            n->ground(power() * 0.6f);
                _use();
                out.push_back({nullptr, 0.0f, 0, "net", pos, 0.6f});
                if (is_broken()) break;
            }
            break;
        }
        case TrapData::TAR:
            break;
    }
}

void TrapLogic::_tar(float delta, const std::vector<EnemyLogic*>& enemies, std::vector<TrapEvent>& out) {
    bool any = false;
    // Renewed every frame while the monster is in the tar, so this is in effect how long the slow
    // lingers after it leaves.
    const float slow_seconds = milestone >= 20 ? 3.0f : 0.3f;
    for (EnemyLogic* e : enemies) {
        if (!covers(*e) || !can_trigger(*e)) continue;
        e->apply_slow(power(), slow_seconds);
        if (milestone >= 10) e->apply_vuln(0.15f, 0.3f);
        if (dot_dps() > 0.0f) e->apply_dot("burn", dot_dps(), 1.0f, Damage::MAGIC);
        any = true;
    }
    // Unused tar does not wear, and a crowd costs no more than a single monster.
    if (!any) return;
    // Tar wears by the second while something wades through it.
    durability = std::max(durability - delta, 0.0f);
    out.push_back({nullptr, 0.0f, 0, "tar", pos, 0.5f});
}

void TrapLogic::_mini_blast(const std::vector<EnemyLogic*>& enemies, std::vector<TrapEvent>& out) {
    // Needs a monster that could trigger the rune itself and is not marked yet. At most one charge
    // goes off per frame, regardless of recharge and without using durability.
    const auto first = std::find_if(enemies.begin(), enemies.end(), [&](const EnemyLogic* e) {
        return covers(*e) && !has_triggered(*e) && can_trigger(*e);
    });
    if (first == enemies.end()) return;
    --mini_charges;
    const float reach = radius() * 0.6f;
    for (EnemyLogic* e : enemies) {
        // A smaller copy of the main blast: a radius of 2 and a power of 20 become a reach of 1.2
        // and 8 damage. The marks also stop these monsters from setting off the full blast later
        // in the same frame.
        if (!e->is_alive() || e->is_flying() || ground_distance(e->position(), pos) > reach) continue;
        out.push_back({e, power() * 0.4f, data->damage_type});
        _mark(*e);
    }
    out.push_back({nullptr, 0.0f, 0, "blast", pos, reach});
}

// Monsters enter only as list sizes and remaining hold times; their addresses differ from run to
// run and would make equal states hash differently.
void TrapLogic::hash_state(engine::StateHasher& h) const {
    h.add(level);
    h.add(distance);
    h.add(route);
    h.add(pos);
    h.add(durability);
    h.add(res_mult);
    h.add(milestone);
    h.add(mini_charges);
    h.add(invested);
    h.add(_cooldown);
    h.add(_triggered.size());
    h.add(_held.size());
    for (const auto& held : _held) h.add(held.second);
}

}  // namespace eld
