// The endless generator on region 1's real monsters (one boss, no mini-boss).
#include "src/waves/endless_waves.h"

#include <gtest/gtest.h>

#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"

using namespace eld;

namespace {

// Checks generated waves by their rules instead of a stored listing: each test builds waves from
// the source tree's content and compares them as text through describe, by head count through
// total, or field by field. The fixture points the content lookup at that tree and empties the
// record caches around each test.
class EndlessWavesTest : public ::testing::Test {
protected:
    // The caches are cleared last, once the pack is unmounted and the root is set, so records read
    // earlier from another source cannot be reused here.
    void SetUp() override {
        engine::content().unmount_pack();
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        engine::clear_record_caches();
    }
    void TearDown() override { engine::clear_record_caches(); }
};

int total(const WaveData& w) {
    int n = 0;
    for (const WaveGroup& g : w.groups) n += g.count;
    return n;
}

// Puts the compared fields of each group into one string, so a single EXPECT_EQ covers a whole
// wave and a failure prints both. Floats appear with six decimals; smaller differences go
// unnoticed. Each group needs a non-null enemy.
std::string describe(const WaveData& w) {
    std::string out;
    for (const WaveGroup& g : w.groups)
        out += g.enemy->id + " x" + std::to_string(g.count) + " @" + std::to_string(g.delay) + " p" +
               std::to_string(g.portal) + " i" + std::to_string(g.interval) + "; ";
    return out;
}

}  // namespace

TEST_F(EndlessWavesTest, SameRegionAndWaveGiveTheSameWaveOthersDiffer) {
    EXPECT_EQ(describe(EndlessWaves::make_wave(1, 7)), describe(EndlessWaves::make_wave(1, 7)));
    EXPECT_EQ(describe(EndlessWaves::make_wave(1, 12, 0, 3)), describe(EndlessWaves::make_wave(1, 12, 0, 3)));
    // Different draws for another wave number or seed base (sizes aside).
    int differ = 0;
    for (int n = 1; n <= 8; ++n)
        if (describe(EndlessWaves::make_wave(1, n, 0, 3)) != describe(EndlessWaves::make_wave(1, n, 1, 3))) ++differ;
    // Short waves can draw the same by chance, so up to two of the eight pairs may match.
    EXPECT_GE(differ, 6);
}

TEST_F(EndlessWavesTest, WavesGrowWithTheirNumberAndBringBossesOnTheTenths) {
    struct Case {
        int number;
        size_t groups;
        int per_group;
        bool boss;
    };
    // Rows must stay in ascending wave order, because last carries the previous total. Wave 10 has
    // 3 groups of 6 plus one boss, 19 in all; wave 12 has 4 groups of 5, so 20 still passes
    // without a boss.
    const Case cases[] = {{1, 1, 7, false}, {2, 1, 9, false},  {3, 1, 10, false}, {4, 2, 6, false},
                          {5, 2, 6, false}, {8, 3, 5, false},  {10, 3, 6, true},  {12, 4, 5, false},
                          {20, 4, 8, true}, {30, 4, 12, true}, {60, 4, 22, true}};
    int last = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const WaveData w = EndlessWaves::make_wave(1, c.number);
        // Region 1 has a boss but no mini-boss: wave 5 brings none.
        ASSERT_EQ(w.groups.size(), c.groups + (c.boss ? 1 : 0));
        for (size_t k = 0; k < c.groups; ++k) {
            const WaveGroup& g = w.groups[k];
            EXPECT_EQ(g.count, c.per_group);
            EXPECT_FLOAT_EQ(g.delay, 3.0f * static_cast<float>(k));
            EXPECT_EQ(g.enemy->rank, 0);
            EXPECT_NE(g.enemy->id, "goblin_chief");
            EXPECT_FLOAT_EQ(g.interval, g.enemy->speed < 2.0f ? 0.9f : 0.6f);
            // One portal: every group comes from portal 0.
            EXPECT_EQ(g.portal, 0);
        }
        // The boss group must be the last one: the loop above checks only the first c.groups
        // entries.
        if (c.boss) {
            const WaveGroup& b = w.groups.back();
            EXPECT_EQ(b.enemy->id, "goblin_chief");
            // Integer division: waves 10 and 20 bring one boss, wave 30 two, wave 60 three.
            EXPECT_EQ(b.count, 1 + c.number / 30);
            EXPECT_FLOAT_EQ(b.delay, 6.0f);
            EXPECT_FLOAT_EQ(b.interval, 6.0f);
        }
        // Never fewer than before (integer shares can keep a size for a wave); their hit points grow
        // with the set's factor besides.
        EXPECT_GE(total(w), last);
        last = total(w);
    }
}

TEST_F(EndlessWavesTest, PoolsKeepBestiaryOrderAndTheSetStartsWithWaveOne) {
    const auto normal = EndlessWaves::_pool(1, 0);
    std::vector<std::string> ids;
    for (const auto& d : normal) ids.push_back(d->id);
    // Vector equality checks order and length too, so adding or reordering region 1's ordinary
    // monsters changes this expectation.
    EXPECT_EQ(ids, (std::vector<std::string>{"goblin", "wolf_rider", "goblin_bomber", "orc", "harpy", "shaman"}));
    EXPECT_TRUE(EndlessWaves::_pool(1, 1).empty());
    // Region 0 has met nothing yet: a wave without groups rather than a crash.
    EXPECT_TRUE(EndlessWaves::make_wave(0, 3).groups.empty());

    auto set = EndlessWaves::make_set(1);
    ASSERT_EQ(set->waves.size(), 1u);
    EXPECT_FLOAT_EQ(set->hp_per_wave, 0.07f);
    EXPECT_FLOAT_EQ(set->break_seconds, 15.0f);
    EXPECT_EQ(describe(set->waves[0]), describe(EndlessWaves::make_wave(1, 1)));
}

TEST_F(EndlessWavesTest, GroupsSpreadOverThePortals) {
    std::vector<int> seen(3, 0);
    for (int n = 1; n <= 40; ++n)
        for (const WaveGroup& g : EndlessWaves::make_wave(1, n, 0, 3).groups) {
            // Asserts, not expectations: a bad portal must end the test before it is used as an
            // index into seen.
            ASSERT_GE(g.portal, 0);
            ASSERT_LT(g.portal, 3);
            ++seen[static_cast<size_t>(g.portal)];
        }
    // A loose lower bound that catches a neglected portal without demanding an even split.
    for (int count : seen) EXPECT_GT(count, 10);
}
