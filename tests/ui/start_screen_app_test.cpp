// The start screen and the world map with a saved round and a running update checker, in a real
// window: the play button tells of the saved round, the region window resumes it, the update banner
// follows the checker's news, and a manual check without news says so after a while. The screens
// are saved under build/screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/user_files.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/core/presentation/update_checker.h"
#include "src/level/round_save.h"
#include "src/progression/game_session.h"
#include "src/ui/start_screen.h"
#include "src/ui/world_map_screen.h"
#include "tests/ui/menu_window.h"

namespace eld {
namespace {

constexpr const char* SAVE = "[round]\nmap=1\nstage=1\nwave=4\ndifficulty=\"easy\"\nendless=false\n";

std::string control_text(const char* name) {
    engine::Control* c = engine::ui_system().root().screen().find(name);
    if (auto* b = dynamic_cast<engine::Button*>(c)) return b->text();
    if (auto* l = dynamic_cast<engine::Label*>(c)) return l->text();
    return "";
}

bool shown(const char* name) {
    engine::Control* c = engine::ui_system().root().screen().find(name);
    return c && c->visible_in_tree();
}

class StartScreenApp : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(StartScreenApp, SavedRoundAndUpdateNewsAreShownAndTheRoundResumes) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const auto [w, h] = GetParam();
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    test::MenuWindow window(w, h);
    ASSERT_TRUE(window.started()) << window.problem();
    ASSERT_TRUE(engine::UserFiles::write(RoundSave::FILE_NAME, SAVE));
    // A checker without a server: it never asks by itself, so the news below come from this test.
    UpdateChecker checker(UpdateChecker::Settings{});
    ASSERT_EQ(UpdateChecker::instance(), &checker);

    // What the screens show, seen at fixed moments of the script.
    struct Seen {
        bool banner_at_entry = true;
        bool check_button = false;
        std::string play, banner_text, info_after_check_press, info_later, info_needs_apk, resume;
    } seen;
    int frame = 0;
    window.loop().add_frame_hook([&](double) {
        ++frame;
        auto* start = dynamic_cast<StartScreen*>(window.loop().screens().current());
        if (!start) {
            if (shown("resume_button") && seen.resume.empty()) seen.resume = control_text("resume_button");
            return;
        }
        if (frame == 3) {
            seen.banner_at_entry = shown("UpdateBanner");
            seen.check_button = shown("CheckButton");
            seen.play = control_text("PlayButton");
        }
        // The first words after the check button was pressed.
        if (frame < 30 && seen.info_after_check_press.empty()) seen.info_after_check_press = control_text("InfoLabel");
        if (frame == 30) {
            start->show_update_available("1.4.0", true);
            seen.info_needs_apk = control_text("InfoLabel");
            start->show_update_available("1.4.0", false);
            start->show_download_progress(42);
            seen.banner_text = control_text("UpdateLabel");
        }
        if (frame == 300) seen.info_later = control_text("InfoLabel");
    });

    std::ostringstream js;
    js << "[\n";
    js << R"({"at": 0.05, "type": "press", "control": "CheckButton"}, {"at": 0.09, "type": "release"},)"
       << "\n";
    js << R"({"at": 1.0, "type": "screenshot", "name": "start_screen_update_)" << size << R"("},)"
       << "\n";
    js << R"({"at": 5.2, "type": "press", "control": "PlayButton"}, {"at": 5.24, "type": "release"},)"
       << "\n";
    js << R"({"at": 5.6, "type": "press", "control": "place_1"}, {"at": 5.64, "type": "release"},)"
       << "\n";
    js << R"({"at": 5.8, "type": "screenshot", "name": "region_window_resume_)" << size << R"("},)"
       << "\n";
    js << R"({"at": 5.85, "type": "press", "control": "resume_button"}, {"at": 5.89, "type": "release"},)"
       << "\n";
    js << R"({"at": 6.4, "type": "screenshot", "name": "resumed_round_)" << size << R"("})"
       << "\n]\n";
    std::string error;
    EXPECT_TRUE(window.play(js.str(), StartScreen::NAME, error)) << error;

    EXPECT_EQ(seen.play, StartScreen::PLAY_RESUME_TEXT);
    EXPECT_FALSE(seen.banner_at_entry);
    EXPECT_TRUE(seen.check_button);
    EXPECT_EQ(seen.info_after_check_press, "Suche nach Updates …");
    EXPECT_EQ(seen.info_needs_apk, "Diese Version braucht eine neue App (einmal installieren).");
    EXPECT_EQ(seen.banner_text, "⏳ Neue Version wird geladen … 42 %");
    // The checker still knows of no update, whatever the banner was told.
    EXPECT_EQ(seen.info_later, "Du hast die neueste Version.");
    EXPECT_EQ(seen.resume, "⏯ Fortsetzen\n(Welle 4)");
    // The round was started from the save's values and asked to restore it: this hand-written save
    // lacks the round's content tag, so the round refused it and put it aside instead of offering it.
    EXPECT_TRUE(GameSession::active);
    EXPECT_EQ(GameSession::map_index, 1);
    EXPECT_EQ(GameSession::stage, 1);
    EXPECT_EQ(GameSession::difficulty, "easy");
    EXPECT_FALSE(engine::UserFiles::exists(RoundSave::FILE_NAME));
    EXPECT_FALSE(RoundSave::kept_aside_path().empty());
    for (const char* name : {"start_screen_update_", "region_window_resume_"})
        EXPECT_TRUE(std::filesystem::exists(test::screenshot_folder() + "/" + name + size + ".png")) << name;
}

INSTANTIATE_TEST_SUITE_P(Sizes, StartScreenApp,
                         ::testing::Values(std::pair(1280, 720), std::pair(2400, 1080), std::pair(2048, 1536)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace eld
