// Allies in the round: a master tower's boulder and phoenix running from the citadel toward the
// portal, the phoenix tower's wait, and plague servants rising as zombies that strike, cap and fall.
#include <gtest/gtest.h>

#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

EnemyLogic* held(Level& level, const std::string& id, float d) {
    EnemyLogic* m = level.spawn(enemy(id), d);
    m->lateral = 0.0f;
    m->stun_timer = 100.0f;
    return m;
}

// A monster that dies poisoned while serving the tower.
void die_as_servant(Level& level, EnemyLogic& m, TowerLogic& tower) {
    m.servant_timer = 4.0f;
    m.servant_tower = &tower;
    m.apply_dot("poison", 1.0f, 5.0f, 1);
    level.kill_enemy(m);
}

int count(const Level& level, Ally::Kind kind) {
    int n = 0;
    for (const auto& a : level.allies) n += a->kind == kind ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(RoundTest, AGlacierChillsEverythingWithinItsRangeEveryFrame) {
    Level level(view, line_setup());
    level.economy.earn(100);
    // At (8.5, 3.5), 1.5 from the road, with a range of 3.
    ASSERT_NE(level.build_tower(tower("glacier"), Cell{8, 3}), nullptr);
    EnemyLogic* near = held(level, "grunt", 8.0f);
    EnemyLogic* flyer = held(level, "bat", 10.0f);
    EnemyLogic* far = held(level, "grunt", 12.0f);
    run(level, 1.0f);
    EXPECT_FLOAT_EQ(near->slow, 0.5f);
    EXPECT_FLOAT_EQ(flyer->slow, 0.5f);
    EXPECT_FLOAT_EQ(far->slow, 0.0f);
    // The chill lasts a quarter second after the last frame in range.
    near->knock_back(10.0f);
    run(level, 0.3f);
    EXPECT_FLOAT_EQ(near->slow, 0.0f);
}

TEST_F(RoundTest, ABoulderRollsFromTheCitadelAndStrikesEachWalkerOnce) {
    Level level(view, line_setup());
    level.economy.earn(100);
    TowerLogic* avalanche = level.build_tower(tower("avalanche"), Cell{8, 1});
    ASSERT_NE(avalanche, nullptr);
    EnemyLogic* grunt = held(level, "grunt", 10.0f);
    EnemyLogic* bat = held(level, "bat", 9.0f);
    EnemyLogic* boss = held(level, "boss", 6.0f);
    // Its period has run out: the next frame sends the boulder.
    avalanche->special_timer = 0.0f;
    level.update(Level::STEP);
    ASSERT_EQ(level.allies.size(), 1u);
    const Ally& boulder = *level.allies[0];
    EXPECT_EQ(boulder.kind, Ally::BOULDER);
    EXPECT_NEAR(boulder.dist, level.path().length() - Ally::START_BEFORE_END, 0.1f);
    // The grunt is thrown back into the boulder's way once more, but struck only once.
    run(level, 4.0f);
    EXPECT_NEAR(grunt->distance, 10.0f - Ally::PUSH, 1e-4f);
    EXPECT_FLOAT_EQ(grunt->hp, grunt->max_hp - 5.0f);
    EXPECT_NEAR(bat->distance, 9.0f, 1e-4f);
    EXPECT_FLOAT_EQ(bat->hp, bat->max_hp);
    EXPECT_NEAR(boss->distance, 6.0f - Ally::BOSS_PUSH, 1e-4f);
    EXPECT_FLOAT_EQ(boss->hp, boss->max_hp - 5.0f);
    // It rolls off at the portal, and its long period sends no other.
    run(level, 1.0f);
    EXPECT_TRUE(level.allies.empty());
}

TEST_F(RoundTest, ABoulderStrikesANewMonsterInTheDeadOnesPlace) {
    Level level(view, line_setup());
    level.economy.earn(100);
    TowerLogic* avalanche = level.build_tower(tower("avalanche"), Cell{8, 1});
    ASSERT_NE(avalanche, nullptr);
    avalanche->special_timer = 0.0f;
    EnemyLogic* first = held(level, "grunt", 16.5f);
    level.update(Level::STEP);
    ASSERT_EQ(level.allies.size(), 1u);
    ASSERT_LT(first->hp, first->max_hp);
    level.kill_enemy(*first);
    level.update(Level::STEP);
    // The round hands the dead monster's place to the next one, ahead of the boulder.
    EnemyLogic* next = held(level, "grunt", 13.0f);
    ASSERT_EQ(next, first);
    run(level, 1.0f);
    EXPECT_FLOAT_EQ(next->hp, next->max_hp - 5.0f);
    EXPECT_NEAR(next->distance, 13.0f - Ally::PUSH, 1e-4f);
}

TEST_F(RoundTest, APhoenixTowerWaitsForItsPhoenixAndSetsMonstersBurning) {
    Level level(view, line_setup());
    level.economy.earn(100);
    TowerLogic* nest = level.build_tower(tower("phoenix_nest"), Cell{8, 1});
    ASSERT_NE(nest, nullptr);
    EnemyLogic* bat = held(level, "bat", 8.0f);
    // One phoenix at a time, although the period (2 s) is far shorter than its flight.
    const float flight = (level.path().length() - Ally::START_BEFORE_END) / Ally::PHOENIX_SPEED;
    int most = 0;
    float first_at = -1.0f, gone_at = -1.0f, second_at = -1.0f;
    float burn = 0.0f;
    for (int step = 1; step <= int((2.0f + flight + 2.0f) / Level::STEP) && second_at < 0.0f; ++step) {
        level.update(Level::STEP);
        const float now = float(step) * Level::STEP;
        for (const DotEntry& d : bat->dots)
            if (d.kind == "burn") burn = std::max(burn, d.dps);
        const int n = count(level, Ally::PHOENIX);
        most = std::max(most, n);
        if (n == 1 && first_at < 0.0f) first_at = now;
        if (n == 0 && first_at >= 0.0f && gone_at < 0.0f) gone_at = now;
        if (n == 1 && gone_at >= 0.0f) second_at = now;
    }
    EXPECT_EQ(most, 1);
    EXPECT_NEAR(first_at, 2.0f, 0.05f) << "the first after one period";
    EXPECT_NEAR(gone_at - first_at, flight, 0.05f);
    ASSERT_GT(second_at, 0.0f) << "a second phoenix after the first";
    // The tower looks again once a second while its phoenix flies.
    EXPECT_LE(second_at - gone_at, 1.0f + Level::STEP);
    // The flyer it passed burned with the tower's effect power.
    EXPECT_FLOAT_EQ(burn, 6.0f);
    EXPECT_LT(bat->hp, bat->max_hp);

    // Sold, the tower takes its phoenix with it in the same frame.
    ASSERT_EQ(level.allies.size(), 1u);
    ASSERT_TRUE(level.sell_tower(*nest));
    level.update(Level::STEP);
    EXPECT_TRUE(level.allies.empty());
}

TEST_F(RoundTest, PoisonedServantsRiseAsZombiesUpToTheTowersCap) {
    Level level(view, line_setup());
    level.economy.earn(100);
    TowerLogic* plague = level.build_tower(tower("plague_servant"), Cell{8, 1});
    TowerLogic* other = level.build_tower(tower("plague_servant"), Cell{10, 1});
    ASSERT_TRUE(plague && other);
    auto grunt = enemy("grunt");

    EnemyLogic* first = held(level, "grunt", 7.0f);
    const float at = first->distance;
    die_as_servant(level, *first, *plague);
    ASSERT_EQ(level.allies.size(), 1u);
    const Ally& zombie = *level.allies[0];
    EXPECT_EQ(zombie.kind, Ally::ZOMBIE);
    EXPECT_FLOAT_EQ(zombie.dist, at);
    EXPECT_FLOAT_EQ(zombie.life, Ally::ZOMBIE_LIFE);
    EXPECT_EQ(first->servant_tower, nullptr);

    // Neither an unpoisoned servant nor one whose service ran out rises.
    EnemyLogic* clean = held(level, "grunt", 7.0f);
    clean->servant_timer = 4.0f;
    clean->servant_tower = plague;
    level.kill_enemy(*clean);
    EnemyLogic* lapsed = held(level, "grunt", 7.0f);
    lapsed->apply_dot("poison", 1.0f, 5.0f, 1);
    lapsed->servant_tower = plague;
    level.kill_enemy(*lapsed);
    EXPECT_EQ(level.allies.size(), 1u);
    EXPECT_EQ(lapsed->servant_tower, nullptr);

    for (int i = 0; i < 4; ++i) die_as_servant(level, *held(level, "grunt", 7.0f), *plague);
    EXPECT_EQ(level.allies_of(*plague), Level::MAX_ZOMBIES) << "no fifth zombie";
    die_as_servant(level, *held(level, "grunt", 7.0f), *other);
    EXPECT_EQ(level.allies_of(*other), 1) << "another tower's zombies do not count against it";

    // Sold, the tower leaves its zombies walking; a servant dying after the sale raises none.
    EnemyLogic* late = held(level, "grunt", 7.0f);
    late->servant_timer = 4.0f;
    late->servant_tower = plague;
    ASSERT_TRUE(level.sell_tower(*plague));
    late->apply_dot("poison", 1.0f, 5.0f, 1);
    level.kill_enemy(*late);
    level.update(Level::STEP);
    EXPECT_EQ(count(level, Ally::ZOMBIE), Level::MAX_ZOMBIES + 1);
}

TEST_F(RoundTest, AZombieStrikesTheFirstWalkerOnceASecondAndFallsAfterItsLife) {
    Level level(view, line_setup());
    level.economy.earn(100);
    TowerLogic* plague = level.build_tower(tower("plague_servant"), Cell{8, 1});
    ASSERT_NE(plague, nullptr);
    // A flyer first in the list and right beside it: the zombie strikes the walker behind.
    EnemyLogic* bat = held(level, "bat", 9.9f);
    EnemyLogic* walker = held(level, "brute", 9.7f);
    die_as_servant(level, *held(level, "grunt", 10.0f), *plague);
    ASSERT_EQ(level.allies.size(), 1u);
    level.update(Level::STEP);
    EXPECT_FLOAT_EQ(walker->hp, walker->max_hp - 4.0f);
    EXPECT_FLOAT_EQ(bat->hp, bat->max_hp);
    // Not again within the second, then again.
    run(level, 0.95f);
    EXPECT_FLOAT_EQ(walker->hp, walker->max_hp - 4.0f);
    run(level, 0.1f);
    EXPECT_FLOAT_EQ(walker->hp, walker->max_hp - 8.0f);
    // Six seconds after rising it falls apart in a small green burst.
    view.clear();
    run(level, 4.8f);
    ASSERT_EQ(level.allies.size(), 1u);
    run(level, 0.3f);
    EXPECT_TRUE(level.allies.empty());
    const auto* burst = view.last("explosion");
    ASSERT_NE(burst, nullptr);
    EXPECT_FLOAT_EQ(burst->c, 0.4f);
}

TEST_F(RoundTest, AZombieNearThePortalFallsWhenItReachesIt) {
    Level level(view, line_setup());
    level.economy.earn(100);
    TowerLogic* plague = level.build_tower(tower("plague_servant"), Cell{8, 1});
    ASSERT_NE(plague, nullptr);
    die_as_servant(level, *held(level, "grunt", 0.5f), *plague);
    ASSERT_EQ(level.allies.size(), 1u);
    run(level, 0.5f / Ally::ZOMBIE_SPEED + 0.05f);
    EXPECT_TRUE(level.allies.empty());
}

}  // namespace eld::test
