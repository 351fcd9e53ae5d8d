// The end panel in a real window under Xvfb: a defeat with its tip and the one continue bought
// through the (stand-in) rewarded video, a second defeat without it, and a victory with its reward
// lines, the next stage and the rune doubling. Screenshots go to build/screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/record_reader.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/script_runner.h"
#include "engine/ui/ui_system.h"
#include "src/enemies/enemy_data.h"
#include "src/level/null_presenter.h"
#include "src/level/presentation/level_screen.h"
#include "src/progression/game_session.h"
#include "src/progression/progress.h"
#include "src/ui/end_panel.h"
#include "tests/app_run_support.h"
#include "tests/level/presentation/round_window.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

// Each test opens the real round screen in a window, plays a timed script of taps and screenshots,
// and meanwhile stages the round from a hook that runs once per frame. The hook copies what it
// sees of the level and its end panel into locals of the test, and the expectations read those
// copies after the loop has stopped. Playback speed, game session, rune count and last outcome are
// static state that outlives a screen, so a test that changes the speed or the session puts it
// back after its run.
const std::string SHOTS = eld::test::screenshot_folder();
const char* const STAGE = "data/levels/m01_l1";

// Null while no screen is open or another kind of screen is current, so callers have to test the
// result.
LevelScreen* screen_of(engine::AppLoop& loop) { return dynamic_cast<LevelScreen*>(loop.screens().current()); }

// Plays the script (a JSON list of steps) on the round screen while `each_frame` watches the round.
void play(test::RoundWindow& window, const std::string& steps, std::function<void(LevelScreen&, int)> each_frame) {
    engine::AppLoop& loop = window.loop();
    int frame = 0;
    // Only frames with a running level are counted, so frame 2 is the third frame of the round and
    // not of the window. The hook holds references to locals of this function, which is why the
    // loop has to run and end in here.
    loop.add_frame_hook([&](double) {
        if (LevelScreen* s = screen_of(loop); s && s->level()) each_frame(*s, frame++);
    });
    test::TempDir dir;
    dir.write("end.json", steps);
    std::string error, problem;
    engine::ScriptRunner runner;
    // A failed ASSERT leaves this function only, not the test that called it. The test goes on to
    // its own expectations with flags that were not set.
    ASSERT_TRUE(runner.load(dir.file("end.json"), error)) << error;
    ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), SHOTS, true, problem)) << problem;
    // Hook and script are in place before the screen opens, so the round's first frames are
    // already counted.
    loop.screens().open(LevelScreen::NAME);
    loop.run();
    EXPECT_FALSE(runner.failed()) << runner.error();
    loop.screens().close_current();
}

}  // namespace

// The defeat is forced twice within one round: the continue has to bring the round back once, and
// the second defeat must come without the button.
TEST(EndPanelApp, DefeatShowsTheTipAndOffersTheContinueOnce) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::filesystem::create_directories(SHOTS);
    test::RoundWindow window(STAGE, 1280, 720, true);
    ASSERT_TRUE(window.started()) << window.problem();
    std::ostringstream js;
    js << "[\n";
    js << R"({"at": 0.8, "type": "screenshot", "name": "end_defeat_continue"},)"
       << "\n";
    // tap() writes its own trailing comma, as the next step follows directly; only the last step
    // of the list goes without one.
    test::tap(js, 0.9, R"("control": "continue_button")");
    js << R"({"at": 1.1, "type": "screenshot", "name": "end_video_waiting"},)"
       << "\n";
    js << R"({"at": 2.1, "type": "screenshot", "name": "end_continued"},)"
       << "\n";
    js << R"({"at": 3.2, "type": "screenshot", "name": "end_defeat_again"})"
       << "\n]\n";
    // The round runs ten times as fast as the panel's clock (the video stand-in waits in real time).
    LevelScreen::fast_forward() = 10;

    bool offered = false, continued = false, offered_again = false;
    int defeats = 0;
    bool was_over = false;
    play(window, js.str(), [&](LevelScreen& s, int frame) {
        Level& level = *s.level();
        if (frame == 2) {
            level.start_next_wave();
            // An orc that brings the citadel down in one blow, just before its wall.
            auto orc = std::make_shared<EnemyData>(*engine::load_record<EnemyData>("data/enemies/orc"));
            // The changes go to a copy of the loaded record, so other users of the orc data keep
            // the normal values.
            orc->citadel_damage = 1.0e6f;
            orc->max_hp = 1.0e7f;
            // Only 3 units of road are left to walk, so the first defeat comes early enough for
            // the screenshot at 0.8.
            level.spawn(orc, level.path().length() - 3.0f, nullptr, 0);
        }
        // Counts the moment the round turns over, not the frames it stays so: over, over, running,
        // over makes 2. was_over must be updated after this comparison.
        if (level.is_over() && !was_over) ++defeats;
        was_over = level.is_over();
        EndPanel& panel = s.hud()->end_panel();
        if (defeats == 1 && panel.button("continue")) offered = true;
        if (level.has_continued()) continued = true;
        if (defeats == 2 && panel.is_shown() && panel.button("continue")) offered_again = true;
    });
    // Reset ahead of the expectations, because the speed is shared by later rounds in the same
    // process.
    LevelScreen::fast_forward() = 1;
    EXPECT_TRUE(offered);
    EXPECT_TRUE(continued);
    // Two counted defeats also prove the continue worked, since is_over() had to turn false in
    // between.
    EXPECT_EQ(defeats, 2);
    EXPECT_FALSE(offered_again);
    const LevelScreen::Outcome& out = LevelScreen::last_outcome();
    EXPECT_TRUE(out.over);
    EXPECT_FALSE(out.won);
    EXPECT_EQ(out.end_title, "Niederlage!");
    for (const char* name : {"end_defeat_continue", "end_continued", "end_defeat_again"})
        EXPECT_TRUE(std::filesystem::exists(SHOTS + "/" + name + ".png")) << name;
}

