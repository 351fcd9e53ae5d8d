// The region-1 stage maps and the citadel file as shipped: they load without content problems,
// follow the agreed portal layout, and every route runs from its portal to just before the citadel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "src/citadel/citadel_data.h"
#include "src/map/map_data.h"
#include "src/map/map_grid.h"
#include "src/map/path_line.h"
#include "src/waves/wave_set.h"

using namespace eld;

namespace {

// Loads the real map and citadel records from the source tree and holds them to the rules a round
// depends on. The fixture gives each test fresh caches and an empty problem list, so what is
// reported comes from that test's own loading. The stage test then builds a grid from each map and
// walks its routes in small steps, checking the data and the grid made from it against each other.
class RegionOneContent : public ::testing::Test {
protected:
    void SetUp() override {
        engine::content().unmount_pack();
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        // A record still cached from an earlier test would not be read again, and its problems
        // would not be reported again either.
        engine::clear_record_caches();
        engine::ContentProblems::clear();
    }
    void TearDown() override {
        engine::clear_record_caches();
        engine::ContentProblems::clear();
    }
    // Problems reported against one of our files (the wave sets they refer to are checked elsewhere).
    static std::vector<std::string> problems_in(const std::string& file) {
        std::vector<std::string> out;
        for (const auto& p : engine::ContentProblems::all())
            if (p.file == file) out.push_back(p.to_text());
        return out;
    }
};

struct Stage {
    const char* path;
    int stage;
    int portals;
    int routes;
};

// Routes can outnumber portals: stage 4 sends two routes from one portal, and stage 5 has three
// routes for two.
const Stage STAGES[] = {
    {"data/levels/m01_l1", 1, 1, 1}, {"data/levels/m01_l2", 2, 1, 1},           {"data/levels/m01_l3", 3, 1, 1},
    {"data/levels/m01_l4", 4, 1, 2}, {"data/levels/map_01_sonnental", 5, 2, 3},
};

}  // namespace

TEST_F(RegionOneContent, StageMapsLoadCleanAndTheirRoutesReachTheCitadel) {
    for (const Stage& s : STAGES) {
        SCOPED_TRACE(s.path);
        auto d = engine::load_record<MapData>(s.path);
        ASSERT_TRUE(d);
        // Comparing with an empty list instead of asking for its size makes a failure print the
        // problem texts.
        EXPECT_EQ(problems_in(engine::record_file(s.path)), std::vector<std::string>{});
        EXPECT_TRUE(engine::load_record<WaveSet>(d->wave_set)) << "the stage's wave set resolves";
        EXPECT_EQ(d->map_index, 1);
        EXPECT_EQ(d->stage, s.stage);
        EXPECT_EQ(d->theme, "meadow");
        EXPECT_FALSE(d->map_name.empty());
        EXPECT_GE(d->start_gold, 200.0f);
        EXPECT_LE(d->start_gold, 260.0f);
        EXPECT_EQ(d->portal_count(), s.portals);
        EXPECT_EQ(d->route_count(), s.routes);

        MapGrid grid(d);
        EXPECT_EQ(grid.get_cell(grid.ground_to_cell(d->citadel_pos)), MapGrid::CITADEL);
        std::vector<bool> portal_has_route(d->portal_count(), false);
        std::vector<Vec2> portals = d->all_portals();
        for (int r = 0; r < d->route_count(); ++r) {
            SCOPED_TRACE("route " + std::to_string(r));
            const auto& points = d->route_points(r);
            // Stops the test on a short route, before front and back are read from it.
            ASSERT_GE(points.size(), 3u) << "a route with bends";
            int portal = d->route_portal(r);
            portal_has_route[portal] = true;
            EXPECT_LE(glm::length(points.front() - portals[portal]), d->portal_radius) << "starts in its portal";
            // Distance left between the route's end and the citadel's edge. With a radius of 2 and
            // an end 3 from the centre it would be 1, inside the allowed 0 to 1.5.
            float wall = glm::length(points.back() - d->citadel_pos) - d->citadel_radius;
            EXPECT_GE(wall, 0.0f) << "ends before the wall";
            EXPECT_LE(wall, 1.5f) << "ends just before the wall";

            // The line the monsters walk, with the citadel centre appended as the round does.
            std::vector<Vec2> walked = points;
            walked.push_back(d->citadel_pos);
            PathLine line(walked);
            EXPECT_GE(line.length(), 35.0f);
            EXPECT_LE(line.length(), 52.0f);
            // A step of 0.25 is exact in binary, so adding it up brings no drift. At the longest
            // allowed length of 52 this makes 209 samples.
            for (float s = 0.0f; s <= line.length(); s += 0.25f) {
                Vec2 p = line.position_at(s);
                MapGrid::Cell kind = grid.get_cell(grid.ground_to_cell(p));
                // Portal and citadel cells count as walkable because the line starts in the one
                // and ends at the centre of the other.
                ASSERT_TRUE(kind == MapGrid::PATH || kind == MapGrid::PORTAL || kind == MapGrid::CITADEL)
                    << "blocked at " << s << ": (" << p.x << ", " << p.y << ") is kind " << kind;
            }
        }
        // Collected over all routes above: a portal that no route uses would never send a monster.
        for (int p = 0; p < d->portal_count(); ++p) EXPECT_TRUE(portal_has_route[p]) << "portal " << p;

        int buildable_near = 0;
        // Each cell is counted at most once, even when several routes pass within 4 units of it.
        for (int row = 0; row < grid.height(); ++row)
            for (int col = 0; col < grid.width(); ++col)
                if (grid.is_buildable({col, row}) && grid.dist_to_routes(grid.cell_center({col, row})) <= 4.0f)
                    ++buildable_near;
        EXPECT_GE(buildable_near, 150) << "room for towers along the routes";
        // Fewer trees than asked for means that the map has too little free ground for its
        // tree_count.
        EXPECT_EQ(static_cast<int>(grid.trees().size()), d->tree_count) << "every tree found a place";
    }
}

TEST_F(RegionOneContent, CitadelFileLoadsClean) {
    auto c = engine::load_record<CitadelData>("data/citadel/citadel");
    ASSERT_TRUE(c);
    EXPECT_EQ(problems_in("data/citadel/citadel.json"), std::vector<std::string>{});
    EXPECT_EQ(c->max_level(), 5);
    EXPECT_EQ(c->level_texts.size(), 5u);
    // Costs are indexed from zero, so the first entry belongs to level 1.
    EXPECT_EQ(c->costs.front(), 0.0f) << "level 1 is free";
}
