// Traps on the routes in the round: laying, spacing, the frame step, the ring menu's actions, moving
// and the save's restore.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "engine/core/translation.h"
#include "src/level/level.h"
#include "src/level/level_presenter.h"
#include "src/progression/research.h"

namespace eld {

namespace {

// Fills a translated two-name template into a kept buffer: a broken trap costs no fresh text.
void fill_into(std::string& out, const char* source, std::string_view first, std::string_view second) {
    // Without a translation the source text itself is the pattern, so the banner is never empty
    // for want of an entry. The view points into one of the two and copies nothing.
    const std::string* shown = engine::Translation::find(source);
    const std::string_view pattern = shown ? std::string_view(*shown) : std::string_view(source);
    out.clear();
    int used = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Only the first two %s are filled, in order: "%s %s ist" with "A" and "B" gives "A B
        // ist". A third %s, or a % at the very end, is copied as it stands.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && used < 2) {
            out.append(used++ == 0 ? first : second);
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
}

}  // namespace

// ---- set-up ----

void Level::_load_traps() {
    for (const char* path : TRAP_PATHS) {
        auto d = engine::load_record<TrapData>(path);
        if (!d) {
            // A record that fails to load costs only its own place in the bar; the loop goes on
            // with the next one.
            engine::ContentProblems::report(engine::record_file(path), "", "trap missing: left out of the trap bar");
            continue;
        }
        // A negative build cost keeps a trap out of the bar, and build_trap refuses it by the same
        // test.
        if (d->build_cost() >= 0 && Research::trap_unlocked(*d)) traps_available.push_back(d);
    }
    // Both buffers are refilled during the frame step; clearing them keeps this room, so they
    // seldom need to allocate.
    _trap_events.reserve(64);
    _trap_banner.reserve(160);
}

TrapResearch Level::_trap_research(const TrapData& data) const {
    TrapResearch r;
    r.mult = static_cast<float>(Research::mult("trap_" + data.id));
    r.milestone = Research::trap_level(data.id);
    r.repair_cost = static_cast<float>(Research::mult("repair_cost"));
    r.sell_value = static_cast<float>(Research::mult("sell_value"));
    return r;
}

// ---- spots and spacing ----

Level::RouteSpot Level::closest_route(Vec2 point) const {
    // In the result of closest(), x is the distance along the route and y how far the point lies
    // off it. A later route must be nearer by more than 0.01: with 0.500 off route 0, 0.495 off
    // route 1 changes nothing, while 0.480 wins.
    RouteSpot best;
    for (int r = 0; r < static_cast<int>(routes.size()); ++r) {
        const Vec2 c = routes[static_cast<size_t>(r)]->closest(point);
        // Near ties keep the lower route number.
        if (r == 0 || c.y < best.off - 0.01f) best = RouteSpot{r, c.x, c.y};
    }
    return best;
}

bool Level::trap_spot_ok(float distance, int route) const {
    if (route < 0 || route >= static_cast<int>(routes.size())) return false;
    // The end of the route stays free for the citadel: a length of 20 with a citadel radius of 1.5
    // allows distances up to 17.9.
    const float end = routes[static_cast<size_t>(route)]->length() - map_data->citadel_radius - 0.6f;
    return distance >= TRAP_START && distance <= end;
}

// A gap of exactly MIN_GAP is still allowed. The ignored trap is the one being moved, which would
// otherwise block spots close to its own old place.
bool Level::trap_gap_ok(Vec2 point, const TrapLogic* ignore) const {
    for (const auto& t : traps)
        if (t.get() != ignore && glm::length(t->pos - point) < TrapLogic::MIN_GAP) return false;
    return true;
}

// Returns the first reason that applies, or an empty string when the spot is fine. Moving costs
// nothing, so gold is only asked for a new trap.
std::string Level::trap_refusal(const TrapData& data, RouteSpot spot, bool moving) const {
    if (!moving && !economy.can_afford(data.build_cost())) return TRAP_NO_GOLD;
    // A hair of tolerance: a point measured 0.9 off the line is on it, whatever the float rounding.
    if (spot.off > TRAP_SNAP + 1e-4f || !trap_spot_ok(spot.distance, spot.route)) return TRAP_OFF_ROUTE;
    // Indexing is in range here because trap_spot_ok has already turned down a bad route number.
    const Vec2 at = routes[static_cast<size_t>(spot.route)]->position_at(spot.distance);
    if (!trap_gap_ok(at, moving ? _moving_trap : nullptr)) return TRAP_TOO_CLOSE;
    return {};
}

// Compares addresses, so -1 also tells the callers that the trap is not one of this round's, and
// they refuse to act on it.
int Level::trap_index(const TrapLogic& trap) const {
    for (size_t i = 0; i < traps.size(); ++i)
        if (traps[i].get() == &trap) return static_cast<int>(i);
    return -1;
}

// Sets path, route, distance and position together, as they must agree. The clamp needs at least
// one route in the round.
void Level::_place_trap(TrapLogic& trap, float distance, int route) {
    route = std::clamp(route, 0, static_cast<int>(routes.size()) - 1);
    trap.path = routes[static_cast<size_t>(route)];
    // Route choice tells the routes of a map with several apart; on one route there is nothing to tell.
    trap.route = routes.size() > 1 ? route : -1;
    trap.distance = distance;
    trap.pos = trap.path->position_at(distance);
}

// ---- laying and the ring menu's actions ----

TrapLogic* Level::build_trap(const std::shared_ptr<const TrapData>& data, float distance, int route) {
    // Payment is the last of the checks, so a refused trap costs no gold and leaves no replay
    // action.
    if (_game_over || !data || data->build_cost() < 0 || !trap_spot_ok(distance, route)) return nullptr;
    if (!trap_gap_ok(routes[static_cast<size_t>(route)]->position_at(distance))) return nullptr;
    if (!economy.spend(data->build_cost())) return nullptr;
    _record_trap(ReplayAction::TRAP, -1, data->path.empty() ? "data/traps/" + data->id : data->path, route, distance);
    // The zero position is only a filler until _place_trap works out the real one from route and
    // distance.
    auto trap = std::make_unique<TrapLogic>(data, distance, Vec2(0.0f), _trap_research(*data));
    _place_trap(*trap, distance, route);
    // Taken before the move; the trap keeps its address when the list grows, so the pointer stays
    // good until the trap is erased.
    TrapLogic* t = trap.get();
    traps.push_back(std::move(trap));
    _presenter.trap_added(*t);
    _presenter.sparkle(_at(t->pos, 0.3f));
    _presenter.vibrate(25);
    return t;
}

bool Level::upgrade_trap(TrapLogic& trap) {
    const int index = trap_index(trap);
    if (_game_over || index < 0 || trap.is_max_level()) return false;
    if (!economy.spend(trap.upgrade_cost())) return false;
    _record_trap(ReplayAction::TRAP_UPGRADE, index);
    trap.upgrade();
    _presenter.trap_upgraded(trap);
    _presenter.sound("upgrade", -3.0f);
    _presenter.vibrate(30);
    return true;
}

bool Level::sell_trap(TrapLogic& trap) {
    const int index = trap_index(trap);
    if (_game_over || index < 0) return false;
    _record_trap(ReplayAction::TRAP_SELL, index);
    // A trap sold while in hand must let go of the hand first, or _moving_trap would point at a
    // destroyed object.
    if (_moving_trap == &trap) _moving_trap = nullptr;
    const double value = trap.sell_value();
    economy.earn(value);
    // The full value is earned, but the popup shows whole coins; the tolerance keeps a value a
    // rounding error below 13 from showing as 12.
    _presenter.coin_popup(_at(trap.pos, 0.0f), static_cast<int>(std::floor(value + Economy::TOLERANCE)));
    _presenter.trap_removed(trap);
    _presenter.sound("sell", -6.0f);
    // This destroys the trap and moves later ones down an index, so the replay entry and the
    // presenter calls come before it.
    traps.erase(traps.begin() + index);
    return true;
}

bool Level::repair_trap(TrapLogic& trap) {
    const int index = trap_index(trap);
    if (_game_over || index < 0 || !trap.needs_repair()) return false;
    if (!economy.spend(trap.repair_cost())) return false;
    _record_trap(ReplayAction::TRAP_REPAIR, index);
    trap.repair();
    _presenter.trap_refreshed(trap);
    _presenter.sparkle(_at(trap.pos, 0.3f));
    _presenter.vibrate(25);
    return true;
}

// One trap at a time can be in hand. It stays in the list at its old place, still counting for the
// spacing of new traps, but _update_traps skips it.
bool Level::pick_up_trap(TrapLogic& trap) {
    const int index = trap_index(trap);
    if (_game_over || index < 0 || _moving_trap) return false;
    _record_trap(ReplayAction::TRAP_PICK_UP, index);
    _moving_trap = &trap;
    return true;
}

// Ends the move whatever the target: a refused spot returns false and leaves the trap where it
// was.
bool Level::put_down_trap(float distance, int route) {
    if (!_moving_trap) return false;
    TrapLogic& trap = *_moving_trap;
    RouteSpot spot{route, distance, 0.0f};
    const bool placed = !_game_over && route >= 0 && route < static_cast<int>(routes.size()) &&
                        trap_refusal(*trap.data, spot, true).empty();
    // On a map with one route the trap holds -1, which becomes index 0 again here.
    const int own_route = trap.route < 0 ? 0 : trap.route;
    if (placed)
        _record_trap(ReplayAction::TRAP_PUT_DOWN, -1, {}, route, distance);
    else
        _record_trap(ReplayAction::TRAP_PUT_DOWN, -1, {}, own_route, trap.distance);
    // Cleared only after trap_refusal, which reads it to leave this trap out of the spacing test.
    _moving_trap = nullptr;
    if (placed) _place_trap(trap, distance, route);
    _presenter.trap_refreshed(trap);
    return placed;
}

void Level::cancel_trap_move() {
    if (!_moving_trap) return;
    // Goes through put_down_trap so that the replay also gets an end to the move.
    put_down_trap(_moving_trap->distance, _moving_trap->route < 0 ? 0 : _moving_trap->route);
}

// Trap actions share the fields of the general action: tower holds the trap's index or -1, value
// the route, amount the distance.
void Level::_record_trap(ReplayAction::Kind kind, int trap, std::string data, int route, float distance) {
    ReplayAction a;
    a.step = _steps;
    a.kind = kind;
    a.tower = trap;
    a.data = std::move(data);
    a.value = route;
    a.amount = distance;
    _replay.actions.push_back(std::move(a));
}

// Takes no gold, records no action and checks no spacing. Saved numbers are forced into range:
// level 7 of a trap with three levels comes back as 3.
TrapLogic* Level::_restore_trap(const std::shared_ptr<const TrapData>& data, float distance, int route, int level,
                                float durability, float invested) {
    if (!data) return nullptr;
    route = std::clamp(route, 0, static_cast<int>(routes.size()) - 1);
    auto trap = std::make_unique<TrapLogic>(data, distance, Vec2(0.0f), _trap_research(*data));
    _place_trap(*trap, distance, route);
    trap->level = std::clamp(level, 1, std::max(data->max_level(), 1));
    trap->durability = std::clamp(durability, 0.0f, trap->max_durability());
    trap->invested = std::max(invested, 0.0f);
    TrapLogic* t = trap.get();
    traps.push_back(std::move(trap));
    _presenter.trap_added(*t);
    _presenter.trap_refreshed(*t);
    return t;
}

// ---- the frame step ----

void Level::_update_traps(float delta) {
    for (size_t i = 0; i < traps.size() && !_game_over; ++i) {
        TrapLogic& trap = *traps[i];
        // A trap in the player's hand does not work.
        if (&trap == _moving_trap) continue;
        // Kept from before the update, so the banner comes once, in the step the trap breaks, and
        // not in each step it lies broken.
        const bool was_broken = trap.is_broken();
        _trap_events.clear();
        trap.update(delta, _alive, _trap_events);
        // An event carries either an effect or a hit. An earlier hit in the same list can kill a
        // later target or end the round, hence the checks before each one.
        for (const TrapEvent& e : _trap_events) {
            if (_game_over) break;
            if (e.fx)
                _trap_fx(trap, e);
            else if (e.hit && e.hit->is_alive())
                hit_enemy(*e.hit, e.damage, e.type);
        }
        _presenter.trap_refreshed(trap);
        if (!was_broken && trap.is_broken()) {
            // Small blast runes are spent by design; only the big one asks for a repair.
            const bool small_rune = trap.data->kind == TrapData::BLAST_RUNE && trap.level < 3;
            if (!small_rune) {
                fill_into(_trap_banner, "%s %s ist verbraucht – antippen zum Reparieren", trap.data->icon,
                          trap.data->display_name);
                banner(_trap_banner, 2.0f);
            }
        }
    }
}

void Level::_trap_fx(TrapLogic& trap, const TrapEvent& event) {
    const std::string_view fx = event.fx;
    // Tar gets no explosion, trigger or sound at all; effects other than blast and fire skip just
    // the explosion.
    if (fx == "tar") return;
    if (fx == "blast") {
        _presenter.explosion(_at(event.pos, 0.2f), event.radius, std::nullopt);
        _presenter.vibrate(30);
    } else if (fx == "fire") {
        _presenter.explosion(_at(event.pos, 0.1f), 0.5f, std::nullopt);
    }
    _presenter.trap_triggered(trap, fx);
    char name[96];
    std::snprintf(name, sizeof name, "traps/%s", trap.data->id.c_str());
    _presenter.sound(name, -8.0f, 1.0f, "trap");
}

void Level::eat_traps(Vec2 pos, float radius) {
    // The index moves on only past a trap that stays, since erasing slides the next one into the
    // same place.
    for (size_t i = 0; i < traps.size();) {
        TrapLogic& trap = *traps[i];
        if (glm::length(trap.pos - pos) > radius) {
            ++i;
            continue;
        }
        // Puts the trap down before it is destroyed, which clears _moving_trap and records the end
        // of the move.
        if (_moving_trap == &trap) cancel_trap_move();
        _presenter.explosion(_at(trap.pos, 0.1f), 0.6f, Color(0.85f, 0.72f, 0.45f, 1.0f));
        _presenter.trap_removed(trap);
        banner("Die Sandwurm-Mutter frisst eine Falle!", 1.5f);
        traps.erase(traps.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Level::_forget_in_traps(const EnemyLogic& monster) {
    for (const auto& t : traps) t->forget(monster);
}

// The returned list is one kept buffer, refilled on each call, so a reference from an earlier call
// shows the new contents. A route of -1 means the map has a single route.
const std::vector<RouteTrap>& Level::_traps_for_routes() {
    _route_traps.clear();
    for (const auto& t : traps) _route_traps.push_back({t->route, t->pos});
    return _route_traps;
}

}  // namespace eld
