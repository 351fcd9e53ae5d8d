// 3D grass of the map view (no GL needed): clump counts follow the quality setting, placement is the
// same for the same map, clumps keep off the routes, and the mask flattens grass under taken cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/content_overlay.h"
#include "engine/core/user_files.h"
#include "engine/render/instanced_group.h"
#include "engine/render/material.h"
#include "engine/render/node.h"
#include "engine/render/texture.h"
#include "src/map/map_data.h"
#include "src/map/map_grid.h"
#include "src/map/presentation/map_view.h"
#include "src/progression/progress.h"
#include "src/progression/settings.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

// A small map with one straight route along y = 4.5, which leaves open cells on both sides for
// grass. Each call makes new data, so no two grids share it.
std::shared_ptr<MapData> grass_map(const std::string& theme) {
    auto d = std::make_shared<MapData>();
    d->size = Cell(12, 9);
    d->path_points = {{0.5f, 4.5f}, {11.0f, 4.5f}};
    d->portal_pos = {0.5f, 4.5f};
    d->citadel_pos = {11.0f, 4.5f};
    d->tree_count = 3;
    d->rock_count = 2;
    d->theme = theme;
    return d;
}

// The quality stored in the player's settings, as the game reads it at the start of a round.
class Grass : public ::testing::Test {
protected:
    // The roots are set before the reload, which would otherwise read the settings from whatever
    // user folder was set before.
    void SetUp() override {
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        engine::UserFiles::set_root(_user.path());
        Progress::reload();
    }
    // Each test gets a new fixture and with it a user folder of its own, so a quality set in one
    // test does not reach the next.
    test::TempDir _user;
};

TEST_F(Grass, ClumpsFollowQualityAndKeepOffTheRoute) {
    struct Case {
        int quality;
        std::string theme;
        bool grows;
    };
    // MEDIUM must come before HIGH, since its clump count is kept for comparison. The snow row
    // shows that a theme can go without grass even at the highest quality.
    const Case cases[] = {{Settings::LOW, "meadow", false},
                          {Settings::MEDIUM, "meadow", true},
                          {Settings::HIGH, "forest", true},
                          {Settings::HIGH, "snow", false}};
    int medium = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme + " quality " + std::to_string(c.quality));
        Settings::set_quality(c.quality);
        // build() is given no quality and goes by the stored one, so a setting that did not take
        // would make the counts below meaningless.
        ASSERT_EQ(Settings::quality(), c.quality);
        MapGrid grid(grass_map(c.theme));
        ShapeKit kit;
        engine::Node world;
        MapView view(kit, world);
        view.build(grid);
        const int n = view.grass_clump_count();
        EXPECT_EQ(n > 0, c.grows);
        EXPECT_EQ(view.grass_material() != nullptr, c.grows);
        // 255 means the grass stands at full height, 0 that it is flattened, and -1 that there is
        // no mask value for the cell.
        EXPECT_EQ(view.grass_mask_pixel(Cell(0, 0)), c.grows ? 255 : -1);
        if (!c.grows) continue;
        // 12 x 9 cells: two chunks across, two deep.
        EXPECT_LE(view.grass_chunks().size(), 4u);
        // Only an upper limit: the density for this quality times 108 cells. Clumps that would
        // stand too near the route are missing from the count.
        EXPECT_LE(n, MapView::GRASS_PER_CELL[c.quality] * grid.width() * grid.height());
        if (c.quality == Settings::MEDIUM) medium = n;
        if (c.quality == Settings::HIGH) {
            EXPECT_GT(n, medium);
        }
        // Stays at the maximum if there are no instances, and the distance check would then pass
        // with nothing tested; the clump count above rules that out.
        float nearest = std::numeric_limits<float>::max();
        for (const engine::InstancedGroup* g : view.grass_chunks()) {
            EXPECT_FALSE(g->cast_shadow);
            for (const auto& inst : g->instances()) {
                // The fourth column of the transform is the position; world x and z are the map's
                // x and y.
                const Vec2 p(inst.transform[3].x, inst.transform[3].z);
                nearest = std::min(nearest, grid.dist_to_routes(p));
                // The length of the second column is the vertical scale. Taking the length rather
                // than the y component keeps the result right for a tilted clump.
                const float height = glm::length(Vec3(inst.transform[1]));
                EXPECT_GE(height, MapView::GRASS_HEIGHT_MIN - 1e-4f);
                EXPECT_LE(height, MapView::GRASS_HEIGHT_MAX + 1e-4f);
            }
        }
        // Half the path width reaches the edge of the path; clump centres stay at least 0.12
        // beyond it.
        EXPECT_GE(nearest, grid.data().path_width * 0.5f + 0.12f);
        // Chunks have bounds wider than their clumps by the sway, so off-screen ones are culled and
        // edge ones are not.
        for (engine::InstancedGroup* g : view.grass_chunks()) {
            const engine::Aabb box = g->world_bounds(g->world_transform());
            ASSERT_FALSE(box.empty());
            // The bare bounds of the clumps, widened here by the sway margin; the box used by the
            // group must hold at least that much.
            engine::Aabb clumps = g->local_bounds().transformed(g->world_transform());
            clumps.grow(MapView::GRASS_CULL_MARGIN);
            EXPECT_TRUE(box.contains(clumps));
        }
    }
}

