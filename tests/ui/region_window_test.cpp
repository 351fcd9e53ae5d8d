// The world map's rules as the region window and the places show them: which region, stage and
// difficulty are open, where the hero stands, and what the captions say.
#include "src/ui/region_window.h"

#include <gtest/gtest.h>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "engine/core/user_files.h"
#include "engine/ui/button.h"
#include "src/progression/progress.h"
#include "src/ui/world_map_screen.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

// Each test gets its own user directory, with the source tree as content. Progress and the
// window's saved_round hook are static, so what one test leaves there would reach the next.
class RegionWindowTest : public ::testing::Test {
protected:
    test::TempDir user;
    void SetUp() override {
        // Both roots are set before the reload, so that progress is read from this test's
        // directory rather than an earlier one.
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        engine::UserFiles::set_root(user.path());
        Progress::reload();
    }
    void TearDown() override {
        // The hook can hold a lambda that refers to a test's local save; left in place, it could
        // be called after that local is gone.
        RegionWindow::saved_round = nullptr;
        Progress::reload();
    }
    static void win(int map, int stage, const char* diff = "normal", int stars = 3) {
        Progress::record_result(map, stage, diff, true, stars, false, 10);
    }
    static engine::Button* button(RegionWindow& w, const std::string& name) {
        // The cast is unchecked and callers dereference the result at once, so the name must be
        // that of an existing button.
        return static_cast<engine::Button*>(w.find(name));
    }
};

TEST_F(RegionWindowTest, AFreshStoreOpensStageOneOnNormalWithTheRestLocked) {
    RegionWindow w;
    w.open(1);
    EXPECT_TRUE(w.is_open());
    EXPECT_EQ(w.stage(), 1);
    EXPECT_EQ(w.difficulty(), "normal");
    EXPECT_TRUE(button(w, "stage_1")->enabled());
    for (int s = 2; s <= 5; ++s) EXPECT_FALSE(button(w, "stage_" + std::to_string(s))->enabled()) << s;
    EXPECT_TRUE(button(w, "difficulty_easy")->enabled());
    EXPECT_FALSE(button(w, "difficulty_hard")->enabled());
    EXPECT_FALSE(button(w, "difficulty_extreme")->enabled());
    EXPECT_FALSE(button(w, "endless_button")->visible);
    EXPECT_FALSE(button(w, "resume_button")->visible);
    EXPECT_TRUE(button(w, "start_button")->enabled());
    // Twelve stars are three for each of the four difficulties; a fresh store has none of them.
    EXPECT_EQ(button(w, "stage_2")->text(), "🔒 Level 2\n⭐ 0/12");
    EXPECT_EQ(button(w, "difficulty_hard")->text(), "🔒 Schwer\n☆☆☆");
    // A locked stage picked anyway changes nothing.
    w.pick_stage(3);
    EXPECT_EQ(w.stage(), 1);
}

TEST_F(RegionWindowTest, ALockedRegionShowsWhyAndHidesItsControls) {
    RegionWindow w;
    w.open(2);
    EXPECT_EQ(static_cast<engine::Label*>(w.find("region_text"))->text(),
              "Gesperrt – schaffe zuerst alle 5 Level von Karte 1 (das letzte ist der Boss-Kampf).");
    EXPECT_FALSE(button(w, "start_button")->visible);
    EXPECT_FALSE(button(w, "stage_1")->visible_in_tree());
    EXPECT_EQ(WorldMapScreen::place_caption(2), "🔒 2. Dunkelwald\ngesperrt");
}

TEST_F(RegionWindowTest, ADoneRegionOpensOnTheBossWithEndlessAndCountsItsStars) {
    // Four stages at three stars and the boss at two make 14; the region's total is 5 × 12 = 60.
    for (int s = 1; s <= 5; ++s) win(1, s, "normal", s == 5 ? 2 : 3);
    RegionWindow w;
    w.open(1);
    EXPECT_EQ(w.stage(), 5);
    EXPECT_TRUE(button(w, "endless_button")->visible);
    EXPECT_EQ(button(w, "stage_5")->text(), "✅ 👑 Boss 5\n⭐ 2/12");
    EXPECT_EQ(button(w, "difficulty_normal")->text(), "Normal\n★★☆");
    EXPECT_EQ(WorldMapScreen::place_caption(1), "🌻 1. Sonnental\nLevel 5/5 · ⭐ 14/60");
    EXPECT_TRUE(Progress::map_unlocked(2));
}

