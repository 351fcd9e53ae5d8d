// The game in English, walked by scripted input at 1280×720 under Xvfb from a fresh store: English is
// chosen on the settings screen, then the start screen, settings, the five menu overlays and the chronicle, the world
// map and a region window, a round with its opening scenes, a tower's ring menu, the pause panel and the end panel.
// Every label shown on the way is read: none may show German (a text with an umlaut or a word only the
// table's German side uses). Screenshots en_* go to build/screenshots/.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/content_overlay.h"
#include "engine/core/json_util.h"
#include "engine/core/record_reader.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "src/level/presentation/level_screen.h"
#include "src/progression/lang.h"
#include "src/progression/progress.h"
#include "src/progression/settings.h"
#include "src/ui/start_screen.h"
#include "tests/ui/german_words.h"
#include "tests/ui/menu_window.h"
#include "tests/ui/path_script.h"

namespace eld {
namespace {

const char* const STAGE = "data/levels/m01_l1";

void collect_german(const engine::Control& c, const test::GermanWords& words, const std::string& screen,
                    std::map<std::string, std::string>& found) {
    if (!c.visible) return;
    if (auto* label = dynamic_cast<const engine::Label*>(&c)) {
        const std::string& shown = label->shown_text();
        if (!shown.empty() && !found.count(shown)) {
            const std::string word = words.german_word(shown);
            if (!word.empty()) found[shown] = screen + " (\"" + word + "\")";
        }
    }
    for (const auto& child : c.children()) collect_german(*child, words, screen, found);
}

TEST(EnglishWalkApp, EveryScreenAndPanelReadsInEnglish) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const int win_w = 1280, win_h = 720;
    test::MenuWindow window(win_w, win_h);
    ASSERT_TRUE(window.started()) << window.problem();
    engine::AppLoop& loop = window.loop();

    const auto table_text = engine::content().read(Lang::TABLE_FILE);
    ASSERT_TRUE(table_text);
    const auto table = engine::parse_json(*table_text);
    ASSERT_TRUE(table && table->is_object());
    const test::GermanWords words(*table);
    ASSERT_GT(words.size(), 100u);

    auto map = engine::load_record<MapData>(STAGE);
    ASSERT_TRUE(map);
    MapGrid grid(map);
    const std::vector<Cell> cells = test::cells_beside_path(grid, 3);
    ASSERT_EQ(cells.size(), 3u);
    const Vec2 ui = Vec2(float(win_w), float(win_h)) / engine::UiRoot::scale_for(win_w, win_h);
    const std::vector<Vec2> at_cell = test::cells_in_start_view(grid, cells, win_w, win_h);
    const Vec2 wave_button(ui.x - 20.0f - 150.0f, ui.y - 14.0f - 48.0f);

    test::PathScript s("en_last");
    double t = 0.25;
    auto step = [&t](double dt) { return t += dt; };
    // English is chosen on the settings screen; the start screen comes back in it.
    s.tap(t, "menu_settings");
    s.wheel(step(0.25), Vec2(ui.x * 0.2f, ui.y * 0.6f), -30);  // over a caption, not a slider
    s.tap(step(0.25), "lang_1");
    s.shot(step(0.3), "en_start");
    s.tap(step(0.1), "menu_settings");
    s.shot(step(0.25), "en_settings");
    s.tap(step(0.1), "settings_back");
    for (const char* menu : {"menu_research", "menu_daily", "menu_shop", "menu_bestiary", "menu_recipes"}) {
        s.tap(step(0.2), menu);
        // The bestiary shows every monster, met or not, so their names and texts are read too.
        if (std::string(menu) == "menu_bestiary") s.tap(step(0.2), "bestiary_show_all");
        s.shot(step(0.3), std::string("en_") + (menu + 5));
        s.key(step(0.1), "Escape");
    }
    s.tap(step(0.2), "menu_chronicle");
    s.shot(step(0.3), "en_chronicle");
    s.tap(step(0.1), "chronicle_back");
    s.tap(step(0.2), "PlayButton");
    s.shot(step(0.3), "en_world_map");
    s.tap(step(0.1), "place_1");
    s.tap(step(0.15), "difficulty_easy");
    s.shot(step(0.1), "en_region_window");
    s.tap(step(0.1), "start_button");
    s.shot(step(0.3), "en_round_scene");
    s.tap(step(0.1), "dialog_skip");
    s.tap(step(0.1), "dialog_skip");
    s.shot(step(0.2), "en_round_hud");
    // Three archers win the stage, so the end panel shows a victory.
    for (const Vec2& p : at_cell) s.drag(step(0.4), "card_archer", p + Vec2(0.0f, LevelScreen::DRAG_FINGER_OFFSET));
    s.tap_at(step(0.5), at_cell[0]);
    s.shot(step(0.3), "en_round_ring");
    // The back key pauses over the open ring; closing the pause leaves the round running.
    s.key(step(0.1), "Escape");
    s.shot(step(0.3), "en_round_pause");
    s.key(step(0.1), "Escape");
    s.tap(step(0.2), "speed_button");
    s.tap(step(0.1), "speed_button");
    for (int i = 0; i < 22; ++i) s.tap_at(step(0.2), wave_button);
    s.shot(step(1.5), "en_end_panel");
    const std::string script = s.end(step(0.2));

    std::map<std::string, std::string> german;
    bool saw_round = false, saw_end = false, won = false;
    int frame = 0;
    loop.add_frame_hook([&](double) {
        if (++frame % 3 || Lang::active() != "en") return;
        const engine::UiRoot& root = engine::ui_system().root();
        for (int i = 0; i < root.layer_count(); ++i)
            collect_german(root.layer(i), words, loop.screens().current_name(), german);
        if (auto* round = dynamic_cast<LevelScreen*>(loop.screens().current()); round && round->level()) {
            saw_round = true;
            saw_end |= round->level()->is_over();
            won |= round->level()->is_won();
        }
    });

    LevelScreen::fast_forward() = 18;
    std::string error;
    const bool played = window.play(script, StartScreen::NAME, error);
    LevelScreen::fast_forward() = 1;
    EXPECT_EQ(Settings::lang(), "en");
    Lang::use("de");
    EXPECT_TRUE(played) << error;
    EXPECT_TRUE(saw_round);
    EXPECT_TRUE(saw_end) << "the walk reaches the end panel";
    EXPECT_TRUE(won);
    std::string listing;
    for (const auto& [text, where] : german) listing += "\n  " + where + ": " + text;
    EXPECT_TRUE(german.empty()) << german.size() << " German texts shown in English:" << listing;
    for (const char* name : {"en_start", "en_settings", "en_research", "en_daily", "en_shop", "en_bestiary",
                             "en_recipes", "en_chronicle", "en_world_map", "en_region_window", "en_round_scene",
                             "en_round_hud", "en_round_ring", "en_round_pause", "en_end_panel"})
        EXPECT_TRUE(std::filesystem::exists(test::screenshot_folder() + "/" + name + ".png")) << name;
}

}  // namespace
}  // namespace eld
