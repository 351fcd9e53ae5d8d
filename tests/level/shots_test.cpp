// How towers' shots reach monsters: instant chains, homing shots that vanish with their target,
// lobbed shots that land regardless, and extra targets of multi-target towers.
#include <gtest/gtest.h>

#include "tests/level/round_fixture.h"

namespace eld::test {

TEST_F(RoundTest, ChainHitsAtOnceWithoutProjectile) {
    Level level(view, line_setup());
    level.economy.earn(100);
    ASSERT_NE(level.build_tower(tower("zapper"), Cell{8, 3}), nullptr);
    EnemyLogic* a = level.spawn(enemy("grunt"), 8.0f);
    EnemyLogic* b = level.spawn(enemy("grunt"), 9.0f);
    level.update(Level::STEP);
    EXPECT_EQ(view.count("projectile_added"), 0);
    EXPECT_LT(a->hp, a->max_hp);
    EXPECT_LT(b->hp, b->max_hp);
    EXPECT_GE(view.count("bolt"), 2);
}

TEST_F(RoundTest, HomingShotVanishesWithItsTargetButLobbedShotLands) {
    struct Case {
        const char* tower;
        bool lands;
    };
    for (const Case c : {Case{"bolt", false}, Case{"mortar", true}}) {
        view.clear();
        Level level(view, line_setup());
        ASSERT_NE(level.build_tower(tower(c.tower), Cell{8, 2}), nullptr);
        EnemyLogic* target = level.spawn(enemy("brute"), 7.0f);
        target->stun_timer = 100.0f;  // stands still where the shot lands
        level.update(Level::STEP);
        ASSERT_EQ(level.projectiles.size(), 1u) << c.tower;
        // The target dies in flight; a second monster takes its place.
        Vec2 spot = target->position();
        level.damage_enemy(*target, 1.0e9f);
        EnemyLogic* other = level.spawn(enemy("brute"), 7.0f);
        other->stun_timer = 100.0f;
        other->lateral = target->lateral;
        ASSERT_NEAR(glm::length(other->position() - spot), 0.0f, 1e-4);
        for (int i = 0; i < 120 && !level.projectiles.empty(); ++i) level.update(Level::STEP);
        EXPECT_TRUE(level.projectiles.empty());
        EXPECT_EQ(view.count("projectile_removed"), 1);
        EXPECT_EQ(other->hp < other->max_hp, c.lands) << c.tower;
    }
}

TEST_F(RoundTest, MultiTargetTowerAlsoShootsThoseFarthestAlong) {
    Level level(view, line_setup());
    ASSERT_NE(level.build_tower(tower("volley"), Cell{8, 3}), nullptr);
    auto grunt = enemy("grunt");
    EnemyLogic* rear = level.spawn(grunt, 5.0f);
    EnemyLogic* middle = level.spawn(grunt, 7.0f);
    EnemyLogic* front = level.spawn(grunt, 9.0f);
    EnemyLogic* far_front = level.spawn(grunt, 11.0f);
    for (EnemyLogic* m : {rear, middle, front, far_front}) m->stun_timer = 100.0f;
    level.update(Level::STEP);
    ASSERT_EQ(level.projectiles.size(), 3u);
    // The first target is the tower's own pick (first along); the extras are the next farthest.
    EXPECT_EQ(level.projectiles[0]->target, far_front);
    EXPECT_EQ(level.projectiles[1]->target, front);
    EXPECT_EQ(level.projectiles[2]->target, middle);
}

}  // namespace eld::test
