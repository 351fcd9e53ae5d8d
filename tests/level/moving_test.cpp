// Moving a placed tower (free, holds fire while in hand, refused spots put it back, selling or losing
// it in hand) and the targeting change, all on the round controller without a screen.
#include <gtest/gtest.h>

#include "src/level/level.h"
#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

constexpr Cell HOME{3, 3};
constexpr Cell NEAR_PORTAL{2, 3};
constexpr Cell ON_ROUTE{8, 4};

}  // namespace

TEST_F(RoundTest, MovedTowerHoldsFireInHandAndShootsFromItsNewCell) {
    Level level(view, line_setup());
    TowerLogic* t = level.build_tower(tower("bolt"), HOME);
    ASSERT_NE(t, nullptr);
    const double gold = level.economy.gold;
    ASSERT_TRUE(level.pick_up_tower(*t));
    EXPECT_EQ(level.moving_tower(), t);
    EXPECT_FALSE(level.grid->is_occupied(HOME));

    // A monster in range of its old spot is not shot at while the tower is held.
    ASSERT_TRUE(level.start_next_wave());
    level.update(Level::STEP);
    ASSERT_EQ(level.enemies.size(), 1u);
    EXPECT_EQ(view.count("projectile_added"), 0);
    EXPECT_EQ(level.towers.size(), 1u);  // still in the round

    EXPECT_TRUE(level.put_down_tower(NEAR_PORTAL));
    EXPECT_EQ(level.moving_tower(), nullptr);
    EXPECT_EQ(t->cell, NEAR_PORTAL);
    EXPECT_EQ(t->pos, level.grid->cell_center(NEAR_PORTAL));
    EXPECT_TRUE(level.grid->is_occupied(NEAR_PORTAL));
    EXPECT_FALSE(level.grid->is_occupied(HOME));
    EXPECT_DOUBLE_EQ(level.economy.gold, gold);  // moving is free
    level.update(Level::STEP);
    EXPECT_EQ(view.count("projectile_added"), 1);
}

TEST_F(RoundTest, RefusedSpotsPutTheTowerBackAndOnlyOneMoveRunsAtATime) {
    Level level(view, line_setup());
    TowerLogic* a = level.build_tower(tower("bolt"), HOME);
    TowerLogic* b = level.build_tower(tower("bolt"), Cell{4, 3});
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(level.put_down_tower(NEAR_PORTAL));  // nothing in hand

    // Table: where the held tower is dropped; each is refused and it stands on HOME again.
    for (Cell drop : {ON_ROUTE, Cell{4, 3}, Cell{-1, 3}, Cell{40, 40}}) {
        ASSERT_TRUE(level.pick_up_tower(*a));
        EXPECT_FALSE(level.pick_up_tower(*b));  // a second move while one runs
        EXPECT_FALSE(level.put_down_tower(drop)) << drop.x << "," << drop.y;
        EXPECT_EQ(a->cell, HOME);
        EXPECT_TRUE(level.grid->is_occupied(HOME));
        EXPECT_TRUE(level.grid->is_occupied(Cell{4, 3}));
        EXPECT_EQ(level.moving_tower(), nullptr);
    }
    // Cancelling puts it back too; its own cell is a fine drop.
    ASSERT_TRUE(level.pick_up_tower(*a));
    level.cancel_move();
    EXPECT_TRUE(level.grid->is_occupied(HOME));
    ASSERT_TRUE(level.pick_up_tower(*a));
    EXPECT_TRUE(level.put_down_tower(HOME));
    EXPECT_TRUE(level.grid->is_occupied(HOME));
}

TEST_F(RoundTest, TowerSoldInHandLeavesItsCellFree) {
    Level level(view, line_setup());
    TowerLogic* t = level.build_tower(tower("bolt"), HOME);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(level.pick_up_tower(*t));
    EXPECT_TRUE(level.sell_tower(*t));
    EXPECT_EQ(level.moving_tower(), nullptr);
    level.cancel_move();
    EXPECT_FALSE(level.grid->is_occupied(HOME));
    EXPECT_NE(level.build_tower(tower("bolt"), HOME), nullptr);
}

TEST_F(RoundTest, TowerDestroyedInHandLeavesItsRuinOnItsOwnCell) {
    Level level(view, line_setup());
    TowerLogic* t = level.build_tower(tower("bolt"), HOME);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(level.pick_up_tower(*t));
    level.damage_tower(*t, 10000.0f, Vec2(3.5f, 5.0f), "melee");
    ASSERT_TRUE(level.towers.empty());
    ASSERT_EQ(level.ruins.size(), 1u);
    EXPECT_EQ(level.ruins[0].cell, HOME);
    // The ruin blocks the cell: nothing can be built there.
    EXPECT_EQ(level.build_tower(tower("bolt"), HOME), nullptr);
    EXPECT_TRUE(level.grid->is_occupied(HOME));
    EXPECT_EQ(level.moving_tower(), nullptr);
}

TEST_F(RoundTest, TargetingCyclesOnlyForTowersInTheRound) {
    Level level(view, line_setup());
    TowerLogic* t = level.build_tower(tower("bolt"), HOME);
    ASSERT_NE(t, nullptr);
    const auto first = t->targeting;
    EXPECT_TRUE(level.cycle_targeting(*t));
    EXPECT_NE(t->targeting, first);
    std::shared_ptr<TowerLogic> kept = level.towers[0];
    ASSERT_TRUE(level.sell_tower(*t));
    const auto after_sale = kept->targeting;
    EXPECT_FALSE(level.cycle_targeting(*kept));
    EXPECT_EQ(kept->targeting, after_sale);
}

}  // namespace eld::test
