// What a player sees of monsters: health bars, elite and ice skins, kind marks, the soul and new forms.
#include "src/enemies/presentation/enemy_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/animator.h"
#include "engine/render/mesh_node.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/enemies/enemy_logic.h"
#include "tests/view_support.h"

namespace eld {
namespace {

using test::meshes_below;
using test::Monster;

Vec3 linear(Vec3 c) { return glm::pow(c, Vec3(2.2f)); }

// The light a body part built on the plain lit material gives off (the skin's share shows there
// alone), as the renderer sees it: linear colour times energy.
Vec3 lit_part_glow(ShapeKit& kit, EnemyView& view) {
    for (engine::MeshNode* m : meshes_below(*view.body())) {
        if (m->material->roughness == kit.lit()->roughness && !m->material->blended())
            return linear(Vec3(m->material->emission)) * m->material->emission_energy;
    }
    return Vec3(-1.0f);
}

TEST(EnemyLooks, EliteGoldGivesWayToIceAndComesBackAfterThawing) {
    ShapeKit kit;
    engine::Node world;
    const ViewFrame frame;
    const Vec3 gold = linear(Vec3(EnemyView::ELITE_OVERLAY.glow)) * (0.6f * 0.25f);
    const Vec3 ice = linear(Vec3(EnemyView::ICE_OVERLAY.glow)) * (0.6f * 0.65f);
    const struct {
        bool elite;
        bool frozen;
        Vec3 glow;
    } cases[] = {{false, false, Vec3(0.0f)}, {true, false, gold}, {false, true, ice}, {true, true, ice}};
    for (const auto& c : cases) {
        Monster m(c.elite);
        EnemyView view(kit, world, *m.logic);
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
    EXPECT_EQ(a.bar()->material, b.bar()->material);
    EXPECT_NEAR(a.bar()->param.x, 0.4f, 1e-4f);
    EXPECT_FALSE(a.bar()->cast_shadow);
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
        if (m->material->emission_energy > 0.0f && glm::distance(Vec3(m->material->emission), color) < 0.02f)
            return true;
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
    } cases[] = {{"scorpion", sting, true},
                 {"digger", sting, false},
                 {"shaman", shaman_orb, true},
                 {"shade", shaman_orb, false}};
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
    for (engine::MeshNode* part : meshes_below(*view.root())) {
        if (glm::distance(Vec3(part->material->emission), Vec3(0.75f, 0.9f, 1.0f)) < 0.02f) soul = part;
    }
    ASSERT_NE(soul, nullptr);
    // Only a blended material shows the fading tint.
    EXPECT_TRUE(soul->material->blended());
    engine::animator().update(0.8, 0.8);
    EXPECT_GT(soul->position.y, 0.7f);
    EXPECT_LT(soul->tint.a, 1.0f);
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
    view.refresh_model();
    EXPECT_EQ(view.shown_model(), "wolf_rider");
    const Vec3 facing = view.body()->rotation * Vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(facing.x, 1.0f, 1e-3f);
    EXPECT_TRUE(view.shows_ice());
    EXPECT_GT(glm::length(lit_part_glow(kit, view)), 0.0f);
    EXPECT_NEAR(view.bar()->position.y, 1.45f * m.data->model_scale, 1e-4f);
    view.update(0.016f, frame);  // still frozen: the bar stays, only nudged towards the eye
    EXPECT_NEAR(view.bar()->position.y, 1.45f * m.data->model_scale + 0.02f * frame.to_camera.y, 1e-4f);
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
    for (const auto& c : a.root()->children()) plain_scale = std::max(plain_scale, c->scale.x);
    for (const auto& c : b.root()->children()) elite_scale = std::max(elite_scale, c->scale.x);
    EXPECT_NEAR(elite_scale / plain_scale, EnemyView::ELITE_SCALE, 1e-3f);

    plain.logic->freeze_timer = 3.0f;
    const Vec3 held = a.root()->position;
    plain.logic->distance = 10.0f;
    for (int i = 0; i < 30; ++i) a.update(0.016f, frame);
    EXPECT_EQ(a.root()->position, held);
    plain.logic->freeze_timer = 0.0f;
    a.update(0.016f, frame);
    // Thawed: moves towards the logic smoothly, not in one jump.
    EXPECT_GT(a.root()->position.x, held.x);
    EXPECT_LT(a.root()->position.x, 10.0f);
}

}  // namespace
}  // namespace eld

