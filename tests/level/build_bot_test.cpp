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

namespace eld::test {

// The whole first boss stage at 3×, frame by frame as the round screen drives it (three fixed steps
// per frame, the bot deciding once per frame), with every presenter call recorded: under the
// sanitizer build this walks every path of a real round from set-up to the end panel.
TEST_F(RoundTest, BotPlaysTheWholeBossStageAtTripleSpeedToVictory) {
    LevelSetup s;
    s.from_session = false;
    s.seed = 7;
    Level level(view, s);
    level.speed = 3;
    BuildBot bot(level);
    int frames = 0;
    while (!level.is_over() && frames < 60 * 60 * 20) {
        bot.think(Level::STEP * static_cast<float>(level.speed));
        const double before = level.game_time();
        level.advance_frame();
        ++frames;
        if (level.is_over()) break;
        ASSERT_NEAR(level.game_time() - before, 3.0 * Level::STEP, 1e-9) << "frame " << frames;
        ASSERT_EQ(level.speed, 3) << "frame " << frames;
    }
    ASSERT_TRUE(level.is_over()) << "still running after " << level.game_time() << " s";
    EXPECT_TRUE(level.is_won());
    EXPECT_EQ(level.speed, 1) << "the end of the round slows back down";
    EXPECT_GE(level.stars(), 2);
    EXPECT_GT(bot.built(), 0);
    EXPECT_EQ(level.waves->state, WaveRunner::FINISHED);
    EXPECT_TRUE(level.enemies.empty());
    EXPECT_EQ(level.stats.killed, level.stats.spawned) << "every monster died, none is left over";
    EXPECT_EQ(view.count("show_victory"), 1);
    EXPECT_EQ(view.count("monster_died"), level.stats.killed);
    // Three steps a frame: the frames number a third of the steps the round took.
    EXPECT_NEAR(frames * 3.0 * Level::STEP, level.game_time(), 3.0 * Level::STEP);
}

}  // namespace eld::test
