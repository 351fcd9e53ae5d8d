// Monster abilities carried out by the round: summons through the pending spawns and their cap, towers
// struck, stunned, drained and falling to ruins.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

class RoundAbilities : public RoundTest {};

// A monster that stands still at distance 8 of the line map, beside the tower cell (8, 3).
std::shared_ptr<EnemyData> standing(const char* ability) {
    auto d = std::make_shared<EnemyData>();
    d->id = ability;
    d->display_name = ability;
    d->max_hp = 1.0e6f;
    d->speed = 0.0f;
    d->ability = ability;
    return d;
}

constexpr Cell BESIDE{8, 3};

}  // namespace

// A definition made in code may summon itself: the round caps the chain instead of filling the map.
TEST_F(RoundAbilities, SummonChainsStopAtTheCap) {
    Level level(view, line_setup());
    auto breeder = standing("summon");
    breeder->ability_period = 0.1f;
    breeder->spawn = breeder;
    breeder->spawn_count = 50;
    level.spawn(breeder, 8.0f);
    size_t most = 0;
    for (int i = 0; i < 300; ++i) {
        level.update(Level::STEP);
        most = std::max(most, level.enemies.size());
    }
    EXPECT_EQ(most, static_cast<size_t>(Level::MAX_MONSTERS));
    breeder->spawn.reset();
}

TEST_F(RoundAbilities, LichMinionsCountForItAndItsCurseLeavesARuin) {
    Level level(view, line_setup());
    level.economy.earn(100);
    TowerLogic* tower = level.build_tower(test::tower("bolt"), BESIDE);
    ASSERT_TRUE(tower);
    auto lich = standing("lich");
    lich->rank = 2;
    lich->spawn = enemy("grunt");
    lich->spawn_count = 2;
    lich->ability_period = 0.5f;
    lich->tower_damage = 400.0f;  // 100 a second to every tower within 3.5
    EnemyLogic* boss = level.spawn(lich, 8.0f);
    run(level, 0.6f);
    EXPECT_EQ(boss->minions, 2);
    int minions = 0;
    for (const EnemyLogic* m : level.enemies) minions += m->summoner == boss ? 1 : 0;
    EXPECT_EQ(minions, 2);
    run(level, 1.6f);
    EXPECT_TRUE(level.towers.empty());
    ASSERT_EQ(level.ruins.size(), 1u);
    EXPECT_EQ(level.ruins[0].cell, BESIDE);
    EXPECT_EQ(view.count("ruin_added"), 1);
}

TEST_F(RoundAbilities, StompStunsAndHitsTowersAndTheOgreRages) {
    Level level(view, line_setup());
    level.economy.earn(100);
    TowerLogic* tower = level.build_tower(test::tower("bolt"), BESIDE);
    ASSERT_TRUE(tower);
    auto ogre = standing("ogre");
    ogre->ability_power = 30.0f;
    ogre->ability_period = 0.5f;
    ogre->rank = 1;
    EnemyLogic* king = level.spawn(ogre, 8.0f);
    run(level, 0.55f);
    EXPECT_NEAR(tower->hp, tower->max_hp() - 30.0f, 1e-3f);
    EXPECT_GT(tower->stun_timer, 1.9f);
    EXPECT_GE(view.count("vibrate"), 1);
    king->hp = king->max_hp * 0.3f;
    run(level, Level::STEP);
    EXPECT_FLOAT_EQ(king->dmg_mult, 1.5f);
    EXPECT_TRUE(view.has("banner", "Der Ogerkönig gerät in Raserei!"));
}

TEST_F(RoundAbilities, StingWearsATowerDownToRuins) {
    Level level(view, line_setup());
    level.economy.earn(100);
    ASSERT_TRUE(level.build_tower(test::tower("bolt"), BESIDE));
    auto scorpion = standing("sting");
    scorpion->tower_attack = EnemyData::ATTACK_RANGED;
    scorpion->tower_damage = 1.0f;
    scorpion->tower_interval = 3.0f;
    scorpion->ability_power = 30.0f;  // 30 a second for 4 s: more than the tower holds
    level.spawn(scorpion, 8.0f);
    run(level, 8.0f);
    EXPECT_TRUE(level.towers.empty());
    EXPECT_EQ(level.ruins.size(), 1u);
}

}  // namespace eld::test

namespace eld::test {

// Route choice draws from the round's own generator: the same seed sends the same monsters the same
// ways, another seed other ways, and both routes of the fork see walkers.
TEST_F(RoundAbilities, RouteChoiceFollowsTheRoundsSeed) {
    const auto routes_of = [&](uint64_t seed) {
        LevelSetup s;
        s.map = "data/levels/m01_l4";  // one portal, two routes
        s.seed = seed;
        s.from_session = false;
        Level level(view, s);
        std::vector<int> taken;
        auto goblin = engine::load_record<EnemyData>("data/enemies/goblin");
        for (int i = 0; i < 40; ++i) {
            EnemyLogic* m = level.spawn(goblin);
            taken.push_back(m->path == level.routes[0] ? 0 : 1);
        }
        return taken;
    };
    const auto a = routes_of(3), b = routes_of(3), c = routes_of(4);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    const int second = static_cast<int>(std::count(a.begin(), a.end(), 1));
    EXPECT_GT(second, 0);
    EXPECT_LT(second, 40);
}

}  // namespace eld::test
