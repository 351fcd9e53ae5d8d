// Runs the simulate program: whole rounds, their state hashes against a committed record.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_dir.h"
#include "tests/tool_run.h"

namespace {

const char* const SONNENTAL = "data/levels/map_01_sonnental --difficulty normal --seed 7";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The boss stage's whole round, hash by hash. The hashes take the bits of every float of the round,
// so a change that alters any rounding anywhere fails here, on every build and CPU alike. A change
// that alters the round on purpose regenerates the file and says so in its commit:
//   build/release/tools/simulate data/levels/map_01_sonnental --difficulty normal --seed 7
//     --state-hash > tests/tools/golden/sonnental_normal_seed7.txt   (one command line)
TEST(Simulate, BossStageMatchesTheRecordedStateHashes) {
    const auto run = eld::test::run_tool("simulate", std::string(SONNENTAL) + " --state-hash", false);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const auto got = lines_of(run.output);
    const auto want =
        lines_of(read_file(std::string(ELD_SOURCE_DIR) + "/tests/tools/golden/sonnental_normal_seed7.txt"));
    ASSERT_FALSE(want.empty());
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string g = i < got.size() ? got[i] : "(missing)";
        const std::string w = i < want.size() ? want[i] : "(missing)";
        ASSERT_EQ(g, w) << "first difference at line " << i + 1;
    }
}

// Hashing reads the round and never steps it: the round's own lines stay the same with and without.
TEST(Simulate, HashingLeavesTheRoundAlone) {
    const auto plain = eld::test::run_tool("simulate", SONNENTAL, false);
    const auto hashed = eld::test::run_tool("simulate", std::string(SONNENTAL) + " --state-hash", false);
    ASSERT_EQ(plain.exit_code, 0);
    std::string kept;
    for (const std::string& line : lines_of(hashed.output))
        if (line.rfind("state ", 0) != 0 && line.rfind("final ", 0) != 0) kept += line + "\n";
    EXPECT_EQ(kept, plain.output);
}

// The bot's whole round as a replay, played again without the bot: the same lines, the same hashes.
TEST(Simulate, ARecordedRoundReplaysToTheSameLinesAndHashes) {
    eld::test::TempDir dir;
    const std::string file = dir.file("boss.replay");
    const auto made = eld::test::run_tool("simulate", std::string(SONNENTAL) + " --state-hash --record '" + file + "'");
    ASSERT_EQ(made.exit_code, 0) << made.output;
    const auto played = eld::test::run_tool("simulate", "--replay '" + file + "' --state-hash");
    EXPECT_EQ(played.exit_code, 0) << played.output;
    EXPECT_EQ(played.output, made.output);
    // Naming the map it was recorded on is fine too.
    EXPECT_EQ(eld::test::run_tool("simulate", "data/levels/map_01_sonnental --replay '" + file + "'").exit_code, 0);
}

TEST(Simulate, ABadReplayStopsWithItsFileAndLineAndExitTwo) {
    eld::test::TempDir dir;
    const std::string good = dir.file("good.replay");
    ASSERT_EQ(eld::test::run_tool("simulate", std::string(SONNENTAL) + " --waves 3 --record '" + good + "'").exit_code,
              0);
    const std::string text = read_file(good);
    ASSERT_FALSE(text.empty());
    struct Case {
        std::string name, text, args, expected;
    };
    std::string later = text;
    const size_t upgrade = later.find(" upgrade 0");
    ASSERT_NE(upgrade, std::string::npos) << text;
    later.replace(upgrade, 10, " upgrade 9");
    const Case cases[] = {
        {"cut short", text.substr(0, text.size() / 2), "", "bad.replay:"},
        {"another map", text, "data/levels/map_99_elsewhere", "bad.replay:3: recorded on data/levels/map_01_sonnental"},
        {"a tower that is not there", later, "", "the round refuses this input"},
    };
    for (const Case& c : cases) {
        dir.write("bad.replay", c.text);
        const auto run = eld::test::run_tool("simulate", c.args + " --replay '" + dir.file("bad.replay") + "'");
        EXPECT_EQ(run.exit_code, 2) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.name << ": " << run.output;
        EXPECT_EQ(run.output.find("result:"), std::string::npos) << c.name << ": a refused replay gives no result";
    }
}

// Saved as wave 5 begins, with monsters of wave 4 still walking, and resumed in
// a new process: every line from wave 5 on, state hashes included, is the uninterrupted round's.
TEST(Simulate, AResumedRoundPlaysOnAsTheUninterruptedOne) {
    constexpr int SAVE_AT = 5;
    const auto whole = eld::test::run_tool("simulate", std::string(SONNENTAL) + " --state-hash", false);
    ASSERT_EQ(whole.exit_code, 0) << whole.output;
    eld::test::TempDir dir;
    const std::string at = " --dir '" + dir.path() + "'";
    const auto saved = eld::test::run_tool(
        "simulate", std::string(SONNENTAL) + " --state-hash --save-at " + std::to_string(SAVE_AT) + at, false);
    ASSERT_EQ(saved.exit_code, 0) << saved.output;
    // Not an empty field: the save has monsters to carry.
    int walking = 0;
    ASSERT_EQ(std::sscanf(lines_of(saved.output).back().c_str(), "on the field: %d monsters", &walking), 1);
    ASSERT_GT(walking, 0);
    const auto resumed = eld::test::run_tool("simulate", std::string(SONNENTAL) + " --state-hash --resume" + at, false);
    ASSERT_EQ(resumed.exit_code, 0) << resumed.output;

    std::vector<std::string> want;
    bool from_save = false;
    for (const std::string& line : lines_of(whole.output)) {
        from_save = from_save || line.rfind("wave  " + std::to_string(SAVE_AT) + " ", 0) == 0;
        // The bot's totals count only what it did after the resume.
        if (from_save && line.rfind("towers:", 0) != 0) want.push_back(line);
    }
    std::vector<std::string> got;
    for (const std::string& line : lines_of(resumed.output))
        if (line.rfind("towers:", 0) != 0) got.push_back(line);
    ASSERT_GT(want.size(), 10u);
    EXPECT_EQ(got, want);
}

// The balance table of one region (its first two waves, to be quick): a row per stage with a cell
// per difficulty, and the same table whether one worker plays every round or three share them out.
TEST(Simulate, TheBalanceTableDoesNotDependOnHowTheRoundsAreShared) {
    const auto one = eld::test::run_tool("simulate", "--all --seeds 1 --region 1 --waves 2 --jobs 1", false);
    ASSERT_EQ(one.exit_code, 0) << one.output;
    const auto three = eld::test::run_tool("simulate", "--all --seeds 1 --region 1 --waves 2 --jobs 3", false);
    EXPECT_EQ(three.output, one.output);
    const auto lines = lines_of(one.output);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind("stage", 0), 0u);
    const char* const stages[] = {"m01_l1", "m01_l2", "m01_l3", "m01_l4", "map_01_sonnental"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i + 1].rfind(stages[i], 0), 0u) << lines[i + 1];
        size_t cells = 0;
        for (size_t at = lines[i + 1].find(" | "); at != std::string::npos; at = lines[i + 1].find(" | ", at + 1))
            ++cells;
        EXPECT_EQ(cells, 4u) << lines[i + 1];
    }
    for (const char* bad : {"--all --seeds 0", "--all --region 11", "--all --jobs", "--all --fast"})
        EXPECT_EQ(eld::test::run_tool("simulate", bad).exit_code, 2) << bad;
}
