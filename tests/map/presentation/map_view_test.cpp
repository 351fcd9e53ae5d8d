// The map view builds scene nodes from its grid (no GL needed): water and bridges, hidden obstacles,
// the overlay's colours and flowers on hills.
#include "src/map/presentation/map_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/instanced_group.h"
#include "engine/render/node.h"
#include "src/map/map_data.h"
#include "src/map/map_grid.h"

namespace eld {
namespace {

std::shared_ptr<MapData> small_map(bool water) {
    auto d = std::make_shared<MapData>();
    d->size = Cell(24, 14);
    d->path_points = {{1.5f, 7.0f}, {12.0f, 7.0f}, {20.0f, 7.0f}};
    d->portal_pos = {1.5f, 7.0f};
    d->citadel_pos = {21.5f, 7.0f};
    d->tree_count = 12;
    d->rock_count = 5;
    if (water) d->water_points = {{8.0f, -1.0f}, {8.0f, 15.0f}};
    return d;
}

TEST(MapView, WaterAndBridgesOnlyWithTwoWaterPoints) {
    for (bool water : {false, true}) {
        ShapeKit kit;
        engine::Node world;
        MapGrid grid(small_map(water));
        MapView view(kit, world);
        view.build(grid);
        EXPECT_EQ(view.has_water(), water);
        EXPECT_EQ(view.bridge_count(), water ? 1 : 0);
        EXPECT_EQ(view.tree_count(), static_cast<int>(grid.trees().size()));
        EXPECT_LE(view.flower_count(), 300);
        EXPECT_FALSE(view.is_grid_overlay_visible());
        view.set_grid_overlay_visible(true);
        EXPECT_TRUE(view.is_grid_overlay_visible());
    }
}

TEST(MapView, HiddenTreeLeavesBothPartsAndIgnoresBadIndex) {
    ShapeKit kit;
    engine::Node world;
    MapGrid grid(small_map(false));
    ASSERT_FALSE(grid.trees().empty());
    MapView view(kit, world);
    view.build(grid);
    std::vector<engine::InstancedGroup*> groups;
    for (const auto& c : view.root()->children()) {
        if (auto* g = dynamic_cast<engine::InstancedGroup*>(c.get())) groups.push_back(g);
    }
    ASSERT_GE(groups.size(), 2u);  // trunks, crowns first
    const auto before = groups[0]->instances()[0].transform;
    view.hide_obstacle("tree", 999);
    EXPECT_EQ(groups[0]->instances()[0].transform, before);
    view.hide_obstacle("tree", 0);
    for (int g = 0; g < 2; ++g) EXPECT_LT(groups[size_t(g)]->instances()[0].transform[3].y, -4.0f) << g;
    EXPECT_EQ(&MapView::theme_colors("no_such_theme"), &MapView::theme_colors("meadow"));
}

TEST(MapView, OverlayRecoloursCellsAsTheyAreTakenAndFreedWhileFollowing) {
    ShapeKit kit;
    engine::Node world;
    MapGrid grid(small_map(false));
    const Cell free_cell(4, 2), route_cell(5, 7);
    ASSERT_TRUE(grid.is_buildable(free_cell));
    ASSERT_FALSE(grid.is_buildable(route_cell));
    grid.occupy(Cell(6, 2));  // taken before the view exists
    MapView view(kit, world);
    view.build(grid);
    const auto taken = [&](Cell c) { return view.overlay_color(c).r > view.overlay_color(c).g; };
    view.follow(grid);
    EXPECT_TRUE(taken(Cell(6, 2)));
    EXPECT_FALSE(taken(free_cell));
    EXPECT_TRUE(taken(route_cell));
    grid.occupy(free_cell);
    EXPECT_TRUE(taken(free_cell));
    grid.release(free_cell);
    EXPECT_FALSE(taken(free_cell));
    grid.release(route_cell);  // a freed path cell is still no place to build
    EXPECT_TRUE(taken(route_cell));
    EXPECT_EQ(view.overlay_color(Cell(-1, 0)), Color(0.0f));
    view.unfollow();
    grid.occupy(free_cell);
    EXPECT_FALSE(taken(free_cell));
}

TEST(MapView, FlowersStandOnTheHillTheyGrowOn) {
    ShapeKit kit;
    engine::Node world;
    auto d = small_map(false);
    d->hills = {Vec3(12.0f, 4.0f, 3.5f)};
    MapGrid grid(d);
    MapView view(kit, world);
    view.build(grid, 0);
    ASSERT_NE(view.flower_count(), 0);
    std::vector<engine::InstancedGroup*> groups;
    for (const auto& c : view.root()->children()) {
        if (auto* g = dynamic_cast<engine::InstancedGroup*>(c.get())) groups.push_back(g);
    }
    ASSERT_GE(groups.size(), 4u);  // trunks, crowns, rocks, flowers
    ASSERT_EQ(groups[3]->count(), view.flower_count());
    int on_hill = 0;
    for (const auto& inst : groups[3]->instances()) {
        const Vec3 p(inst.transform[3]);
        const float ground = grid.ground_height(Vec2(p.x, p.z));
        EXPECT_NEAR(p.y, ground + 0.07f, 1e-4f);
        on_hill += ground > 0.0f;
    }
    EXPECT_GT(on_hill, 0);
}

}  // namespace
}  // namespace eld

