// The round screen in a busy frame: 300 monsters, 60 towers, 200 shots in flight and a steady
// stream of explosions, bolts, sparkles and coin popups on the first boss stage. Reports the 3D
// draw calls and the CPU time of the views and the HUD per frame (the round's own steps are left
// out; they have benchmarks of their own); the same frame once more with the ring menu open on a
// tower. A second figure shows culling on the round screen zoomed
// in at High graphics quality, where most grass chunks are off the screen: draw calls, culled
// records and the renderer's CPU time per frame, with culling off (argument 0) and on (1).
// A third figure is the phone's budget: the busy frame at the start view and at the closest zoom
// for each graphics quality, with its draw calls, triangles and the project's own heap (every
// operator new still alive, counted here; the GL driver's and SDL's C allocations are not ours).
// A fourth figure is opening a round, cold: where the time from entering the round screen to its
// second frame goes, each part timed on its own from outside the game. A fifth is the busy frame with
// ground zones and allies: their views' time, the operator new calls while they are laid, draw calls.
// Run under a virtual X server:
//   xvfb-run -a -s '-screen 0 1280x720x24' build/<rel>/bench/round_screen_bench
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/content_overlay.h"
#include "engine/core/random.h"
#include "engine/core/record_reader.h"
#include "engine/core/user_files.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/ui_system.h"
#include "src/enemies/enemy_data.h"
#include "src/enemies/enemy_logic.h"
#include "src/level/map_mechanics.h"
#include "src/level/null_presenter.h"
#include "src/level/presentation/ally_view.h"
#include "src/level/presentation/level_screen.h"
#include "src/map/map_data.h"
#include "src/map/presentation/map_view.h"
#include "src/progression/progress.h"
#include "src/progression/settings.h"
#include "src/projectiles/projectile.h"
#include "src/sound/music_synth.h"
#include "src/towers/tower_logic.h"

using namespace eld;

// ---- the project's own heap: bytes of every operator new not yet deleted ----

