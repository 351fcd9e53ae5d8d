// One busy round frame (500 monsters, 100 towers, 300 shots in flight) and a whole round played by
// the building bot. A counting allocator reports the allocations made inside the measured frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <new>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "src/enemies/enemy_data.h"
#include "src/level/build_bot.h"
#include "src/level/level.h"
#include "src/level/map_mechanics.h"
#include "src/level/null_presenter.h"
#include "src/level/round_save.h"
#include "src/progression/progress.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};

}  // namespace

// The replacements pair malloc with free on purpose; the compiler cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace eld;

namespace {

constexpr const char* MAP = "data/levels/map_01_sonnental";

void use_repo_content() {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    Progress::reset_for_tests();
}

// Counts the hits that the frame lands, to show the frame does real work.
struct CountingPresenter : NullPresenter {
    long long flashes = 0;
    void monster_flashed(const EnemyLogic&) override { ++flashes; }
};

// A round filled to the given counts; monsters neither die nor harm the citadel, so the load stays.
struct BusyRound {
    CountingPresenter presenter;
    std::unique_ptr<Level> level;
    std::shared_ptr<EnemyData> sturdy;
    std::vector<float> start_distance;

    // mechanic: the boss stage dressed with it; endless_wave > 0: an endless round at that wave, its
    // monsters of the wave's kinds.
    BusyRound(int monsters, int tower_count, const std::string& mechanic = "", int endless_wave = 0) {
        use_repo_content();
        engine::clear_record_caches();
        if (!mechanic.empty()) {
            // The boss stage dressed with the mechanic, its lava spots and an ice and a quicksand patch
            // on each route.
            if (auto map = engine::load_record<MapData>(MAP)) {
                map->mechanic = mechanic;
                map->lava_spots.clear();
                map->fast_zones.clear();
                for (const auto& points : map->all_routes()) {
                    const Vec2 a = points[points.size() / 3], b = points[points.size() * 2 / 3];
                    map->lava_spots.push_back(a + Vec2(0.0f, 2.0f));
                    map->fast_zones.push_back(Vec3(a.x, a.y, 1.5f));
                    map->slow_zones.push_back(Vec3(b.x, b.y, 1.5f));
                }
            }
        }
        LevelSetup setup;
        setup.map = MAP;
        setup.from_session = false;
        setup.endless = endless_wave > 0;
        level = std::make_unique<Level>(presenter, setup);
        auto base = engine::load_record<EnemyData>("data/enemies/goblin");
        sturdy = std::make_shared<EnemyData>(base ? *base : EnemyData{});
        sturdy->max_hp = 1.0e12f;
        sturdy->citadel_damage = 0.0f;
        std::vector<std::shared_ptr<EnemyData>> kinds_in_wave;
        if (endless_wave > 0) {
            level->waves->current = endless_wave - 1;
            level->waves->state = WaveRunner::BUILD;
            level->start_next_wave();
            for (const WaveGroup& g : level->waves->current_wave()->groups) {
                auto k = std::make_shared<EnemyData>(*g.enemy);
                k->max_hp = 1.0e12f;
                k->citadel_damage = 0.0f;
                k->tower_attack = 0;
                kinds_in_wave.push_back(k);
            }
            // The wave's own releases stop: the load is the one set up here.
            level->waves->state = WaveRunner::COUNTDOWN;
            level->waves->countdown = 1.0e9f;
        }
        level->economy.earn(1.0e9);
        // Towers on the free cells nearest to the routes, every kind in turn.
        std::vector<std::pair<float, Cell>> cells;
        const MapGrid& grid = *level->grid;
        for (int r = 0; r < grid.height(); ++r)
            for (int c = 0; c < grid.width(); ++c)
                if (grid.is_buildable({c, r})) cells.push_back({grid.dist_to_routes(grid.cell_center({c, r})), {c, r}});
        std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first
                                      : (a.second.y != b.second.y ? a.second.y < b.second.y : a.second.x < b.second.x);
        });
        const auto& kinds = level->towers_available;
        for (size_t i = 0; i < cells.size() && static_cast<int>(level->towers.size()) < tower_count && !kinds.empty();
             ++i)
            level->build_tower(kinds[i % kinds.size()], cells[i].second);
        for (int i = 0; i < monsters; ++i) {
            const PathLine& route = *level->routes[static_cast<size_t>(i) % level->routes.size()];
            float d = route.length() * 0.8f * static_cast<float>(i) / static_cast<float>(monsters);
            const auto& kind =
                kinds_in_wave.empty() ? sturdy : kinds_in_wave[static_cast<size_t>(i) % kinds_in_wave.size()];
            level->spawn(kind, d, nullptr, static_cast<int>(static_cast<size_t>(i) % level->routes.size()));
            start_distance.push_back(d);
        }
    }

    // Sends monsters that reached the wall back, and tops the shots in flight up to the count.
    void keep_load(size_t shots) {
        for (size_t i = 0; i < level->enemies.size(); ++i) {
            EnemyLogic* m = level->enemies[i];
            if (m->state != EnemyLogic::WALKING || m->distance > m->path->length() * 0.85f) {
                m->state = EnemyLogic::WALKING;
                m->distance = start_distance[i % start_distance.size()];
            }
        }
        size_t t = 0;
        while (level->projectiles.size() < shots && !level->towers.empty() && !level->enemies.empty()) {
            auto shot = level->take_projectile();
            const auto& tower = level->towers[t % level->towers.size()];
            EnemyLogic* target = level->enemies[(t * 7) % level->enemies.size()];
            // Launched from high above, so that the shot stays in flight for a while.
            shot->launch(Vec3(tower->pos.x, 30.0f, tower->pos.y), target, tower);
            level->projectiles.push_back(std::move(shot));
            ++t;
        }
    }
};

