// Every stage of the campaign on the round screen at its start view, 1280x720: the Release tree
// photographs all fifty on High quality; under the sanitizers, where one round screen takes long,
// only the last region's boss stage on Low. The pictures go to build/screenshots/stage_<file>.png to
// be judged: routes readable, room to build, nothing overlapping, citadel and every portal in view.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "engine/core/user_files.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/script_runner.h"
#include "engine/ui/ui_system.h"
#include "src/level/level.h"
#include "src/level/presentation/level_screen.h"
#include "src/progression/game_session.h"
#include "src/progression/progress.h"
#include "src/progression/settings.h"
#include "tests/app_run_support.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr int QUALITY = Settings::LOW;
#else
constexpr int QUALITY = Settings::HIGH;
#endif

struct Stage {
    int map, stage;
};

class StageShot : public ::testing::TestWithParam<Stage> {};

TEST_P(StageShot, StartView) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const Stage st = GetParam();
    const std::string path = GameSession::level_path(st.map, st.stage);
    const std::string shots = test::screenshot_folder();
    std::filesystem::create_directories(shots);
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    engine::clear_record_caches();
    test::TempDir user;
    engine::UserFiles::set_root(user.path());
    Progress::reload();
    Settings::set_quality(QUALITY);
    Progress::set_value("settings", "story", false);
    test::TempDir dir;
    const std::string shot = "stage_" + path.substr(path.rfind('/') + 1);
    dir.write("shot.json", R"([{"at": 0.4, "type": "screenshot", "name": ")" + shot + R"("}])");
    LevelSetup setup;
    setup.map = path;
    setup.from_session = false;
    LevelScreen::next_setup() = setup;
    engine::AppOptions opt;
    opt.width = 1280;
    opt.height = 720;
    opt.fixed_dt = true;
    {
        engine::AppLoop loop(opt);
        register_level_screen(loop.screens());
        std::string problem, error;
        ASSERT_TRUE(loop.start(&problem)) << problem;
        test::pin_gl_driver();
        engine::ScriptRunner runner;
        ASSERT_TRUE(runner.load(dir.file("shot.json"), error)) << error;
        ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), shots, true, problem)) << problem;
        loop.screens().open(LevelScreen::NAME);
        loop.run();
        EXPECT_FALSE(runner.failed()) << runner.error();
        auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->level(), nullptr);
        // The stage played is the one photographed.
        EXPECT_EQ(screen->level()->map_index, st.map);
        EXPECT_EQ(screen->level()->stage, st.stage);
        loop.screens().close_current();
        engine::ui_system().uninstall();
    }
    LevelScreen::next_setup() = LevelSetup{};
    engine::clear_record_caches();
    EXPECT_TRUE(std::filesystem::exists(shots + "/" + shot + ".png")) << shot;
}

std::vector<Stage> stages() {
    std::vector<Stage> out;
#ifdef __SANITIZE_ADDRESS__
    out.push_back({GameSession::REGIONS, GameSession::STAGES});
#else
    for (int m = 1; m <= GameSession::REGIONS; ++m)
        for (int s = 1; s <= GameSession::STAGES; ++s) out.push_back({m, s});
#endif
    return out;
}

INSTANTIATE_TEST_SUITE_P(StageShots, StageShot, ::testing::ValuesIn(stages()),
                         [](const ::testing::TestParamInfo<Stage>& info) {
                             return "r" + std::to_string(info.param.map) + "s" + std::to_string(info.param.stage);
                         });

}  // namespace
}  // namespace eld
