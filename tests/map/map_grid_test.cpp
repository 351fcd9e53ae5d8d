/*
 * Builds MapGrid objects from small hand-made maps and checks how cells are classified, how trees
 * and rocks are scattered, what the terrain does to height, range and speed, and how occupancy is
 * announced. Expected values come from worked distances or from two slow reimplementations in this
 * file: a replay of the random scatter and a cell-by-cell classification rule. Both have to change
 * together with the rule they mirror, including the order of the random draws. Cells are judged by
 * their centres, and a cell's kind is kept apart from whether it is occupied.
 */
#include "src/map/map_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/content_overlay.h"
#include "engine/core/random.h"
#include "engine/core/record_reader.h"

using eld::MapData;
using eld::MapGrid;
using eld::Vec2;
using eld::Vec3;
using GridCell = eld::Cell;

namespace {

// 20 x 10: a straight route along row 5 from a portal at the left to a citadel at the right, a
// river down column 8 (bridged by the route) and a crystal in the upper middle.
std::shared_ptr<MapData> small_map() {
    auto d = std::make_shared<MapData>();
    d->size = {20, 10};
    d->portal_pos = {1.5f, 5.5f};
    d->portal_radius = 1.0f;
    d->citadel_pos = {17.0f, 5.0f};
    d->citadel_radius = 2.0f;
    d->path_points = {{1.5f, 5.5f}, {16.0f, 5.5f}};
    d->water_points = {{8.5f, 0.0f}, {8.5f, 10.0f}};
    d->crystals = {{12.5f, 1.8f}};
    // Without scatter every cell kind follows from the shapes above, so the tests can name the
    // expected kind of single cells.
    d->tree_count = 0;
    d->rock_count = 0;
    return d;
}

// A full-size meadow with a bent route, two crystals and two hills, for the scatter.
std::shared_ptr<MapData> meadow(int seed) {
    auto d = std::make_shared<MapData>();
    d->portal_pos = {2.0f, 14.0f};
    d->citadel_pos = {44.0f, 14.0f};
    // The size, the path width and the tree and rock counts stay at their defaults; 48 x 28 cells
    // leave enough room for all 70 trees and 20 rocks.
    d->path_points = {{2.0f, 14.0f}, {14.0f, 14.0f}, {14.0f, 5.0f}, {30.0f, 5.0f}, {30.0f, 20.0f}, {41.0f, 14.0f}};
    d->crystals = {{22.0f, 10.0f}, {8.0f, 22.0f}};
    d->hills = {{36.0f, 3.0f, 8.0f}, {20.0f, 2.5f, 22.0f}};
    d->obstacle_seed = seed;
    return d;
}

}  // namespace

// The cases sit on overlaps and rims, since that is where the order of the checks shows. Cell (16,
// 5), for example, has its centre (16.5, 5.5) both on the route and 0.71 from the citadel centre,
// and the citadel is tested first.
TEST(MapGrid, ClassifiesCellsCitadelFirstThenPortalRouteCrystalWater) {
    MapGrid grid(small_map());
    const struct {
        GridCell cell;
        MapGrid::Cell kind;
        const char* why;
    } cases[] = {
        {{16, 5}, MapGrid::CITADEL, "inside the citadel radius and on the route: the citadel wins"},
        {{15, 5}, MapGrid::CITADEL, "1.58 from the citadel"},
        {{14, 5}, MapGrid::PATH, "2.55 from the citadel, on the route"},
        {{1, 5}, MapGrid::PORTAL, "portal centre"},
        {{2, 5}, MapGrid::PORTAL, "exactly on the portal radius (inclusive)"},
        {{3, 5}, MapGrid::PATH, "route beyond the portal"},
        {{5, 4}, MapGrid::PATH, "1.0 off the route centre line, within half the width"},
        {{5, 3}, MapGrid::FREE, "2.0 off the route"},
        {{8, 5}, MapGrid::PATH, "the route crosses the river: a bridge"},
        {{8, 2}, MapGrid::WATER, "river"},
        {{9, 2}, MapGrid::FREE, "1.0 from the river centre, beyond half its width"},
        {{12, 1}, MapGrid::OBSTACLE, "crystal"},
        {{12, 2}, MapGrid::OBSTACLE, "0.7 from the crystal"},
        {{12, 3}, MapGrid::FREE, "1.7 from the crystal"},
        {{-1, 0}, MapGrid::OBSTACLE, "left of the grid"},
        {{20, 0}, MapGrid::OBSTACLE, "right of the grid"},
        {{0, 10}, MapGrid::OBSTACLE, "below the grid"},
    };
    for (const auto& c : cases) EXPECT_EQ(grid.get_cell(c.cell), c.kind) << c.why;
    EXPECT_EQ(grid.width(), 20);
    EXPECT_EQ(grid.height(), 10);
    EXPECT_EQ(grid.cells().size(), 200u);
    // The index is row * width + column, so 5 * 20 + 3 is column 3 of row 5.
    EXPECT_EQ(grid.cells()[5 * 20 + 3], MapGrid::PATH) << "cells are stored row by row";
    EXPECT_FALSE(grid.is_buildable({-1, 0}));
    // Crystals and scattered obstacles share the kind OBSTACLE, so the kind alone does not tell
    // whether a cell can be cleared.
    EXPECT_FALSE(grid.small_obstacle_at({12, 2}).found()) << "a crystal's cell cannot be cleared";
    EXPECT_FALSE(grid.remove_obstacle({3, 5})) << "only obstacle cells can be cleared";
    EXPECT_EQ(grid.get_cell({3, 5}), MapGrid::PATH);
}