namespace {
std::atomic<int64_t> g_heap_bytes{0};
// Every operator new, freed again or not.
std::atomic<int64_t> g_news{0};
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    ++g_news;
    g_heap_bytes += int64_t(malloc_usable_size(p));
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    void* p = std::malloc(size ? size : 1);
    ++g_news;
    if (p) g_heap_bytes += int64_t(malloc_usable_size(p));
    return p;
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept {
    if (!p) return;
    g_heap_bytes -= int64_t(malloc_usable_size(p));
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// Both figures draw in a 1280x720 window.
engine::AppOptions window_options() {
    engine::AppOptions opt;
    opt.width = 1280;
    opt.height = 720;
    return opt;
}

// False, with the benchmark skipped, when no GL context opens.
bool start_loop(engine::AppLoop& loop, benchmark::State& state) {
    std::string problem;
    if (loop.start(&problem)) return true;
    state.SkipWithError(problem.c_str());
    return false;
}

// The default stage and difficulty, without a game session.
void enter_default_round(LevelScreen& screen, engine::AppLoop& loop, bool endless = false) {
    LevelSetup setup;
    setup.from_session = false;
    setup.endless = endless;
    LevelScreen::next_setup() = setup;
    screen.enter(loop.engine());
}

// Fills the round on the screen: monsters of the region along the routes, towers of mixed levels
// beside them and 200 shots in flight (owned by the caller). With endless_wave > 0 the round is an
// endless one at that wave (late endless waves bring thousands).
std::vector<std::unique_ptr<Projectile>> make_busy(LevelScreen& screen, int monsters = 300, int tower_count = 60,
                                                   int endless_wave = 0) {
    Level& level = *screen.level();
    engine::Pcg32 rng(11);
    if (endless_wave > 0) {
        level.waves->current = endless_wave - 1;
        level.waves->state = WaveRunner::BUILD;
        level.start_next_wave();
        level.waves->state = WaveRunner::COUNTDOWN;
        level.waves->countdown = 1.0e9f;
    }

    const char* kinds[] = {"goblin", "orc", "shaman", "harpy", "wolf_rider", "goblin_bomber", "goblin_chief"};
    std::vector<std::shared_ptr<EnemyData>> defs;
    for (const char* k : kinds) {
        auto d = engine::load_record<EnemyData>(std::string("data/enemies/") + k);
        if (d) defs.push_back(std::const_pointer_cast<EnemyData>(d));
    }
    for (int i = 0; i < monsters && !defs.empty(); ++i) {
        const int route = i % static_cast<int>(level.routes.size());
        const float along = float(rng.uniform_real(0.0, double(level.routes[size_t(route)]->length()) * 0.9));
        EnemyLogic* m = level.spawn(defs[size_t(i) % defs.size()], along, nullptr, route);
        if (m) m->hp = m->max_hp * float(rng.uniform_real(0.2, 1.0));
        if (m && i % 9 == 0) m->elite = true;
    }
    level.economy.gold = 1e7;
    int built = 0;
    for (int y = 0; y < level.grid->height() && built < tower_count; y += (tower_count > 60 ? 1 : 2)) {
        for (int x = 0; x < level.grid->width() && built < tower_count; x += (tower_count > 60 ? 1 : 2)) {
            const Cell c(x, y);
            if (!level.grid->is_buildable(c) || level.grid->dist_to_routes(level.grid->cell_center(c)) > 4.0f) continue;
            TowerLogic* t = level.build_tower(level.towers_available[size_t(built) % level.towers_available.size()], c);
            if (!t) continue;
            for (int u = 0; u < built % 4; ++u) level.upgrade_tower(*t);
            ++built;
        }
    }
    std::vector<std::unique_ptr<Projectile>> shots;
    for (int i = 0; i < 200 && !level.enemies.empty() && !level.towers.empty(); ++i) {
        auto p = std::make_unique<Projectile>();
        auto& tower = level.towers[size_t(i) % level.towers.size()];
        p->kind = tower->data->shot;
        p->launch(screen.muzzle_position(*tower), level.enemies[size_t(i) % level.enemies.size()], tower);
        screen.projectile_added(*p);
        shots.push_back(std::move(p));
    }
    return shots;
}

// A busy round: monsters along the routes, towers beside them, shots in flight and effects. With
// endless_wave > 0 it is an endless round at that wave (late endless waves bring thousands).
void busy_frames(benchmark::State& state, int monsters, int tower_count, int endless_wave, const char* shot_name,
                 const char* close_name, bool ring_menu = false, int quality = -1) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    engine::UserFiles::set_root("/tmp/eldspire-round-screen-bench");
    // A case of its own quality puts the stored one back afterwards, for the cases that follow.
    int stored_quality = -1;
    if (quality >= 0) {
        Progress::reload();
        stored_quality = Settings::quality();
        Settings::set_quality(quality);
    }
    engine::AppLoop loop(window_options());
    if (!start_loop(loop, state)) return;
    {
        LevelScreen screen;
        enter_default_round(screen, loop, endless_wave > 0);
        Level& level = *screen.level();
        std::vector<std::unique_ptr<Projectile>> shots = make_busy(screen, monsters, tower_count, endless_wave);
        // The ring menu open on the tower nearest the screen's middle, following it every frame and
        // refreshed every 0.3 s as in play.
        if (ring_menu) {
            TowerLogic* pick = nullptr;
            float best = 1e9f;
            const Vec2 mid = engine::ui_system().root().size() * 0.5f;
            for (auto& t : level.towers) {
                const auto at = screen.rig().world_to_screen(Vec3(t->pos.x, 0.8f, t->pos.y));
                if (at && glm::length(*at - mid) < best) {
                    best = glm::length(*at - mid);
                    pick = t.get();
                }
            }
            screen.select_tower(pick);
        }

        int w = 0, h = 0;
        loop.window().drawable_size(&w, &h);
        engine::Viewport vp{0, 0, w, h};
        engine::ui_system().resize(w, h, w, h);
        double view_ms = 0.0;
        int draws = 0, ui_draws = 0;
        int64_t frames = 0;
        const float dt = 1.0f / 60.0f;
        for (auto _ : state) {
            // A few fresh effects each frame keep a steady crowd of them alive.
            const Vec2 a = level.enemies[size_t(frames) % level.enemies.size()]->position();
            const Vec2 b = level.enemies[size_t(frames * 7 + 3) % level.enemies.size()]->position();
            screen.explosion(Vec3(a.x, 0.5f, a.y), 1.2f, std::nullopt);
            screen.bolt(Vec3(b.x, 2.0f, b.y), Vec3(a.x, 0.5f, a.y), std::nullopt, 0.12f);
            if (frames % 10 == 0) screen.sparkle(Vec3(b.x, 0.3f, b.y));
            if (frames % 3 == 0) screen.coin_popup(Vec3(a.x, 0.5f, a.y), 3);
            for (auto& p : shots) {
                if (p->update(dt * 0.05f) != Projectile::Status::FLYING) {
                    auto& tower = level.towers[size_t(frames) % level.towers.size()];
                    p->launch(screen.muzzle_position(*tower), level.enemies[size_t(frames) % level.enemies.size()],
                              tower);
                }
            }

            const auto t0 = std::chrono::steady_clock::now();
            engine::animator().update(dt, dt);
            screen.update_views(dt, dt);
            engine::ui_system().build_frame();
            view_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

            screen.world().purge_freed();
            screen.render(loop.renderer(), vp);
            draws = loop.renderer().stats().draw_calls;
            engine::ui_system().render(w, h);
            ui_draws = engine::ui_system().last_draw_calls();
            glFinish();
            ++frames;
        }
        // The busy frame as a player sees it, to be looked at.
        loop.renderer().save_screenshot(std::string(ELD_SOURCE_DIR) + "/build/screenshots/" + shot_name + ".png", vp);
        // And a close look at the figures near the first route's middle.
        {
            const Vec2 mid = level.routes[0]->position_at(level.routes[0]->length() * 0.45f);
            const Vec2 size = Vec2(level.map_data->size) * level.map_data->cell_size;
            screen.rig().setup(Vec2(0.0f), size, Vec3(mid.x, 0.0f, mid.y), 12.0f, 0.5f);
            screen.update_views(dt, dt);
            engine::ui_system().build_frame();
            screen.render(loop.renderer(), vp);
            engine::ui_system().render(w, h);
            loop.renderer().save_screenshot(std::string(ELD_SOURCE_DIR) + "/build/screenshots/" + close_name + ".png",
                                            vp);
        }
        state.counters["draw_calls"] = draws;
        state.counters["ui_draw_calls"] = ui_draws;
        state.counters["ms_per_frame"] = frames ? view_ms / double(frames) : 0.0;
        state.counters["monsters"] = double(screen.enemy_views());
        state.counters["towers"] = double(screen.tower_views());
        state.counters["shots"] = double(screen.projectile_views());
        state.counters["ring_open"] = screen.hud()->tower_menu().is_open() ? 1.0 : 0.0;
        for (auto& p : shots) screen.projectile_removed(*p);
        screen.exit();
    }
    engine::ui_system().uninstall();
    if (stored_quality >= 0) Settings::set_quality(stored_quality);
}

void BM_BusyRoundFrame(benchmark::State& state) {
    busy_frames(state, 300, 60, 0, "round_screen_busy", "round_screen_close");
}
BENCHMARK(BM_BusyRoundFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

// The same busy frame per graphics quality (first argument: 0 Low, 1 Medium, 2 High) without and
// with the ring menu open on a tower (second argument): its buttons and text join the HUD's draws,
// the selection's range disc the 3D ones.
void BM_BusyRoundFrameRingMenu(benchmark::State& state) {
    static const char* SHOTS[2][3] = {{"round_screen_q_low", "round_screen_q_medium", "round_screen_q_high"},
                                      {"round_screen_ring_low", "round_screen_ring_medium", "round_screen_ring_high"}};
    const int q = int(state.range(0));
    const bool ring = state.range(1) != 0;
    busy_frames(state, 300, 60, 0, SHOTS[ring][q], "round_screen_ring_close", ring, q);
}
BENCHMARK(BM_BusyRoundFrameRingMenu)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"quality", "ring"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

// The busy frame within a phone's budget: one case per graphics quality, at the start view and at
// the closest zoom over the middle of the first route. Draw calls and triangles of the 3D scene
// (shadow pass included), the project's own heap in megabytes with the round in full swing.
void BM_BusyFrameBudget(benchmark::State& state, int quality, bool closest) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    engine::UserFiles::set_root("/tmp/eldspire-budget-bench");
    Progress::reload();
    Settings::set_quality(quality);
    engine::AppLoop loop(window_options());
    if (!start_loop(loop, state)) return;
    {
        LevelScreen screen;
        enter_default_round(screen, loop);
        Level& level = *screen.level();
        std::vector<std::unique_ptr<Projectile>> shots = make_busy(screen);
        if (closest) {
            const Vec2 mid = level.routes[0]->position_at(level.routes[0]->length() * 0.5f);
            const Vec2 size = Vec2(level.map_data->size) * level.map_data->cell_size;
            screen.rig().setup(Vec2(0.0f), size, Vec3(mid.x, 0.0f, mid.y), screen.rig().min_distance, 0.5f);
        }
        int w = 0, h = 0;
        loop.window().drawable_size(&w, &h);
        engine::Viewport vp{0, 0, w, h};
        engine::ui_system().resize(w, h, w, h);
        engine::Renderer& renderer = loop.renderer();
        const float dt = 1.0f / 60.0f;
        for (auto _ : state) {
            engine::animator().update(dt, dt);
            screen.update_views(dt, dt);
            engine::ui_system().build_frame();
            screen.world().purge_freed();
            screen.render(renderer, vp);
            engine::ui_system().render(w, h);
            glFinish();
        }
        const engine::RenderStats stats = renderer.stats();
        static const char* NAMES[] = {"low", "medium", "high"};
        renderer.save_screenshot(std::string(ELD_SOURCE_DIR) + "/build/screenshots/round_budget_" + NAMES[quality] +
                                     (closest ? "_closest.png" : "_start.png"),
                                 vp);
        state.counters["draw_calls"] = stats.draw_calls;
        state.counters["triangles"] = stats.triangles;
        state.counters["heap_mb"] = double(g_heap_bytes.load()) / (1024.0 * 1024.0);
        for (auto& p : shots) screen.projectile_removed(*p);
        screen.exit();
    }
    engine::ui_system().uninstall();
}

[[maybe_unused]] const bool budget_cases = [] {
    static const char* QUALITY[] = {"LOW", "MEDIUM", "HIGH"};
    for (int q = 0; q < 3; ++q) {
        for (bool closest : {false, true}) {
            const std::string name =
                std::string("BM_BusyFrameBudget/") + QUALITY[q] + (closest ? "/closest_zoom" : "/start_view");
            benchmark::RegisterBenchmark(name.c_str(), BM_BusyFrameBudget, q, closest)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20);
        }
    }
    return true;
}();

