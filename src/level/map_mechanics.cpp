/*
 * Runs the map's special rule and the ground's effect on enemy speed. setup comes first: it stores
 * the level and presenter, seeds the generator and lays out any fog banks. Each update then sets
 * terrain speeds and steps the mechanic whose name matches, while on_wave_started only arms a
 * storm warning for later updates to count down. Fog layout and lava picks draw from one
 * generator, whose state is hashed and saved along with the timers.
 */
#include "src/level/map_mechanics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/state_fields.h"
#include "engine/core/state_hasher.h"
#include "engine/core/translation.h"
#include "src/level/level.h"
#include "src/level/level_presenter.h"

namespace eld {

namespace {

constexpr float TWO_PI = 6.28318531f;
// Banks turn back this far inside the map's edge.
constexpr float FOG_TURN = 3.0f;
// On a map 30 units wide a bank starts between 4 and 26 and turns at 3 and 27, so it never starts
// beyond its turning line.
constexpr float FOG_MARGIN = 4.0f;
constexpr Color ERUPTION_COLOR{1.0f, 0.4f, 0.05f, 1.0f};

// A banner template is translated before the name goes in.
std::string fill(const char* pattern, const std::string& name) {
    char buf[256];
    // The translated text is itself the format string, so a translation must keep its one %s and
    // write a percent sign as %%. Text beyond 255 bytes is cut off.
    std::snprintf(buf, sizeof buf, engine::Translation::t(pattern).c_str(), name.c_str());
    return buf;
}

// Uniform in [lo, hi], or the middle when the map is too small for the margin.
float between(engine::Pcg32& rng, float lo, float hi) {
    if (hi <= lo) return (lo + hi) * 0.5f;
    return static_cast<float>(rng.uniform_real(lo, hi));
}

Vec3 ground(Vec2 p, float height) { return {p.x, height, p.y}; }

}  // namespace

void MapMechanics::setup(Level& level, LevelPresenter& presenter) {
    _level = &level;
    _presenter = &presenter;
    const MapData& map = *level.map_data;
    _mechanic = map.mechanic;
    _extent = Vec2(map.size) * map.cell_size;
    _rng.seed(static_cast<uint64_t>(static_cast<int64_t>(map.obstacle_seed)));
    _struck.reserve(16);
    _warnings.reserve(4);
    if (_mechanic == "fog") {
        for (int i = 0; i < FOG_BANKS; ++i) {
            FogBank bank;
            // Each bank draws x, y, then angle; another order would give the same seed a different
            // layout.
            bank.centre.x = between(_rng, FOG_MARGIN, _extent.x - FOG_MARGIN);
            bank.centre.y = between(_rng, FOG_MARGIN, _extent.y - FOG_MARGIN);
            const float angle = static_cast<float>(_rng.uniform_real(0.0, TWO_PI));
            bank.velocity = Vec2(std::cos(angle), std::sin(angle)) * FOG_SPEED;
            _fog.push_back(bank);
            _presenter->fog_bank_added(i, ground(bank.centre, 0.0f), FOG_RADIUS);
        }
    }
}

void MapMechanics::update(float delta) {
    if (!_level) return;
    _apply_terrain();
    if (_mechanic == "fog")
        _drift_fog(delta);
    else if (_mechanic == "sandstorm")
        _update_storm(delta);
    else if (_mechanic == "lava" && !_level->map_data->lava_spots.empty())
        _update_lava(delta);
}

void MapMechanics::on_wave_started(int number) {
    // Wave 0 would pass the modulo test, so it is ruled out first. Storms come with waves 4, 8, 12
    // and so on.
    if (_mechanic != "sandstorm" || number <= 0 || number % SANDSTORM_EVERY != 0) return;
    _storm_warning = SANDSTORM_WARN;
    _level->banner(fill("🌪 %s kommt! Gleich −25 %% Reichweite für alle Türme", _level->map_data->storm_name),
                   3.0f);
}

float MapMechanics::fog_mult(Vec2 point) const {
    for (const FogBank& bank : _fog) {
        const Vec2 d = point - bank.centre;
        // The first bank in reach decides, so two overlapping banks still give 0.8, not 0.64.
        if (d.x * d.x + d.y * d.y <= FOG_RADIUS * FOG_RADIUS) return FOG_MULT;
    }
    return 1.0f;
}

void MapMechanics::_apply_terrain() {
    const MapGrid& grid = *_level->grid;
    for (EnemyLogic* m : _level->enemies) m->terrain_mult = grid.speed_factor(m->position());
}

void MapMechanics::_drift_fog(float delta) {
    for (size_t i = 0; i < _fog.size(); ++i) {
        FogBank& bank = _fog[i];
        bank.centre += bank.velocity * delta;
        if (bank.centre.x < FOG_TURN || bank.centre.x > _extent.x - FOG_TURN) bank.velocity.x = -bank.velocity.x;
        if (bank.centre.y < FOG_TURN || bank.centre.y > _extent.y - FOG_TURN) bank.velocity.y = -bank.velocity.y;
        _presenter->fog_bank_moved(static_cast<int>(i), ground(bank.centre, 0.0f));
    }
}

void MapMechanics::_update_storm(float delta) {
    if (_storm_warning > 0.0f) {
        _storm_warning -= delta;
        // The storm starts in the call that ends the warning, and this call's delta already counts
        // against it: with a delta of 0.5 it begins at 14.5 seconds.
        if (_storm_warning <= 0.0f) {
            _storm_warning = 0.0f;
            _storm_time = SANDSTORM_TIME;
            _level->banner(fill("🌪 %s! −25 %% Reichweite", _level->map_data->storm_name), 2.0f);
        }
    }
    _storm_time = std::max(_storm_time - delta, 0.0f);
    const float goal = _storm_time > 0.0f ? STORM_TINT : 0.0f;
    // The veil stops exactly at its goal; from 0 to 0.28 at 0.4 per second takes 0.7 seconds.
    const float step = STORM_TINT_RATE * delta;
    const float before = _tint;
    _tint = _tint < goal ? std::min(_tint + step, goal) : std::max(_tint - step, goal);
    if (_tint != before) _presenter->storm_tint(_tint);
}

void MapMechanics::_update_lava(float delta) {
    const auto& spots = _level->map_data->lava_spots;
    // Only the countdown to the next warning rests in the build phase; warnings already glowing
    // run on below and can erupt then.
    if (_level->waves->state != WaveRunner::BUILD) {
        _lava_timer -= delta;
        if (_lava_timer <= 0.0f) {
            _lava_timer = LAVA_EVERY;
            // The modulo needs a non-empty list, which update checks before calling.
            const auto pick = static_cast<size_t>(_rng.next_u32() % static_cast<uint32_t>(spots.size()));
            LavaWarning w{_next_warning++, spots[pick], LAVA_WARN};
            _warnings.push_back(w);
            _presenter->lava_warning_added(w.id, ground(w.spot, 0.07f), LAVA_RADIUS);
            _level->banner(fill("🌋 %s glüht auf – gleich bricht es los!", _level->map_data->hazard_name), 2.0f);
        }
    }
    // A warning added above loses this frame's delta too. The index advances only past a warning
    // that stays, as an erase moves the next one to i.
    for (size_t i = 0; i < _warnings.size();) {
        LavaWarning& w = _warnings[i];
        w.seconds_left -= delta;
        if (w.seconds_left > 0.0f) {
            _presenter->lava_warning_glowed(w.id, 1.0f + 3.0f * std::fabs(std::sin(6.0f * w.seconds_left)));
            ++i;
            continue;
        }
        // Copied because the erase invalidates w, while the id and spot are still needed after it.
        const LavaWarning done = w;
        _warnings.erase(_warnings.begin() + static_cast<std::ptrdiff_t>(i));
        _presenter->lava_warning_removed(done.id);
        _erupt(done.spot);
        if (_level->is_over()) return;
    }
}

void MapMechanics::_erupt(Vec2 spot) {
    _presenter->explosion(ground(spot, 0.3f), LAVA_RADIUS, ERUPTION_COLOR);
    // A tower that falls to a ruin leaves the list while the blast goes on.
    _struck.assign(_level->towers.begin(), _level->towers.end());
    for (const auto& t : _struck) {
        const Vec2 d = t->pos - spot;
        if (d.x * d.x + d.y * d.y <= LAVA_RADIUS * LAVA_RADIUS) _level->damage_tower(*t, LAVA_DAMAGE, spot, "lava");
    }
    // Releases the extra references, so a fallen tower isn't kept alive until the next eruption.
    _struck.clear();
}

void MapMechanics::hash_state(engine::StateHasher& h) const { _visit(*this, h); }

void MapMechanics::save_state(engine::StateWriter& out) const { _visit(*this, out); }

bool MapMechanics::load_state(engine::StateReader& in) {
    _visit(*this, in);
    return in.ok();
}

// One field list serves hashing, saving and loading, so the three can't drift apart. Its order is
// the saved layout. _mechanic and _extent aren't in it and still come from setup.
template <class Self, class Fields>
void MapMechanics::_visit(Self& s, Fields& f) {
    // The generator passes through locals: a reader fills them, and set_state then puts them back.
    uint64_t state = s._rng.state(), increment = s._rng.increment();
    f.add(state);
    f.add(increment);
    if constexpr (std::is_same_v<Fields, engine::StateReader>) s._rng.set_state(state, increment);
    for (auto* v : {&s._storm_warning, &s._storm_time, &s._tint, &s._lava_timer}) f.add(*v);
    f.add(s._next_warning);
    engine::add_size(f, s._fog, 64);
    for (auto& bank : s._fog) {
        f.add(bank.centre);
        f.add(bank.velocity);
    }
    engine::add_size(f, s._warnings, 64);
    for (auto& w : s._warnings) {
        f.add(w.id);
        f.add(w.spot);
        f.add(w.seconds_left);
    }
}

}  // namespace eld
