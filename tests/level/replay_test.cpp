// Replays: the file's text form and its reader, and a round played through every kind of input,
// recorded and played again on a fresh round to the same bits.
#include "src/level/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "src/level/level.h"
#include "src/level/replay_player.h"
#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

// Checks that a replay survives being written and read, that damaged text is refused with its
// place named, and that a recorded round plays again to the same state hash. The text tests start
// from every_input, a replay put together by hand with thirteen kinds of input, and spoil it one
// line at a time through replace_line. The round tests take the other path: record_round plays a
// live Level and returns its replay, then play parses that text, prepares a setup and drives a
// second Level step by step with ReplayPlayer.
Replay every_input() {
    Replay r;
    r.content = "0123456789abcdef";
    r.map = "data/levels/map_01_sonnental";
    r.difficulty = "hard";
    r.citadel = "data/citadel/citadel";
    r.wave_set = "data/waves/map_01_waves";
    r.towers = {"data/towers/archer", "data/towers/frost"};
    r.seed = 42;
    r.max_waves = 3;
    r.research = {{"start_gold", 2}};
    // Inputs that name no tower keep -1 and those that name no place keep cell 0,0, so each call
    // below gives just what its kind needs.
    auto add = [&](int64_t step, ReplayAction::Kind kind, int tower = -1, Cell cell = {0, 0}, std::string data = {},
                   int value = 0) {
        ReplayAction a;
        a.step = step;
        a.kind = kind;
        a.tower = tower;
        a.cell = cell;
        a.data = std::move(data);
        a.value = value;
        r.actions.push_back(a);
    };
    // Steps must not go back, since the reader refuses a step smaller than the one before it. Two
    // inputs may share a step, as at 0 and at 13.
    add(0, ReplayAction::BUILD, -1, {4, 5}, "data/towers/archer");
    add(0, ReplayAction::WAVE);
    add(10, ReplayAction::UPGRADE, 0);
    add(11, ReplayAction::TARGETING, 0);
    add(12, ReplayAction::REPAIR, 0);
    add(13, ReplayAction::PICK_UP, 0);
    add(13, ReplayAction::PUT_DOWN, -1, {6, 7});
    add(20, ReplayAction::CITADEL);
    add(21, ReplayAction::CLEAR_RUIN, -1, {1, 2});
    add(22, ReplayAction::CLEAR_OBSTACLE, -1, {3, 4});
    add(23, ReplayAction::SPEED, -1, {0, 0}, {}, 3);
    add(24, ReplayAction::PAUSE, -1, {0, 0}, {}, 1);
    add(30, ReplayAction::SELL, 0);
    // The first hash begins with zeros and so shows that the text pads it: the reader wants 16
    // digits, and a test below looks for 00ff00ff00ff00ff.
    r.checks = {{1, 1, 0x00ff00ff00ff00ffULL, 0}, {25, 2, 0xfedcba9876543210ULL, 0}};
    r.end_step = 40;
    r.end_hash = 0x1122334455667788ULL;
    return r;
}

// Swaps one whole line, found by how it starts, and keeps its line break. The search includes the
// break before the line, so "0 wave" cannot match the tail of a longer step number, and the first
// line of the text cannot be reached. Replacing "10 upgrade" by the same words drops the tower
// number that followed them. If nothing matches, the returned note gives a different problem than
// the case expects, so the case fails.
std::string replace_line(std::string text, const std::string& starts, const std::string& with) {
    const size_t at = text.find("\n" + starts);
    if (at == std::string::npos) return "(line not found: " + starts + ")";
    const size_t end = text.find('\n', at + 1);
    return text.replace(at + 1, end - at - 1, with);
}

}  // namespace

TEST(Replay, ReadsBackEveryInputAndCheckItWrote) {
    const std::string text = every_input().to_text();
    std::string problem;
    auto back = Replay::parse(text, "r.replay", problem);
    ASSERT_TRUE(back) << problem;
    // A field lost both in writing and in reading would still give equal texts, so a few values
    // are checked one by one below.
    EXPECT_EQ(back->to_text(), text);
    EXPECT_EQ(back->actions.size(), 13u);
    // Index 6 is the put_down at step 13, counted from 0 in the order of the add calls.
    EXPECT_EQ(back->actions[6].cell, Cell(6, 7));
    EXPECT_EQ(back->research.size(), 1u);
    EXPECT_EQ(back->end_hash, 0x1122334455667788ULL);
    // Inputs at a step come before the check at that step: they were taken before it ran.
    EXPECT_NE(text.find("0 wave\n1 check 1 00ff00ff00ff00ff\n10 upgrade 0"), std::string::npos) << text;
}

