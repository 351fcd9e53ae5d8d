// Views read their logic objects and build scene nodes only (no GL needed): the map's water and
// bridges, hidden obstacles, monster bars, elite size and frozen stillness, citadel damage stages
// and shield, and degenerate bolts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/render/instanced_group.h"
#include "engine/render/node.h"
#include "src/core/citadel_state.h"
#include "src/core/map_data.h"
#include "src/core/map_grid.h"
#include "src/core/path_line.h"
#include "src/enemies/enemy_logic.h"
#include "src/enemies/presentation/enemy_view.h"
#include "src/level/presentation/citadel_view.h"
#include "src/level/presentation/map_view.h"
#include "src/projectiles/presentation/effects.h"

namespace eld {
namespace {

// Checks that map, monster, citadel and bolt visuals mirror the state they are built from. A test
// changes the grid, the enemy logic or the citadel state, calls the view's build or update, and
// reads the answer from the view's getters or from the child nodes themselves. Some map tests find
// tree and flower groups by their order under the root, so that order is part of what they rely
// on. Tests with timed effects advance the shared animator by hand and clear it at the end, so
// nothing keeps running on destroyed nodes.
std::shared_ptr<MapData> small_map(bool water) {
    auto d = std::make_shared<MapData>();
    d->size = Cell(24, 14);
    d->path_points = {{1.5f, 7.0f}, {12.0f, 7.0f}, {20.0f, 7.0f}};
    d->portal_pos = {1.5f, 7.0f};
    d->citadel_pos = {21.5f, 7.0f};
    d->tree_count = 12;
    d->rock_count = 5;
    // The water runs along x = 8 from y = -1 to y = 15, past both edges of the 14-high map. It
    // therefore crosses the route at y = 7 exactly once, which is why one bridge is expected.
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
        // Compared with the trees the grid really placed, not with the 12 asked for.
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
    // A copy, not a reference, so it still holds the old placement when compared after the calls
    // below.
    const auto before = groups[0]->instances()[0].transform;
    view.hide_obstacle("tree", 999);
    EXPECT_EQ(groups[0]->instances()[0].transform, before);
    view.hide_obstacle("tree", 0);
    // Column 3 of the matrix is the position. A hidden tree stays in both groups at index 0 but is
    // sunk below -4, so trunk and crown have to move together.
    for (int g = 0; g < 2; ++g) EXPECT_LT(groups[size_t(g)]->instances()[0].transform[3].y, -4.0f) << g;
    // Comparing addresses shows that an unknown theme falls back to the very same meadow entry,
    // not to a look-alike.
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
    // Reads the state off the tint: a cell counts as taken when its overlay colour has more red
    // than green.
    const auto taken = [&](Cell c) { return view.overlay_color(c).r > view.overlay_color(c).g; };
    // From here on, occupy and release on the grid must reach the overlay without another build.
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
    // After this the overlay keeps its last colours: the cell occupied next is still shown as
    // free.
    view.unfollow();
    grid.occupy(free_cell);
    EXPECT_FALSE(taken(free_cell));
}

// The path is straight along +x from the origin, so a distance walked equals the x position on it.
struct Monster {
    std::shared_ptr<EnemyData> data = std::make_shared<EnemyData>();
    std::shared_ptr<PathLine> path = std::make_shared<PathLine>(std::vector<Vec2>{{0.0f, 0.0f}, {30.0f, 0.0f}});
    std::unique_ptr<EnemyLogic> logic;
    explicit Monster(bool elite = false) {
        logic = std::make_unique<EnemyLogic>(data, path, Vec2(30.0f, 0.0f), 1.0f);
        if (elite) logic->elite = true;
    }
};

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
        // Map points are flat, so the second map coordinate is the world's z, while y is the
        // height being checked.
        const float ground = grid.ground_height(Vec2(p.x, p.z));
        EXPECT_NEAR(p.y, ground + 0.07f, 1e-4f);
        on_hill += ground > 0.0f;
    }
    // On flat ground the height check would pass even if hills were ignored, so at least one
    // flower must stand on raised ground.
    EXPECT_GT(on_hill, 0);
}

TEST(EnemyView, BarShowsBelowFullHealthUnlessHidden) {
    ShapeKit kit;
    engine::Node world;
    Monster m;
    EnemyView view(kit, world, *m.logic);
    const ViewFrame frame;
    view.update(0.016f, frame);
    EXPECT_FALSE(view.bar_visible());
    m.logic->hp = m.logic->max_hp * 0.99f;
    view.update(0.016f, frame);
    EXPECT_TRUE(view.bar_visible());
    EXPECT_NEAR(view.bar_fill(), 0.99f, 1e-4f);
    // Health is still at 99 % here, so only the burrowing can have hidden the bar.
    m.logic->burrow_timer = 2.0f;
    view.update(0.016f, frame);
    EXPECT_FALSE(view.bar_visible());
}