void BM_EndlessLateWaveScreenFrame(benchmark::State& state) {
    busy_frames(state, 2000, 100, 80, "round_screen_endless", "round_screen_endless_close");
}
BENCHMARK(BM_EndlessLateWaveScreenFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_ZoomedInHighGrassFrame(benchmark::State& state) {
    const bool culling = state.range(0) != 0;
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    engine::UserFiles::set_root("/tmp/eldspire-grass-cull-bench");
    Progress::reload();
    Settings::set_quality(Settings::HIGH);
    engine::AppLoop loop(window_options());
    if (!start_loop(loop, state)) return;
    {
        LevelScreen screen;
        enter_default_round(screen, loop);
        Level& level = *screen.level();
        // Closest zoom over the middle of the first route.
        const Vec2 mid = level.routes[0]->position_at(level.routes[0]->length() * 0.5f);
        const Vec2 size = Vec2(level.map_data->size) * level.map_data->cell_size;
        screen.rig().setup(Vec2(0.0f), size, Vec3(mid.x, 0.0f, mid.y), screen.rig().min_distance, 0.5f);
        int w = 0, h = 0;
        loop.window().drawable_size(&w, &h);
        engine::Viewport vp{0, 0, w, h};
        engine::Renderer& renderer = loop.renderer();
        renderer.set_culling(culling);
        const float dt = 1.0f / 60.0f;
        double cpu_ms = 0.0, frame_ms = 0.0;
        int64_t frames = 0;
        for (auto _ : state) {
            screen.update_views(dt, dt);
            const auto t0 = std::chrono::steady_clock::now();
            screen.render(renderer, vp);
            // On a software GL driver the wait is the GPU's work, which culling also saves.
            glFinish();
            frame_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            cpu_ms += renderer.stats().cpu_ms;
            ++frames;
        }
        const engine::RenderStats stats = renderer.stats();
        renderer.save_screenshot(std::string(ELD_SOURCE_DIR) + "/build/screenshots/round_screen_zoomed_grass_" +
                                     (culling ? "culled" : "all") + ".png",
                                 vp);
        renderer.set_culling(true);
        state.counters["grass_chunks"] = screen.map_view() ? double(screen.map_view()->grass_chunks().size()) : 0.0;
        state.counters["draw_calls"] = stats.draw_calls;
        state.counters["culled"] = stats.culled;
        state.counters["shadow_culled"] = stats.shadow_culled;
        state.counters["triangles"] = stats.triangles;
        state.counters["cpu_ms"] = frames ? cpu_ms / double(frames) : 0.0;
        state.counters["render_ms_with_gpu_wait"] = frames ? frame_ms / double(frames) : 0.0;
        screen.exit();
    }
    engine::ui_system().uninstall();
}
BENCHMARK(BM_ZoomedInHighGrassFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60);

// The landscape's life on High quality, one theme per argument (in region order), on the boss stage
// with fog banks drifting, 300 monsters and 60 towers: 3D draw calls, and the CPU time of the views
// (ambience and mechanics among them) and the HUD per frame.
void BM_AmbienceHighFrame(benchmark::State& state) {
    const std::string theme = MapData::THEMES[size_t(state.range(0))];
    state.SetLabel(theme);
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    engine::UserFiles::set_root("/tmp/eldspire-ambience-bench");
    Progress::reload();
    Settings::set_quality(Settings::HIGH);
    engine::clear_record_caches();
    auto map = engine::load_record<MapData>(LevelSetup{}.map);
    if (map) {
        map->theme = theme;
        map->mechanic = "fog";
    }
    engine::AppLoop loop(window_options());
    if (!start_loop(loop, state)) return;
    {
        LevelScreen screen;
        enter_default_round(screen, loop);
        Level& level = *screen.level();
        auto goblin = engine::load_record<EnemyData>("data/enemies/goblin");
        for (int i = 0; i < 300 && goblin; ++i) {
            const int route = i % static_cast<int>(level.routes.size());
            level.spawn(goblin, level.routes[size_t(route)]->length() * 0.9f * float(i) / 300.0f, nullptr, route);
        }
        level.economy.gold = 1e7;
        int built = 0;
        for (int y = 0; y < level.grid->height() && built < 60; y += 2)
            for (int x = 0; x < level.grid->width() && built < 60; x += 2) {
                const Cell c(x, y);
                if (level.grid->is_buildable(c) && level.grid->dist_to_routes(level.grid->cell_center(c)) <= 4.0f &&
                    level.build_tower(level.towers_available[size_t(built) % level.towers_available.size()], c))
                    ++built;
            }
        int w = 0, h = 0;
        loop.window().drawable_size(&w, &h);
        engine::Viewport vp{0, 0, w, h};
        engine::ui_system().resize(w, h, w, h);
        const float dt = 1.0f / 60.0f;
        double view_ms = 0.0;
        int draws = 0;
        int64_t frames = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            // The fog drifts with the round's map mechanics step.
            level.mechanics->update(dt);
            engine::animator().update(dt, dt);
            screen.update_views(dt, dt);
            engine::ui_system().build_frame();
            view_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            screen.world().purge_freed();
            screen.render(loop.renderer(), vp);
            draws = loop.renderer().stats().draw_calls;
            engine::ui_system().render(w, h);
            glFinish();
            ++frames;
        }
        loop.renderer().save_screenshot(
            std::string(ELD_SOURCE_DIR) + "/build/screenshots/round_screen_ambience_" + theme + ".png", vp);
        state.counters["draw_calls"] = draws;
        state.counters["ms_per_frame"] = frames ? view_ms / double(frames) : 0.0;
        state.counters["particles"] = screen.ambience() ? screen.ambience()->particle_count() : 0;
        state.counters["birds"] = screen.ambience() ? screen.ambience()->bird_count() : 0;
        screen.exit();
    }
    engine::ui_system().uninstall();
    engine::clear_record_caches();
}
BENCHMARK(BM_AmbienceHighFrame)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(30);