// The doubling button is tapped twice, and the rune count after the last frame shows whether the
// second tap paid again.
TEST(EndPanelApp, VictoryShowsTheRewardsTheNextStageAndDoublesTheRunesOnce) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::filesystem::create_directories(SHOTS);
    test::RoundWindow window(STAGE, 1280, 720, true);
    ASSERT_TRUE(window.started()) << window.problem();
    // The world map's choice; the screen still plays the window's stage.
    GameSession::start(1, "normal", false, false, 1);
    std::ostringstream js;
    js << "[\n";
    js << R"({"at": 1.0, "type": "screenshot", "name": "end_victory"},)"
       << "\n";
    test::tap(js, 1.1, R"("control": "double_runes_button")");
    test::tap(js, 1.3, R"("control": "double_runes_button")");
    js << R"({"at": 2.4, "type": "screenshot", "name": "end_victory_doubled"})"
       << "\n]\n";

    // -1 means not sampled yet; it also makes the check on runes fail if the round is not won.
    int runes = -1, doubled = -1;
    std::string next_label, double_text, panel_text, tower_name;
    play(window, js.str(), [&](LevelScreen& s, int frame) {
        Level& level = *s.level();
        if (frame == 2) {
            // Towers with a round behind them, for the panel's tower summary: the best first, the
            // first two listed.
            level.economy.earn(5000);
            int built = 0;
            // Tries cell after cell until five towers stand; a refused cell gives null and is
            // passed over.
            for (int c = 0; c < level.grid->width() && built < 5; ++c)
                for (int r = 0; r < level.grid->height() && built < 5; ++r)
                    if (TowerLogic* t = level.build_tower(level.towers_available.front(), {c, r})) {
                        // By build order the damage is 0, 100, 1234.5, 300, 400 and the kills 0,
                        // 1, 17, 3, 4. The strongest is thus neither first nor last built, and a
                        // list in build order would fail.
                        t->round_damage = built == 2 ? 1234.5f : 100.0f * float(built);
                        t->round_kills = built == 2 ? 17 : built;
                        tower_name = t->data->display_name;
                        ++built;
                    }
            // Straight to the last wave, and it brings one goblin.
            WaveSet& set = *level.waves->waves;
            // current is the zero-based index of the wave to start, so total - 1 selects the last
            // one, which the next lines cut to a single monster before it starts.
            level.waves->current = level.waves->total() - 1;
            set.waves.back().groups.resize(1);
            set.waves.back().groups[0].count = 1;
            level.start_next_wave();
        }
        for (EnemyLogic* m : level.enemies)
            if (frame > 3 && m->is_alive()) level.damage_enemy(*m, 1.0e9f);
        if (!level.is_won()) return;
        EndPanel& panel = s.hud()->end_panel();
        // Taken once, in the first won frame and so before the taps, while doubled is overwritten
        // each frame and ends with the final count.
        if (runes < 0) runes = Progress::runes();
        if (panel.button("next_stage")) next_label = panel.button("next_stage")->text();
        if (panel.button("double_runes")) double_text = panel.button("double_runes")->text();
        // Keeps the first text that isn't empty, whereas the button labels above keep their
        // latest, so double_text shows the state after the tap.
        if (panel_text.empty()) panel_text = panel.text();
        doubled = Progress::runes();
    });
    const size_t best = panel_text.find(tower_name + " (Stufe 1): 1234 Schaden · 17 besiegt");
    EXPECT_NE(best, std::string::npos) << panel_text;
    EXPECT_LT(panel_text.find("🏆"), best) << panel_text;
    // A missing text gives npos, the largest size_t, which would pass here; the search for the
    // whole 400 line below covers that case.
    EXPECT_LT(best, panel_text.find("400 Schaden")) << "the strongest first";
    EXPECT_EQ(panel_text.find("300 Schaden"), std::string::npos) << "only the first two are listed";
    // Five towers less the two listed leave the three in "+3 weitere".
    EXPECT_NE(panel_text.find("400 Schaden · 4 besiegt  · +3 weitere"), std::string::npos) << panel_text;
    // Stands before the ASSERT below, which would leave the test early with the session still
    // active.
    GameSession::active = false;
    ASSERT_GT(runes, 0);
    // With 30 runes at the first won frame, 60 are expected; a second payout would go beyond that.
    EXPECT_EQ(doubled, 2 * runes);
    EXPECT_EQ(next_label, "▶ Nächstes Level");
    EXPECT_EQ(double_text, "✅ +" + std::to_string(runes) + " Runen");
    const LevelScreen::Outcome& out = LevelScreen::last_outcome();
    EXPECT_TRUE(out.won);
    EXPECT_EQ(out.end_title, "Makellos!");
    for (const char* name : {"end_victory", "end_victory_doubled"})
        EXPECT_TRUE(std::filesystem::exists(SHOTS + "/" + name + ".png")) << name;
}

}  // namespace eld

