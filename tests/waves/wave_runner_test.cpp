/*
 * Drives WaveRunner by hand through small wave sets built in memory, so no content files are
 * involved. Time passes only through update(), which returns the monsters released in that step,
 * while last_portals holds their portals. The tests follow the states from BUILD through SPAWNING
 * and COUNTDOWN to FINISHED, moved on by start_next() or by a countdown running out. Further tests
 * cover restored and endless rounds, refused starts, and the runner's hit point and star formulas.
 */
#include "src/waves/wave_runner.h"

#include <gtest/gtest.h>

using namespace eld;

namespace {

// A record with nothing but an id. The tests compare monsters by pointer, so a test makes each one
// once and reuses it.
std::shared_ptr<EnemyData> monster(const char* id) {
    auto d = std::make_shared<EnemyData>();
    d->id = id;
    return d;
}

WaveGroup group(std::shared_ptr<EnemyData> enemy, int count, float interval = 1.0f, float delay = 0.0f,
                int portal = 0) {
    WaveGroup g;
    g.enemy = std::move(enemy);
    g.count = count;
    g.interval = interval;
    g.delay = delay;
    g.portal = portal;
    return g;
}

// The waves are taken by value so their groups can be moved out. An empty list gives a set without
// waves.
std::shared_ptr<WaveSet> set_of(std::vector<std::vector<WaveGroup>> waves, float break_seconds = 15.0f) {
    auto set = std::make_shared<WaveSet>();
    set->break_seconds = break_seconds;
    for (auto& groups : waves) set->waves.push_back(WaveData{std::move(groups)});
    return set;
}

// Wave times (in steps of `step`) at which the runner released something, one entry per monster.
std::vector<float> release_times(WaveRunner& runner, float step, float until) {
    std::vector<float> times;
    // The small margin keeps the last step when repeated float additions land slightly above
    // `until`.
    for (float t = step; t <= until + 1e-4f; t += step) {
        // The time is read after the update, so a monster due between two steps is listed at the
        // end of the step that released it.
        size_t n = runner.update(step).size();
        for (size_t i = 0; i < n; ++i) times.push_back(runner.wave_time());
    }
    return times;
}

}  // namespace

TEST(WaveRunnerTest, GroupsReleaseAtDelayPlusIntervals) {
    auto goblin = monster("goblin");
    struct Case {
        const char* what;
        WaveGroup g;
        std::vector<float> expected;
    };
    // Due times are delay + i * interval. Without a delay the first is due at 0 but is seen at
    // 0.5, the end of the first step; the second, due at 2, is seen at 2.0.
    const Case cases[] = {
        {"delay 5, interval 1, count 3", group(goblin, 3, 1.0f, 5.0f), {5.0f, 6.0f, 7.0f}},
        {"no delay: first at once", group(goblin, 2, 2.0f), {0.5f, 2.0f}},
        {"interval 0: all together", group(goblin, 3, 0.0f, 1.0f), {1.0f, 1.0f, 1.0f}},
        {"count 0", group(goblin, 0), {}},
        {"no monster", group(nullptr, 4), {}},
    };
    for (const Case& c : cases) {
        // The second wave cannot add entries: the 15 second break outlasts the 10 seconds played.
        WaveRunner runner(set_of({{c.g}, {group(goblin, 1)}}));
        ASSERT_TRUE(runner.start_next());
        // Exact float comparison works here because multiples of 0.5 are represented without
        // rounding.
        EXPECT_EQ(release_times(runner, 0.5f, 10.0f), c.expected) << c.what;
    }
}

TEST(WaveRunnerTest, LongStepReleasesSeveralInGroupOrder) {
    auto goblin = monster("goblin"), wolf = monster("wolf");
    WaveRunner runner(set_of({{group(goblin, 5, 1.0f), group(wolf, 2, 1.0f, 0.0f, 1)}}));
    runner.start_next();
    // In 2.5 seconds the goblins due at 0, 1 and 2 come out, and the wolves due at 0 and 1. The
    // order is by group, not by time: the wolf due at 0 follows the goblin due at 2.
    const auto& released = runner.update(2.5f);
    ASSERT_EQ(released.size(), 5u);
    EXPECT_EQ(released[0], goblin);
    EXPECT_EQ(released[2], goblin);
    EXPECT_EQ(released[3], wolf);
    EXPECT_EQ(runner.last_portals, (std::vector<int>{0, 0, 0, 1, 1}));
    // At 2.6 seconds nothing new is due, the next goblin coming at 3. The portal list must empty
    // along with the released list.
    EXPECT_TRUE(runner.update(0.1f).empty());
    EXPECT_TRUE(runner.last_portals.empty());
}

