/*
 * Checks the purse: what it shows, what it can pay, whom it tells and what a kill earns. Gold is
 * kept as a fraction, shown rounded down and compared with rounded costs.
 */
#include "src/core/economy.h"

#include <gtest/gtest.h>

namespace eld {

TEST(Economy, DisplaysRoundedDownAndComparesRoundedCosts) {
    struct Case {
        double gold, cost;
        bool affordable;
        double left;
    };
    const Case cases[] = {
        {10.6, 10.5, false, 10.6},   // 10.5 counts as 11
        {10.6, 10.4, true, 0.6},     // 10.4 counts as 10
        {9.99995, 10.0, true, 0.0},  // float noise under the tolerance
        {0.0, 0.0, true, 0.0},
    };
    for (const Case& c : cases) {
        Economy e(c.gold);
        EXPECT_EQ(e.can_afford(c.cost), c.affordable) << c.gold << " / " << c.cost;
        EXPECT_EQ(e.spend(c.cost), c.affordable);
        EXPECT_NEAR(e.gold, c.left, 1e-3);
    }
    EXPECT_EQ(Economy(10.6).display_gold(), 10);
    EXPECT_EQ(Economy(9.99995).display_gold(), 10);
}

TEST(Economy, NotifiesDisplayedGoldAfterSpendAndEarnButNotOnRefusal) {
    Economy e(20.0);
    std::vector<int> seen;
    int id = e.on_changed([&](int g) { seen.push_back(g); });
    e.earn(2.7);
    EXPECT_FALSE(e.spend(100));
    EXPECT_TRUE(e.spend(5));
    e.earn(0);
    // 20 + 2.7 shows as 22, and 22.7 - 5 as 17. Earning 0 still notifies, while the refused 100
    // leaves no entry.
    EXPECT_EQ(seen, (std::vector<int>{22, 17, 17}));
    e.remove_listener(id);
    e.earn(1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Economy, KillRewardGrowsWithRegionWaveAndResearch) {
    EXPECT_NEAR(Economy::kill_reward(2, 3, 10), 2.64, 1e-9);
    EXPECT_NEAR(Economy::kill_reward(5, 1, 0), 5.0, 1e-9);
    // The last argument is a share on top: 4 * 1.25 = 5.
    EXPECT_NEAR(Economy::kill_reward(4, 1, 0, 0.25), 5.0, 1e-9);
}

}  // namespace eld