TEST(MapGrid, ScatterKeepsItsDistancesAndIsRepeatable) {
    auto data = meadow(7);
    MapGrid grid(data);
    ASSERT_EQ(grid.trees().size(), 70u);
    ASSERT_EQ(grid.rocks().size(), 20u);
    // Trees and rocks keep this distance from the route's centre line: half the path width plus
    // the map's own margin.
    const float least = data->path_width * 0.5f + data->obstacle_path_margin;
    auto check = [&](const std::vector<eld::Obstacle>& list, float lo, float hi, const char* what) {
        for (const auto& o : list) {
            // An Obstacle stores its ground position in x and z and its scale in y, unlike the
            // two-component Vec2 whose y is the ground's z.
            Vec2 p{o.x, o.z};
            EXPECT_GE(grid.dist_to_routes(p), least) << what;
            for (Vec2 c : data->crystals) EXPECT_GE(glm::length(p - c), 2.2f) << what;
            // A hill is stored as x, radius, z, so h.y is the radius and the obstacle has to stay
            // 0.5 outside the rim.
            for (Vec3 h : data->hills) EXPECT_GE(glm::length(p - Vec2{h.x, h.z}), h.y + 0.5f) << what;
            EXPECT_GE(o.y, lo) << what;
            // The upper end is exclusive, while the lower end can be reached.
            EXPECT_LT(o.y, hi) << what;
            EXPECT_EQ(grid.get_cell(grid.ground_to_cell(p)), MapGrid::OBSTACLE) << what;
        }
    };
    check(grid.trees(), 0.8f, 1.4f, "tree");
    check(grid.rocks(), 0.6f, 1.2f, "rock");

    // A second MapData with the same seed rules out state shared through the first one: the result
    // must depend on the definition alone.
    MapGrid again(meadow(7));
    EXPECT_EQ(again.trees(), grid.trees());
    EXPECT_EQ(again.rocks(), grid.rocks());
    EXPECT_EQ(again.cells(), grid.cells());
    MapGrid other(meadow(8));
    EXPECT_NE(other.trees(), grid.trees());
}

