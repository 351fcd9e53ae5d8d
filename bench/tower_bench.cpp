// 100 towers choosing targets among 500 monsters on a map with three routes, one frame each
// iteration: the frame's target index is rebuilt, then every tower picks (as if all were ready).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "engine/core/random.h"
#include "src/enemies/enemy_logic.h"
#include "src/towers/target_index.h"
#include "src/towers/tower_logic.h"

using namespace eld;

namespace {

constexpr int TOWERS = 100;
constexpr int MONSTERS = 500;

double micros_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

struct Map {
    std::vector<std::shared_ptr<const PathLine>> routes;
    std::vector<std::unique_ptr<EnemyLogic>> owned;
    std::vector<EnemyLogic*> list;
    std::vector<TowerLogic> towers;

    Map() {
        // Three winding routes across a 40 x 24 map, meeting at the citadel on the right.
        for (int r = 0; r < 3; ++r) {
            std::vector<Vec2> pts;
            for (int i = 0; i <= 40; ++i)
                pts.emplace_back(static_cast<float>(i), 4.0f + 8.0f * r + 2.5f * std::sin(i * 0.35f + r));
            routes.push_back(std::make_shared<PathLine>(std::move(pts)));
        }
        engine::Pcg32 rng(5);
        auto goblin = std::make_shared<EnemyData>();
        auto bat = std::make_shared<EnemyData>();
        bat->flying = true;
        for (int i = 0; i < MONSTERS; ++i) {
            const auto& route = routes[static_cast<size_t>(i % 3)];
            auto e = std::make_unique<EnemyLogic>(i % 10 == 0 ? bat : goblin, route, Vec2(40.0f, 12.0f), 2.6f, 1.0f,
                                                  static_cast<float>(rng.uniform_real(-0.55, 0.55)));
            e->distance = static_cast<float>(rng.uniform_real(0.0, route->length() - 3.0));
            e->hp = static_cast<float>(rng.uniform_int(10, 60));
            list.push_back(e.get());
            owned.push_back(std::move(e));
        }
        // Towers on cells beside the routes, all modes mixed, ranges from level 1 to 5.
        auto def = std::make_shared<const TowerData>();
        towers.reserve(TOWERS);
        for (int t = 0; t < TOWERS; ++t) {
            const auto& route = routes[static_cast<size_t>(t % 3)];
            Vec2 on = route->position_at(static_cast<float>(rng.uniform_real(0.0, route->length())));
            Vec2 p = on + Vec2(0.0f, rng.chance(0.5) ? 1.5f : -1.5f);
            towers.emplace_back(def, Cell(static_cast<int>(p.x), static_cast<int>(p.y)), p);
            towers.back().level = 1 + t % 5;
            towers.back().targeting = static_cast<TowerLogic::Targeting>(t % 4);
        }
    }
    // Monsters creep on so that positions are recomputed as in a real frame.
    void walk(float step) {
        for (EnemyLogic* e : list) {
            e->distance += step;
            if (e->distance > e->path->length() - 1.0f) e->distance = 0.0f;
        }
    }
};

void BM_TowerTargetsIndexed(benchmark::State& state) {
    Map map;
    TargetIndex index;
    int picked = 0;
    double total_us = 0.0;
    for (auto _ : state) {
        map.walk(0.027f);
        auto start = std::chrono::steady_clock::now();
        index.rebuild(map.list);
        for (const TowerLogic& t : map.towers) picked += t.pick_target(index) != nullptr;
        total_us += micros_since(start);
        benchmark::DoNotOptimize(picked);
    }
    state.counters["us_per_frame"] = benchmark::Counter(total_us, benchmark::Counter::kAvgIterations);
    state.counters["targets"] = static_cast<double>(picked) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TowerTargetsIndexed);

// The plain scan over the whole list per tower, for comparison.
void BM_TowerTargetsListScan(benchmark::State& state) {
    Map map;
    int picked = 0;
    double total_us = 0.0;
    for (auto _ : state) {
        map.walk(0.027f);
        auto start = std::chrono::steady_clock::now();
        for (const TowerLogic& t : map.towers) picked += t.pick_target(map.list) != nullptr;
        total_us += micros_since(start);
        benchmark::DoNotOptimize(picked);
    }
    state.counters["us_per_frame"] = benchmark::Counter(total_us, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TowerTargetsListScan);

}  // namespace