TEST(WaveRunnerTest, StatesThroughAWholeSet) {
    auto goblin = monster("goblin");
    std::vector<int> started;
    WaveRunner runner(set_of({{group(goblin, 2)}, {}, {group(goblin, 1)}}, 10.0f));
    runner.wave_started = [&](int n) {
        // `current` must already hold the new wave number when the callback runs.
        EXPECT_EQ(runner.current, n);
        started.push_back(n);
    };
    EXPECT_EQ(runner.state, WaveRunner::BUILD);
    EXPECT_EQ(runner.total(), 3);
    EXPECT_EQ(runner.next_wave(), &runner.waves->waves[0]);
    EXPECT_TRUE(runner.update(100.0f).empty());  // the build phase waits for the player
    EXPECT_EQ(runner.state, WaveRunner::BUILD);

    EXPECT_TRUE(runner.start_next());
    EXPECT_FALSE(runner.start_next()) << "no start while spawning";
    // The monsters are due at 0 and 1, so this step releases both and also ends the spawning; the
    // countdown then starts at its full 10 seconds.
    EXPECT_EQ(runner.update(1.0f).size(), 2u);
    EXPECT_EQ(runner.state, WaveRunner::COUNTDOWN);
    EXPECT_FLOAT_EQ(runner.countdown, 10.0f);
    runner.update(9.5f);
    EXPECT_EQ(runner.current, 1);
    EXPECT_TRUE(runner.update(0.5f).empty());  // countdown over: wave 2 starts, nothing of it yet
    EXPECT_EQ(runner.current, 2);
    EXPECT_EQ(runner.state, WaveRunner::SPAWNING);

    // Wave 2 has no groups: straight to the countdown; the button starts wave 3 early.
    runner.update(0.1f);
    EXPECT_EQ(runner.state, WaveRunner::COUNTDOWN);
    EXPECT_TRUE(runner.can_start_next());
    EXPECT_TRUE(runner.start_next());
    EXPECT_EQ(runner.next_wave(), nullptr);
    // The monster is due at 0, so a step of no length releases it. After the last wave the runner
    // finishes without a countdown.
    EXPECT_EQ(runner.update(0.0f).size(), 1u);
    EXPECT_EQ(runner.state, WaveRunner::FINISHED);
    EXPECT_TRUE(runner.all_spawned());
    EXPECT_FALSE(runner.can_start_next());
    EXPECT_FALSE(runner.start_next());
    // Waves 1 and 3 came from start_next(), wave 2 from the countdown; the callback must fire for
    // both ways.
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3}));
}

TEST(WaveRunnerTest, RestoredRoundStartsAgainAtItsSavedWave) {
    auto goblin = monster("goblin"), orc = monster("orc");
    WaveRunner runner(set_of({{group(goblin, 1)}, {group(goblin, 2)}, {group(orc, 3, 0.5f)}}));
    // A round saved at the start of wave 3 comes back in the build phase, one wave before it.
    runner.current = 2;
    runner.state = WaveRunner::BUILD;
    // `current` counts the waves begun, so it is also the index of the next one: 2 points at the
    // third wave.
    EXPECT_EQ(runner.next_wave(), &runner.waves->waves[2]);
    EXPECT_TRUE(runner.update(5.0f).empty());
    ASSERT_TRUE(runner.start_next());
    EXPECT_EQ(runner.current, 3);
    const auto& released = runner.update(1.0f);
    ASSERT_EQ(released.size(), 3u);
    EXPECT_EQ(released[0], orc);
    EXPECT_EQ(runner.state, WaveRunner::FINISHED);
}