// What a benchmark adds to the busy frame: `between` runs untimed before every frame (warm-up ones
// too), `within` is timed with the frame, just before its update.
struct FrameLoad {
    int warmup = 120;
    size_t shots = 300;
    std::function<void()> between;
    std::function<void(long long frame)> within;
};
void measure_frames(benchmark::State& state, BusyRound& round, const FrameLoad& load = {});

void BM_RoundFrame(benchmark::State& state) {
    BusyRound round(500, 100);
    measure_frames(state, round);
}
BENCHMARK(BM_RoundFrame)->Unit(benchmark::kMillisecond);

// Late endless waves bring thousands of monsters at once.
void BM_EndlessLateWaveFrame(benchmark::State& state) {
    BusyRound round(2000, 100, "", 80);
    state.counters["wave"] = static_cast<double>(round.level->waves->current);
    measure_frames(state, round);
}
BENCHMARK(BM_EndlessLateWaveFrame)->Unit(benchmark::kMillisecond);

// A wave start writes the whole field: at a late endless wave that is 2,000 monsters and the shots
// in flight. Written in memory, so the figure is the round's own work, not the storage's.
void BM_RoundSaveLateEndless(benchmark::State& state) {
    BusyRound round(2000, 100, "", 80);
    round.keep_load(300);
    RoundSave::testing = true;
    bool written = true;
    for (auto _ : state) {
        written = RoundSave::save_level(*round.level) && written;
        benchmark::ClobberMemory();
    }
    if (!written || RoundSave::info().empty()) state.SkipWithError("the save was not written");
    RoundSave::clear();
    RoundSave::testing = false;
    state.counters["monsters"] = static_cast<double>(round.level->enemies.size());
    state.counters["shots"] = static_cast<double>(round.level->projectiles.size());
}
BENCHMARK(BM_RoundSaveLateEndless)->Unit(benchmark::kMillisecond);

