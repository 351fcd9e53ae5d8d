// The citadel view follows its state: damage stages, the shield bubble, the crystal's flash and upgrades.
#include "src/citadel/presentation/citadel_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/mesh_node.h"
#include "engine/render/node.h"
#include "src/citadel/citadel_state.h"
#include "src/effects/presentation/effects.h"
#include "src/progression/progress.h"
#include "src/shop/store.h"

namespace eld {
namespace {

// Stages follow the share of hit points left: 500 of 1000 is already stage 1, 251 still is, and
// 250 is stage 2. Going from 250 to 900 brings back stage 0, so the look also recovers.
TEST(CitadelView, DamageStagesAtHalfAndQuarterAndShieldBubble) {
    ShapeKit kit;
    engine::Node world;
    CitadelState state(1000.0f);
    CitadelView view(kit, world, state, Vec2(10.0f, 10.0f));
    const struct {
        float hp;
        int stage;
    } cases[] = {{1000.0f, 0}, {500.0f, 1}, {251.0f, 1}, {250.0f, 2}, {900.0f, 0}, {400.0f, 1}};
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
    // Taken before the flash, as the scale to which the crystal has to return.
    const Vec3 rest = view.crystal()->scale;
    view.flash_crystal();
    EXPECT_FLOAT_EQ(view.crystal()->scale.y, rest.y * 1.25f);
    engine::animator().update(0.1, 0.1);
    EXPECT_GT(view.crystal()->scale.y, rest.y);
    // Together with the 0.1 s above this makes 0.25 s, by which time the flash has run out.
    engine::animator().update(0.15, 0.15);
    EXPECT_FLOAT_EQ(view.crystal()->scale.y, rest.y);

    view.shatter(effects);
    EXPECT_FALSE(view.crystal()->visible);
    EXPECT_FLOAT_EQ(view.light_energy(), 0.0f);
    // A flash on a shattered crystal must leave its scale alone, or it would come back from
    // restore() enlarged.
    view.flash_crystal();
    EXPECT_EQ(view.crystal()->scale, rest);
    view.restore();
    EXPECT_FALSE(view.is_shattered());
    EXPECT_TRUE(view.crystal()->visible);
    view.update(0.016f);
    EXPECT_GT(view.light_energy(), 0.0f);
    // The animator is shared by the whole process, so it is emptied before the view and nodes of
    // this test go away.
    engine::animator().clear();
}

TEST(CitadelView, UpgradeRebuildsAndBouncesTheModelWithTheCrystalFollowing) {
    ShapeKit kit;
    engine::Node world;
    CitadelState state(1000.0f);
    CitadelView view(kit, world, state, Vec2(10.0f, 10.0f));
    EXPECT_EQ(view.crystal_position(), Vec3(10.0f, CitadelView::CRYSTAL_Y, 10.0f));
    ASSERT_TRUE(state.upgrade());
    // The view notices the new level in update() and not at the upgrade itself. The bounce starts
    // at 0.9, and the crystal's height is scaled with the model.
    view.update(0.016f);
    EXPECT_EQ(view.shown_level(), 2);
    EXPECT_FLOAT_EQ(view.model()->scale.y, 0.9f);
    EXPECT_FLOAT_EQ(view.crystal_position().y, CitadelView::CRYSTAL_Y * 0.9f);
    engine::animator().update(0.4, 0.4);
    EXPECT_FLOAT_EQ(view.model()->scale.y, 1.0f);
    engine::animator().clear();
}

}  // namespace
}  // namespace eld

namespace eld {
namespace {

// Every mesh tint of a figure, in tree order.
void tints(const engine::Node& node, std::vector<Color>& out) {
    // Nodes without a mesh add nothing, but their children are still visited.
    if (auto* mesh = dynamic_cast<const engine::MeshNode*>(&node)) out.push_back(mesh->tint);
    for (const auto& child : node.children()) tints(*child, out);
}

TEST(CitadelView, EquippedSkinCastsItsColourOverTheFigure) {
    // Gems and the equipped skin live in global progress; without this reset and the one at the
    // end, tests would see each other's purchases.
    Progress::reset_for_tests();
    ShapeKit kit;
    CitadelState state(1000.0f);
    std::vector<Color> standard, gold;
    {
        engine::Node world;
        CitadelView view(kit, world, state, Vec2(10.0f, 10.0f));
        tints(world, standard);
    }
    Progress::add_gems(200);
    ASSERT_TRUE(Store::buy_skin("citadel_gold"));
    ASSERT_TRUE(Store::equip("citadel", "citadel_gold"));
    {
        engine::Node world;
        CitadelView view(kit, world, state, Vec2(10.0f, 10.0f));
        tints(world, gold);
    }
    // The two lists are compared by index, which works only if both figures have the same parts in
    // the same order.
    ASSERT_EQ(gold.size(), standard.size());
    // Ratios of red to blue are compared by cross-multiplying, so a tint without blue causes no
    // division by zero.
    int changed = 0;
    for (size_t i = 0; i < gold.size(); ++i)
        if (gold[i] != standard[i]) {
            ++changed;
            // Warmer than before (red gains on blue), never brighter than full.
            EXPECT_GT(gold[i].r * standard[i].b, standard[i].r * gold[i].b);
            EXPECT_LE(gold[i].r, 1.0f);
        }
    EXPECT_GT(changed, int(gold.size()) / 2);
    Progress::reset_for_tests();
}

}  // namespace
}  // namespace eld
