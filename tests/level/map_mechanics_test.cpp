// Fog, sandstorm, lava and the ground's speed factor, each on a small map of its own.
#include "src/level/map_mechanics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

using MM = MapMechanics;

// Steps until the wave runner takes the wave button again.
void run_until_startable(Level& level) {
    for (int i = 0; i < 20000 && !level.waves->can_start_next() && !level.is_over(); ++i) level.update(Level::STEP);
}

int count_with_text(const RecordingPresenter& view, std::string_view what, std::string_view part) {
    int n = 0;
    for (const auto& c : view.calls) n += c.what == what && c.text.find(part) != std::string::npos;
    return n;
}

}  // namespace

TEST_F(RoundTest, FogShortensTheRangeOfATowerInsideSoAMonsterBeyondItIsNotTargeted) {
    Level level(view, line_setup("fog"));
    ASSERT_EQ(level.mechanics->fog_banks().size(), 4u);
    EXPECT_EQ(view.count("fog_bank_added"), 4);
    const Vec2 bank = level.mechanics->fog_banks()[0].centre;
    // A buildable cell well inside bank 0 and 2 to 3 rows off the path (y = 7).
    Cell cell{-1, -1};
    for (int x = 2; x < 20 && cell.x < 0; ++x)
        for (int y : {4, 9, 3, 10}) {
            const Vec2 c = level.grid->cell_center({x, y});
            if (level.grid->is_buildable({x, y}) && glm::length(c - bank) < 2.5f) {
                cell = {x, y};
                break;
            }
        }
    ASSERT_GE(cell.x, 0) << "no free cell inside the first fog bank";
    TowerLogic* placed = level.build_tower(tower("bolt"), cell);
    ASSERT_NE(placed, nullptr);
    level.update(Level::STEP);
    EXPECT_FLOAT_EQ(placed->range_mult, MM::FOG_MULT);

    // A monster 3.6 away: inside the tower's 4.0 in clear air, beyond its 3.2 in the fog.
    auto place = [&](float reach) {
        EnemyLogic* m = level.spawn(enemy("grunt"));
        m->lateral = 0.0f;
        const float dy = std::fabs(placed->pos.y - 7.0f);
        m->distance = placed->pos.x + std::sqrt(reach * reach - dy * dy) - 0.5f;
        return m;
    };
    place(3.6f);
    view.clear();
    for (int i = 0; i < 10; ++i) level.update(Level::STEP);
    EXPECT_EQ(view.count("tower_recoiled"), 0);
    place(2.9f);
    for (int i = 0; i < 10; ++i) level.update(Level::STEP);
    EXPECT_GE(view.count("tower_recoiled"), 1);
    EXPECT_GT(view.count("fog_bank_moved"), 0);
}

TEST_F(RoundTest, FogBanksDriftInsideTheMapAndComeInTheSameOrderEveryRound) {
    Level a(view, line_setup("fog"));
    RecordingPresenter other;
    Level b(other, line_setup("fog"));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a.mechanics->fog_banks()[i].centre, b.mechanics->fog_banks()[i].centre);
        EXPECT_NEAR(glm::length(a.mechanics->fog_banks()[i].velocity), MM::FOG_SPEED, 1e-5);
    }
    // Five minutes of drift never carry a bank out of the map.
    for (int i = 0; i < 300 * 60; ++i) a.mechanics->update(Level::STEP);
    for (const auto& bank : a.mechanics->fog_banks()) {
        EXPECT_GT(bank.centre.x, 2.9f);
        EXPECT_LT(bank.centre.x, 24.0f - 2.9f);
        EXPECT_GT(bank.centre.y, 2.9f);
        EXPECT_LT(bank.centre.y, 14.0f - 2.9f);
    }
}

TEST_F(RoundTest, SandstormComesWithWavesFourEightAndTwelveOnly) {
    Level level(view, line_setup("storm"));
    // Two towers keep the citadel standing through twelve waves.
    ASSERT_NE(level.build_tower(tower("bolt"), {8, 3}), nullptr);
    ASSERT_NE(level.build_tower(tower("bolt"), {12, 3}), nullptr);
    for (int wave = 1; wave <= 12; ++wave) {
        run_until_startable(level);
        ASSERT_TRUE(level.start_next_wave()) << wave;
        const bool storm = wave % 4 == 0;
        EXPECT_EQ(level.mechanics->storm_warning() > 0.0f, storm) << "wave " << wave;
        // Let any storm blow over before the next wave.
        if (storm) RoundTest::run(level, MM::SANDSTORM_WARN + MM::SANDSTORM_TIME + 0.5f);
    }
    EXPECT_EQ(count_with_text(view, "banner", "Wüstenwind kommt!"), 3);
    EXPECT_EQ(count_with_text(view, "banner", "Wüstenwind! −25 % Reichweite"), 3);
}