void measure_frames(benchmark::State& state, BusyRound& round, const FrameLoad& load) {
    const auto prepare = [&] {
        round.keep_load(load.shots);
        if (load.between) load.between();
    };
    // Warm up so that the pools and buffers have their steady size.
    for (int i = 0; i < load.warmup; ++i) {
        prepare();
        round.level->update(Level::STEP);
    }
    long long frames = 0, quiet_frames = 0, quiet_allocations = 0, wave_starts = 0;
    double seconds = 0.0;
    g_allocations = 0;
    round.presenter.flashes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        const int wave = round.level->waves->current;
        const long long before = g_allocations.load();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        g_counting = true;
        if (load.within) load.within(frames);
        round.level->update(Level::STEP);
        g_counting = false;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
        // A wave start writes the round save, which allocates by design; the other frames must not.
        if (round.level->waves->current != wave) {
            ++wave_starts;
        } else {
            ++quiet_frames;
            quiet_allocations += g_allocations.load() - before;
        }
    }
    const auto per_frame = [&](double v) { return v / static_cast<double>(std::max(frames, 1LL)); };
    state.counters["ms_per_frame"] = per_frame(seconds * 1000.0);
    state.counters["allocs_per_frame"] = per_frame(static_cast<double>(g_allocations.load()));
    state.counters["allocs_per_frame_without_wave_start"] =
        static_cast<double>(quiet_allocations) / static_cast<double>(std::max(quiet_frames, 1LL));
    state.counters["wave_starts"] = static_cast<double>(wave_starts);
    state.counters["hits_per_frame"] = per_frame(static_cast<double>(round.presenter.flashes));
    state.counters["monsters"] = static_cast<double>(round.level->enemies.size());
    state.counters["towers"] = static_cast<double>(round.level->towers.size());
    state.counters["shots"] = static_cast<double>(round.level->projectiles.size());
}

// The same busy frame with each map mechanic at work (0 fog, 1 sandstorm, 2 lava) and speed zones
// on every route: fog banks drifting, the storm blowing, lava warnings pulsing and erupting.
void BM_RoundFrameWithMechanics(benchmark::State& state) {
    const char* mechanics[] = {"fog", "sandstorm", "lava"};
    const std::string mechanic = mechanics[state.range(0)];
    state.SetLabel(mechanic);
    BusyRound round(500, 100, mechanic);
    // The waves run (lava counts only then), and a storm is on its way.
    round.level->start_next_wave();
    round.level->mechanics->on_wave_started(4);
    MapMechanics& m = *round.level->mechanics;
    long long storm_frames = 0;
    FrameLoad load;
    load.warmup = 300;
    load.between = [&] {
        // A storm that blew over is called up again at once.
        if (mechanic == "sandstorm" && !m.sandstorm_active() && m.storm_warning() <= 0.0f) m.on_wave_started(4);
        storm_frames += m.sandstorm_active() ? 1 : 0;
    };
    measure_frames(state, round, load);
    state.counters["storm_share"] =
        static_cast<double>(storm_frames) / static_cast<double>(std::max<long long>(state.iterations() + 300, 1));
    state.counters["fog_banks"] = static_cast<double>(m.fog_banks().size());
    engine::clear_record_caches();
}
BENCHMARK(BM_RoundFrameWithMechanics)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The busy frame with a spell cast every second of game time, lightning and meteor in turn, each onto
// a monster in the crowd: the cast, the meteors in flight and their impacts are inside the frames.
// A spell every second of game time, lightning and meteor in turn, each onto a monster in the crowd;
// mana and cooldown are not what is measured.
struct SpellEverySecond {
    Level& level;
    const std::shared_ptr<const SpellData> spells[2];
    const int every = static_cast<int>(1.0f / Level::STEP + 0.5f);
    long long casts = 0;

    explicit SpellEverySecond(Level& l) : level(l), spells{l.spell("lightning"), l.spell("meteor")} {}
    void cast(long long frame) {
        if (frame % every) return;
        const auto& spell = spells[(frame / every) % 2];
        if (!spell || level.enemies.empty()) return;
        level.spellbook->mana = SpellBook::MAX_MANA;
        level.spellbook->set_cooldown(*spell, 0.0f);
        EnemyLogic* aim = level.enemies[static_cast<size_t>(frame * 13) % level.enemies.size()];
        if (level.cast_spell(spell, aim->position())) ++casts;
    }
};

void BM_RoundFrameWithSpells(benchmark::State& state) {
    BusyRound round(500, 100);
    SpellEverySecond spells(*round.level);
    FrameLoad load;
    load.within = [&](long long frame) { spells.cast(frame); };
    measure_frames(state, round, load);
    state.counters["casts"] = static_cast<double>(spells.casts);
}
BENCHMARK(BM_RoundFrameWithSpells)->Unit(benchmark::kMillisecond);

