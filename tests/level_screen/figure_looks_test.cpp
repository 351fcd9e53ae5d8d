// What a player sees of monsters and towers: the elite and ice skins, the shader bars and their
// fill, the level details of tower figures, the build spring and the drag preview's shadows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/render/mesh_node.h"
#include "engine/render/node.h"
#include "src/core/path_line.h"
#include "src/enemies/enemy_logic.h"
#include "src/enemies/presentation/enemy_view.h"
#include "src/towers/presentation/tower_view.h"
#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"

namespace eld {
namespace {

// Builds monster and tower figures over real logic objects, steps them by hand and reads the
// resulting scene nodes: materials, tints, scales and bar parameters. A test sets fields on the
// logic, lets the view catch up, then often walks the node tree with this parent-before-children
// search to find the part in question by its glow or tint. The kit and the world node are declared
// before the views, so they outlive them. Timed motion runs on the engine's one shared animator,
// which here moves only when a test advances it.
std::vector<engine::MeshNode*> meshes_below(engine::Node& node) {
    std::vector<engine::MeshNode*> out;
    if (auto* m = dynamic_cast<engine::MeshNode*>(&node)) out.push_back(m);
    for (const auto& c : node.children()) {
        auto more = meshes_below(*c);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

// A monster on a straight path of 30 units along +x. The view keeps reading this logic after it is
// built, so a Monster has to be declared before its view and outlive it.
struct Monster {
    std::shared_ptr<EnemyData> data = std::make_shared<EnemyData>();
    std::shared_ptr<PathLine> path = std::make_shared<PathLine>(std::vector<Vec2>{{0.0f, 0.0f}, {30.0f, 0.0f}});
    std::unique_ptr<EnemyLogic> logic;
    explicit Monster(bool elite) {
        logic = std::make_unique<EnemyLogic>(data, path, Vec2(30.0f, 0.0f), 1.0f);
        logic->elite = elite;
    }
};

Vec3 linear(Vec3 c) { return glm::pow(c, Vec3(2.2f)); }

// The light a body part built on the plain lit material gives off (the skin's share shows there
// alone), as the renderer sees it: linear colour times energy.
Vec3 lit_part_glow(ShapeKit& kit, EnemyView& view) {
    for (engine::MeshNode* m : meshes_below(*view.body())) {
        // Matching on roughness instead of the material's address finds the part whatever emission
        // the skin has given it. The first match wins.
        if (m->material->roughness == kit.lit()->roughness && !m->material->blended())
            return linear(Vec3(m->material->emission)) * m->material->emission_energy;
    }
    // No light is negative, so this cannot pass for a real glow: it lies about 1.73 from black and
    // fails the 0.001 comparison.
    return Vec3(-1.0f);
}

TEST(EnemyLooks, EliteGoldGivesWayToIceAndComesBackAfterThawing) {
    ShapeKit kit;
    engine::Node world;
    const ViewFrame frame;
    // The weight is applied after the conversion to linear light: gold enters at 0.6 * 0.25 = 0.15
    // of its glow, ice below at 0.6 * 0.65 = 0.39. Weighing first would put the factor through the
    // 2.2 power as well.
    const Vec3 gold = linear(Vec3(EnemyView::ELITE_OVERLAY.glow)) * (0.6f * 0.25f);
    const Vec3 ice = linear(Vec3(EnemyView::ICE_OVERLAY.glow)) * (0.6f * 0.65f);
    const struct {
        bool elite;
        bool frozen;
        Vec3 glow;
    } cases[] = {{false, false, Vec3(0.0f)}, {true, false, gold}, {false, true, ice}, {true, true, ice}};
    // The frozen elite is the telling row: it expects the ice value alone, so gold must be
    // replaced, not added to.
    for (const auto& c : cases) {
        Monster m(c.elite);
        EnemyView view(kit, world, *m.logic);
        // Frozen after the view exists, so the ice has to arrive through update and not through
        // the constructor.
        if (c.frozen) m.logic->freeze_timer = 2.0f;
        view.update(0.016f, frame);
        EXPECT_EQ(view.shows_ice(), c.frozen);
        const Vec3 glow = lit_part_glow(kit, view);
        EXPECT_NEAR(glm::distance(glow, c.glow), 0.0f, 1e-3f) << c.elite << c.frozen;
        if (c.frozen) {
            m.logic->freeze_timer = 0.0f;
            view.update(0.016f, frame);
            EXPECT_NEAR(glm::distance(lit_part_glow(kit, view), c.elite ? gold : Vec3(0.0f)), 0.0f, 1e-3f);
        }
        view.remove();
    }
}

TEST(EnemyLooks, BarIsOneShaderQuadCarryingTheFillAndRidesHigherOnElites) {
    ShapeKit kit;
    engine::Node world;
    const ViewFrame frame;
    Monster plain(false), elite(true);
    EnemyView a(kit, world, *plain.logic), b(kit, world, *elite.logic);
    plain.logic->hp = plain.logic->max_hp * 0.4f;
    elite.logic->hp = elite.logic->max_hp * 0.4f;
    a.update(0.016f, frame);
    b.update(0.016f, frame);
    ASSERT_TRUE(a.bar_visible());
    EXPECT_EQ(a.bar()->material, kit.health_bar());
    // Both bars share one material, so the fill cannot live there. It travels in each node's own
    // param, which lets two monsters show different health through the same shader.
    EXPECT_EQ(a.bar()->material, b.bar()->material);
    EXPECT_NEAR(a.bar()->param.x, 0.4f, 1e-4f);
    EXPECT_FALSE(a.bar()->cast_shadow);
    // The shift towards the camera is not scaled with the elite, so it is taken off both heights
    // first. With base height h, scale k and lift l, the raw ratio (k*h + l) / (h + l) would drift
    // away from k.
    const float lift = frame.to_camera.y * 0.02f;
    EXPECT_NEAR((b.bar()->position.y - lift) / (a.bar()->position.y - lift), EnemyView::ELITE_SCALE, 1e-3f);
    // Stealth hides the bar even when hurt.
    plain.logic->stealthed = true;
    a.update(0.016f, frame);
    ASSERT_FALSE(plain.logic->is_targetable());
    EXPECT_FALSE(a.bar_visible());
    EXPECT_NEAR(a.hidden_level(), 0.75f, 1e-6f);
}

// Whether some part below node glows in about this colour.
bool glows_in(engine::Node& node, Vec3 color) {
    for (engine::MeshNode* m : meshes_below(node)) {
        // The energy test matters because a material can hold an emission colour and still give
        // off nothing. Colours are compared as stored, without the linear conversion used for the
        // skins.
        if (m->material->emission_energy > 0.0f && glm::distance(Vec3(m->material->emission), color) < 0.02f) return true;
    }
    return false;
}

TEST(EnemyLooks, KindsCarryTheirOwnGlowingMarks) {
    ShapeKit kit;
    engine::Node world;
    const Vec3 sting(0.5f, 1.0f, 0.2f), shaman_orb(0.4f, 1.0f, 0.35f);
    const struct {
        const char* model;
        Vec3 color;
        bool shown;
    } cases[] = {{"scorpion", sting, true}, {"digger", sting, false}, {"shaman", shaman_orb, true}, {"shade", shaman_orb, false}};
    // Each colour is tried on one model that has the mark and one that must not, so a glow common
    // to all monsters would fail.
    for (const auto& c : cases) {
        Monster m(false);
        m.logic->model_override = c.model;
        EnemyView view(kit, world, *m.logic);
        EXPECT_EQ(view.shown_model(), c.model);
        EXPECT_EQ(glows_in(*view.body(), c.color), c.shown) << c.model;
        view.remove();
    }
}

TEST(EnemyLooks, SoulFadesAsItRises) {
    ShapeKit kit;
    engine::Node world;
    Monster m(false);
    EnemyView view(kit, world, *m.logic);
    view.die();
    engine::MeshNode* soul = nullptr;
    // The soul is recognised by its emission colour alone, searching from the root and not just
    // the body.
    for (engine::MeshNode* part : meshes_below(*view.root())) {
        if (glm::distance(Vec3(part->material->emission), Vec3(0.75f, 0.9f, 1.0f)) < 0.02f) soul = part;
    }
    ASSERT_NE(soul, nullptr);
    // Only a blended material shows the fading tint.
    EXPECT_TRUE(soul->material->blended());
    engine::animator().update(0.8, 0.8);
    EXPECT_GT(soul->position.y, 0.7f);
    EXPECT_LT(soul->tint.a, 1.0f);
    // The animator outlives this test while the nodes do not, so whatever is still running is
    // dropped before the view and the world go.
    engine::animator().clear();
}

TEST(EnemyLooks, NewFormOfAFrozenMonsterKeepsHeadingIceAndBarHeight) {
    ShapeKit kit;
    engine::Node world;
    const ViewFrame frame;
    Monster m(false);
    m.logic->distance = 5.0f;
    EnemyView view(kit, world, *m.logic);  // walks along +x
    m.logic->freeze_timer = 3.0f;
    view.update(0.016f, frame);
    ASSERT_TRUE(view.shows_ice());
    m.logic->model_override = "wolf_rider";
    // No update runs between the swap and the next five checks, so heading, ice and bar height
    // must be carried over by refresh_model itself.
    view.refresh_model();
    EXPECT_EQ(view.shown_model(), "wolf_rider");
    // Turns the figure's local +z, its front, by its rotation; an x near 1 means it faces along
    // the path.
    const Vec3 facing = view.body()->rotation * Vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(facing.x, 1.0f, 1e-3f);
    EXPECT_TRUE(view.shows_ice());
    EXPECT_GT(glm::length(lit_part_glow(kit, view)), 0.0f);
    EXPECT_NEAR(view.bar()->position.y, 1.45f * m.data->model_scale, 1e-4f);
    view.update(0.016f, frame);  // still frozen
    EXPECT_NEAR(view.bar()->position.y, 1.45f * m.data->model_scale, 1e-4f);
}

std::shared_ptr<TowerData> tower_def(TowerData::Kind kind) {
    auto d = std::make_shared<TowerData>();
    d->id = "no_model_for_this_tower";
    d->kind = kind;
    return d;
}

TEST(TowerLooks, EachLevelAddsItsDetails) {
    ShapeKit kit;
    engine::Node world;
    // The rows build on each other: pips equal the level, and the flag from level 2 and the ring
    // from level 3 stay on later levels. The crystal appears at 4 with size 0.1 and grows to 0.15
    // at 5.
    const struct {
        int level;
        int pips;
        bool flag, ring;
        float crystal;
        bool runes;
    } cases[] = {{1, 1, false, false, 0.0f, false}, {2, 2, true, false, 0.0f, false}, {3, 3, true, true, 0.0f, false},
                 {4, 4, true, true, 0.1f, false},   {5, 5, true, true, 0.15f, true}};
    for (TowerData::Kind kind : {TowerData::ARCHER, TowerData::CANNON, TowerData::FROST}) {
        // Restarts for each kind, as heights are compared only between levels of the same tower.
        float last_top = 0.0f;
        for (const auto& c : cases) {
            TowerLogic logic(tower_def(kind), Cell(0, 0), Vec2(0.0f));
            logic.level = c.level;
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
    const Color roof(0.1f, 0.2f, 0.9f, 1.0f);
    const struct {
        TowerData::Kind kind;
        bool roof_shown;
    } cases[] = {{TowerData::ARCHER, false}, {TowerData::CANNON, false}, {TowerData::WIND, true}};
    // Wind is the control row: at the same level five it must keep the configured roof colour that
    // archer and cannon no longer show.
    for (const auto& c : cases) {
        auto def = tower_def(c.kind);
        def->roof_color = roof;
        TowerLogic logic(def, Cell(0, 0), Vec2(0.0f));
        logic.level = 5;
        TowerView view(kit, world, &logic, nullptr);
        const auto parts = meshes_below(*view.model());
        const bool roof_shown = std::any_of(parts.begin(), parts.end(), [&](engine::MeshNode* p) { return p->tint == roof; });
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
    // The two health values in this test bracket the point where the bar appears: 0.05 % missing
    // still counts as whole, 0.2 % missing does not.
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
    // Sparkles are added straight to the world beside the tower's own nodes, so they are counted
    // as growth over this number.
    const size_t alone = world.children().size();
    view.update(0.016f, frame);
    EXPECT_EQ(world.children().size(), alone);  // neither repaired nor stunned
    logic.repair_timer = 2.0f;
    view.update(0.5f, frame);
    EXPECT_EQ(world.children().size(), alone + 1);
    // Ten steps of 0.04 make 0.4 s, short of the half second, so the count must hold. The 0.2 s
    // step under stun brings it to 0.6 s, and the next sparkle is due.
    for (int i = 0; i < 10; ++i) view.update(0.04f, frame);
    EXPECT_EQ(world.children().size(), alone + 1);
    logic.repair_timer = 0.0f;
    logic.stun_timer = 2.0f;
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
    // The spring has two legs: 0.18 s up to an overshoot of 1.15, then 0.13 s back to 1, while x
    // stays at 1.
    engine::animator().update(0.18, 0.18);
    EXPECT_NEAR(view.model()->scale.y, 1.15f, 1e-3f);
    EXPECT_NEAR(view.model()->scale.x, 1.0f, 1e-5f);
    engine::animator().update(0.13, 0.13);
    EXPECT_NEAR(view.model()->scale.y, 1.0f, 1e-3f);

    auto shadows = [&] {
        std::vector<bool> out;
        for (engine::MeshNode* m : meshes_below(*view.model())) out.push_back(m->cast_shadow);
        return out;
    };
    const std::vector<bool> before = shadows();
    // Without a shadowless part the comparison after clear_ghost_tint would prove little:
    // switching every shadow on would pass too.
    ASSERT_NE(std::count(before.begin(), before.end(), false), 0);  // the flame glows without shadow
    view.set_ghost_tint(Color(0.2f, 1.0f, 0.3f, 0.45f));
    for (engine::MeshNode* m : meshes_below(*view.model())) {
        EXPECT_FALSE(m->cast_shadow);
        EXPECT_EQ(m->material, kit.clear());
    }
    view.clear_ghost_tint();
    EXPECT_EQ(shadows(), before);
    EXPECT_FALSE(view.power_bar()->cast_shadow);
}

}  // namespace
}  // namespace eld