namespace {

// Replays the scatter's documented draw order on the bare classification of a map: per attempt a
// column, then a row, and a scale only for an accepted cell; trees first, then rocks on the same
// generator.
struct Replay {
    std::vector<eld::Obstacle> trees, rocks;
    std::vector<int> cells;
};

// Recomputes the scatter independently of the grid under test. It borrows only the bare
// classification, the cell centres and the route distance from a grid without obstacles, then does
// the random part itself.
Replay replay_scatter(const std::shared_ptr<MapData>& data) {
    // Works on a copy, since the counts in the caller's data are still needed for the two runs
    // below.
    auto bare = std::make_shared<MapData>(*data);
    bare->tree_count = 0;
    bare->rock_count = 0;
    MapGrid plain(bare);
    Replay out;
    out.cells = plain.cells();
    const int w = plain.width(), h = plain.height();
    const float least = data->path_width * 0.5f + data->obstacle_path_margin;
    // One generator serves both runs. The rocks therefore depend on how many draws the trees used,
    // and changing the tree count also moves the rocks.
    eld::engine::Pcg32 rng(static_cast<uint64_t>(data->obstacle_seed));
    auto run = [&](int count, double lo, double hi, std::vector<eld::Obstacle>& placed) {
        // Rejected attempts count too, because the increment runs on continue as well. With 70
        // trees the loop ends after 2100 attempts at the latest, however few were placed.
        for (int attempts = 0; static_cast<int>(placed.size()) < count && attempts < count * 30; ++attempts) {
            int col = static_cast<int>(rng.uniform_int(0, w - 1));
            int row = static_cast<int>(rng.uniform_int(0, h - 1));
            Vec2 p = plain.cell_center({col, row});
            bool near = plain.dist_to_routes(p) < least;
            for (Vec2 c : data->crystals) near = near || glm::length(p - c) < 2.2f;
            for (Vec3 hill : data->hills) near = near || glm::length(p - Vec2{hill.x, hill.z}) < hill.y + 0.5f;
            // This test has to come after both position draws and before the scale draw. A
            // rejected attempt uses two draws and an accepted one three; any other split would
            // shift all later positions.
            if (out.cells[row * w + col] != MapGrid::FREE || near) continue;
            // Marking the cell makes later attempts reject it, so no cell ever holds two obstacles
            // and rocks cannot land on trees.
            out.cells[row * w + col] = MapGrid::OBSTACLE;
            placed.emplace_back(p.x, static_cast<float>(rng.uniform_real(lo, hi)), p.y);
        }
    };
    run(data->tree_count, 0.8, 1.4, out.trees);
    run(data->rock_count, 0.6, 1.2, out.rocks);
    return out;
}

}  // namespace

TEST(MapGrid, ScatterFollowsItsDrawOrderAndGivesUpAfterThirtyTriesPerObstacle) {
    auto data = meadow(11);
    MapGrid grid(data);
    Replay want = replay_scatter(data);
    EXPECT_EQ(grid.trees(), want.trees);
    EXPECT_EQ(grid.rocks(), want.rocks);
    EXPECT_EQ(grid.cells(), want.cells);

    // A crowded 10 x 8 map: only rows 0 and 7 are far enough from the route, so 20 of the 70 trees
    // fit and the scatter stops after its 2100 attempts.
    auto crowded = std::make_shared<MapData>();
    crowded->size = {10, 8};
    crowded->portal_pos = {0.5f, 4.0f};
    crowded->citadel_pos = {9.5f, 4.0f};
    // The route runs along y = 4. Centres in rows 0 and 7 are at least 3.5 away from it, while row
    // 1 at y = 1.5 is only 2.5 away and too close. Two rows of ten columns give the 20 places.
    crowded->path_points = {{0.5f, 4.0f}, {8.0f, 4.0f}};
    crowded->obstacle_seed = 99;
    crowded->tree_count = 70;
    crowded->rock_count = 5;
    MapGrid full(crowded);
    Replay crowded_want = replay_scatter(crowded);
    EXPECT_EQ(full.trees().size(), 20u);
    // The trees have taken every suitable cell, so all 150 rock attempts fail.
    EXPECT_TRUE(full.rocks().empty());
    EXPECT_EQ(full.trees(), crowded_want.trees);
}