// The busy frame with 40 fusion and master towers among the others: every one of the 55 kinds in
// turn, their auras worked out each frame, and every tenth tower's power bar full, so super shots
// go off all the time.
void BM_FusionTowersFrame(benchmark::State& state) {
    BusyRound round(500, 60);
    Level& level = *round.level;
    const auto& fusions = FusionBook::all();
    std::vector<std::pair<float, Cell>> cells;
    const MapGrid& grid = *level.grid;
    for (int r = 0; r < grid.height(); ++r)
        for (int c = 0; c < grid.width(); ++c)
            if (grid.is_buildable({c, r})) cells.push_back({grid.dist_to_routes(grid.cell_center({c, r})), {c, r}});
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first
                                  : (a.second.y != b.second.y ? a.second.y < b.second.y : a.second.x < b.second.x);
    });
    int fused = 0;
    for (size_t i = 0; i < cells.size() && fused < 40 && !fusions.empty(); ++i)
        if (level.build_tower(fusions[static_cast<size_t>(fused) % fusions.size()], cells[i].second)) ++fused;
    FrameLoad load;
    load.between = [&] {
        for (size_t i = 0; i < level.towers.size(); i += 10) level.towers[i]->power = 1.0f;
    };
    measure_frames(state, round, load);
    int boosted = 0;
    for (const auto& t : level.towers) boosted += t->damage_mult > 1.0f || t->aura_haste > 1.0f || t->shrouded;
    state.counters["fusion_towers"] = fused;
    state.counters["towers_under_auras"] = boosted;
    engine::clear_record_caches();
}
BENCHMARK(BM_FusionTowersFrame)->Unit(benchmark::kMillisecond);

// The busy frame with ground zones (every kind in turn) and allies (phoenixes, boulders and zombies)
// at work among the monsters; spent zones and allies are laid and called again between frames.
struct ZonesAndAllies {
    static constexpr size_t ZONES = 100;
    static constexpr size_t ALLIES = 30;
    BusyRound& round;
    std::vector<TowerLogic*> masters[3];
    size_t laid = 0;

    explicit ZonesAndAllies(BusyRound& busy) : round(busy) {
        Level& level = *round.level;
        const TowerData::Effect effects[3] = {TowerData::Effect::PHOENIX, TowerData::Effect::AVALANCHE,
                                              TowerData::Effect::PLAGUE_SERVANT};
        const MapGrid& grid = *level.grid;
        int built = 0;
        for (int r = 0; r < grid.height() && built < 12; ++r)
            for (int c = 0; c < grid.width() && built < 12; ++c) {
                if (!grid.is_buildable({c, r})) continue;
                auto d = std::make_shared<TowerData>();
                d->tier = TowerData::MASTER;
                d->effect_id = effects[built % 3];
                d->effect_power = {8.0f};
                // Long periods: the allies here are called by the benchmark, not by the timers.
                d->effect_period = {d->effect_id == TowerData::Effect::PLAGUE_SERVANT ? 0.0f : 1.0e6f};
                d->attack_range = {0.1f};
                if (TowerLogic* t = level.build_tower(d, {c, r})) {
                    masters[built % 3].push_back(t);
                    ++built;
                }
            }
    }

