// Building a round's grid (classification and scatter) and the terrain queries the round asks
// every frame per tower and per monster.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "src/map/map_grid.h"

using namespace eld;

namespace {

// A full-size boss-stage layout: two portals, three bent routes, water, hills, crystals, a swamp.
std::shared_ptr<MapData> boss_like_map() {
    auto d = std::make_shared<MapData>();
    d->portal_pos = {4.5f, 7.0f};
    d->extra_portals = {{4.5f, 21.0f}};
    d->citadel_pos = {42.5f, 14.0f};
    d->path_points = {{4.5f, 7.0f},   {11.5f, 7.0f},  {15.0f, 10.0f}, {23.5f, 10.0f},
                      {27.5f, 12.5f}, {33.0f, 13.0f}, {39.0f, 14.0f}};
    d->extra_routes = {
        {{4.5f, 21.0f}, {11.5f, 21.0f}, {15.0f, 18.0f}, {23.5f, 18.0f}, {27.5f, 15.5f}, {33.0f, 15.0f}, {39.0f, 14.0f}},
        {{4.5f, 7.0f}, {11.5f, 7.0f}, {15.0f, 3.5f}, {26.0f, 3.5f}, {30.5f, 6.5f}, {34.5f, 10.5f}, {39.0f, 14.0f}},
    };
    d->extra_route_portals = {1, 0};
    d->water_points = {{19.5f, -1.0f}, {20.0f, 8.0f}, {18.5f, 14.0f}, {20.0f, 22.0f}, {19.0f, 29.0f}};
    d->crystals = {{28.0f, 9.0f}};
    d->hills = {{10.0f, 2.0f, 14.0f}, {34.5f, 2.0f, 20.5f}};
    d->slow_zones = {{25.5f, 16.8f, 1.4f}};
    return d;
}

void BM_MapGridBuild(benchmark::State& state) {
    auto data = boss_like_map();
    for (auto _ : state) {
        MapGrid grid(data);
        benchmark::DoNotOptimize(grid.cells().data());
    }
}
BENCHMARK(BM_MapGridBuild)->Unit(benchmark::kMicrosecond);

// The largest grid with a route of 30,000 points winding across it in 64 passes, and a water line
// of 1,000: more than a map file may hold (the loader cuts it), but a definition made in code can.
// The build must stay near-linear in the cells and the length of the lines.
void BM_MapGridBuildHuge(benchmark::State& state) {
    auto d = std::make_shared<MapData>();
    const int side = MapData::MAX_SIDE;
    d->size = {side, side};
    d->portal_pos = {0.0f, 4.0f};
    const int points = 30000, passes = 64;
    for (int i = 0; i < points; ++i) {
        const float along = static_cast<float>(i % (points / passes)) / (points / passes - 1) * side;
        const int pass = i / (points / passes);
        d->path_points.push_back({pass % 2 ? side - along : along, 4.0f + 8.0f * static_cast<float>(pass)});
    }
    d->citadel_pos = d->path_points.back();
    for (int i = 0; i < 1000; ++i) d->water_points.push_back({side * i / 1000.0f, side * i / 1000.0f});
    for (auto _ : state) {
        MapGrid grid(d);
        benchmark::DoNotOptimize(grid.cells().data());
    }
}
BENCHMARK(BM_MapGridBuildHuge)->Unit(benchmark::kMillisecond);

// The worst a map file may hold: the largest grid, every route and the water at their most points,
// each segment crossing the whole map corner to corner, at the widest route and margin.
void BM_MapGridBuildWorstFile(benchmark::State& state) {
    auto d = std::make_shared<MapData>();
    const float side = static_cast<float>(MapData::MAX_SIDE);
    d->size = {MapData::MAX_SIDE, MapData::MAX_SIDE};
    d->path_width = d->water_width = d->obstacle_path_margin = MapData::MAX_WIDTH;
    d->tree_count = d->rock_count = MapData::MAX_OBSTACLES;
    auto zigzag = [&](float shift) {
        std::vector<Vec2> points;
        for (int i = 0; i < MapData::MAX_LINE_POINTS; ++i)
            points.push_back(i % 2 ? Vec2(side - shift, side) : Vec2(shift, 0.0f));
        return points;
    };
    d->path_points = zigzag(0.0f);
    for (int r = 1; r < MapData::MAX_ROUTES; ++r) d->extra_routes.push_back(zigzag(static_cast<float>(r) * 16.0f));
    d->water_points = zigzag(200.0f);
    for (auto _ : state) {
        MapGrid grid(d);
        benchmark::DoNotOptimize(grid.cells().data());
    }
}
BENCHMARK(BM_MapGridBuildWorstFile)->Unit(benchmark::kMillisecond);

// One frame's terrain work for 40 towers (range bonus) and 150 monsters (speed factor).
void BM_TerrainFrame(benchmark::State& state) {
    MapGrid grid(boss_like_map());
    engine::Pcg32 rng(5);
    std::vector<Vec2> towers(40), monsters(150);
    for (auto& p : towers)
        p = {static_cast<float>(rng.uniform_real(0, 48)), static_cast<float>(rng.uniform_real(0, 28))};
    for (auto& p : monsters)
        p = {static_cast<float>(rng.uniform_real(0, 48)), static_cast<float>(rng.uniform_real(0, 28))};
    for (auto _ : state) {
        float sum = 0.0f;
        for (Vec2 p : towers) sum += grid.range_bonus(p);
        for (Vec2 p : monsters) sum += grid.speed_factor(p);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TerrainFrame);

void BM_DistToRoutes(benchmark::State& state) {
    MapGrid grid(boss_like_map());
    engine::Pcg32 rng(9);
    std::vector<Vec2> points(1024);
    for (auto& p : points)
        p = {static_cast<float>(rng.uniform_real(0, 48)), static_cast<float>(rng.uniform_real(0, 28))};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(grid.dist_to_routes(points[i++ & 1023]));
}
BENCHMARK(BM_DistToRoutes);

}  // namespace