TEST(MapGrid, TerrainHeightRangeBonusAndSpeed) {
    auto d = std::make_shared<MapData>(*small_map());
    // Hills are x, radius, z, but the fast and slow zones below are x, z, radius. Swapping the two
    // orders still compiles and quietly moves the shapes.
    d->hills = {{5.0f, 2.0f, 2.0f}};
    // The first two crystals are 0.5 apart so that a point can be close to both, which shows
    // whether the bonus is added per crystal or once.
    d->crystals = {{6.0f, 2.0f}, {6.0f, 2.5f}, {15.0f, 8.0f}};
    d->fast_zones = {{3.0f, 5.5f, 1.0f}};
    // The first slow zone overlaps the fast one: (3.2, 5.5) is 0.2 from the fast centre and 0.3
    // from the slow one, and the result is the fast factor alone, not a product of the two.
    d->slow_zones = {{3.5f, 5.5f, 1.0f}, {10.0f, 5.5f, 1.5f}};
    MapGrid grid(d);
    const struct {
        Vec2 p;
        float height, bonus, speed;
        const char* why;
    } cases[] = {
        {{5.0f, 0.5f}, 0.45f, 1.25f, 1.0f, "on the hill, 1.8 from a crystal"},
        {{5.0f, 0.0f}, 0.45f, 1.1f, 1.0f, "on the hill's rim (inclusive), 2.2 from the crystals"},
        {{6.0f, 2.0f}, 0.45f, 1.25f, 1.0f, "on the hill next to two crystals: the crystal bonus counts once"},
        {{8.0f, 2.0f}, 0.0f, 1.0f, 1.0f, "off the hill, 2.0 from the nearest crystal"},
        {{14.0f, 8.0f}, 0.0f, 1.15f, 1.0f, "near a crystal only"},
        {{3.5f, 3.0f}, 0.45f, 1.1f, 1.0f, "on the hill only"},
        {{3.2f, 5.5f}, 0.0f, 1.0f, 1.5f, "inside both ice and quicksand: ice wins"},
        {{4.5f, 5.5f}, 0.0f, 1.0f, 0.55f, "quicksand rim (inclusive)"},
        {{11.5f, 5.5f}, 0.0f, 1.0f, 0.55f, "second quicksand patch"},
        {{12.0f, 7.5f}, 0.0f, 1.0f, 1.0f, "plain ground"},
    };
    // The range bonuses add up: 1 plus 0.1 on a hill plus 0.15 near a crystal gives 1.25. At (5,
    // 0) the hill rim at 2.0 still counts but the nearest crystal, 2.24 away, does not, which
    // leaves 1.1.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(grid.ground_height(c.p), c.height) << c.why;
        EXPECT_NEAR(grid.range_bonus(c.p), c.bonus, 1e-6f) << c.why;
        EXPECT_FLOAT_EQ(grid.speed_factor(c.p), c.speed) << c.why;
    }
}

TEST(MapGrid, DistanceHelpers) {
    const float inf = std::numeric_limits<float>::infinity();
    // With both ends equal there is no direction to project on, so the result is the plain
    // distance to the point, here 5 from the 3-4-5 triangle.
    EXPECT_FLOAT_EQ(MapGrid::dist_to_segment({3, 4}, {0, 0}, {0, 0}), 5.0f) << "zero-length segment";
    EXPECT_FLOAT_EQ(MapGrid::dist_to_segment({2, 3}, {0, 0}, {4, 0}), 3.0f) << "projection inside";
    EXPECT_FLOAT_EQ(MapGrid::dist_to_segment({-3, 4}, {0, 0}, {4, 0}), 5.0f) << "clamped to the start";
    EXPECT_FLOAT_EQ(MapGrid::dist_to_segment({7, 4}, {0, 0}, {4, 0}), 5.0f) << "clamped to the end";
    // An empty line is infinitely far away, so a map without a river or a route fails every
    // "within half the width" test without a special case.
    EXPECT_EQ(MapGrid::dist_to_polyline({1, 1}, {}), inf);
    EXPECT_FLOAT_EQ(MapGrid::dist_to_polyline({1, 1}, {{4, 5}}), 5.0f);
    // The last segment is the nearest one: x = 4 is 1.0 away, while the first segment ends at (4,
    // 0), 1.41 away.
    EXPECT_FLOAT_EQ(MapGrid::dist_to_polyline({5, 1}, {{0, 0}, {4, 0}, {4, 4}}), 1.0f);

    auto d = small_map();
    d->extra_routes = {{{10.0f, 0.0f}, {10.0f, 3.0f}}};
    d->extra_portals = {{10.0f, 0.0f}};
    d->extra_route_portals = {1};
    MapGrid grid(d);
    EXPECT_FLOAT_EQ(grid.dist_to_routes({5.0f, 8.5f}), 3.0f) << "route 0";
    // The extra route at x = 10 is 1.5 away and route 0 at y = 5.5 is 4.5 away; the smallest
    // distance over all routes counts.
    EXPECT_FLOAT_EQ(grid.dist_to_routes({11.5f, 1.0f}), 1.5f) << "the extra route is nearer";
    // The centre (10.5, 0.5) is 0.71 from the extra portal, within the one portal_radius that all
    // portals share.
    EXPECT_EQ(grid.get_cell({10, 0}), MapGrid::PORTAL) << "an extra portal";
    EXPECT_EQ(grid.get_cell({9, 2}), MapGrid::PATH) << "the extra route counts for classification";
}

