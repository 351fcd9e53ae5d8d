#include "src/towers/tower_gain.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"

using namespace eld;

// The next level's gain reads the definition's per-level lists with the tower's research factors,
// ends at the top level, and leaves passing boosts (auras, curses, stars) out.
TEST(TowerGain, NowAndNextFromTheLevelsWithResearchAndNoneAtTheTop) {
    auto d = std::make_shared<TowerData>();
    d->costs = {50, 60, 100};
    d->damage = {10, 15, 22};
    d->attack_range = {3.0f, 3.3f, 3.6f};
    d->fire_rate = {1.0f, 1.2f};  // shorter than costs: the last entry holds
    struct Case {
        int level;
        bool some;
        float damage_now, damage_next, range_next, rate_next;
    } cases[] = {
        {1, true, 10, 15, 3.3f, 1.2f},
        {2, true, 15, 22, 3.6f, 1.2f},
        {3, false, 0, 0, 0, 0},
        {0, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto g = TowerGain::next_level(*d, c.level);
        ASSERT_EQ(g.has_value(), c.some) << c.level;
        if (!g) continue;
        EXPECT_FLOAT_EQ(g->damage_now, c.damage_now) << c.level;
        EXPECT_FLOAT_EQ(g->damage_next, c.damage_next) << c.level;
        EXPECT_FLOAT_EQ(g->range_next, c.range_next) << c.level;
        EXPECT_FLOAT_EQ(g->rate_next, c.rate_next) << c.level;
    }

    TowerResearch research;
    research.damage = 1.5f;
    research.range = 1.1f;
    TowerLogic t(d, Cell(0, 0), Vec2(0.5f), research);
    t.damage_mult = 3.0f;
    t.curse_timer = 2.0f;
    const auto g = TowerGain::of(t);
    ASSERT_TRUE(g);
    EXPECT_FLOAT_EQ(g->damage_now, 15.0f);
    EXPECT_FLOAT_EQ(g->damage_next, 22.5f);
    EXPECT_FLOAT_EQ(g->range_now, 3.3f);
    EXPECT_FLOAT_EQ(g->rate_now, 1.0f);
    t.level = 3;
    EXPECT_FALSE(TowerGain::of(t));
}
