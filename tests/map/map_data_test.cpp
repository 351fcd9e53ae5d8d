/*
 * Writes level JSON into a temporary directory, loads it as MapData through the record reader and
 * compares the fields with what the text said. Complaints from loading are read back from
 * ContentProblems, which is shared state like the content root and the record caches, so the
 * fixture resets all three around its tests. Damaged input is expected to give a usable record
 * plus reported problems, not a null result. Two tests go without the loader and call the route,
 * portal and problems() methods on a MapData built in memory.
 */
#include "src/map/map_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "src/map/map_grid.h"
#include "tests/test_dir.h"

using namespace eld;
using engine::ContentProblems;

namespace {

class MapDataLoad : public ::testing::Test {
protected:
    // Acts as the content root: a test writes "data/levels/x.json" relative to it and loads the
    // same path without the extension.
    test::TempDir dir;
    void SetUp() override {
        // The root is switched before the caches are emptied, so a record cached under another
        // root cannot answer a load in the test that follows.
        engine::content().unmount_pack();
        engine::content().set_installed_root(dir.path());
        engine::clear_record_caches();
        ContentProblems::clear();
    }
    void TearDown() override {
        // Records and problems from a temporary level must not reach the next test in the process,
        // whichever fixture that one uses.
        engine::clear_record_caches();
        ContentProblems::clear();
    }
    // Joins key and message with ": ", and the searches below rely on that separator:
    // "extra_routes: " finds a complaint about the whole list, but not one about
    // "extra_routes[0]".
    std::vector<std::string> problems() const {
        std::vector<std::string> out;
        for (const auto& p : ContentProblems::all()) out.push_back(p.key + ": " + p.message);
        return out;
    }
};

bool mentions(const std::vector<std::string>& list, const std::string& part) {
    for (const auto& s : list)
        if (s.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(MapData, RoutesAndPortalsInOrder) {
    MapData d;
    d.path_points = {{0, 0}, {1, 0}};
    d.extra_routes = {{{5, 5}}, {{6, 6}}, {{7, 7}}, {{8, 8}}};
    d.extra_portals = {{5, 5}, {6, 6}};
    // Entry i belongs to route i + 1, because route 0 is path_points and has no entry here. There
    // are three portals, portal_pos plus two extras, so 2 and 1 are valid numbers and 7 is not.
    d.extra_route_portals = {2, 1, 7};
    ASSERT_EQ(d.all_routes().size(), 5u);
    EXPECT_EQ(d.all_routes()[0], d.path_points);
    EXPECT_EQ(d.all_routes()[3], d.extra_routes[2]);
    EXPECT_EQ(d.all_portals(), (std::vector<Vec2>{{0, 0}, {5, 5}, {6, 6}}));
    const int want[] = {0, 2, 1, 0, 0};  // route 3 names portal 7, route 4 has no entry
    for (int r = 0; r < 5; ++r) EXPECT_EQ(d.route_portal(r), want[r]) << "route " << r;
    // Route numbers out of range are answered rather than rejected: portal 0 for a negative route,
    // an empty point list for one past the end.
    EXPECT_EQ(d.route_portal(-1), 0);
    EXPECT_TRUE(d.route_points(9).empty());
}

TEST_F(MapDataLoad, ReadsEveryFieldAndKeepsDefaultsForMissingOnes) {
    // The routes stop at (24, 10), which is 3.0 from the citadel centre and so 0.4 beyond its wall
    // at radius 2.6. That gap is tolerated, which is why the problem list has to stay empty.
    dir.write("data/levels/fork.json", R"({
        "map_name": "Gabelung", "size": [30, 20], "start_gold": 240,
        "portal_pos": [1, 10], "citadel_pos": [27, 10],
        "path_points": [[1, 10], [10, 10], [10, 4], [24, 10]],
        "extra_routes": [[[1, 10], [10, 16], [24, 10]]], "extra_route_portals": [0],
        "hills": [[15, 2, 16]], "crystals": [[20, 3]], "fast_zones": [[12, 10, 1.5]],
        "slow_zones": [[18, 7, 1]], "lava_spots": [[5, 5]], "theme": "snow", "stage": 2,
        "obstacle_seed": 42, "description": "Zwei Wege."
    })");
    auto d = engine::load_record<MapData>("data/levels/fork");
    ASSERT_TRUE(d);
    EXPECT_TRUE(problems().empty()) << ::testing::PrintToString(problems());
    EXPECT_EQ(d->map_name, "Gabelung");
    EXPECT_EQ(d->size, Cell(30, 20));
    EXPECT_FLOAT_EQ(d->start_gold, 240.0f);
    EXPECT_EQ(d->route_count(), 2);
    EXPECT_EQ(d->hills, (std::vector<Vec3>{{15, 2, 16}}));
    EXPECT_EQ(d->fast_zones, (std::vector<Vec3>{{12, 10, 1.5f}}));
    EXPECT_EQ(d->theme, "snow");
    EXPECT_EQ(d->stage, 2);
    EXPECT_EQ(d->obstacle_seed, 42);
    // Untouched defaults.
    EXPECT_FLOAT_EQ(d->path_width, 2.2f);
    EXPECT_FLOAT_EQ(d->citadel_radius, 2.6f);
    EXPECT_EQ(d->tree_count, 70);
    EXPECT_EQ(d->storm_name, "Sandsturm");
    EXPECT_EQ(d->hazard_name, "Lava");
    EXPECT_EQ(d->map_index, 1);
    EXPECT_TRUE(d->wave_set.empty());
}

TEST_F(MapDataLoad, UnplayableRoutesAreReportedAndMadeSafe) {
    // Route 0 is missing, the extra route starts at the wrong portal and stops far from the citadel,
    // portal 2 has no route, one route names a portal that does not exist, and the size is broken.
    dir.write("data/levels/broken.json", R"({
        "size": [0, 20], "portal_pos": [2, 10], "citadel_pos": [40, 10],
        "extra_portals": [[2, 2], [2, 18]],
        "extra_routes": [[[2, 10], [20, 10]], [[2, 10], [37, 10]]],
        "extra_route_portals": [1, 5]
    })");
    auto d = engine::load_record<MapData>("data/levels/broken");
    ASSERT_TRUE(d);
    auto found = problems();
    EXPECT_TRUE(mentions(found, "size: ")) << ::testing::PrintToString(found);
    EXPECT_TRUE(mentions(found, "path_points: route 0 is empty"));
    // Portal 1 is the first extra portal, (2, 2), and the route starts at (2, 10), hence 8.00.
    EXPECT_TRUE(mentions(found, "extra_routes[0]: route 1 starts 8.00 from its portal 1"));
    // From (20, 10) to the citadel at (40, 10) is 20; less the default radius of 2.6 that leaves
    // 17.40.
    EXPECT_TRUE(mentions(found, "extra_routes[0]: route 1 ends 17.40 beyond the citadel wall"));
    EXPECT_TRUE(mentions(found, "extra_route_portals[1]: portal 5 does not exist"));
    EXPECT_TRUE(mentions(found, "extra_portals[1]: portal 2 has no route"));
    // Searching for the bracketed key keeps this apart from "extra_route_portals[1]", which is
    // reported. The route itself starts on portal 0 and ends 3.0 from the citadel centre, 0.4
    // beyond the wall.
    EXPECT_FALSE(mentions(found, "extra_routes[1]")) << "route 2 falls back to portal 0 and is fine";

    // One bad axis discards the whole size: the valid 20 is not kept, and both axes return to the
    // default.
    EXPECT_EQ(d->size, Cell(48, 28));
    EXPECT_EQ(d->path_points, (std::vector<Vec2>{{2, 10}, {40, 10}})) << "straight from the portal to the citadel";
    EXPECT_EQ(d->route_portal(2), 0);
    MapGrid grid(d);
    // The cell centre (20.5, 10.5) is 0.5 off the line y = 10, inside half the default path width
    // of 2.2.
    EXPECT_EQ(grid.get_cell({20, 10}), MapGrid::PATH);
}

TEST_F(MapDataLoad, MapsPastTheirBoundsAreReportedAndCutToThem) {
    // Lists and counts far beyond any real map: each is reported by its key and cut to its bound.
    auto points = [](int n, float y) {
        std::string out = "[";
        // Spreads the points over x from 2 to just under 38 at a constant y, so that a long list
        // still lies on the map and only its length is at fault.
        for (int i = 0; i < n; ++i)
            out += (i ? ", [" : "[") + std::to_string(2 + 36.0f * i / n) + ", " + std::to_string(y) + "]";
        return out + "]";
    };
    auto repeat = [](int n, const std::string& item) {
        std::string out = "[";
        for (int i = 0; i < n; ++i) out += (i ? ", " : "") + item;
        return out + "]";
    };
    // Counts all routes including path_points, so the JSON gets routes - 1 extra ones. After the
    // cut MAX_ROUTES - 1 extras remain, and the portal entries must shrink with them to stay
    // paired.
    const int routes = MapData::MAX_ROUTES + 3;
    // MAX_PORTALS extra portals are already one too many, because portal_pos counts towards the
    // same bound.
    dir.write("data/levels/huge.json",
              "{\"portal_pos\": [2, 10], \"citadel_pos\": [40, 10],\n"
              "\"path_points\": " +
                  points(MapData::MAX_LINE_POINTS + 500, 10) +
                  ",\n"
                  "\"water_points\": " +
                  points(MapData::MAX_LINE_POINTS * 3, 20) +
                  ",\n"
                  "\"extra_routes\": " +
                  repeat(routes - 1, "[[2, 10], [38, 10]]") +
                  ",\n"
                  "\"extra_route_portals\": " +
                  repeat(routes - 1, "0") +
                  ",\n"
                  "\"extra_portals\": " +
                  repeat(MapData::MAX_PORTALS, "[2, 10]") +
                  ",\n"
                  "\"crystals\": " +
                  repeat(MapData::MAX_FEATURES + 1, "[30, 3]") +
                  ",\n"
                  "\"hills\": " +
                  repeat(MapData::MAX_FEATURES * 10, "[30, 1, 3]") +
                  ",\n"
                  "\"fast_zones\": " +
                  repeat(MapData::MAX_FEATURES + 1, "[30, 3, 1]") +
                  ",\n"
                  "\"slow_zones\": " +
                  repeat(MapData::MAX_FEATURES + 1, "[30, 3, 1]") +
                  ",\n"
                  "\"lava_spots\": " +
                  repeat(MapData::MAX_FEATURES + 1, "[30, 3]") +
                  ",\n"
                  "\"path_width\": 100, \"water_width\": -1, \"obstacle_path_margin\": 1e9,\n"
                  "\"tree_count\": 1000000000, \"rock_count\": " +
                  std::to_string(MapData::MAX_OBSTACLES + 1) + "}");
    auto d = engine::load_record<MapData>("data/levels/huge");
    ASSERT_TRUE(d);
    auto found = problems();
    for (const char* key : {"path_points: ", "water_points: ", "extra_routes: ", "extra_route_portals: ",
                            "extra_portals: ", "crystals: ", "hills: ", "fast_zones: ", "slow_zones: ", "lava_spots: ",
                            "tree_count: ", "rock_count: ", "path_width: ", "water_width: ", "obstacle_path_margin: "})
        EXPECT_TRUE(mentions(found, key)) << key << " in " << ::testing::PrintToString(found);
    EXPECT_EQ(d->path_points.size(), size_t(MapData::MAX_LINE_POINTS));
    EXPECT_EQ(d->water_points.size(), size_t(MapData::MAX_LINE_POINTS));
    EXPECT_EQ(d->route_count(), MapData::MAX_ROUTES);
    EXPECT_EQ(d->extra_route_portals.size(), d->extra_routes.size());
    EXPECT_EQ(d->portal_count(), MapData::MAX_PORTALS);
    for (size_t n :
         {d->crystals.size(), d->hills.size(), d->fast_zones.size(), d->slow_zones.size(), d->lava_spots.size()})
        EXPECT_EQ(n, size_t(MapData::MAX_FEATURES));
    // Numbers are clamped to the nearer end of their range: 100 and 1e9 come down to MAX_WIDTH,
    // while -1 comes up to 0.
    EXPECT_EQ(d->path_width, MapData::MAX_WIDTH);
    EXPECT_EQ(d->water_width, 0.0f);
    EXPECT_EQ(d->obstacle_path_margin, MapData::MAX_WIDTH);
    EXPECT_EQ(d->tree_count, MapData::MAX_OBSTACLES);
    EXPECT_EQ(d->rock_count, MapData::MAX_OBSTACLES);
    // Exactly at the bounds is fine.
    MapData at_bounds = *d;
    // Zeroing the counts leaves the cut lists and widths as the values under test. Only messages
    // containing "at most" fail the loop, so other complaints about this artificial map are
    // allowed.
    at_bounds.tree_count = at_bounds.rock_count = 0;
    for (const MapProblem& p : at_bounds.problems()) EXPECT_EQ(p.message.find("at most"), std::string::npos) << p.key;
}

// Edits one map step by step and calls problems() again after each change, so the method has to
// judge the current fields and not an earlier result.
TEST_F(MapDataLoad, ASoundMapHasNoProblems) {
    MapData d;
    d.portal_pos = {2, 14};
    d.citadel_pos = {44, 14};
    // Neither end has to touch its target: the start is 1.0 from the portal centre, and the end is
    // 3.0 from the citadel centre, 0.4 beyond the wall.
    d.path_points = {{3, 14}, {41, 14}};
    EXPECT_TRUE(d.problems().empty());
    d.path_points.back() = {38, 14};  // 3.4 beyond the wall
    EXPECT_EQ(d.problems().size(), 1u);
    d.path_points = {{3, 14}, {20, -1}, {41, 14}};
    // The ends are good again, so the point above the top edge must be the single complaint. The
    // message gives coordinates with two decimals.
    ASSERT_EQ(d.problems().size(), 1u);
    EXPECT_EQ(d.problems()[0].message, "route 0 leaves the map at (20.00, -1.00)");
}

TEST_F(MapDataLoad, UnknownThemeAndMechanicAreReportedAndTheMapPlaysWithoutTheMechanic) {
    dir.write("data/levels/odd.json", R"({
        "portal_pos": [1, 10], "citadel_pos": [27, 10], "path_points": [[1, 10], [24, 10]],
        "theme": "jungle", "mechanic": "earthquake"
    })");
    auto d = engine::load_record<MapData>("data/levels/odd");
    ASSERT_TRUE(d);
    const auto text = ::testing::PrintToString(problems());
    EXPECT_NE(text.find("jungle"), std::string::npos) << text;
    EXPECT_NE(text.find("earthquake"), std::string::npos) << text;
    // An unknown mechanic is blanked after it is reported, so code reading the record sees a map
    // without one.
    EXPECT_TRUE(d->mechanic.empty());
    // The views draw an unknown landscape as the meadow; the id stays for them to decide.
    EXPECT_EQ(d->theme, "jungle");
}