TEST(MapGrid, CellCentresAndWorldPositions) {
    auto d = small_map();
    MapGrid grid(d);
    EXPECT_EQ(grid.world_to_cell({3.99f, 5.0f, 0.0f}), GridCell(3, 0)) << "the height is ignored";
    // Negative positions round down, not towards zero. Truncation would put -0.2 into column 0 and
    // make a point off the map look as if it were on it.
    EXPECT_EQ(grid.world_to_cell({-0.2f, 0.0f, 2.5f}), GridCell(-1, 2));
    EXPECT_EQ(grid.cell_center({3, 0}), Vec2(3.5f, 0.5f));

    auto big = std::make_shared<MapData>(*d);
    big->cell_size = 2.0f;
    MapGrid coarse(big);
    // With cells of size 2 the centre of column 1 is (1 + 0.5) * 2 = 3, and of row 2 it is 5.
    EXPECT_EQ(coarse.cell_center({1, 2}), Vec2(3.0f, 5.0f));
    EXPECT_EQ(coarse.world_to_cell({3.9f, 0.0f, 4.1f}), GridCell(1, 2));
    EXPECT_EQ(coarse.ground_to_cell({-0.1f, 1.9f}), GridCell(-1, 0));
}

TEST(MapGrid, OccupancyNotifiesEveryChangeAndBlocksBuilding) {
    MapGrid grid(small_map());
    std::vector<std::pair<GridCell, bool>> told;
    // The listener holds a reference to the vector above, which has to outlive the registration.
    int id = grid.on_occupancy_changed([&](GridCell c, bool occupied) { told.emplace_back(c, occupied); });
    GridCell cell{5, 1};
    ASSERT_TRUE(grid.is_buildable(cell));
    EXPECT_FALSE(grid.is_buildable({5, 5})) << "route cells are not buildable";

    EXPECT_TRUE(grid.occupy(cell));
    EXPECT_TRUE(grid.is_occupied(cell));
    EXPECT_FALSE(grid.is_buildable(cell));
    EXPECT_EQ(grid.get_cell(cell), MapGrid::FREE) << "occupancy never changes the kind";
    // Repeated calls are deliberate: occupying or releasing a cell twice announces it twice, so a
    // listener sees calls rather than actual transitions and must tolerate duplicates.
    grid.occupy(cell);
    grid.release(cell);
    grid.release(cell);
    EXPECT_TRUE(grid.is_buildable(cell));
    const std::vector<std::pair<GridCell, bool>> want{{cell, true}, {cell, true}, {cell, false}, {cell, false}};
    EXPECT_EQ(told, want);

    // A rejected cell is not announced, so the count stays at the four calls made before.
    EXPECT_FALSE(grid.occupy({20, 0})) << "outside the grid";
    EXPECT_EQ(told.size(), 4u);
    grid.remove_listener(id);
    grid.occupy(cell);
    EXPECT_EQ(told.size(), 4u);
}

