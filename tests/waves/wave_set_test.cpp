/*
 * Writes small JSON wave files into the fixture's folder, loads them as WaveSet records and checks
 * the result together with the problems reported. Faulty input does not fail the load: a group
 * without a usable monster is dropped, and a bad number is replaced, each with a problem under its
 * key. One damaged set is also played through a WaveRunner, to show that it still reaches its end.
 */
#include "src/waves/wave_set.h"

#include <gtest/gtest.h>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "src/waves/wave_runner.h"
#include "tests/content_fixture.h"

using namespace eld;
using namespace eld::engine;

namespace {

class WaveSetTest : public eld::test::ContentTest {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it has to be called by hand.
        ContentTest::SetUp();
        dir.write("data/enemies/goblin.json", R"({"max_hp": 20})");
    }
};

}  // namespace

TEST_F(WaveSetTest, LoadsWavesAndGroups) {
    // Each value differs from its default, so a key that was ignored would show.
    dir.write("data/waves/two.json", R"({"break_seconds": 12, "hp_per_wave": 0.07, "waves": [
        {"groups": [{"enemy": "data/enemies/goblin", "count": 4, "interval": 0.8, "delay": 2, "portal": 1}]},
        {"groups": []}]})");
    auto set = load_record<WaveSet>("data/waves/two");
    ASSERT_TRUE(set);
    EXPECT_TRUE(ContentProblems::all().empty());
    EXPECT_FLOAT_EQ(set->break_seconds, 12.0f);
    EXPECT_FLOAT_EQ(set->hp_per_wave, 0.07f);
    ASSERT_EQ(set->waves.size(), 2u);
    const WaveGroup& g = set->waves[0].groups.at(0);
    // Equal pointers: the group refers to the shared record, not to a copy of it.
    EXPECT_EQ(g.enemy, load_record<EnemyData>("data/enemies/goblin"));
    EXPECT_EQ(g.count, 4);
    EXPECT_FLOAT_EQ(g.interval, 0.8f);
    EXPECT_FLOAT_EQ(g.delay, 2.0f);
    EXPECT_EQ(g.portal, 1);

    dir.write("data/waves/defaults.json", R"({"waves": [{"groups": [{"enemy": "data/enemies/goblin"}]}]})");
    auto d = load_record<WaveSet>("data/waves/defaults");
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(d->break_seconds, 15.0f);
    EXPECT_FLOAT_EQ(d->hp_per_wave, 0.05f);
    const WaveGroup& dg = d->waves[0].groups.at(0);
    EXPECT_EQ(dg.count, 5);
    EXPECT_FLOAT_EQ(dg.interval, 1.0f);
    EXPECT_FLOAT_EQ(dg.delay, 0.0f);
    EXPECT_EQ(dg.portal, 0);
}

TEST_F(WaveSetTest, UnknownMonsterIsReportedAndItsGroupSkipped) {
    // The misspelt "gobiln" is intended; correcting it would defeat the test.
    dir.write("data/waves/typo.json", R"({"waves": [
        {"groups": [{"enemy": "data/enemies/gobiln", "count": 3}, {"enemy": "data/enemies/goblin", "count": 2}]},
        {"groups": [{"enemy": "data/enemies/nobody", "count": 9}]}]})");
    auto set = load_record<WaveSet>("data/waves/typo");
    ASSERT_TRUE(set);
    // The indexes are positions in the file, so an author can find the entry even though the group
    // is dropped.
    EXPECT_EQ(problem_keys(), (std::vector<std::string>{"waves[0].groups[0].enemy", "waves[1].groups[0].enemy"}));
    ASSERT_EQ(set->waves.size(), 2u);
    EXPECT_EQ(set->waves[0].total_count(), 2);
    // The wave itself stays in the list, which keeps the numbers of later waves unchanged.
    EXPECT_TRUE(set->waves[1].groups.empty());

    // The set still plays to its end: the emptied wave passes at once.
    WaveRunner runner(set);
    int released = 0;
    // The limit of 1000 steps turns a runner that never finishes into a failed check instead of a
    // hang.
    for (int i = 0; i < 1000 && !runner.all_spawned(); ++i) {
        if (runner.can_start_next()) runner.start_next();
        released += static_cast<int>(runner.update(1.0f).size());
    }
    EXPECT_TRUE(runner.all_spawned());
    EXPECT_EQ(released, 2);
}

TEST_F(WaveSetTest, BadGroupValuesAreReportedAndClamped) {
    dir.write("data/waves/bad.json", R"({"break_seconds": -3, "waves": [{"groups": [
        {"enemy": "data/enemies/goblin", "count": -2},
        {"enemy": "data/enemies/goblin", "interval": -1, "delay": -4, "portal": -1},
        {"count": 3}]}]})");
    auto set = load_record<WaveSet>("data/waves/bad");
    ASSERT_TRUE(set);
    // The order counts in this comparison: break_seconds stands first in the file but is reported
    // after the waves.
    EXPECT_EQ(problem_keys(), (std::vector<std::string>{"waves[0].groups[0].count", "waves[0].groups[1].interval",
                                                        "waves[0].groups[1].delay", "waves[0].groups[1].portal",
                                                        "waves[0].groups[2].enemy", "break_seconds"}));
    // The replacement depends on the field: a negative break or interval returns to its default,
    // 15 or 1, while a negative count becomes 0 and not the default 5.
    EXPECT_FLOAT_EQ(set->break_seconds, 15.0f);
    // Only the third group, which names no monster, is dropped.
    ASSERT_EQ(set->waves[0].groups.size(), 2u);
    EXPECT_EQ(set->waves[0].groups[0].count, 0);
    EXPECT_FLOAT_EQ(set->waves[0].groups[1].interval, 1.0f);
    EXPECT_FLOAT_EQ(set->waves[0].groups[1].delay, 0.0f);
    EXPECT_EQ(set->waves[0].groups[1].portal, 0);
}