TEST_F(Grass, SameMapGrowsTheSameGrass) {
    Settings::set_quality(Settings::MEDIUM);
    std::vector<std::vector<engine::InstancedGroup::Instance>> first;
    // Grid, kit, world and view are all built anew in each run, so equal grass can only come from
    // equal map data.
    for (int run = 0; run < 2; ++run) {
        MapGrid grid(grass_map("meadow"));
        ShapeKit kit;
        engine::Node world;
        MapView view(kit, world);
        view.build(grid);
        ASSERT_FALSE(view.grass_chunks().empty());
        for (size_t i = 0; i < view.grass_chunks().size(); ++i) {
            const auto& now = view.grass_chunks()[i]->instances();
            if (run == 0) {
                // Copies the instances, because the view that owns them is gone before the second
                // run.
                first.push_back(now);
                continue;
            }
            ASSERT_LT(i, first.size());
            ASSERT_EQ(now.size(), first[i].size());
            for (size_t k = 0; k < now.size(); ++k) {
                // Compared exactly, without a tolerance: the same map must lead to the very same
                // placement and colours.
                EXPECT_EQ(now[k].transform, first[i][k].transform);
                EXPECT_EQ(now[k].color, first[i][k].color);
            }
        }
    }
}

TEST_F(Grass, TakenCellsFlattenTheirGrassAndTheOverlayFlattensAll) {
    Settings::set_quality(Settings::MEDIUM);
    MapGrid grid(grass_map("meadow"));
    const Cell early(2, 1), later(9, 7);
    ASSERT_TRUE(grid.is_buildable(later));
    // The view must pick up cells that were already taken when follow() is called, as well as
    // later changes.
    grid.occupy(early);  // taken before the view follows the grid
    ShapeKit kit;
    engine::Node world;
    MapView view(kit, world);
    view.build(grid);
    ASSERT_NE(view.grass_material(), nullptr);
    view.follow(grid);
    EXPECT_EQ(view.grass_mask_pixel(early), 0);
    EXPECT_EQ(view.grass_mask_pixel(later), 255);
    const auto mask_before = view.grass_material()->texture;
    ASSERT_NE(mask_before, nullptr);
    // One texel for each cell of the grid.
    EXPECT_EQ(mask_before->width(), grid.width());
    EXPECT_EQ(mask_before->height(), grid.height());
    grid.occupy(later);
    EXPECT_EQ(view.grass_mask_pixel(later), 0);
    // The same texture takes the changed texel; no new texture per change.
    const auto texel = [&](Cell c) { return int(mask_before->pixels()[size_t(c.y * grid.width() + c.x) * 4]); };
    EXPECT_EQ(view.grass_material()->texture, mask_before);
    // Cell (9, 7) on a mask 12 wide is texel 7 x 12 + 9 = 93, and at four bytes each its first
    // byte is 372.
    EXPECT_EQ(texel(later), 0);
    EXPECT_EQ(texel(early), 0);
    grid.release(later);
    EXPECT_EQ(view.grass_mask_pixel(later), 255);
    EXPECT_EQ(texel(later), 255);
    // Cells one step outside the left and right edges must be ignored, not written into the mask.
    grid.occupy(Cell(-1, 3));
    grid.occupy(Cell(grid.width(), 0));
    EXPECT_EQ(view.grass_mask_pixel(Cell(-1, 3)), -1);
    // A column clamped to the map would land on this edge cell, so it must still be standing.
    EXPECT_EQ(view.grass_mask_pixel(Cell(grid.width() - 1, 0)), 255);

    // Looks the parameter up anew on each call, so each check sees the material's current value.
    const auto flatten = [&] { return view.grass_material()->params.at("flatten_all").x; };
    EXPECT_EQ(flatten(), 0.0f);
    view.set_grid_overlay_visible(true);
    EXPECT_EQ(flatten(), 1.0f);
    view.set_grid_overlay_visible(false);
    EXPECT_EQ(flatten(), 0.0f);
    // Ends the link while grid and view both exist; the grid is declared first and outlives the
    // view.
    view.unfollow();
}

}  // namespace
}  // namespace eld