namespace eld {
namespace {

// Each status shows its own mark over the monster, left to right in a fixed order, and none while
// the monster is burrowed; marks go when the status ends.
TEST(EnemyView, StatusMarksFollowTheMonstersEffects) {
    ShapeKit kit;
    engine::Node world;
    Monster m;
    EnemyView view(kit, world, *m.logic);
    const ViewFrame frame;
    const auto shown = [&] {
        std::string s;
        for (int i = 0; i < EnemyView::STATUS_COUNT; ++i) s += view.shows_status(EnemyView::Status(i)) ? '1' : '0';
        return s;
    };
    view.update(0.016f, frame);
    EXPECT_EQ(shown(), "00000");
    EnemyLogic& e = *m.logic;
    e.slow = 0.4f;
    e.slow_timer = 2.0f;
    e.dots.push_back({"burn", 5.0f, 3.0f, 0});
    e.dots.push_back({"poison", 2.0f, 3.0f, 0});
    e.shield = 10.0f;
    view.update(0.016f, frame);
    EXPECT_EQ(shown(), "10111");
    // Left to right along the screen in the order above, above the bar's height.
    const float x_slow = glm::dot(view.status_mark(EnemyView::SLOWED)->position, frame.camera_right);
    const float x_burn = glm::dot(view.status_mark(EnemyView::BURNING)->position, frame.camera_right);
    const float x_shield = glm::dot(view.status_mark(EnemyView::SHIELDED)->position, frame.camera_right);
    EXPECT_LT(x_slow, x_burn);
    EXPECT_LT(x_burn, x_shield);
    EXPECT_GT(view.status_mark(EnemyView::BURNING)->position.y, view.bar()->position.y);
    // Frozen takes the place of slowed; a burrowed monster shows none.
    e.freeze_timer = 1.0f;
    view.update(0.016f, frame);
    EXPECT_EQ(shown(), "01111");
    e.freeze_timer = 0.0f;
    e.burrow_timer = 1.0f;
    view.update(0.016f, frame);
    EXPECT_EQ(shown(), "00000");
    e.burrow_timer = 0.0f;
    e.dots.clear();
    e.slow_timer = 0.0f;
    e.shield = 0.0f;
    view.update(0.016f, frame);
    EXPECT_EQ(shown(), "00000");
}

// Far from the eye the bar and the marks grow to their least size on screen; near it they keep
// their own size.
TEST(EnemyView, BarAndMarksKeepALeastSizeOnScreen) {
    ShapeKit kit;
    engine::Node world;
    Monster m;
    EnemyView view(kit, world, *m.logic);
    m.logic->hp = m.logic->max_hp * 0.5f;
    m.logic->shield = 5.0f;
    ViewFrame frame;
    // 1000 UI pixels per unit at distance 1: at distance 2 a unit spans 500 px.
    frame.px_per_unit = 1000.0f;
    const Vec3 at = view.root()->position;
    for (float dist : {2.0f, 40.0f, 120.0f}) {
        frame.eye = at + Vec3(0.0f, dist, 0.0f);
        view.update(0.016f, frame);
        const float bar_px = view.bar()->scale.x * frame.px_per_unit / glm::length(frame.eye - at);
        const float mark_px =
            view.status_mark(EnemyView::SHIELDED)->scale.x * frame.px_per_unit / glm::length(frame.eye - at);
        if (dist == 2.0f) {
            EXPECT_FLOAT_EQ(view.bar()->scale.x, EnemyView::BAR_WIDTH);
            EXPECT_FLOAT_EQ(view.status_mark(EnemyView::SHIELDED)->scale.x, EnemyView::MARK_SIZE);
        } else {
            // Measured from the figure's foot, a little below the bar: within a few per cent.
            EXPECT_NEAR(bar_px, ViewFrame::MIN_BAR_WIDTH_PX, ViewFrame::MIN_BAR_WIDTH_PX * 0.05f) << dist;
            EXPECT_NEAR(mark_px, ViewFrame::MIN_MARK_PX, ViewFrame::MIN_MARK_PX * 0.05f) << dist;
            // The bar keeps its proportions.
            EXPECT_NEAR(view.bar()->scale.x / view.bar()->scale.y, EnemyView::BAR_WIDTH / EnemyView::BAR_HIGH, 1e-3f);
        }
    }
}

}  // namespace
}  // namespace eld