TEST(MapGrid, SmallObstaclesAreClearedByKindAndIndex) {
    MapGrid grid(meadow(7));
    // Returns the first index whose scale is at or below the limit, or above it when small is
    // false, and -1 if there is none. The limit itself counts as small.
    auto find = [](const std::vector<eld::Obstacle>& list, bool small, float limit) {
        for (size_t i = 0; i < list.size(); ++i)
            if ((list[i].y <= limit) == small) return static_cast<int>(i);
        return -1;
    };
    int small_tree = find(grid.trees(), true, MapGrid::SMALL_TREE);
    int big_tree = find(grid.trees(), false, MapGrid::SMALL_TREE);
    int small_rock = find(grid.rocks(), true, MapGrid::SMALL_ROCK);
    int big_rock = find(grid.rocks(), false, MapGrid::SMALL_ROCK);
    ASSERT_TRUE(small_tree >= 0 && big_tree >= 0 && small_rock >= 0 && big_rock >= 0) << "seed 7 has all four";
    auto cell_of = [&](const eld::Obstacle& o) { return grid.ground_to_cell({o.x, o.z}); };

    auto st = grid.small_obstacle_at(cell_of(grid.trees()[small_tree]));
    // The index refers to the list named by kind, trees() or rocks(), so neither value identifies
    // an obstacle without the other.
    EXPECT_EQ(st.kind, "tree");
    EXPECT_EQ(st.index, small_tree);
    EXPECT_FALSE(grid.small_obstacle_at(cell_of(grid.trees()[big_tree])).found());
    auto sr = grid.small_obstacle_at(cell_of(grid.rocks()[small_rock]));
    EXPECT_EQ(sr.kind, "rock");
    EXPECT_EQ(sr.index, small_rock);
    EXPECT_FALSE(grid.small_obstacle_at(cell_of(grid.rocks()[big_rock])).found());
    EXPECT_FALSE(grid.small_obstacle_at({3, 14}).found()) << "a route cell";

    GridCell cleared = cell_of(grid.trees()[small_tree]);
    // Kept as a separate copy to compare against after the removal.
    auto trees_before = grid.trees();
    std::vector<GridCell> told;
    grid.on_occupancy_changed([&](GridCell c, bool) { told.push_back(c); });
    // Clearing changes the cell's kind and announces it through the occupancy listeners, although
    // the cell was never occupied. The entry in trees() stays, because erasing it would shift the
    // indices of all later trees.
    EXPECT_TRUE(grid.remove_obstacle(cleared));
    EXPECT_EQ(told, std::vector<GridCell>{cleared}) << "the overlay must learn the cell is free";
    EXPECT_EQ(grid.get_cell(cleared), MapGrid::FREE);
    EXPECT_TRUE(grid.is_buildable(cleared));
    EXPECT_FALSE(grid.small_obstacle_at(cleared).found());
    EXPECT_EQ(grid.trees(), trees_before) << "the view hides the figure by index";
    EXPECT_FALSE(grid.remove_obstacle(cleared)) << "already cleared";
}

TEST(MapGrid, BrokenDefinitionsBuildAnEmptyOrDefaultGrid) {
    // A null definition gives a grid with the default size, so callers still get something to
    // query.
    MapGrid fallback(nullptr);
    EXPECT_EQ(fallback.width(), 48);
    EXPECT_EQ(fallback.height(), 28);

    auto d = std::make_shared<MapData>();
    d->size = {-5, 3};
    // Combined with the negative width, the huge count checks that a grid without cells does not
    // start scattering at all.
    d->tree_count = 1000000000;
    MapGrid empty(d);
    EXPECT_EQ(empty.width(), 0);
    EXPECT_TRUE(empty.cells().empty());
    EXPECT_TRUE(empty.trees().empty());
    EXPECT_EQ(empty.get_cell({0, 0}), MapGrid::OBSTACLE);

    auto crowded = std::make_shared<MapData>();
    crowded->size = {4, 4};
    crowded->tree_count = 1000000000;
    crowded->rock_count = 1000000000;
    MapGrid full(crowded);
    // Each obstacle needs a cell of its own, so 4 x 4 cells allow at most 16, whatever the counts
    // ask for.
    EXPECT_LE(full.trees().size() + full.rocks().size(), 16u) << "absurd counts end, bounded by the cells";
}

namespace {

// The classification rule for one cell centre, tested the slow way against every line and shape.
MapGrid::Cell by_the_rule(const MapData& d, Vec2 p) {
    auto near = [&](Vec2 c, float r) { return glm::length(p - c) <= r; };
    if (near(d.citadel_pos, d.citadel_radius)) return MapGrid::CITADEL;
    if (near(d.portal_pos, d.portal_radius)) return MapGrid::PORTAL;
    for (Vec2 portal : d.extra_portals)
        if (near(portal, d.portal_radius)) return MapGrid::PORTAL;
    // Starts at infinity, so a map whose routes are all empty never yields PATH.
    float route = std::numeric_limits<float>::infinity();
    for (const auto& points : d.all_routes()) route = std::min(route, MapGrid::dist_to_polyline(p, points));
    if (route <= d.path_width * 0.5f) return MapGrid::PATH;
    for (Vec2 crystal : d.crystals)
        if (near(crystal, 0.75f)) return MapGrid::OBSTACLE;
    if (MapGrid::dist_to_polyline(p, d.water_points) <= d.water_width * 0.5f) return MapGrid::WATER;
    return MapGrid::FREE;
}

// Cells where the grid and the slow rule disagree, as "column,row" texts.
std::vector<std::string> disagreements(const std::shared_ptr<MapData>& d) {
    // The rule knows nothing about scattered obstacles, so they are switched off. This changes the
    // caller's data.
    d->tree_count = 0;
    d->rock_count = 0;
    MapGrid grid(d);
    std::vector<std::string> out;
    for (int row = 0; row < grid.height(); ++row)
        for (int col = 0; col < grid.width(); ++col)
            if (grid.get_cell({col, row}) != by_the_rule(*d, grid.cell_center({col, row})))
                out.push_back(std::to_string(col) + "," + std::to_string(row));
    return out;
}

}  // namespace