namespace eld {

TEST(EndPanelApp, SavedRoundOfTheStageIsOfferedAndResumed) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::filesystem::create_directories(SHOTS);
    test::RoundWindow window(STAGE, 1280, 720, true);
    ASSERT_TRUE(window.started()) << window.problem();
    int saved_gold = 0;
    {
        // A round of this stage interrupted in wave 3.
        NullPresenter view;
        // The same setup the screen will use, so that the saved round belongs to the stage the
        // window opens.
        LevelSetup s = LevelScreen::next_setup();
        Level level(view, s);
        // Sets the gold apart from that of a fresh round, so a restart can't pass for a resume.
        level.economy.earn(333);
        level.waves->current = 2;
        ASSERT_TRUE(level.start_next_wave());
        // Read after the wave has started, as this is the amount the resumed round has to show.
        // The level itself is gone at the end of the block, before the screen opens.
        saved_gold = level.economy.display_gold();
    }
    std::ostringstream js;
    js << "[\n";
    js << R"({"at": 0.5, "type": "screenshot", "name": "resume_offer"},)"
       << "\n";
    test::tap(js, 0.7, R"("control": "resume_round_button")");
    js << R"({"at": 1.5, "type": "screenshot", "name": "resume_done"})"
       << "\n]\n";
    bool offered = false, resumed = false;
    int gold = -1, wave = -1;
    play(window, js.str(), [&](LevelScreen& s, int) {
        // Set by a frame whose round isn't resumed yet: the saved round must wait for the tap and
        // not be taken up by itself.
        if (!s.level()->resumed() && !offered) offered = true;
        if (s.level()->resumed()) {
            resumed = true;
            // Overwritten each frame, so the expectations compare the last frame of the run.
            gold = s.level()->economy.display_gold();
            wave = s.level()->waves->current;
        }
    });
    EXPECT_TRUE(offered);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(gold, saved_gold);
    EXPECT_EQ(wave, 2);
    for (const char* name : {"resume_offer", "resume_done"})
        EXPECT_TRUE(std::filesystem::exists(SHOTS + "/" + name + ".png")) << name;
}

}  // namespace eld
