// Every campaign screen at a phone's, a wide phone's and a tablet's size, opened by scripted taps
// and saved under build/screenshots/ to be looked at: start screen, world map with and without
// the region window, settings, chronicle and a dialog box over it. The taps only find their
// controls when each screen opened, and the back key steps back one overlay at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "src/story/story.h"
#include "src/ui/start_screen.h"
#include "tests/ui/menu_window.h"

namespace eld {
namespace {

void tap(std::ostream& s, double at, const std::string& control) {
    s << R"({"at": )" << at << R"(, "type": "press", "control": ")" << control << R"("}, {"at": )" << at + 0.04
      << R"(, "type": "release"},)"
      << "\n";
}
void shot(std::ostream& s, double at, const std::string& name) {
    s << R"({"at": )" << at << R"(, "type": "screenshot", "name": ")" << name << R"("},)"
      << "\n";
}
void key(std::ostream& s, double at, const char* name) {
    s << R"({"at": )" << at << R"(, "type": "key", "key": ")" << name << R"("},)"
      << "\n";
}

class MenuScreensApp : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MenuScreensApp, EveryScreenOpensAndIsSaved) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const auto [w, h] = GetParam();
    test::MenuWindow window(w, h);
    ASSERT_TRUE(window.started()) << window.problem();
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    std::ostringstream js;
    js << "[\n";
    shot(js, 0.25, "menu_start_" + size);
    tap(js, 0.3, "menu_settings");
    shot(js, 0.4, "menu_settings_" + size);
    key(js, 0.45, "Escape");  // closes the settings only
    tap(js, 0.5, "menu_chronicle");
    shot(js, 0.6, "menu_chronicle_" + size);
    tap(js, 0.65, "chronicle_show_all");
    tap(js, 0.75, "scene_map1_boss");
    shot(js, 1.1, "menu_dialog_" + size);
    key(js, 1.15, "Escape");  // skips the scene
    key(js, 1.2, "Escape");   // closes the chronicle
    tap(js, 1.25, "PlayButton");
    shot(js, 1.55, "menu_world_map_" + size);
    tap(js, 1.6, "place_1");
    shot(js, 1.7, "menu_region_window_" + size);
    key(js, 1.75, "Escape");  // closes the window
    key(js, 1.8, "Escape");   // back to the start screen
    tap(js, 2.1, "menu_chronicle");
    js << R"({"at": 2.2, "type": "screenshot", "name": "menu_end_)" << size << R"("})"
       << "\n]\n";
    std::string error;
    EXPECT_TRUE(window.play(js.str(), StartScreen::NAME, error)) << error;
    EXPECT_TRUE(Story::is_seen("map1_boss"));
    for (const char* name : {"menu_start_", "menu_settings_", "menu_chronicle_", "menu_dialog_", "menu_world_map_",
                             "menu_region_window_"}) {
        EXPECT_TRUE(std::filesystem::exists(test::screenshot_folder() + "/" + name + size + ".png")) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuScreensApp,
                         ::testing::Values(std::pair(1280, 720), std::pair(2400, 1080), std::pair(2048, 1536)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace eld