TEST(Replay, BadFilesAreRefusedWithTheirFileAndLine) {
    const std::string good = every_input().to_text();
    struct Case {
        std::string name, text, expected;
    };
    const Case cases[] = {
        {"not a replay", "hello\n" + good, "r.replay:1: not a replay file"},
        {"empty", "", "r.replay:0: empty file"},
        {"cut in the header", good.substr(0, good.find("towers")), "the replay ends in its header"},
        {"cut in the steps", good.substr(0, good.find("30 sell")), "ends without its end line"},
        {"a header line missing", replace_line(good, "seed", "endless 0"), "\"endless\" given twice"},
        {"no seed at all", replace_line(good, "seed", ""), "r.replay:12: the header has no \"seed\" line"},
        {"unknown header", replace_line(good, "waves", "speedy 3"), "r.replay:7: unknown header line"},
        {"step out of order", replace_line(good, "12 repair", "2 repair 0"),
         "r.replay:18: step 2 comes after step 11 (out of order)"},
        {"unknown input", replace_line(good, "20 citadel", "20 teleport"), "r.replay:21: unknown input"},
        {"input without its tower", replace_line(good, "10 upgrade", "10 upgrade"), "upgrade wants a tower"},
        {"too much on a line", replace_line(good, "0 wave", "0 wave 3"), "too much on this line"},
        {"a short hash", replace_line(good, "25 check", "25 check 2 fedcba"), "a 16-digit hash"},
        {"a negative step", replace_line(good, "21 clear_ruin", "-21 clear_ruin 1 2"), "starts with its step number"},
        {"text after the end", good + "41 wave\n", "text after the end line"},
        {"a zero byte", replace_line(good, "22 clear", std::string("22 clear_obstacle 3\0 4", 22)), "damaged"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(Replay::parse(c.text, "r.replay", problem)) << c.name;
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.name << ": " << problem;
        // With position 0, rfind can match at the start alone, so this asks whether the message
        // begins with the file name.
        EXPECT_EQ(problem.rfind("r.replay:", 0), 0u) << c.name << ": " << problem;
    }
}

// Adding a half before the cast rounds to the nearest whole step, so a quotient just below a whole
// number does not lose one. The fixture's own run is protected and out of reach for free functions
// such as record_round.
void run_for(Level& level, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / Level::STEP + 0.5f) && !level.is_over(); ++i)
        level.update(Level::STEP);
}

// A round through the inputs the fixture content allows, recorded as a whole replay.
Replay record_round(RecordingPresenter& view) {
    Level level(view, line_setup());
    TowerLogic* a = level.build_tower(tower("bolt"), {3, 3});
    EXPECT_NE(a, nullptr);
    run_for(level, 0.5f);
    level.set_speed(2);
    EXPECT_TRUE(level.start_next_wave());
    run_for(level, 2.0f);
    EXPECT_TRUE(level.cycle_targeting(*a));
    // No step runs until the pause is lifted, so pausing, lifting and putting down fall at one
    // point of the round.
    level.set_paused(true);
    EXPECT_TRUE(level.pick_up_tower(*a));
    EXPECT_TRUE(level.put_down_tower({2, 3}));
    level.set_paused(false);
    TowerLogic* b = level.build_tower(tower("bolt"), {5, 3});
    EXPECT_NE(b, nullptr);
    run_for(level, 1.0f);
    if (b) {
        EXPECT_TRUE(level.sell_tower(*b));
    }
    run_for(level, 20.0f);
    level.upgrade_tower(*a);
    run_for(level, 20.0f);
    return level.replay();
}

// Plays the replay's text on a fresh round as simulate does; the problem, or empty.
std::string play(const std::string& text, RecordingPresenter& view, uint64_t* end_hash = nullptr) {
    std::string problem;
    auto read = Replay::parse(text, "round.replay", problem);
    if (!read) return problem;
    ReplayPlayer player(*read, "round.replay");
    auto setup = player.prepare("", problem);
    if (!setup) return problem;
    Level level(view, *setup);
    for (;;) {
        // Called before the end is tested, so it also runs for the step at which the loop breaks
        // off.
        if (!player.before_step(level, problem)) return problem;
        if (player.at_end(level) || level.is_over()) break;
        level.update(Level::STEP);
        if (!player.after_step(level, problem)) return problem;
    }
    // A play that stops early returns before this and leaves the caller's value alone; the test's
    // starting 0 then fails against the recorded hash.
    if (end_hash) *end_hash = level.state_hash();
    player.finish(level, problem);
    return problem;
}

TEST_F(RoundTest, ARecordedRoundPlaysAgainToTheSameBits) {
    const Replay recorded = record_round(view);
    ASSERT_GE(recorded.actions.size(), 9u);
    ASSERT_GE(recorded.checks.size(), 1u);
    uint64_t end_hash = 0;
    EXPECT_EQ(play(recorded.to_text(), view, &end_hash), "");
    EXPECT_EQ(end_hash, recorded.end_hash);
}

TEST_F(RoundTest, AReplayThatLeftItsRoundIsStoppedAtTheLineWhereItDid) {
    const std::string text = record_round(view).to_text();
    // Targeting a tower that does not stand: the round refuses the input.
    const size_t at = text.find(" targeting 0");
    ASSERT_NE(at, std::string::npos);
    std::string other = text;
    other.replace(at, 12, " targeting 4");
    const int line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
    EXPECT_EQ(play(other, view).rfind("round.replay:" + std::to_string(line) + ": the round refuses this input", 0), 0u)
        << play(other, view);

    // Another seed gives another round: stopped at the first check.
    std::string reseeded = text;
    reseeded.replace(reseeded.find("seed 7"), 6, "seed 8");
    EXPECT_NE(play(reseeded, view).find("the round differs from the recorded one"), std::string::npos);

    // Other content: refused before a step is played.
    std::string elsewhere = text;
    elsewhere.replace(elsewhere.find("content ") + 8, 16, "0000000000000000");
    EXPECT_EQ(play(elsewhere, view).rfind("round.replay:2: recorded with content version 0000000000000000", 0), 0u);
}

}  // namespace eld::test