// Opening the default round as a player does, from cold record caches, split into its parts (in ms):
//   content   - the records the round reads (a cold Level minus a warm one)
//   level     - the round's own set-up with its records cached (grid, routes, waves)
//   map_view  - the map's meshes, grass and overlay built on their own
//   other     - the rest of LevelScreen::enter (HUD, menus, other views, sky)
//   window    - the window and GL context (not part of the round screen)
//   first_frame / second_frame - the first two frames drawn, glFinish included; the second one
//               split into frame_views (views, HUD), frame_submit (draw calls) and frame_gpu_wait
//   driver    - first frame minus second: shader compiles and GPU uploads
//   own       - the project's own: enter() and a steady frame's views and HUD
void BM_OpenRound(benchmark::State& state) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    engine::UserFiles::set_root("/tmp/eldspire-open-round-bench");
    Progress::reload();
    Settings::set_quality(Settings::HIGH);
    using Clock = std::chrono::steady_clock;
    auto ms_since = [](Clock::time_point t0) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    double window_ms = 0, content_ms = 0, level_ms = 0, map_ms = 0, enter_ms = 0, music_ms = 0;
    // Per frame (first, second): views and HUD, the draw submission, the wait at glFinish.
    double views_ms[2] = {}, submit_ms[2] = {}, wait_ms[2] = {};
    int64_t runs = 0;
    for (auto _ : state) {
        // A fresh window and GL context each run, so the driver compiles and uploads anew.
        auto t_window = Clock::now();
        engine::AppLoop loop(window_options());
        if (!start_loop(loop, state)) return;
        window_ms += ms_since(t_window);
        engine::clear_record_caches();
        {
            LevelScreen screen;
            auto t0 = Clock::now();
            enter_default_round(screen, loop);
            enter_ms += ms_since(t0);
            int w = 0, h = 0;
            loop.window().drawable_size(&w, &h);
            engine::Viewport vp{0, 0, w, h};
            engine::ui_system().resize(w, h, w, h);
            const float dt = 1.0f / 60.0f;
            for (int f = 0; f < 2; ++f) {
                t0 = Clock::now();
                engine::animator().update(dt, dt);
                screen.update_views(dt, dt);
                engine::ui_system().build_frame();
                views_ms[f] += ms_since(t0);
                t0 = Clock::now();
                screen.render(loop.renderer(), vp);
                engine::ui_system().render(w, h);
                submit_ms[f] += ms_since(t0);
                t0 = Clock::now();
                glFinish();
                wait_ms[f] += ms_since(t0);
            }
            screen.exit();
        }
        // The parts on their own, after the screen so the GL context is as warm as inside enter().
        {
            LevelSetup setup;
            setup.from_session = false;
            NullPresenter quiet;
            engine::clear_record_caches();
            auto t0 = Clock::now();
            { Level cold(quiet, setup); }
            const double cold_ms = ms_since(t0);
            t0 = Clock::now();
            Level warm(quiet, setup);
            const double warm_ms = ms_since(t0);
            content_ms += std::max(0.0, cold_ms - warm_ms);
            level_ms += warm_ms;
            // The map view on its own, with the shapes it shares with the other views.
            ShapeKit kit;
            engine::Node root;
            t0 = Clock::now();
            {
                MapView map(kit, root);
                map.build(*warm.grid);
            }
            map_ms += ms_since(t0);
            // The bench has no sound output, so enter() starts no music; in the game it builds the
            // landscape's piece when no music file stands in for it.
            t0 = Clock::now();
            const SynthSound piece = MusicSynth::build(warm.map_data->theme);
            music_ms += ms_since(t0);
            benchmark::DoNotOptimize(piece.samples.data());
        }
        engine::ui_system().uninstall();
        ++runs;
    }
    const double n = runs ? double(runs) : 1.0;
    const double other_ms = std::max(0.0, enter_ms - content_ms - level_ms - map_ms);
    auto frame = [&](int f) { return views_ms[f] + submit_ms[f] + wait_ms[f]; };
    // The driver's part of opening: what the first frame takes beyond a steady one (shader
    // compiles, uploads). A steady frame's submission and wait are the GPU's drawing, which on a
    // software driver runs on the CPU inside the GL calls.
    const double driver_ms = std::max(0.0, frame(0) - frame(1));
    state.counters["window_ms"] = window_ms / n;
    state.counters["content_ms"] = content_ms / n;
    state.counters["level_ms"] = level_ms / n;
    state.counters["map_view_ms"] = map_ms / n;
    state.counters["other_ms"] = other_ms / n;
    state.counters["music_ms"] = music_ms / n;
    state.counters["enter_ms"] = enter_ms / n;
    state.counters["first_frame_ms"] = frame(0) / n;
    state.counters["second_frame_ms"] = frame(1) / n;
    state.counters["frame_views_ms"] = views_ms[1] / n;
    state.counters["frame_submit_ms"] = submit_ms[1] / n;
    state.counters["frame_gpu_wait_ms"] = wait_ms[1] / n;
    state.counters["driver_ms"] = driver_ms / n;
    // The project's own: enter() and a steady frame's views and HUD.
    state.counters["own_ms"] = (enter_ms + views_ms[1]) / n;
    engine::clear_record_caches();
}
BENCHMARK(BM_OpenRound)->Unit(benchmark::kMillisecond)->Iterations(3);

