// The whole campaign path in a real window at 1280×720 under Xvfb, played by scripted input from a
// fresh store: start screen → world map → stage 1-1 on "easy" (the two opening scenes skipped) →
// three towers built and every wave won → end panel → the world map shows the star and stage 2
// open → settings change the effects volume and the left-handed layout → the chronicle replays the
// first scene → the next round's HUD has its spell bar on the left → the pause panel opens the
// settings, and leaving the started round asks first and leads back to the world map. Screenshots
// of each step go to build/screenshots/.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/record_reader.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "src/level/presentation/level_screen.h"
#include "src/map/map_data.h"
#include "src/map/map_grid.h"
#include "src/progression/progress.h"
#include "src/progression/settings.h"
#include "src/sound/sfx.h"
#include "src/story/story.h"
#include "src/ui/region_window.h"
#include "src/ui/start_screen.h"
#include "src/ui/world_map_screen.h"
#include "tests/ui/menu_window.h"
#include "tests/ui/path_script.h"

namespace eld {
namespace {

const char* const STAGE = "data/levels/m01_l1";

// What the frame hook saw on the way.
struct Seen {
    std::string place_after_win;
    bool stage_2_open_after_win = false;
    bool end_panel_next = false;
    bool second_round = false;
    bool second_round_left_handed = false;
    bool chronicle_dialog = false;
    bool left_round_under_way = false;
    bool map_after_leaving = false;
};

TEST(CampaignPathApp, StartToAWonStageAndBackThroughSettingsAndChronicle) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const int win_w = 1280, win_h = 720;
    test::MenuWindow window(win_w, win_h);
    ASSERT_TRUE(window.started()) << window.problem();
    engine::AppLoop& loop = window.loop();

    // Where the towers go on stage 1-1, seen in the round's start view.
    auto map = engine::load_record<MapData>(STAGE);
    ASSERT_TRUE(map);
    MapGrid grid(map);
    const std::vector<Cell> cells = test::cells_beside_path(grid, 3);
    ASSERT_EQ(cells.size(), 3u);
    const Vec2 ui = Vec2(float(win_w), float(win_h)) / engine::UiRoot::scale_for(win_w, win_h);
    std::vector<Vec2> drop = test::cells_in_start_view(grid, cells, win_w, win_h);
    for (Vec2& p : drop) p.y += LevelScreen::DRAG_FINGER_OFFSET;
    const Vec2 wave_button(ui.x - 20.0f - 150.0f, ui.y - 14.0f - 48.0f);

    test::PathScript s("path_end");
    s.shot(0.25, "path_start");
    s.tap(0.3, "PlayButton");
    s.shot(0.6, "path_world_map_fresh");
    s.tap(0.65, "place_1");
    s.tap(0.8, "difficulty_easy");
    s.shot(0.85, "path_region_window");
    s.tap(0.9, "start_button");
    // The round opens with the two opening scenes; the first is looked at, both are skipped.
    s.shot(1.2, "path_round_intro");
    s.tap(1.25, "dialog_skip");
    s.tap(1.35, "dialog_skip");
    for (int i = 0; i < 3; ++i)
        s.js << R"({"at": )" << 1.5 + 0.4 * i << R"(, "type": "drag", "from": "card_archer", "to": [)"
             << int(drop[size_t(i)].x) << ", " << int(drop[size_t(i)].y) << R"(], "duration": 0.25},)"
             << "\n";
    s.tap(2.8, "speed_button");
    s.tap(2.9, "speed_button");
    double t = 3.2;
    for (int i = 0; i < 22; ++i, t += 0.2) s.tap_at(t, wave_button);
    const double end_panel = t + 1.5;
    s.shot(end_panel, "path_end_panel");
    s.tap(end_panel + 0.1, "back_button");
    s.shot(end_panel + 0.4, "path_world_map_won");
    s.tap(end_panel + 0.45, "place_1");
    s.shot(end_panel + 0.6, "path_region_after_win");
    s.tap(end_panel + 0.65, "region_close");
    s.tap(end_panel + 0.75, "home_button");
    double u = end_panel + 1.05;
    s.tap(u, "menu_settings");
    s.tap(u + 0.15, "vol_sfx");  // the middle of the slider: 50 %
    // Down the list on the captions' side, where the wheel scrolls (over a slider it moves the slider).
    s.wheel(u + 0.25, Vec2(ui.x * 0.5f - 520.0f, ui.y * 0.5f), -6);
    s.tap(u + 0.5, "left_handed");
    s.shot(u + 0.6, "path_settings_changed");
    s.tap(u + 0.65, "settings_back");
    s.tap(u + 0.75, "menu_chronicle");
    s.tap(u + 0.9, "scene_intro");
    s.shot(u + 1.2, "path_chronicle_replay");
    s.tap(u + 1.25, "dialog_skip");
    s.tap(u + 1.35, "chronicle_back");
    s.tap(u + 1.45, "PlayButton");
    s.tap(u + 1.75, "place_1");
    s.tap(u + 1.9, "start_button");
    s.shot(u + 2.3, "path_round_left_handed");
    s.tap_at(u + 2.35, wave_button);
    s.key(u + 2.4, "Escape");
    s.tap(u + 2.5, "settings_button");
    s.shot(u + 2.7, "path_round_settings");
    s.key(u + 2.75, "Escape");
    // A wave is under way: leaving asks first.
    s.tap(u + 2.85, "pause_map_button");
    s.shot(u + 3.0, "path_round_leave");
    s.tap(u + 3.05, "dialog_ok");
    const std::string script = s.end(u + 3.4);

