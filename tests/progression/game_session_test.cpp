/*
 * Checks how a chosen map, stage and difficulty become what a round starts from: a level path, the
 * session's state, a shown name and a loaded difficulty record. The session state is static and
 * outlives a test, so the test that reads it calls start() first. The translation table and the
 * record caches are shared too, and the tests that use them clear them again at the end.
 */
#include "src/progression/game_session.h"

#include <gtest/gtest.h>

#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "engine/core/translation.h"
#include "src/core/difficulty_data.h"
#include "src/progression/progression_text.h"

namespace eld {
namespace {

TEST(GameSession, LevelPaths) {
    struct Row {
        int map, stage;
        const char* path;
    };
    // Numbers out of range are clamped before the path is made: 0/9 becomes map 1, stage 5, and
    // 99/-3 becomes map 10, stage 1. Stage 5 of maps 1, 2 and 5 has a named file, while maps 6 and
    // 7 keep the numbered pattern.
    for (Row r :
         {Row{1, 1, "data/levels/m01_l1"}, Row{3, 2, "data/levels/m03_l2"}, Row{0, 9, "data/levels/map_01_sonnental"},
          Row{2, 5, "data/levels/map_02_wald"}, Row{5, 5, "data/levels/map_05_vulkan"}, Row{6, 5, "data/levels/m06_l5"},
          Row{7, 5, "data/levels/m07_l5"}, Row{10, 4, "data/levels/m10_l4"}, Row{99, -3, "data/levels/m10_l1"}})
        EXPECT_EQ(GameSession::level_path(r.map, r.stage), r.path) << r.map << "/" << r.stage;
}

TEST(GameSession, StartWithoutAStageStartsTheBossStage) {
    GameSession::start(2, "hard");
    EXPECT_TRUE(GameSession::active);
    EXPECT_EQ(GameSession::map_index, 2);
    EXPECT_EQ(GameSession::stage, 5);
    EXPECT_EQ(GameSession::difficulty, "hard");
    EXPECT_FALSE(GameSession::endless);
    EXPECT_FALSE(GameSession::resume);
    // A second start replaces the values of the first; the arguments after the difficulty are
    // endless, resume and stage.
    GameSession::start(4, "easy", false, true, 3);
    EXPECT_EQ(GameSession::stage, 3);
    EXPECT_TRUE(GameSession::resume);
}

TEST(GameSession, DifficultyNamesAreTranslatedAndUnknownIdsShowAsThemselves) {
    EXPECT_EQ(GameSession::difficulty_name("extreme"), "Extrem");
    engine::Translation::set_table({{"Extrem", "Extreme"}});
    EXPECT_EQ(GameSession::difficulty_name("extreme"), "Extreme");
    EXPECT_EQ(GameSession::difficulty_name("nightmare"), "nightmare");
    // Removes the table again, since later lookups would otherwise still return the English name.
    engine::Translation::take_table();
}

TEST(GameSession, TheFourDifficultiesLoadAndGrowHarderInOrder) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    engine::clear_record_caches();
    // Clears earlier problems, so that the check at the end sees only those raised here.
    engine::ContentProblems::clear();
    std::shared_ptr<DifficultyData> prev;
    for (const char* id : GameSession::DIFFICULTIES) {
        auto d = GameSession::load_difficulty(id);
        ASSERT_NE(d, nullptr) << id;
        EXPECT_EQ(d->display_name, GameSession::difficulty_name(id));
        if (prev) {
            // Enemy health and citadel health must change at every step, while gold and elite
            // bonus may stay equal. This relies on DIFFICULTIES being listed from easiest to
            // hardest.
            EXPECT_GT(d->enemy_hp_mult, prev->enemy_hp_mult) << id;
            EXPECT_LT(d->citadel_hp, prev->citadel_hp) << id;
            EXPECT_LE(d->start_gold_mult, prev->start_gold_mult) << id;
            EXPECT_GE(d->elite_bonus, prev->elite_bonus) << id;
        }
        prev = d;
    }
    // Compares pointers: both calls return the same cached record, so a change made through one
    // would show in the other.
    EXPECT_EQ(GameSession::load_difficulty("normal"), GameSession::load_difficulty("normal"));
    // Only listed ids become paths.
    EXPECT_EQ(GameSession::load_difficulty("../research/research"), nullptr);
    // Also covers the refused id, which must return null without reporting a content problem.
    EXPECT_TRUE(engine::ContentProblems::all().empty());
    engine::clear_record_caches();
}

}  // namespace
}  // namespace eld