TEST(EnemyView, EliteIsLargerAndFrozenStandsStill) {
    ShapeKit kit;
    engine::Node world;
    Monster plain, elite(true);
    EnemyView a(kit, world, *plain.logic), b(kit, world, *elite.logic);
    const ViewFrame frame;
    a.update(0.016f, frame);
    b.update(0.016f, frame);
    float plain_scale = 0.0f, elite_scale = 0.0f;
    // The figure is taken to be the root's child with the largest x scale; the ratio of the two
    // maxima then gives the elite's growth.
    for (const auto& c : a.root()->children()) plain_scale = std::max(plain_scale, c->scale.x);
    for (const auto& c : b.root()->children()) elite_scale = std::max(elite_scale, c->scale.x);
    EXPECT_NEAR(elite_scale / plain_scale, EnemyView::ELITE_SCALE, 1e-3f);

    plain.logic->freeze_timer = 3.0f;
    const Vec3 held = a.root()->position;
    // The logic jumps ahead to 10 while the view is frozen. Thirty updates, 0.48 s, must leave the
    // figure exactly where it was.
    plain.logic->distance = 10.0f;
    for (int i = 0; i < 30; ++i) a.update(0.016f, frame);
    EXPECT_EQ(a.root()->position, held);
    plain.logic->freeze_timer = 0.0f;
    a.update(0.016f, frame);
    // Thawed: moves towards the logic smoothly, not in one jump.
    EXPECT_GT(a.root()->position.x, held.x);
    EXPECT_LT(a.root()->position.x, 10.0f);
}

TEST(CitadelView, DamageStagesAtHalfAndQuarterAndShieldBubble) {
    ShapeKit kit;
    engine::Node world;
    CitadelState state(1000.0f);
    CitadelView view(kit, world, state, Vec2(10.0f, 10.0f));
    const struct {
        float hp;
        int stage;
    } cases[] = {{1000.0f, 0}, {500.0f, 1}, {251.0f, 1}, {250.0f, 2}, {900.0f, 0}, {400.0f, 1}};
    // Both limits belong to the worse stage: 500 of 1000 is already stage 1 and 250 is stage 2,
    // while 251 is still stage 1. The last two rows heal and hurt again, so the stage must follow
    // health in both directions.
    for (const auto& c : cases) {
        state.set_hp(c.hp);
        view.update_damage_look();
        EXPECT_EQ(view.damage_stage(), c.stage) << c.hp;
    }
    view.update(0.016f);
    EXPECT_EQ(view.shield_visible(), state.shield() > 0.0f);
}

TEST(CitadelView, FlashGrowsTheCrystalUntilShatteredAndRestoreBringsItBack) {
    ShapeKit kit;
    Effects effects(kit);
    engine::Node world;
    CitadelState state(1000.0f);
    CitadelView view(kit, world, state, Vec2(10.0f, 10.0f));
    const Vec3 rest = view.crystal()->scale;
    view.flash_crystal();
    EXPECT_FLOAT_EQ(view.crystal()->scale.y, rest.y * 1.25f);
    engine::animator().update(0.1, 0.1);
    EXPECT_GT(view.crystal()->scale.y, rest.y);
    // Together with the step before, 0.25 s have passed and the flash must have ended exactly at
    // the resting size.
    engine::animator().update(0.15, 0.15);
    EXPECT_FLOAT_EQ(view.crystal()->scale.y, rest.y);

    view.shatter(effects);
    EXPECT_FALSE(view.crystal()->visible);
    EXPECT_FLOAT_EQ(view.light_energy(), 0.0f);
    // A flash on a shattered crystal must do nothing, or the hidden crystal would come back at the
    // wrong size.
    view.flash_crystal();
    EXPECT_EQ(view.crystal()->scale, rest);
    view.restore();
    EXPECT_FALSE(view.is_shattered());
    EXPECT_TRUE(view.crystal()->visible);
    view.update(0.016f);
    EXPECT_GT(view.light_energy(), 0.0f);
    engine::animator().clear();
}

TEST(CitadelView, UpgradeRebuildsAndBouncesTheModelWithTheCrystalFollowing) {
    ShapeKit kit;
    engine::Node world;
    CitadelState state(1000.0f);
    CitadelView view(kit, world, state, Vec2(10.0f, 10.0f));
    EXPECT_EQ(view.crystal_position(), Vec3(10.0f, CitadelView::CRYSTAL_Y, 10.0f));
    ASSERT_TRUE(state.upgrade());
    // The view notices the new level during update. The bounce starts at 0.9 of full height, and
    // the crystal's position is scaled by the same factor so that it stays on the model.
    view.update(0.016f);
    EXPECT_EQ(view.shown_level(), 2);
    EXPECT_FLOAT_EQ(view.model()->scale.y, 0.9f);
    EXPECT_FLOAT_EQ(view.crystal_position().y, CitadelView::CRYSTAL_Y * 0.9f);
    engine::animator().update(0.4, 0.4);
    EXPECT_FLOAT_EQ(view.model()->scale.y, 1.0f);
    engine::animator().clear();
}

TEST(Effects, BoltNeedsTwoDistinctPointsAndStandsUpright) {
    ShapeKit kit;
    Effects fx(kit);
    engine::Node world;
    // The ends differ by 0.001 on each axis, about 0.0017 apart, which counts as one point: no
    // node may be added.
    fx.bolt(world, Vec3(1.0f), Vec3(1.0f) + Vec3(0.001f), std::nullopt, 0.12f);
    EXPECT_TRUE(world.children().empty());
    // Straight down is the hard case for a rotation: a cross product of the direction with the up
    // axis is zero, and normalising that gives NaN, which the loop below looks for in each part.
    fx.bolt(world, Vec3(2.0f, 8.0f, 2.0f), Vec3(2.0f, 0.0f, 2.0f), std::nullopt, 0.12f);
    ASSERT_EQ(world.children().size(), 1u);
    for (const auto& part : world.children()[0]->children()) {
        const glm::quat q = part->rotation;
        EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w));
    }
    engine::animator().clear();
}

}  // namespace
}  // namespace eld
