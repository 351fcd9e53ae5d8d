// The level HUD on its own, in a real window under Xvfb: the speed button's steps and time scale,
// the build tabs and the strip's scroll, the label outlines, and the panels reached directly.
#include "src/ui/level_hud.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/content_overlay.h"
#include "engine/core/user_files.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "src/progression/progress.h"
#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"
#include "src/ui/end_panel.h"
#include "src/ui/site_panel.h"
#include "src/ui/tower_panel.h"
#include "tests/app_run_support.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

using eld::test::have_display;

// A window, the UI installed in it, and one HUD.
class LevelHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        engine::UserFiles::set_root(_user.path());
        Progress::reload();
        engine::AppOptions opt;
        opt.width = 640;
        opt.height = 360;
        _loop = std::make_unique<engine::AppLoop>(opt);
        std::string problem;
        ASSERT_TRUE(_loop->start(&problem)) << problem;
        eld::test::pin_gl_driver();
        ASSERT_TRUE(engine::ui_system().install(_loop->engine(), problem)) << problem;
        engine::game_clock().set_time_scale(1.0);
        hud = std::make_unique<LevelHud>();
    }
    void TearDown() override {
        hud.reset();
        if (_loop) {
            engine::ui_system().root().reset();
            engine::ui_system().uninstall();
        }
        engine::game_clock().set_time_scale(1.0);
    }
    engine::Button* button(const char* name) {
        return dynamic_cast<engine::Button*>(engine::ui_system().root().find(name));
    }

    std::unique_ptr<LevelHud> hud;

private:
    test::TempDir _user;
    std::unique_ptr<engine::AppLoop> _loop;
};

TEST_F(LevelHudTest, SpeedButtonStepsThroughOneTwoThreeAndSetsTheTimeScale) {
    engine::Button* speed = button("speed_button");
    ASSERT_NE(speed, nullptr);
    const struct {
        const char* text;
        double scale;
    } steps[] = {{"2×", 2.0}, {"3×", 3.0}, {"1×", 1.0}};
    for (const auto& s : steps) {
        speed->pressed.emit();
        EXPECT_EQ(hud->speed_text(), s.text);
        EXPECT_DOUBLE_EQ(engine::game_clock().time_scale(), s.scale) << s.text;
    }
}

TEST_F(LevelHudTest, TowerTabScrollsTheStripBackToTheStart) {
    std::vector<std::shared_ptr<const TowerData>> towers;
    for (int i = 0; i < 30; ++i) {
        auto t = std::make_shared<TowerData>();
        t->id = "t" + std::to_string(i);
        t->short_name = "Turm";
        t->icon = "🏹";
        towers.push_back(t);
    }
    hud->set_towers(towers);
    EXPECT_FALSE(hud->is_trap_row_shown());
    engine::ui_system().root().layout();
    hud->scroll_bar(-300.4f);
    EXPECT_FLOAT_EQ(hud->scroll_offset(), 300.0f);
    // A large finger move to the right at offset 0 stays at 0.
    hud->show_tab(false);
    EXPECT_FLOAT_EQ(hud->scroll_offset(), 0.0f);
    hud->scroll_bar(5000.0f);
    EXPECT_FLOAT_EQ(hud->scroll_offset(), 0.0f);
    hud->scroll_bar(-120.0f);
    ASSERT_GT(hud->scroll_offset(), 0.0f);
    engine::Button* tab = button("tab_towers");
    ASSERT_NE(tab, nullptr);
    tab->pressed.emit();
    EXPECT_FLOAT_EQ(hud->scroll_offset(), 0.0f);
    hud->show_tab(true);
    EXPECT_TRUE(hud->is_trap_row_shown());
}

TEST_F(LevelHudTest, LabelsHaveAnEightPixelOutlineAndTheBannerTwelve) {
    const char* names[] = {"citadel_title", "gold",      "wave_counter", "wave_preview", "info_line",
                           "boss_name",     "end_stars", "end_title",    "end_text",     "banner"};
    for (const char* name : names) {
        auto* l = dynamic_cast<engine::Label*>(engine::ui_system().root().find(name));
        ASSERT_NE(l, nullptr) << name;
        EXPECT_FLOAT_EQ(l->style().outline, std::string(name) == "banner" ? 12.0f : 8.0f) << name;
    }
}

// Callers that reach a panel past the HUD still get one panel at a time, an end panel that clears
// the round's overlay, and the HUD's own notifications.
TEST_F(LevelHudTest, PanelsReachedDirectlyKeepTheHudsRules) {
    const TowerLogic tower(nullptr, Cell(0, 0), Vec2(0.0f));
    hud->site_panel().open_ruin(40, 10, "⛏ Räumen", "Eine Ruine.");
    ASSERT_TRUE(hud->is_site_panel_open());
    hud->tower_panel().open(tower, 10);
    EXPECT_TRUE(hud->is_tower_panel_open());
    EXPECT_FALSE(hud->is_site_panel_open());
    hud->site_panel().open_ruin(40, 10, "⛏ Räumen", "Eine Ruine.");
    EXPECT_FALSE(hud->is_tower_panel_open());

    int upgrades = 0;
    hud->upgrade_pressed.connect([&] { ++upgrades; });
    button("site_action_button")->pressed.emit();
    button("upgrade_button")->pressed.emit();
    EXPECT_EQ(upgrades, 2);

    auto* banner = engine::ui_system().root().find("banner");
    ASSERT_NE(banner, nullptr);
    hud->end_panel().show_defeat(2, 5, "Mehr Türme.");
    EXPECT_TRUE(hud->is_end_shown());
    EXPECT_FALSE(hud->is_site_panel_open());
    EXPECT_FALSE(banner->visible);
    hud->hide_end();
    EXPECT_TRUE(banner->visible);
}

TEST_F(LevelHudTest, GiveUpAsksOnceMoreThenUnpausesAndReports) {
    int gave_up = 0;
    hud->give_up_pressed.connect([&] { ++gave_up; });
    hud->set_paused(true);
    engine::Button* give_up = button("give_up_button");
    ASSERT_NE(give_up, nullptr);
    give_up->pressed.emit();
    EXPECT_EQ(gave_up, 0);
    EXPECT_TRUE(hud->is_paused());
    // Closing the pause takes the question back.
    hud->set_paused(false);
    hud->set_paused(true);
    EXPECT_EQ(give_up->text(), LevelHud::GIVE_UP);
    give_up->pressed.emit();
    give_up->pressed.emit();
    EXPECT_EQ(gave_up, 1);
    EXPECT_FALSE(hud->is_paused());
    EXPECT_FALSE(engine::game_clock().paused());
}

}  // namespace
}  // namespace eld