// The busy frame with 100 ground zones of every kind and 30 allies (phoenixes, boulders, zombies):
// the views' CPU time per frame, the operator new calls made while the views are laid, and the draw
// calls. The round's own steps are left out (round_bench measures them).
void BM_ZonesAndAlliesViews(benchmark::State& state) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    engine::UserFiles::set_root("/tmp/eldspire-zones-bench");
    engine::AppLoop loop(window_options());
    if (!start_loop(loop, state)) return;
    {
        LevelScreen screen;
        enter_default_round(screen, loop);
        Level& level = *screen.level();
        std::vector<std::unique_ptr<Projectile>> shots = make_busy(screen);
        // Master towers that own the allies, on the first free cells.
        std::vector<TowerLogic*> masters[3];
        const TowerData::Effect effects[3] = {TowerData::Effect::PHOENIX, TowerData::Effect::AVALANCHE,
                                              TowerData::Effect::PLAGUE_SERVANT};
        for (int y = 0, built = 0; y < level.grid->height() && built < 9; ++y)
            for (int x = 0; x < level.grid->width() && built < 9; ++x) {
                auto d = std::make_shared<TowerData>();
                d->tier = TowerData::MASTER;
                d->effect_id = effects[built % 3];
                if (TowerLogic* t = level.build_tower(d, {x, y})) masters[built++ % 3].push_back(t);
            }
        for (int i = 0; i < 100; ++i) {
            const PathLine& route = *level.routes[size_t(i) % level.routes.size()];
            ZoneRecord z;
            z.kind = ZoneRecord::Kind(i % 8);
            z.pos = route.position_at(route.length() * 0.9f * float((i * 37) % 100) / 100.0f);
            z.radius = 1.0f;
            z.time = 1.0e6f;
            level.add_zone(z, masters[0][0]);
        }
        for (int i = 0; i < 10; ++i) {
            level.spawn_ally("phoenix", *masters[0][size_t(i) % masters[0].size()])->dist -= float(i) * 2.0f;
            level.spawn_ally("boulder", *masters[1][size_t(i) % masters[1].size()])->dist -= float(i) * 2.0f + 1.0f;
        }
        for (int i = 0; i < 10 && !level.enemies.empty(); ++i) {
            EnemyLogic& servant = *level.enemies[size_t(i * 17) % level.enemies.size()];
            servant.servant_timer = 4.0f;
            servant.servant_tower = masters[2][size_t(i) % masters[2].size()];
            servant.apply_dot("poison", 1.0f, 2.0f, 1);
            level.kill_enemy(servant);
        }
        int w = 0, h = 0;
        loop.window().drawable_size(&w, &h);
        engine::Viewport vp{0, 0, w, h};
        engine::ui_system().resize(w, h, w, h);
        const float dt = 1.0f / 60.0f;
        // Warm up: the groups' lists reach their size.
        for (int i = 0; i < 5; ++i) screen.update_views(dt, dt);
        double view_ms = 0.0;
        int64_t frames = 0, news = 0;
        for (auto _ : state) {
            const int64_t before = g_news.load();
            const auto t0 = std::chrono::steady_clock::now();
            screen.update_views(dt, dt);
            view_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            news += g_news.load() - before;
            engine::ui_system().build_frame();
            screen.world().purge_freed();
            screen.render(loop.renderer(), vp);
            engine::ui_system().render(w, h);
            glFinish();
            ++frames;
        }
        loop.renderer().save_screenshot(std::string(ELD_SOURCE_DIR) + "/build/screenshots/round_screen_zones.png", vp);
        state.counters["draw_calls"] = loop.renderer().stats().draw_calls;
        state.counters["ms_per_frame"] = frames ? view_ms / double(frames) : 0.0;
        state.counters["news_per_frame"] = frames ? double(news) / double(frames) : 0.0;
        state.counters["zones"] = double(level.zones.size());
        state.counters["allies"] = double(level.allies.size());
        state.counters["ally_figures"] = double(screen.round_views().ally_view().figures());
        for (auto& p : shots) screen.projectile_removed(*p);
        screen.exit();
    }
    engine::ui_system().uninstall();
}
BENCHMARK(BM_ZonesAndAlliesViews)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
