// Broken or missing content: the round reports the problem and plays on with defaults.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/level/round_fixture.h"
#include "tests/test_dir.h"

namespace eld::test {

TEST_F(RoundTest, MapWithoutWaveSetPlaysTheDefaultSet) {
    LevelSetup s = line_setup("line_no_waves");
    Level level(view, s);
    EXPECT_EQ(level.waves->total(), 2);

    // A wave set named in the setup takes the place of the map's own choice. This one has no file
    // behind it, so the round gets zero waves.
    s.wave_set = FIXTURE + "waves/not_there";
    Level empty(view, s);
    EXPECT_TRUE(problem_mentions("not_there.json"));
    EXPECT_EQ(empty.waves->total(), 0);
    EXPECT_FALSE(empty.start_next_wave());
    run(empty, 2.0f);
    // With no waves, none can be started, and having none left must not count as a win: after two
    // seconds the round is still open.
    EXPECT_FALSE(empty.is_over());
}

TEST_F(RoundTest, WaveNamingAnUnknownMonsterIsReportedAndLeftOut) {
    LevelSetup s = line_setup("line_no_waves");
    s.wave_set = FIXTURE + "waves/unknown_monster";
    Level level(view, s);
    EXPECT_TRUE(problem_mentions("unknown_monster.json"));
    ASSERT_TRUE(level.start_next_wave());
    run(level, 3.0f);
    EXPECT_EQ(level.stats.spawned, 2);
}

TEST_F(RoundTest, MissingOrUnknownDifficultyUsesTheDefaults) {
    // A content root without difficulty files.
    TempDir root;
    // The fixture maps are copied into the new root so that the line map still loads from there;
    // only the difficulty files are absent. The copy has to be finished before fresh_content
    // points the round at that root.
    std::filesystem::create_directories(root.file("tests/scenarios"));
    std::filesystem::copy(std::string(ELD_SOURCE_DIR) + "/tests/scenarios/content",
                          root.file("tests/scenarios/content"), std::filesystem::copy_options::recursive);
    fresh_content(root.path());
    {
        Level level(view, line_setup());
        EXPECT_TRUE(problem_mentions("data/difficulty/normal.json"));
        EXPECT_FLOAT_EQ(level.citadel->max_hp(), 1000.0f);
        EXPECT_EQ(level.economy.display_gold(), 100);
    }
    fresh_content();
    LevelSetup s = line_setup();
    // An id that is a path leading elsewhere is treated like a missing difficulty, and the round
    // falls back to Normal.
    s.difficulty = "../../etc/passwd";
    Level level(view, s);
    EXPECT_TRUE(problem_mentions("difficulty missing"));
    EXPECT_EQ(level.difficulty->display_name, "Normal");
}

TEST_F(RoundTest, MissingMapPlaysAnEmptyDefaultMapWithoutCrashing) {
    LevelSetup s = line_setup();
    s.map = "data/levels/no_such_map";
    Level level(view, s);
    EXPECT_TRUE(problem_mentions("no_such_map.json"));
    ASSERT_FALSE(level.routes.empty());
    ASSERT_TRUE(level.start_next_wave());
    run(level, 30.0f);
    EXPECT_GT(level.stats.spawned, 0);
}

}  // namespace eld::test