    Seen seen;
    int won_map_visits = 0;
    loop.add_frame_hook([&](double) {
        auto& root = engine::ui_system().root();
        const std::string& current = loop.screens().current_name();
        if (current == WorldMapScreen::NAME && Progress::has_won(1, 1) && won_map_visits++ == 3) {
            if (auto* b = dynamic_cast<engine::Button*>(root.find("place_1"))) seen.place_after_win = b->text();
        }
        if (auto* w = dynamic_cast<RegionWindow*>(root.find("RegionWindow")); w && Progress::has_won(1, 1))
            if (auto* b = dynamic_cast<engine::Button*>(w->find("stage_2")))
                seen.stage_2_open_after_win |= b->enabled();
        if (auto* next = root.find("next_stage_button")) seen.end_panel_next |= next->visible_in_tree();
        if (auto* round = dynamic_cast<LevelScreen*>(loop.screens().current()); round && round->level()) {
            if (round->level()->stage == 2) {
                seen.second_round = true;
                seen.second_round_left_handed = round->hud()->is_left_handed();
                seen.left_round_under_way |= round->level()->waves->current > 0 && root.find("confirm_dialog");
            }
        }
        if (current == WorldMapScreen::NAME && seen.left_round_under_way) seen.map_after_leaving = true;
        if (current == StartScreen::NAME && root.find("ChronicleScreen") && root.find("DialogBox"))
            seen.chronicle_dialog = true;
    });

    LevelScreen::fast_forward() = 18;
    std::string error;
    const bool played = window.play(script, StartScreen::NAME, error);
    LevelScreen::fast_forward() = 1;
    EXPECT_TRUE(played) << error;

    EXPECT_TRUE(Progress::has_won(1, 1, "easy"));
    EXPECT_GE(Progress::stars(1, 1, "easy"), 1);
    EXPECT_TRUE(Progress::level_unlocked(1, 2));
    EXPECT_TRUE(seen.end_panel_next) << "a won stage offers the next one";
    EXPECT_NE(seen.place_after_win.find("Level 1/5 · ⭐ "), std::string::npos) << seen.place_after_win;
    EXPECT_EQ(seen.place_after_win.find("⭐ 0/60"), std::string::npos) << seen.place_after_win;
    EXPECT_TRUE(seen.stage_2_open_after_win);
    EXPECT_DOUBLE_EQ(Sfx::volume("sfx"), 0.5);
    EXPECT_TRUE(Settings::left_handed());
    EXPECT_TRUE(Story::is_seen("intro"));
    EXPECT_TRUE(seen.chronicle_dialog);
    EXPECT_TRUE(seen.second_round);
    EXPECT_TRUE(seen.second_round_left_handed);
    EXPECT_TRUE(seen.left_round_under_way);
    EXPECT_TRUE(seen.map_after_leaving);
    for (const char* name :
         {"path_start", "path_world_map_fresh", "path_region_window", "path_round_intro", "path_end_panel",
          "path_world_map_won", "path_region_after_win", "path_settings_changed", "path_chronicle_replay",
          "path_round_left_handed", "path_round_settings", "path_round_leave", "path_end"})
        EXPECT_TRUE(std::filesystem::exists(test::screenshot_folder() + "/" + name + ".png")) << name;
}

}  // namespace
}  // namespace eld