TEST_F(RegionWindowTest, AChosenDifficultyLockedOnTheNextStageFallsBackToNormal) {
    // Wins up to stage 3 open hard there, while stage 4 is unlocked but has no win yet to open its
    // hard.
    win(1, 1);
    win(1, 2);
    win(1, 3, "normal");
    RegionWindow w;
    w.open(1);
    w.pick_stage(3);
    // Without hard really open here, the fallback below would pass without being exercised.
    ASSERT_TRUE(Progress::difficulty_unlocked(1, 3, "hard"));
    w.pick_difficulty("hard");
    EXPECT_EQ(w.difficulty(), "hard");
    w.pick_stage(4);
    EXPECT_EQ(w.stage(), 4);
    EXPECT_EQ(w.difficulty(), "normal");
}

TEST_F(RegionWindowTest, TheStartButtonHandsOverTheChoice) {
    RegionWindow w;
    RegionWindow::Start got;
    int calls = 0;
    w.on_start = [&](const RegionWindow::Start& s) {
        got = s;
        ++calls;
    };
    w.open(1);
    w.pick_difficulty("easy");
    button(w, "start_button")->pressed.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.region, 1);
    EXPECT_EQ(got.stage, 1);
    EXPECT_EQ(got.difficulty, "easy");
    EXPECT_FALSE(got.endless);
    // The choice survives into the next window of the same map.
    w.close();
    w.open(1);
    EXPECT_EQ(w.difficulty(), "easy");
}

TEST_F(RegionWindowTest, AStageWithoutAMapCannotBeStarted) {
    // The flag opens region 7 without wins, so whether the start button works depends on the map's
    // data alone.
    Progress::set_value("test", "all_maps", engine::CfgValue(true));
    {
        RegionWindow w;
        w.open(7);
        EXPECT_TRUE(button(w, "start_button")->enabled());
        EXPECT_EQ(WorldMapScreen::region_name(7), "Sturmküste");
    }
    // Content without any stage maps.
    test::TempDir bare;
    engine::content().set_installed_root(bare.path());
    // Records read in the first half may still be cached, and would hide that the new root has
    // none.
    engine::clear_record_caches();
    {
        RegionWindow w;
        w.open(7);
        ASSERT_FALSE(engine::content().exists(engine::record_file("data/levels/m07_l1")));
        EXPECT_FALSE(button(w, "start_button")->enabled());
        EXPECT_EQ(WorldMapScreen::region_name(7), "Karte 7");
    }
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    // SetUp sets the content root again but leaves the record caches alone, so what was cached
    // under the bare root has to go here.
    engine::clear_record_caches();
}

// The hero stands on the last region played; a store naming a locked one puts him on the last open one.
TEST_F(RegionWindowTest, TheHeroStandsOnTheLastOpenRegion) {
    EXPECT_EQ(WorldMapScreen::current_region(), 1);
    // Region 6 is locked, so the stored value gives way to region 1; five wins then open region 2
    // and the hero moves there.
    Progress::set_value("maps", "last", engine::CfgValue(6));
    EXPECT_EQ(WorldMapScreen::current_region(), 1);
    for (int s = 1; s <= 5; ++s) win(1, s);
    EXPECT_EQ(WorldMapScreen::current_region(), 2);
    // A number past the last region gives the last open one too: 2 here, and 10 once the flag
    // opens them all.
    Progress::set_value("maps", "last", engine::CfgValue(99));
    EXPECT_EQ(WorldMapScreen::current_region(), 2);
    Progress::set_value("test", "all_maps", engine::CfgValue(true));
    EXPECT_EQ(WorldMapScreen::current_region(), 10);
}