namespace eld {
namespace {

using test::Monster;

// What the abilities look like: each look shows while its state holds and goes with it.
TEST(EnemyView, AbilityLooksFollowTheMonstersState) {
    ShapeKit kit;
    engine::Node world;
    const ViewFrame frame;
    struct Case {
        const char* name;
        std::function<void(EnemyLogic&)> make;
        bool mound, bubble, rage;
        int pips;
    };
    const Case cases[] = {
        {"plain", [](EnemyLogic&) {}, false, false, false, 0},
        {"burrowed", [](EnemyLogic& e) { e.burrow_timer = 1.0f; }, true, false, false, 0},
        {"shielded", [](EnemyLogic& e) { e.shield_max = e.shield = 20.0f; }, false, true, false, 0},
        {"shielded but burrowed", [](EnemyLogic& e) { e.shield = 20.0f, e.burrow_timer = 1.0f; }, true, false, false,
         0},
        {"in a rage", [](EnemyLogic& e) { e.dmg_mult = 1.5f; }, false, false, true, 0},
        {"a boss in its second phase", [](EnemyLogic& e) { e.phase = 2; }, false, false, false, 2},
    };
    for (const Case& c : cases) {
        Monster m;
        m.data->rank = 2;
        EnemyView view(kit, world, *m.logic);
        c.make(*m.logic);
        view.update(0.016f, frame);
        EXPECT_EQ(view.shows_mound(), c.mound) << c.name;
        EXPECT_EQ(view.shows_bubble(), c.bubble) << c.name;
        EXPECT_EQ(view.shows_rage(), c.rage) << c.name;
        EXPECT_EQ(view.phase_pips(), c.pips) << c.name;
        // The state ends: the look goes.
        *m.logic = EnemyLogic(m.data, m.path, Vec2(30.0f, 0.0f), 1.0f);
        view.update(0.016f, frame);
        EXPECT_FALSE(view.shows_mound() || view.shows_bubble() || view.shows_rage() || view.phase_pips() > 0) << c.name;
        view.remove();
    }
    // A monster of rank 0 shows no phase pips even when a phase is set.
    Monster plain;
    EnemyView view(kit, world, *plain.logic);
    plain.logic->phase = 1;
    view.update(0.016f, frame);
    EXPECT_EQ(view.phase_pips(), 0);
    view.remove();
}

// Burning, poisoned and slowed show on the figure too, so they read without the marks' colours; a
// hidden monster shows none of them.
TEST(EnemyView, StatusShowsOnTheFigure) {
    ShapeKit kit;
    engine::Node world;
    const ViewFrame frame;
    Monster m;
    EnemyView view(kit, world, *m.logic);
    EnemyLogic& e = *m.logic;
    e.dots.push_back({"burn", 5.0f, 3.0f, 0});
    view.update(0.016f, frame);
    EXPECT_TRUE(view.shows_flames());
    EXPECT_FALSE(view.shows_poison_bubbles() || view.shows_chill());
    e.dots.push_back({"poison", 2.0f, 3.0f, 0});
    e.slow = 0.3f;
    e.slow_timer = 1.0f;
    view.update(0.016f, frame);
    EXPECT_TRUE(view.shows_flames() && view.shows_poison_bubbles() && view.shows_chill());
    e.burrow_timer = 1.0f;
    view.update(0.016f, frame);
    EXPECT_FALSE(view.shows_flames() || view.shows_poison_bubbles() || view.shows_chill());
    e.burrow_timer = 0.0f;
    e.dots.clear();
    e.slow_timer = 0.0f;
    view.update(0.016f, frame);
    EXPECT_FALSE(view.shows_flames() || view.shows_poison_bubbles() || view.shows_chill());
    view.remove();
}

// A stealthed monster's faint figure breathes between two alphas instead of standing still.
TEST(EnemyView, StealthShimmers) {
    ShapeKit kit;
    engine::Node world;
    const ViewFrame frame;
    Monster m;
    m.logic->stealthed = true;
    EnemyView view(kit, world, *m.logic);
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 120; ++i) {
        view.update(1.0f / 60.0f, frame);
        low = std::min(low, view.shimmer());
        high = std::max(high, view.shimmer());
        EXPECT_GE(view.shimmer(), EnemyView::SHIMMER_LOW - 1e-4f);
        EXPECT_LE(view.shimmer(), EnemyView::SHIMMER_HIGH + 1e-4f);
    }
    EXPECT_GT(high - low, 0.15f);
    m.logic->revealed = true;
    view.update(1.0f / 60.0f, frame);
    EXPECT_FLOAT_EQ(view.shimmer(), 1.0f);
    view.remove();
}

}  // namespace
}  // namespace eld
