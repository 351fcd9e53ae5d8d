// The simulator's building bot, and the balance it guards: the first region's boss stage is won on
// Normal and lost on Extreme.
#include "src/level/build_bot.h"

#include <gtest/gtest.h>

#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

struct Outcome {
    bool won = false;
    int stars = 0;
    int built = 0;
    double gold_left = 0.0;
};

Outcome play_with_bot(LevelSetup setup) {
    NullPresenter quiet;
    Level level(quiet, setup);
    BuildBot bot(level);
    while (!level.is_over() && level.game_time() < 3600.0) {
        bot.think(Level::STEP);
        level.update(Level::STEP);
    }
    return {level.is_won(), level.stars(), bot.built(), level.economy.gold};
}

}  // namespace

TEST_F(RoundTest, BotBuildsBesideTheRouteAndWinsTheSmallMap) {
    Level level(view, line_setup());
    BuildBot bot(level);
    bot.think(Level::STEP);
    ASSERT_EQ(level.towers.size(), 2u);
    // Both beside the route, where a tower of range 4 sees the most of it.
    for (const auto& t : level.towers) EXPECT_LE(level.grid->dist_to_routes(t->pos), 2.0f);
    EXPECT_EQ(level.waves->current, 1);

    Outcome o = play_with_bot(line_setup());
    EXPECT_TRUE(o.won);
    EXPECT_EQ(o.stars, 3);
}

TEST_F(RoundTest, ValueOfATowerGrowsWithLevelAndSplash) {
    TowerData plain;
    plain.damage = {10, 20};
    plain.fire_rate = {1, 1};
    plain.splash_radius = {0, 0};
    TowerData splash = plain;
    splash.splash_radius = {1, 1};
    EXPECT_FLOAT_EQ(BuildBot::value_dps(plain, 1), 10.0f);
    EXPECT_FLOAT_EQ(BuildBot::value_dps(plain, 2), 20.0f);
    EXPECT_FLOAT_EQ(BuildBot::value_dps(splash, 1), 20.0f);
}

TEST_F(RoundTest, FirstBossStageIsWonOnNormalAndLostOnExtreme) {
    LevelSetup s;
    s.from_session = false;
    s.seed = 1;
    Outcome normal = play_with_bot(s);
    EXPECT_TRUE(normal.won);
    EXPECT_GE(normal.stars, 2);
    s.difficulty = "extreme";
    Outcome extreme = play_with_bot(s);
    EXPECT_FALSE(extreme.won);
}

}  // namespace eld::test