TEST_F(RoundTest, SandstormStartsFourSecondsAfterItsWaveAndLastsFifteen) {
    Level level(view, line_setup("storm"));
    TowerLogic* placed = level.build_tower(tower("bolt"), {8, 3});
    ASSERT_NE(placed, nullptr);
    for (int wave = 1; wave <= 4; ++wave) {
        run_until_startable(level);
        ASSERT_TRUE(level.start_next_wave());
    }
    run(level, MM::SANDSTORM_WARN - 0.1f);
    EXPECT_FALSE(level.mechanics->sandstorm_active());
    EXPECT_FLOAT_EQ(placed->range_mult, 1.0f);
    run(level, 0.2f);
    EXPECT_TRUE(level.mechanics->sandstorm_active());
    EXPECT_FLOAT_EQ(placed->range_mult, 0.75f);
    // The veil comes up at 0.4 per second and stops at its full strength.
    run(level, 0.5f);
    EXPECT_NEAR(level.mechanics->storm_tint(), 0.4f * 0.6f, 0.02f);
    run(level, MM::SANDSTORM_TIME - 0.9f);
    EXPECT_TRUE(level.mechanics->sandstorm_active());
    EXPECT_FLOAT_EQ(level.mechanics->storm_tint(), MM::STORM_TINT);
    run(level, 0.5f);
    EXPECT_FALSE(level.mechanics->sandstorm_active());
    EXPECT_FLOAT_EQ(placed->range_mult, 1.0f);
    ASSERT_NE(view.last("storm_tint"), nullptr);
    EXPECT_LT(view.last("storm_tint")->a, MM::STORM_TINT);
}

TEST_F(RoundTest, LavaWaitsForTheWavesThenAnEruptionStrikesTheTowersWithinItsRadius) {
    Level level(view, line_setup("lava"));
    // The spot is (8.5, 3.5): cell (8, 3) stands on it, (10, 3) exactly 2.0 away, (11, 3) 3.0 away.
    TowerLogic* on_spot = level.build_tower(tower("bolt"), {8, 3});
    TowerLogic* at_rim = level.build_tower(tower("bolt"), {10, 3});
    TowerLogic* outside = level.build_tower(tower("bolt"), {11, 3});
    ASSERT_TRUE(on_spot && at_rim && outside);
    // In the build phase the lava sleeps.
    run(level, 60.0f);
    EXPECT_FLOAT_EQ(level.mechanics->lava_timer(), MM::LAVA_EVERY);
    ASSERT_TRUE(level.start_next_wave());
    run(level, MM::LAVA_EVERY - 0.1f);
    EXPECT_TRUE(level.mechanics->lava_warnings().empty());
    run(level, 0.2f);
    ASSERT_EQ(level.mechanics->lava_warnings().size(), 1u);
    EXPECT_EQ(level.mechanics->lava_warnings()[0].spot, Vec2(8.5f, 3.5f));
    EXPECT_EQ(view.count("lava_warning_added"), 1);
    EXPECT_EQ(count_with_text(view, "banner", "Der Schlund glüht auf"), 1);
    EXPECT_EQ(level.ruins.size(), 0u);
    run(level, MM::LAVA_WARN);
    EXPECT_TRUE(level.mechanics->lava_warnings().empty());
    EXPECT_EQ(view.count("lava_warning_removed"), 1);
    int eruptions = 0;
    for (const auto& c : view.calls) eruptions += c.what == "explosion" && c.a == 8.5f && c.c == MM::LAVA_RADIUS;
    EXPECT_EQ(eruptions, 1);
    // 120 against 100 hit points: both towers in the radius fall to ruins, the third stands unhurt.
    EXPECT_EQ(level.ruins.size(), 2u);
    ASSERT_EQ(level.towers.size(), 1u);
    EXPECT_EQ(level.towers[0].get(), outside);
    EXPECT_FALSE(outside->is_damaged());
}

TEST_F(RoundTest, IceSpeedsUpAndQuicksandSlowsTheMonstersOnThem) {
    struct Case {
        float distance;
        float factor;
    };
    Level level(view, line_setup("ice"));
    // Ice around x = 5, quicksand around x = 12 (distance along the route is x - 0.5).
    for (const Case c : {Case{4.5f, 1.5f}, Case{11.5f, 0.55f}, Case{8.0f, 1.0f}}) {
        EnemyLogic* m = level.spawn(enemy("grunt"), c.distance);
        m->lateral = 0.0f;
        const float before = m->distance;
        level.update(Level::STEP);
        EXPECT_FLOAT_EQ(m->terrain_mult, c.factor) << c.distance;
        EXPECT_NEAR(m->distance - before, 2.0f * c.factor * Level::STEP, 1e-4) << c.distance;
    }
}

}  // namespace eld::test
