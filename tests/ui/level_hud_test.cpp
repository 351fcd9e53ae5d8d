// The level HUD on its own, in a real window under Xvfb: the speed button's steps and time scale,
// the build tabs and the strip's scroll, the label outlines, and the ring menu's place among the HUD's parts.
#include "src/ui/level_hud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/content_overlay.h"
#include "engine/core/translation.h"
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
#include "src/ui/ring_builder.h"
#include "src/ui/tower_menu.h"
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

// The ring menu reports through the HUD's own notifications, a greyed button shows its reason at
// the finger, and the end panel closes the menu along with the banner.
TEST_F(LevelHudTest, RingMenuReportsThroughTheHudAndClosesUnderTheEndPanel) {
    TowerMenu& menu = hud->tower_menu();
    menu.open(RingBuilder::site(40, 10, "⛏ Räumen", "Eine Ruine."));
    menu.set_center(Vec2(900.0f, 500.0f));
    engine::ui_system().root().layout();
    ASSERT_TRUE(menu.is_open());
    int upgrades = 0;
    hud->upgrade_pressed.connect([&] { ++upgrades; });
    // 10 gold for a 40 gold clearing: greyed, and the tap says why instead of acting.
    button("ring_upgrade")->pressed.emit();
    EXPECT_EQ(upgrades, 0);
    EXPECT_EQ(hud->refusal_text(), "Zu wenig Gold!");
    menu.refresh(RingBuilder::site(40, 40, "⛏ Räumen", "Eine Ruine."));
    button("ring_upgrade")->pressed.emit();
    EXPECT_EQ(upgrades, 1);

    auto* banner = engine::ui_system().root().find("banner");
    ASSERT_NE(banner, nullptr);
    hud->end_panel().show_defeat(2, 5, "Mehr Türme.");
    EXPECT_TRUE(hud->is_end_shown());
    EXPECT_FALSE(menu.is_open());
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

// Fixed layers: coin popups below the ring menu, banners and refusals above it; the info line
// keeps a place of its own, clear of the boss block however tall the top grows, at any window.
TEST_F(LevelHudTest, BannersAboveThePanelsAndTheInfoLineClearOfTheBossBlock) {
    const engine::Control* hud_root = engine::ui_system().root().find("hud");
    ASSERT_NE(hud_root, nullptr);
    const auto index_of = [&](const char* name) {
        const auto& kids = hud_root->children();
        for (size_t i = 0; i < kids.size(); ++i) {
            if (kids[i]->name == name || kids[i]->find(name)) return int(i);
        }
        return -1;
    };
    const int banners = index_of("banner_layer");
    ASSERT_GE(banners, 0);
    ASSERT_GE(index_of("tower_menu"), 0);
    EXPECT_GT(banners, index_of("tower_menu"));
    // Coin popups come and go below the ring menu, however many a wave makes.
    hud->add_popup_anchor(Vec3(0.0f), 3);
    ASSERT_GE(index_of("popup_layer"), 0);
    EXPECT_LT(index_of("popup_layer"), index_of("tower_menu"));
    EXPECT_EQ(hud_root->children().back()->name, "banner_layer");
    EXPECT_EQ(index_of("banner"), banners);
    EXPECT_EQ(index_of("refusal"), banners);

    hud->set_preview_text("👺×6\u2002✨NEU");
    hud->show_boss("Goblinkönig", 0.8f);
    hud->set_info("Turm aus der Leiste ziehen · antippen = Menü · gedrückt halten = versetzen");
    engine::ui_system().root().layout();
    const engine::Rect info = hud->info().rect();
    const engine::Rect boss = hud->boss_block().rect();
    EXPECT_TRUE(hud->boss_block().visible_in_tree());
    EXPECT_LE(boss.bottom(), info.top());
    // Just above the build bar, and not under the finger's drag ghost's usual ground.
    const float screen_h = engine::ui_system().root().size().y;
    EXPECT_LE(info.bottom(), screen_h - LevelHud::BAR_HEIGHT);
    EXPECT_GT(info.top(), screen_h * 0.6f);
}

// A refusal shows briefly just above the finger, kept whole on the screen, never in the middle.
TEST_F(LevelHudTest, RefusalsShowAboveTheFingerAndStayOnScreen) {
    engine::ui_system().root().layout();
    const Vec2 screen = engine::ui_system().root().size();
    const struct {
        Vec2 finger;
    } cases[] = {{{screen.x * 0.8f, screen.y * 0.7f}}, {{5.0f, 20.0f}}, {{screen.x - 2.0f, screen.y - 2.0f}}};
    for (const auto& c : cases) {
        hud->show_refusal("Zu wenig Gold!", c.finger);
        engine::ui_system().root().layout();
        const engine::Rect r = hud->refusal().rect();
        EXPECT_EQ(hud->refusal_text(), "Zu wenig Gold!");
        EXPECT_GT(hud->refusal().modulate.a, 0.9f);
        EXPECT_GE(r.left(), 0.0f);
        EXPECT_LE(r.right(), screen.x);
        EXPECT_GE(r.top(), 0.0f);
        EXPECT_LE(r.bottom(), screen.y - LevelHud::BAR_HEIGHT);
        // Above the finger where there is room, and near it across.
        if (c.finger.y > LevelHud::REFUSAL_SIZE.y + LevelHud::REFUSAL_LIFT + 10.0f &&
            c.finger.y < screen.y - LevelHud::BAR_HEIGHT) {
            EXPECT_LE(r.bottom(), c.finger.y);
            EXPECT_GE(r.bottom(), c.finger.y - LevelHud::REFUSAL_LIFT - 1.0f);
        }
        EXPECT_LE(std::abs(r.center().x - c.finger.x), LevelHud::REFUSAL_SIZE.x * 0.5f + 10.0f);
    }
    // The middle-of-screen banner is not used for refusals.
    EXPECT_TRUE(hud->banner_text().empty());
}

// The end of a round sets the speed label back to 1×; the rest line narrows to towers while the
// trap tab offers nothing.
TEST_F(LevelHudTest, SpeedLabelResetsAndTheTrapTabOffersNothingYet) {
    engine::Button* speed = button("speed_button");
    ASSERT_NE(speed, nullptr);
    speed->pressed.emit();
    speed->pressed.emit();
    EXPECT_EQ(hud->speed_text(), "3×");
    hud->reset_speed();
    EXPECT_EQ(hud->speed_text(), "1×");
    EXPECT_EQ(hud->speed(), 1);
    speed->pressed.emit();
    EXPECT_EQ(hud->speed_text(), "2×");
    EXPECT_FALSE(hud->offers_traps());
}

// A single rune or gem is counted in the singular, in either language.
TEST_F(LevelHudTest, RewardsCountOneRuneAndOneGemInTheSingular) {
    EndPanel& panel = hud->end_panel();
    panel.show_defeat(2, 5, "Mehr Türme.");
    panel.show_rewards(1, 1, {});
    EXPECT_NE(panel.text().find("🔷 +1 Rune   💎 +1 Edelstein"), std::string::npos) << panel.text();
    panel.show_defeat(2, 5, "Mehr Türme.");
    panel.show_rewards(12500, 2, {});
    EXPECT_NE(panel.text().find("🔷 +12.500 Runen   💎 +2 Edelsteine"), std::string::npos) << panel.text();
    engine::Translation::set_table({{"\n\n🔷 +%d Rune", "\n\n🔷 +%d rune"},
                                    {"   💎 +%d Edelstein", "   💎 +%d gem"},
                                    {"\n\n🔷 +%d Runen", "\n\n🔷 +%d runes"}},
                                   ',', '.');
    panel.show_defeat(2, 5, "Mehr Türme.");
    panel.show_rewards(1, 1, {});
    EXPECT_NE(panel.text().find("🔷 +1 rune   💎 +1 gem"), std::string::npos) << panel.text();
    panel.show_rewards(12500, 0, {});
    EXPECT_NE(panel.text().find("🔷 +12,500 runes"), std::string::npos) << panel.text();
    engine::Translation::take_table();
}

}  // namespace
}  // namespace eld
