// What a player sees of towers: level details, gold at level five, shader bars, sparkles, the build
// spring and the drag preview's shadows.
#include "src/towers/presentation/tower_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/render/mesh_node.h"
#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"
#include "tests/view_support.h"

namespace eld {
namespace {

using test::meshes_below;
using test::Monster;

// Apart from id and kind the record keeps the TowerData defaults. Each call makes a new one, so a
// test may change it further, as the roof colour test does, without touching another tower's
// record.
std::shared_ptr<TowerData> tower_def(TowerData::Kind kind) {
    auto d = std::make_shared<TowerData>();
    d->id = "no_model_for_this_tower";
    d->kind = kind;
    return d;
}

TEST(TowerLooks, EachLevelAddsItsDetails) {
    ShapeKit kit;
    engine::Node world;
    // A crystal size of 0 means none is expected. The flag comes at level 2, the ring at 3 and the
    // crystal at 4, which grows at 5, where the runes join it.
    const struct {
        int level;
        int pips;
        bool flag, ring;
        float crystal;
        bool runes;
    } cases[] = {{1, 1, false, false, 0.0f, false},
                 {2, 2, true, false, 0.0f, false},
                 {3, 3, true, true, 0.0f, false},
                 {4, 4, true, true, 0.1f, false},
                 {5, 5, true, true, 0.15f, true}};
    for (TowerData::Kind kind : {TowerData::ARCHER, TowerData::CANNON, TowerData::FROST}) {
        // Heights are compared within one kind, so the mark starts again at 0 and level 1 merely
        // has to exceed that.
        float last_top = 0.0f;
        for (const auto& c : cases) {
            TowerLogic logic(tower_def(kind), Cell(0, 0), Vec2(0.0f));
            logic.level = c.level;
            // The level is set before the view exists, so this checks what the constructor builds
            // for a level, not how a standing view changes on an upgrade.
            TowerView view(kit, world, &logic, nullptr);
            EXPECT_EQ(view.pip_count(), c.pips) << kind << " " << c.level;
            EXPECT_EQ(view.has_flag(), c.flag);
            EXPECT_EQ(view.has_gold_ring(), c.ring);
            EXPECT_FLOAT_EQ(view.crystal_size(), c.crystal);
            EXPECT_EQ(view.rune_ring() != nullptr, c.runes);
            // Each level stands 5 % larger than the one before.
            EXPECT_GT(view.top(), last_top);
            last_top = view.top();
            view.remove();
        }
    }
}

TEST(TowerLooks, OnlyArcherRoofAndCannonBandTurnGoldAtLevelFive) {
    ShapeKit kit;
    engine::Node world;
    // Parts are matched by exact comparison with this colour, so a roof repainted in another shade
    // counts as not shown.
    const Color roof(0.1f, 0.2f, 0.9f, 1.0f);
    const struct {
        TowerData::Kind kind;
        bool roof_shown;
    } cases[] = {{TowerData::ARCHER, false}, {TowerData::CANNON, false}, {TowerData::WIND, true}};
    for (const auto& c : cases) {
        auto def = tower_def(c.kind);
        def->roof_color = roof;
        TowerLogic logic(def, Cell(0, 0), Vec2(0.0f));
        logic.level = 5;
        TowerView view(kit, world, &logic, nullptr);
        const auto parts = meshes_below(*view.model());
        const bool roof_shown =
            std::any_of(parts.begin(), parts.end(), [&](engine::MeshNode* p) { return p->tint == roof; });
        EXPECT_EQ(roof_shown, c.roof_shown) << c.kind;
        view.remove();
    }
}

TEST(TowerLooks, BarsFollowPowerAndHealthThroughTheirShaders) {
    ShapeKit kit;
    engine::Node world;
    const ViewFrame frame;
    TowerLogic logic(tower_def(TowerData::ARCHER), Cell(0, 0), Vec2(0.0f));
    TowerView view(kit, world, &logic, nullptr);
    logic.power = 0.6f;
    // The bar hides near full health: 99.95 % still counts as full, while the 99.8 % set further
    // down must show it. The cut-off lies somewhere between the two.
    logic.hp = logic.max_hp() * 0.9995f;
    view.update(0.016f, frame);
    EXPECT_EQ(view.power_bar()->material, kit.power_bar());
    EXPECT_NEAR(view.power_bar()->param.x, 0.6f, 1e-5f);
    EXPECT_FALSE(view.health_bar()->visible);
    logic.hp = logic.max_hp() * 0.998f;
    view.update(0.016f, frame);
    EXPECT_TRUE(view.health_bar()->visible);
    EXPECT_EQ(view.health_bar()->material, kit.health_bar());
    EXPECT_NEAR(view.health_bar()->param.x, 0.998f, 1e-5f);
    EXPECT_GT(view.health_bar()->position.y, view.power_bar()->position.y);
}

TEST(TowerLooks, RepairAndStunSparkleAtMostEveryHalfSecond) {
    ShapeKit kit;
    engine::Node world;
    const ViewFrame frame;
    TowerLogic logic(tower_def(TowerData::CANNON), Cell(0, 0), Vec2(0.0f));
    TowerView view(kit, world, &logic, nullptr);
    // Whatever the view itself put into the world is in this count, so later growth comes from
    // sparkles.
    const size_t alone = world.children().size();
    view.update(0.016f, frame);
    EXPECT_EQ(world.children().size(), alone);  // neither repaired nor stunned
    logic.repair_timer = 2.0f;
    view.update(0.5f, frame);
    EXPECT_EQ(world.children().size(), alone + 1);
    // Ten steps of 0.04 s make 0.4 s, short of the half second, so no second sparkle may come
    // although the repair timer still stands at 2.
    for (int i = 0; i < 10; ++i) view.update(0.04f, frame);
    EXPECT_EQ(world.children().size(), alone + 1);
    logic.repair_timer = 0.0f;
    logic.stun_timer = 2.0f;
    // This step brings the time since the first sparkle to 0.6 s, so the next one is due, and with
    // the repair timer at 0 it must come from the stun.
    view.update(0.2f, frame);
    ASSERT_EQ(world.children().size(), alone + 2);
    // The stun sparkle sits above the figure.
    EXPECT_NEAR(world.children().back()->position.y, view.top() + 0.2f, 1e-4f);
}

TEST(TowerLooks, BuildSpringsOnlyTheHeightAndPreviewTintKeepsGlowShadowless) {
    ShapeKit kit;
    engine::Node world;
    TowerLogic logic(tower_def(TowerData::FIRE), Cell(0, 0), Vec2(0.0f));
    TowerView view(kit, world, &logic, nullptr);
    view.play_build();
    EXPECT_NEAR(view.model()->scale.y, 0.05f, 1e-5f);
    EXPECT_NEAR(view.model()->scale.x, 1.0f, 1e-5f);
    // The animator is advanced by hand: after 0.18 s the height overshoots to 1.15, and 0.13 s
    // later it settles at 1.
    engine::animator().update(0.18, 0.18);
    EXPECT_NEAR(view.model()->scale.y, 1.15f, 1e-3f);
    EXPECT_NEAR(view.model()->scale.x, 1.0f, 1e-5f);
    engine::animator().update(0.13, 0.13);
    EXPECT_NEAR(view.model()->scale.y, 1.0f, 1e-3f);

    auto shadows = [&] {
        std::vector<bool> out;
        // The flags follow the order of meshes_below, so comparing two lists also needs the same
        // meshes in the same order.
        for (engine::MeshNode* m : meshes_below(*view.model())) out.push_back(m->cast_shadow);
        return out;
    };
    const std::vector<bool> before = shadows();
    // Without a shadowless part, the comparison after clearing could not tell restored flags from
    // shadows switched on everywhere.
    ASSERT_NE(std::count(before.begin(), before.end(), false), 0);  // the flame glows without shadow
    view.set_ghost_tint(Color(0.2f, 1.0f, 0.3f, 0.45f));
    for (engine::MeshNode* m : meshes_below(*view.model())) {
        EXPECT_FALSE(m->cast_shadow);
        EXPECT_EQ(m->material, kit.ghost());
    }
    view.clear_ghost_tint();
    EXPECT_EQ(shadows(), before);
    EXPECT_FALSE(view.power_bar()->cast_shadow);
}

}  // namespace
}  // namespace eld