namespace eld {
namespace {

// The river is cut at the map's edges: a band that starts a cell outside and ends one outside
// reaches exactly from edge to edge and no farther, keeping its width.
TEST(MapView, WaterStripIsCutToTheMap) {
    const std::vector<Vec2> river = {{8.0f, -1.0f}, {8.5f, 7.0f}, {8.0f, 15.0f}};
    const auto mesh = MapView::make_strip_mesh(river, 1.6f, 0.02f, Vec2(24.0f, 14.0f));
    ASSERT_FALSE(mesh->vertices.empty());
    float lo_z = 1e9f, hi_z = -1e9f, lo_x = 1e9f, hi_x = -1e9f;
    for (const auto& v : mesh->vertices) {
        lo_z = std::min(lo_z, v.position.z);
        hi_z = std::max(hi_z, v.position.z);
        lo_x = std::min(lo_x, v.position.x);
        hi_x = std::max(hi_x, v.position.x);
        EXPECT_FLOAT_EQ(v.position.y, 0.02f);
    }
    EXPECT_FLOAT_EQ(lo_z, 0.0f);
    EXPECT_FLOAT_EQ(hi_z, 14.0f);
    // Half the width either side of the line (which leans by 0.5 over the map).
    EXPECT_GT(lo_x, 8.0f - 0.8f - 0.05f);
    EXPECT_LT(hi_x, 8.5f + 0.8f + 0.05f);
    EXPECT_GT(hi_x - lo_x, 1.6f);
    // Without a rectangle the band runs on past the edges, rounded ends and all.
    const auto uncut = MapView::make_strip_mesh(river, 1.6f, 0.02f);
    float uncut_lo = 1e9f;
    for (const auto& v : uncut->vertices) uncut_lo = std::min(uncut_lo, v.position.z);
    EXPECT_LT(uncut_lo, -1.5f);
}

// Cutting keeps what lies inside whole, drops what lies outside and cuts a triangle across an edge
// into pieces of the inside part's area.
TEST(MapView, ClipToRectKeepsInsideDropsOutsideCutsAcross) {
    const auto area = [](const std::vector<Vec3>& t) {
        float a = 0.0f;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vec3 u = t[i + 1] - t[i], w = t[i + 2] - t[i];
            a += std::abs(u.z * w.x - u.x * w.z) * 0.5f;
        }
        return a;
    };
    const std::vector<Vec3> inside = {{1, 0, 1}, {1, 0, 2}, {2, 0, 1}};
    const std::vector<Vec3> outside = {{-3, 0, 1}, {-3, 0, 2}, {-2, 0, 1}};
    // A right triangle with legs of 4 from x = -2 to 2: the half at x >= 0 has area 2.
    const std::vector<Vec3> across = {{-2, 0, 1}, {2, 0, 1}, {-2, 0, 5}};
    EXPECT_EQ(MapView::clip_to_rect(inside, Vec2(0.0f), Vec2(10.0f)), inside);
    EXPECT_TRUE(MapView::clip_to_rect(outside, Vec2(0.0f), Vec2(10.0f)).empty());
    const auto cut = MapView::clip_to_rect(across, Vec2(0.0f), Vec2(10.0f));
    EXPECT_NEAR(area(cut), 2.0f, 1e-4f);
    for (const Vec3& v : cut) EXPECT_GE(v.x, 0.0f);
}

}  // namespace
}  // namespace eld