TEST_F(RegionWindowTest, TheMonsterLineNamesTheOrdinaryMonstersMetInTheRegion) {
    const std::string line = RegionWindow::monster_line(1);
    ASSERT_EQ(line.rfind("👹 Neue Monster: ", 0), 0u) << line;
    EXPECT_EQ(line.find("Häuptling"), std::string::npos) << line;
    EXPECT_EQ(RegionWindow::monster_line(9), "👹 Monster aus allen Ländern – stärker als zuvor");
}

// A saved round is offered only in its own region's window on its own stage, and resuming takes the
// save's difficulty, stage and endless flag, not what the window shows.
TEST_F(RegionWindowTest, ASavedRoundIsResumedOnlyWhereItWasPlayed) {
    // Region 1 complete opens region 2, and two wins there make the window open on stage 3, the
    // stage in the save.
    for (int s = 1; s <= 5; ++s) win(1, s);
    win(2, 1);
    win(2, 2);
    engine::CfgValue::Record save{{"map", engine::CfgValue(2)},
                                  {"stage", engine::CfgValue(3)},
                                  {"wave", engine::CfgValue(7)},
                                  {"difficulty", engine::CfgValue(std::string("easy"))},
                                  {"endless", engine::CfgValue(false)}};
    // The lambda refers to save and returns a copy, so later edits to the record reach the window
    // without setting the hook again.
    RegionWindow::saved_round = [&save] { return save; };
    std::vector<RegionWindow::Start> started;
    RegionWindow w;
    w.on_start = [&](const RegionWindow::Start& s) { started.push_back(s); };
    w.open(2);
    ASSERT_EQ(w.stage(), 3);
    EXPECT_TRUE(button(w, "resume_button")->visible);
    EXPECT_EQ(button(w, "resume_button")->text(), "⏯ Fortsetzen\n(Welle 7)");
    w.pick_stage(2);
    EXPECT_FALSE(button(w, "resume_button")->visible);
    // Same stage number, other region: the stage alone must not bring the button up.
    w.open(1);
    w.pick_stage(3);
    EXPECT_FALSE(button(w, "resume_button")->visible);

    w.open(2);
    // The window now shows normal while the save says easy, so the easy expected below can only
    // come from the save.
    w.pick_difficulty("normal");
    button(w, "resume_button")->pressed.emit();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].region, 2);
    EXPECT_EQ(started[0].stage, 3);
    EXPECT_EQ(started[0].difficulty, "easy");
    EXPECT_FALSE(started[0].endless);
    EXPECT_TRUE(started[0].resume);
    // A plain start after a resume checks that neither the resume flag nor the save's difficulty
    // sticks.
    button(w, "start_button")->pressed.emit();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_FALSE(started[1].resume);
    EXPECT_EQ(started[1].difficulty, "normal");

    // A save at wave 0 reads as wave 1; an endless save resumes on the boss stage.
    save["wave"] = engine::CfgValue(0);
    save["stage"] = engine::CfgValue(5);
    save["endless"] = engine::CfgValue(true);
    // The remaining wins unlock stage 5; picking it while locked would change nothing, and the
    // resume button belongs to that stage.
    for (int s = 3; s <= 5; ++s) win(2, s);
    w.open(2);
    w.pick_stage(5);
    EXPECT_EQ(button(w, "resume_button")->text(), "⏯ Fortsetzen\n(Welle 1)");
    button(w, "resume_button")->pressed.emit();
    ASSERT_EQ(started.size(), 3u);
    EXPECT_TRUE(started[2].endless);
    EXPECT_TRUE(started[2].resume);
    EXPECT_EQ(started[2].stage, 5);

    // No save: no button, whatever stage is picked.
    save.clear();
    // An empty record counts as no save, though the hook is still set.
    w.open(2);
    for (int s = 1; s <= 5; ++s) {
        w.pick_stage(s);
        EXPECT_FALSE(button(w, "resume_button")->visible) << s;
    }
}

}  // namespace
}  // namespace eld
