// The ring menu's citadel and clearing actions on the round controller without a screen: the citadel
// upgrade pays, caps and refuses without gold; ruins and small obstacles are paid for once and leave
// a buildable cell behind.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "src/level/level.h"
#include "src/map/map_grid.h"
#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

constexpr Cell HOME{3, 3};

// The first cell of the grid holding a small tree or rock.
std::optional<Cell> first_small_obstacle(const MapGrid& grid) {
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x)
            if (grid.small_obstacle_at(Cell(x, y)).found()) return Cell(x, y);
    return std::nullopt;
}

// Also keeps what was cleared, which the plain recorder does not hear of.
struct ClearingView : RecordingPresenter {
    std::vector<Cell> ruins_removed;
    std::vector<SmallObstacle> obstacles_removed;
    void ruin_removed(Cell cell) override { ruins_removed.push_back(cell); }
    void obstacle_removed(const std::string& kind, int index) override { obstacles_removed.push_back({kind, index}); }
};

}  // namespace

TEST_F(RoundTest, CitadelUpgradePaysRaisesHitPointsAndStopsAtTheTop) {
    LevelSetup setup = line_setup();
    setup.citadel = "data/citadel/citadel";
    Level level(view, setup);
    CitadelState& c = *level.citadel;
    ASSERT_EQ(c.level(), 1);
    ASSERT_EQ(c.upgrade_cost(), 150);

    // 149 gold is one short: nothing is paid or raised.
    level.economy.gold = 149.0;
    EXPECT_FALSE(level.upgrade_citadel());
    EXPECT_EQ(c.level(), 1);
    EXPECT_DOUBLE_EQ(level.economy.gold, 149.0);
    EXPECT_EQ(view.count("banner"), 0);

    level.economy.gold = 2000.0;
    const float max_before = c.max_hp();
    EXPECT_TRUE(level.upgrade_citadel());
    EXPECT_EQ(c.level(), 2);
    EXPECT_DOUBLE_EQ(level.economy.gold, 1850.0);
    EXPECT_GT(c.max_hp(), max_before);
    EXPECT_TRUE(view.has("banner", "Zitadelle Stufe 2!\n+50 % Schaden, +25 % max. Leben"));
    EXPECT_EQ(view.count("set_citadel_hp"), 2);  // once at set-up, once now

    // 300 + 500 + 800 take it to level 5, where it stops and takes no more gold.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(level.upgrade_citadel());
    EXPECT_EQ(c.level(), 5);
    EXPECT_TRUE(c.is_max_level());
    EXPECT_DOUBLE_EQ(level.economy.gold, 250.0);
    EXPECT_FALSE(level.upgrade_citadel());
    EXPECT_DOUBLE_EQ(level.economy.gold, 250.0);
}

TEST_F(RoundTest, RuinIsClearedOnceForItsCostAndLeavesABuildableCell) {
    ClearingView view;
    Level level(view, line_setup());
    TowerLogic* t = level.build_tower(tower("bolt"), HOME);
    ASSERT_NE(t, nullptr);
    level.damage_tower(*t, 1e6f, Vec2(0.0f), "melee");
    ASSERT_EQ(level.ruins.size(), 1u);
    ASSERT_NE(level.ruin_at(HOME), nullptr);
    EXPECT_FALSE(level.grid->is_buildable(HOME));
    EXPECT_EQ(level.build_tower(tower("bolt"), HOME), nullptr);

    level.economy.gold = 19.0;
    EXPECT_FALSE(level.clear_ruin(HOME));
    EXPECT_EQ(level.ruins.size(), 1u);
    EXPECT_DOUBLE_EQ(level.economy.gold, 19.0);

    level.economy.gold = 100.0;
    EXPECT_FALSE(level.clear_ruin(Cell{4, 3}));  // no ruin there
    EXPECT_TRUE(level.clear_ruin(HOME));
    EXPECT_DOUBLE_EQ(level.economy.gold, 80.0);
    EXPECT_TRUE(level.ruins.empty());
    EXPECT_EQ(level.ruin_at(HOME), nullptr);
    EXPECT_TRUE(level.grid->is_buildable(HOME));
    EXPECT_EQ(view.ruins_removed, std::vector<Cell>{HOME});
    EXPECT_EQ(view.count("sparkle"), 1);
    EXPECT_FALSE(level.clear_ruin(HOME));  // gone already
    EXPECT_DOUBLE_EQ(level.economy.gold, 80.0);
    EXPECT_NE(level.build_tower(tower("bolt"), HOME), nullptr);
}

TEST_F(RoundTest, SmallObstacleIsRemovedOnceAndItsCellStaysBuildable) {
    LevelSetup setup;
    setup.map = "data/levels/m01_l1";
    setup.from_session = false;
    ClearingView view;
    Level level(view, setup);
    const auto cell = first_small_obstacle(*level.grid);
    ASSERT_TRUE(cell) << "the stage has no small tree or rock";
    const SmallObstacle what = level.grid->small_obstacle_at(*cell);
    EXPECT_FALSE(level.grid->is_buildable(*cell));
    // The grid's listeners (the buildable overlay) hear of the cell when it is cleared.
    std::vector<Cell> told;
    level.grid->on_occupancy_changed([&](Cell c, bool) { told.push_back(c); });

    level.economy.gold = 14.0;
    EXPECT_FALSE(level.clear_obstacle(*cell));
    EXPECT_DOUBLE_EQ(level.economy.gold, 14.0);
    EXPECT_FALSE(level.grid->is_buildable(*cell));

    level.economy.gold = 100.0;
    EXPECT_FALSE(level.clear_obstacle(level.grid->ground_to_cell(level.map_data->citadel_pos)));
    EXPECT_TRUE(level.clear_obstacle(*cell));
    EXPECT_DOUBLE_EQ(level.economy.gold, 85.0);
    EXPECT_TRUE(level.grid->is_buildable(*cell));
    EXPECT_EQ(told, std::vector<Cell>{*cell});
    ASSERT_EQ(view.obstacles_removed.size(), 1u);
    EXPECT_EQ(view.obstacles_removed[0].kind, what.kind);
    EXPECT_EQ(view.obstacles_removed[0].index, what.index);
    EXPECT_FALSE(level.clear_obstacle(*cell));  // nothing left there
    EXPECT_DOUBLE_EQ(level.economy.gold, 85.0);

    // Free for the rest of the round: a tower goes up, and after selling it the cell is free again.
    TowerLogic* t = level.build_tower(level.towers_available.front(), *cell);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(level.sell_tower(*t));
    EXPECT_TRUE(level.grid->is_buildable(*cell));
}

}  // namespace eld::test