TEST(MapGrid, LineByLineClassificationAgreesWithTheCellByCellRule) {
    eld::engine::content().set_installed_root(ELD_SOURCE_DIR);
    // Records loaded under another content root must not answer for these levels; the second call
    // after the loop keeps these records away from later tests.
    eld::engine::clear_record_caches();
    for (const char* m : {"m01_l1", "m01_l2", "m01_l3", "m01_l4", "map_01_sonnental"}) {
        auto d = eld::engine::load_record<MapData>(std::string("data/levels/") + m);
        ASSERT_TRUE(d) << m;
        // The comparison zeroes the counts in whatever it receives, so it is given a copy and the
        // loaded record stays as it was.
        EXPECT_EQ(disagreements(std::make_shared<MapData>(*d)), std::vector<std::string>{}) << m;
    }
    eld::engine::clear_record_caches();
    // Dense random lines: steep, flat, almost flat, zero-length, single-point routes, points off
    // the map, odd cell sizes and widths.
    eld::engine::Pcg32 rng(2024);
    // Reaches 3 units beyond the map on both sides, so lines also enter, leave or miss the grid.
    auto coord = [&](float extent) { return static_cast<float>(rng.uniform_real(-3.0, extent + 3.0)); };
    for (int n = 0; n < 40; ++n) {
        auto d = std::make_shared<MapData>();
        d->size = {static_cast<int>(rng.uniform_int(1, 70)), static_cast<int>(rng.uniform_int(1, 50))};
        d->cell_size = static_cast<float>(rng.uniform_real(0.3, 2.5));
        d->path_width = static_cast<float>(rng.uniform_real(0.0, 4.0));
        d->water_width = static_cast<float>(rng.uniform_real(0.0, 3.0));
        d->portal_radius = static_cast<float>(rng.uniform_real(0.0, 2.0));
        d->citadel_radius = static_cast<float>(rng.uniform_real(0.0, 4.0));
        // The size is in cells and the coordinates are in world units, so the extent needs the
        // cell size: 40 cells of 0.5 span 20 units.
        const Vec2 extent = Vec2(d->size) * d->cell_size;
        // Braces evaluate their elements from left to right, which fixes x before y in the draw
        // sequence. The arguments of a function call would not give that guarantee.
        d->portal_pos = {coord(extent.x), coord(extent.y)};
        d->citadel_pos = {coord(extent.x), coord(extent.y)};
        d->extra_portals = {{coord(extent.x), coord(extent.y)}};
        auto polyline = [&](int points) {
            std::vector<Vec2> out;
            for (int i = 0; i < points; ++i) {
                Vec2 p{coord(extent.x), coord(extent.y)};
                if (!out.empty() && rng.chance(0.2))
                    p.y = out.back().y + static_cast<float>(rng.uniform_real(-1e-6, 1e-6));
                // Repeating the previous point makes a zero-length segment, and sharing only its x
                // in the next step makes a vertical one. The first point is exempt because it has
                // no predecessor.
                if (!out.empty() && rng.chance(0.1)) p = out.back();
                if (!out.empty() && rng.chance(0.1)) p.x = out.back().x;
                out.push_back(p);
            }
            return out;
        };
        d->path_points = polyline(static_cast<int>(rng.uniform_int(0, 30)));
        // A route of a single point has no segments and still has to mark the cells within half
        // the width around it.
        d->extra_routes = {polyline(1), polyline(static_cast<int>(rng.uniform_int(2, 30)))};
        d->water_points = polyline(static_cast<int>(rng.uniform_int(0, 12)));
        d->crystals = {{coord(extent.x), coord(extent.y)}, {coord(extent.x), coord(extent.y)}};
        EXPECT_EQ(disagreements(d), std::vector<std::string>{}) << "map " << n;
    }
}