    void keep() {
        Level& level = *round.level;
        while (level.zones.size() < ZONES) {
            const size_t i = laid++;
            const PathLine& route = *level.routes[i % level.routes.size()];
            ZoneRecord z;
            z.kind = ZoneRecord::Kind(i % 8);
            z.pos = route.position_at(route.length() * 0.8f * float((i * 37) % ZONES) / float(ZONES));
            z.radius = z.kind == ZoneRecord::MINE || z.kind == ZoneRecord::RUNE ? 0.6f : 1.1f;
            z.time = 1.0e6f;
            z.dps = z.kind == ZoneRecord::RUNE ? 0.5f : 5.0f;
            z.air = i % 3 == 0;
            level.add_zone(z, level.towers[i % level.towers.size()].get());
        }
        int kinds[3] = {0, 0, 0};
        for (const auto& a : level.allies) ++kinds[a->kind];
        for (int k = 0; k < 2; ++k)
            for (; kinds[k] < int(ALLIES / 3); ++kinds[k])
                level.spawn_ally(k == 0 ? "phoenix" : "boulder", *masters[k][size_t(kinds[k]) % masters[k].size()]);
        // Zombies rise from servants dying poisoned; a fresh monster takes each one's place.
        for (size_t n = 0; kinds[2] < int(ALLIES / 3) && n < masters[2].size() * Level::MAX_ZOMBIES; ++n) {
            TowerLogic* plague = masters[2][n % masters[2].size()];
            if (level.allies_of(*plague) >= Level::MAX_ZOMBIES || level.enemies.empty()) continue;
            EnemyLogic& servant = *level.enemies[(laid + n * 13) % level.enemies.size()];
            const float at = servant.distance;
            const int route = servant.path == level.routes.front() ? 0 : 1;
            servant.servant_timer = 4.0f;
            servant.servant_tower = plague;
            servant.apply_dot("poison", 1.0f, 2.0f, 1);
            level.kill_enemy(servant);
            level.spawn(round.sturdy, at, nullptr, std::min(route, int(level.routes.size()) - 1));
            ++kinds[2];
        }
    }
};

void BM_RoundFrameWithZones(benchmark::State& state) {
    BusyRound round(500, 100);
    ZonesAndAllies extra(round);
    FrameLoad load;
    load.warmup = 600;
    load.between = [&] { extra.keep(); };
    measure_frames(state, round, load);
    state.counters["zones"] = static_cast<double>(round.level->zones.size());
    state.counters["allies"] = static_cast<double>(round.level->allies.size());
}
BENCHMARK(BM_RoundFrameWithZones)->Unit(benchmark::kMillisecond);

void BM_WholeRound(benchmark::State& state) {
    use_repo_content();
    int waves = 0;
    long long allocations = 0, steps = 0;
    for (auto _ : state) {
        NullPresenter presenter;
        LevelSetup setup;
        setup.map = MAP;
        setup.from_session = false;
        setup.seed = 1;
        Level level(presenter, setup);
        BuildBot bot(level);
        g_allocations = 0;
        g_counting = true;
        while (!level.is_over() && level.game_time() < 3600.0) {
            bot.think(Level::STEP);
            level.update(Level::STEP);
            ++steps;
        }
        g_counting = false;
        allocations += g_allocations.load();
        waves = level.waves->current;
        benchmark::DoNotOptimize(level.stats.killed);
    }
    state.counters["waves"] = waves;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(std::max(steps, 1LL));
}
BENCHMARK(BM_WholeRound)->Unit(benchmark::kMillisecond);

// The busy frame with 30 traps of every kind laid along the routes: each frame they test the crowd
// walking over them, spent ones are repaired between frames so that the load stays, and a spell is
// cast every second.
void BM_RoundFrameWithTrapsAndSpells(benchmark::State& state) {
    BusyRound round(500, 100);
    Level& level = *round.level;
    std::vector<std::shared_ptr<TrapData>> kinds;
    for (const char* path : Level::TRAP_PATHS)
        if (auto d = engine::load_record<TrapData>(path)) kinds.push_back(d);
    for (float d = Level::TRAP_START; static_cast<int>(level.traps.size()) < 30 && !kinds.empty() && d < 200.0f;
         d += 1.25f)
        for (int r = 0; r < static_cast<int>(level.routes.size()) && level.traps.size() < 30; ++r)
            level.build_trap(kinds[level.traps.size() % kinds.size()], d, r);
    const auto keep_traps = [&] {
        for (const auto& t : level.traps)
            if (t->is_broken()) t->repair();
    };
    SpellEverySecond spells(level);
    FrameLoad load;
    load.between = keep_traps;
    load.within = [&](long long frame) { spells.cast(frame); };
    measure_frames(state, round, load);
    state.counters["traps"] = static_cast<double>(level.traps.size());
    state.counters["casts"] = static_cast<double>(spells.casts);
}
BENCHMARK(BM_RoundFrameWithTrapsAndSpells)->Unit(benchmark::kMillisecond);

}  // namespace