TEST(WaveRunnerTest, EndlessKeepsOneWaveAhead) {
    auto goblin = monster("goblin");
    WaveRunner runner(set_of({{group(goblin, 1)}}));
    runner.endless_map = 2;
    std::vector<std::pair<int, int>> asked;
    runner.make_endless_wave = [&](int map, int number) {
        asked.emplace_back(map, number);
        return WaveData{{group(goblin, number)}};
    };
    ASSERT_TRUE(runner.start_next());
    // Starting the only wave already asks for wave 2, so there is always a next one to show.
    EXPECT_EQ(runner.total(), 2);
    EXPECT_EQ(runner.current, 1);
    for (int i = 0; i < 3; ++i) {
        // The step far exceeds the 15 second break, yet the runner stops in COUNTDOWN: time left
        // over from spawning is not taken off the countdown.
        runner.update(100.0f);  // all released; endless never finishes
        ASSERT_EQ(runner.state, WaveRunner::COUNTDOWN);
        ASSERT_TRUE(runner.start_next());
        EXPECT_EQ(runner.total(), runner.current + 1);
    }
    EXPECT_EQ(asked.front(), std::make_pair(2, 2));
    // Three more starts lead to wave 4, and the generator makes as many goblins as the wave's
    // number.
    EXPECT_EQ(runner.current_wave()->total_count(), 4);
}

TEST(WaveRunnerTest, RefusedEndlessStartLeavesTheWavesAlone) {
    auto goblin = monster("goblin");
    WaveRunner runner(set_of({{group(goblin, 3)}}));
    runner.endless_map = 1;
    int asked = 0;
    runner.make_endless_wave = [&](int, int number) {
        ++asked;
        return WaveData{{group(goblin, number)}};
    };
    ASSERT_TRUE(runner.start_next());
    // Taken after the first start, which has itself generated a wave.
    const int total = runner.total();
    const int generated = asked;
    // While the wave still spawns, and once more after it: no start, no new wave.
    for (int i = 0; i < 3; ++i) {
        // No update runs in this loop, so the wave stays in SPAWNING and each call must be refused
        // before the generator is asked.
        EXPECT_FALSE(runner.start_next());
        EXPECT_EQ(runner.total(), total);
        EXPECT_EQ(asked, generated);
        EXPECT_EQ(runner.current, 1);
        EXPECT_EQ(runner.state, WaveRunner::SPAWNING);
    }
}

TEST(WaveRunnerTest, EmptyOrMissingSetNeverStarts) {
    WaveRunner none(nullptr);
    EXPECT_EQ(none.total(), 0);
    EXPECT_FALSE(none.start_next());
    EXPECT_TRUE(none.update(1.0f).empty());
    EXPECT_EQ(none.next_wave(), nullptr);
    // Endless without a generator behaves as a plain set.
    WaveRunner endless(set_of({{group(monster("goblin"), 1)}}));
    endless.endless_map = 1;
    ASSERT_TRUE(endless.start_next());
    endless.update(1.0f);
    EXPECT_EQ(endless.state, WaveRunner::FINISHED);
}

TEST(WaveRunnerTest, HitPointFactorAndStars) {
    WaveRunner runner(set_of({}));
    EXPECT_FLOAT_EQ(runner.hp_factor(1), 1.0f);
    // Wave 11 is ten past the first and each adds 0.05: 1 + 10 * 0.05 = 1.5.
    EXPECT_FLOAT_EQ(runner.hp_factor(11), 1.5f);
    struct Case {
        float ratio;
        bool flawless;
        int stars;
    };
    // The limits are exclusive: exactly 0.8 still gives 2 stars and exactly 0.4 gives 1. A
    // flawless round gets 3 at any ratio tried here, and a ratio of 0 still gets 1.
    for (Case c : {Case{0.8f, false, 2}, Case{0.81f, false, 3}, Case{0.4f, false, 1}, Case{0.41f, false, 2},
                   Case{0.1f, true, 3}, Case{0.0f, false, 1}})
        EXPECT_EQ(WaveRunner::stars(c.ratio, c.flawless), c.stars) << c.ratio;
}

TEST(WaveDataTest, SummaryAddsUpByMonsterInFirstOrder) {
    auto goblin = monster("goblin"), orc = monster("orc");
    // The goblin groups are split by the orcs on purpose: they must merge to 3 + 4 = 7 and keep
    // the first place.
    WaveData w{{group(goblin, 3), group(orc, 2), group(goblin, 4)}};
    auto s = w.summary();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].enemy, goblin);
    EXPECT_EQ(s[0].count, 7);
    EXPECT_EQ(s[1].enemy, orc);
    EXPECT_EQ(s[1].count, 2);
    EXPECT_EQ(w.total_count(), 9);
}
