// Each landscape of the ten regions on the round screen at 1280x720 on High quality (Release tree),
// with its sky, sun, particles, birds and cloud shadows; the pictures go to
// build/screenshots/theme_<id>.png (under the sanitizers on Low: theme_<id>_low.png) to be looked at
// side by side. The swamp shot also carries the fog banks of a fog map, the desert shot the
// sandstorm's veil and the volcano shot a lava warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "engine/core/user_files.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/script_runner.h"
#include "engine/ui/ui_system.h"
#include "src/level/map_mechanics.h"
#include "src/level/presentation/level_screen.h"
#include "src/map/map_data.h"
#include "src/progression/progress.h"
#include "src/progression/settings.h"
#include "tests/app_run_support.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

const char* const STAGE = "data/levels/m01_l1";
// Software GL under the sanitizers needs about a minute and a half for one round screen on High (its
// grass); there the screen opens on Low and the High pictures come from the Release tree.
#ifdef __SANITIZE_ADDRESS__
constexpr int START = Settings::LOW, THEN = Settings::HIGH;
#else
constexpr int START = Settings::HIGH, THEN = Settings::LOW;
#endif

class ThemeShot : public ::testing::TestWithParam<const char*> {};

TEST_P(ThemeShot, LandscapeOnHighQuality) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::string theme = GetParam();
    const std::string shots = test::screenshot_folder();
    std::filesystem::create_directories(shots);
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    engine::clear_record_caches();
    test::TempDir user;
    engine::UserFiles::set_root(user.path());
    Progress::reload();
    Settings::set_quality(START);
    // No story dialog over the landscape.
    Progress::set_value("settings", "story", false);
    // The stage's own record, dressed in the theme (the caches are dropped again below).
    std::shared_ptr<MapData> map = engine::load_record<MapData>(STAGE);
    ASSERT_TRUE(map);
    map->theme = theme;
    if (theme == "swamp") map->mechanic = "fog";
    test::TempDir dir;
    const std::string shot = "theme_" + theme + (START == Settings::HIGH ? "" : "_low");
    dir.write("shot.json", R"([{"at": 0.4, "type": "screenshot", "name": ")" + shot + R"("}])");
    LevelSetup setup;
    setup.map = STAGE;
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
        // The desert shot wears the storm's veil and the volcano shot a lava warning, as the mechanics show them.
        bool dressed = false;
        loop.add_frame_hook([&](double) {
            auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
            if (!screen || !screen->level() || dressed) return;
            dressed = true;
            if (theme == "desert") screen->storm_tint(MapMechanics::STORM_TINT);
            if (theme == "volcano") {
                const Vec2 spot = screen->level()->routes[0]->position_at(screen->level()->routes[0]->length() * 0.5f);
                screen->lava_warning_added(1, Vec3(spot.x, 0.07f, spot.y), MapMechanics::LAVA_RADIUS);
                screen->lava_warning_glowed(1, 3.0f);
            }
        });
        loop.screens().open(LevelScreen::NAME);
        loop.run();
        EXPECT_FALSE(runner.failed()) << runner.error();
        auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
        ASSERT_NE(screen, nullptr);
        const Ambience& life = *screen->ambience();
        EXPECT_EQ(life.quality(), START);
        EXPECT_EQ(screen->environment().sky_top, Ambience::sky_for(theme).top);
        const MechanicsView& shown = *screen->mechanics_view();
        EXPECT_EQ(shown.fog_banks(), theme == "swamp" ? MapMechanics::FOG_BANKS : 0);
        EXPECT_FLOAT_EQ(shown.storm_opacity(), theme == "desert" ? MapMechanics::STORM_TINT : 0.0f);
        EXPECT_EQ(shown.lava_warnings(), theme == "volcano" ? 1 : 0);
        // A change of the quality setting thins or fills the landscape's life on the next frame.
        const int before = life.particle_count();
        Settings::set_quality(THEN);
        screen->update_views(0.016f, 0.016f);
        EXPECT_EQ(life.quality(), THEN);
        const int low = THEN == Settings::LOW ? life.particle_count() : before;
        const int high = THEN == Settings::LOW ? before : life.particle_count();
        EXPECT_LE(low, high * 3 / 10 + 1);
        EXPECT_LT(low, high);
        EXPECT_EQ(life.cloud_count() > 0, THEN != Settings::LOW && theme != "volcano" && theme != "shadow");
        loop.screens().close_current();
        engine::ui_system().uninstall();
    }
    LevelScreen::next_setup() = LevelSetup{};
    engine::clear_record_caches();
    EXPECT_TRUE(std::filesystem::exists(shots + "/" + shot + ".png")) << shot;
}

#ifdef __SANITIZE_ADDRESS__
// The three that show a mechanic as well; the Release tree photographs all ten.
INSTANTIATE_TEST_SUITE_P(ThemeShots, ThemeShot, ::testing::Values("desert", "volcano", "swamp"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
#else
INSTANTIATE_TEST_SUITE_P(ThemeShots, ThemeShot,
                         ::testing::Values("meadow", "forest", "snow", "desert", "volcano", "swamp", "coast", "sky",
                                           "shadow", "celestial"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
#endif

}  // namespace
}  // namespace eld
