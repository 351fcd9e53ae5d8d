// Ambience layers per theme and quality (counts, not pixels), the sky table, clouds and birds.
#include "src/map/presentation/ambience.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/user_files.h"
#include "engine/render/gpu_particles.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/progression/progress.h"
#include "src/progression/settings.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

// Width and depth of the map. The emission box, cloud wrap and bird bounds below are computed from
// MAP.x, not written out as numbers.
constexpr Vec2 MAP{48.0f, 28.0f};

// Filled by position both in build() and in the table rows, so the order of the fields must stay
// particles, emitters, birds, clouds.
struct Counts {
    int particles, emitters, birds, clouds;
};

// Passes the quality in directly, so the stored player settings play no part. The kit and the
// parent node are declared before the ambience and so outlive it; the counts are copied out before
// all three go.
Counts build(const std::string& theme, int quality) {
    ShapeKit kit;
    engine::Node world;
    Ambience a(kit, world);
    a.setup(MAP, theme, quality);
    return {a.particle_count(), static_cast<int>(a.emitters().size()), a.bird_count(), a.cloud_count()};
}

TEST(Ambience, EachThemeAndQualityBuildsItsLayers) {
    using S = Settings;
    struct Case {
        const char* theme;
        int quality;
        Counts want;
    };
    // Scaled counts are cut down, not rounded: 1.5 birds give 1. The MEDIUM meadow row fits a
    // factor of 0.6, where 14.4 particles give 14 and 5 birds give 3.
    const Case cases[] = {
        {"meadow", S::LOW, {7, 1, 1, 0}},        // 24 x 0.3 = 7.2, 5 x 0.3 = 1.5
        {"meadow", S::MEDIUM, {14, 1, 3, 4}},    //
        {"meadow", S::HIGH, {24, 1, 5, 4}},      //
        {"forest", S::LOW, {18, 1, 0, 0}},       // 2 x 0.3 = 0.6: no bird
        {"forest", S::HIGH, {60, 1, 2, 4}},      //
        {"snow", S::HIGH, {260, 1, 0, 4}},       //
        {"desert", S::MEDIUM, {84, 1, 1, 4}},    //
        {"volcano", S::HIGH, {280, 2, 0, 0}},    // embers and ash, never clouds
        {"volcano", S::LOW, {84, 2, 0, 0}},      // 48 + 36
        {"swamp", S::HIGH, {50, 1, 0, 4}},       //
        {"coast", S::HIGH, {90, 1, 6, 4}},       //
        {"sky", S::LOW, {9, 1, 1, 0}},           //
        {"shadow", S::HIGH, {120, 1, 0, 0}},     //
        {"celestial", S::HIGH, {120, 2, 0, 4}},  //
        {"jungle", S::HIGH, {0, 0, 0, 4}},       // unknown: nothing alive, but clouds
        {"jungle", S::LOW, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Counts got = build(c.theme, c.quality);
        // Names the row in a failure message; the checks are not fatal, so one bad row does not
        // hide the rest.
        const std::string at = std::string(c.theme) + " quality " + std::to_string(c.quality);
        EXPECT_EQ(got.particles, c.want.particles) << at;
        EXPECT_EQ(got.emitters, c.want.emitters) << at;
        EXPECT_EQ(got.birds, c.want.birds) << at;
        EXPECT_EQ(got.clouds, c.want.clouds) << at;
    }
}

TEST(Ambience, ParticlesAreAlreadyInFullSwingAndFadeInAndOut) {
    ShapeKit kit;
    engine::Node world;
    Ambience a(kit, world);
    a.setup(MAP, "snow", Settings::HIGH);
    // Fatal, because the next line reads the first emitter.
    ASSERT_EQ(a.emitters().size(), 1u);
    const engine::GpuParticles& p = *a.emitters()[0];
    EXPECT_FLOAT_EQ(p.lifetime, 7.0f);
    // The start lies one lifetime, 7 s, in the past, so the first particles have already lived a
    // full life and the snow does not begin with an empty sky.
    EXPECT_NEAR(p.emit_start, engine::game_clock().now() - p.lifetime, 1e-6);
    EXPECT_TRUE(p.fade_edges);
    // Without gravity the flakes keep a steady speed; their fall comes from the direction alone.
    EXPECT_EQ(p.gravity, Vec3(0.0f));
    // The snow falls along its velocity over a box wider than the map.
    EXPECT_GT(p.direction.x, 0.0f);
    EXPECT_LT(p.direction.y, 0.0f);
    // 48 x 0.6 = 28.8, a half extent: the box is 57.6 across against a map of 48.
    EXPECT_FLOAT_EQ(p.emission_box.x, MAP.x * 0.6f);
}

TEST(Ambience, UnknownThemeGetsTheMeadowSky) {
    // The reference is held across further lookups, so those must not move or overwrite the
    // record.
    const SkyRecord& meadow = Ambience::sky_for("meadow");
    EXPECT_EQ(Ambience::sky_for("jungle").top, meadow.top);
    EXPECT_FLOAT_EQ(Ambience::sky_for("desert").energy, 1.25f);
    EXPECT_FLOAT_EQ(Ambience::sky_for("shadow").ambient, 0.55f);
    // Shows that top colours do differ between themes; if all were equal, the fallback check above
    // would prove nothing.
    EXPECT_NE(Ambience::sky_for("volcano").top, meadow.top);
}

TEST(Ambience, CloudsDriftAcrossAndComeBackFromTheOtherSideKeepingTheirDepth) {
    ShapeKit kit;
    engine::Node world;
    Ambience a(kit, world);
    a.setup(MAP, "meadow", Settings::HIGH);
    ASSERT_EQ(a.cloud_count(), 4);
    engine::Node* cloud = a.clouds()[0];
    // Places the cloud 0.1 short of the wrap edge. The first update moves it 0.06 in 0.1 s, a
    // speed of 0.6, and leaves it 0.04 short; the second moves it 0.3 and takes it over.
    cloud->position.x = MAP.x + Ambience::CLOUD_WRAP - 0.1f;
    const float depth = cloud->position.z;
    a.update(0.1f);
    EXPECT_NEAR(cloud->position.x, MAP.x + Ambience::CLOUD_WRAP - 0.04f, 1e-4);
    a.update(0.5f);
    // The cloud restarts exactly at the far edge; the overshoot of 0.26 is not carried over.
    EXPECT_FLOAT_EQ(cloud->position.x, -Ambience::CLOUD_WRAP);
    EXPECT_FLOAT_EQ(cloud->position.z, depth);
}

TEST(Ambience, BirdsCircleHighAboveTheMap) {
    ShapeKit kit;
    engine::Node world;
    Ambience a(kit, world);
    a.setup(MAP, "coast", Settings::HIGH);
    ASSERT_EQ(a.bird_count(), 6);
    const Vec3 before = a.birds()[0]->position;
    a.update(1.0f);
    const Vec3 after = a.birds()[0]->position;
    EXPECT_NE(before, after);
    for (engine::Node* b : a.birds()) {
        // Checked for every bird after a full second of flight, so the limits hold for moved
        // positions and not just for the starting ones.
        EXPECT_GE(b->position.y, 4.8f);
        EXPECT_LE(b->position.y, 6.2f);
        // Circle centres lie in the middle 40 % of the map; radii are at most 8.
        EXPECT_GT(b->position.x, MAP.x * 0.3f - 8.1f);
        EXPECT_LT(b->position.x, MAP.x * 0.7f + 8.1f);
    }
}

TEST(Ambience, FollowsTheQualitySettingLive) {
    test::TempDir dir;
    // The user folder is set before the reload, so that the settings are read from the temporary
    // directory.
    engine::UserFiles::set_root(dir.path());
    Progress::reload();
    Settings::set_quality(Settings::HIGH);
    ShapeKit kit;
    engine::Node world;
    Ambience a(kit, world);
    // No quality is given here, so the ambience takes the stored one and follows it from then on.
    a.setup(MAP, "meadow");
    EXPECT_EQ(a.particle_count(), 24);
    EXPECT_EQ(a.cloud_count(), 4);
    Settings::set_quality(Settings::LOW);
    // The new setting takes effect in update(), which rebuilds the layers to the LOW meadow counts
    // of the table above.
    a.update(0.016f);
    EXPECT_EQ(a.quality(), Settings::LOW);
    EXPECT_EQ(a.particle_count(), 7);
    EXPECT_EQ(a.bird_count(), 1);
    EXPECT_EQ(a.cloud_count(), 0);
    // One ambience root under the parent, never a second one left behind.
    EXPECT_EQ(world.children().size(), 1u);
}

}  // namespace
}  // namespace eld
