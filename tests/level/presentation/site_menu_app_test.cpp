// The citadel and a small obstacle tapped on the round screen in a real window under Xvfb: the
// citadel's ring menu upgrades it, the obstacle's clears it, and the cell is buildable afterwards.
// Screenshots ring_citadel and ring_obstacle show both menus over the round.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "engine/core/user_files.h"
#include "engine/input/input_event.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/script_runner.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "src/input/camera_rig.h"
#include "src/level/presentation/level_screen.h"
#include "src/map/map_data.h"
#include "src/map/map_grid.h"
#include "src/progression/progress.h"
#include "src/progression/settings.h"
#include "src/ui/tower_menu.h"
#include "tests/app_run_support.h"
#include "tests/level/presentation/round_window.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

const char* const STAGE = "data/levels/m01_l1";

using test::at_point;

TEST(LevelScreenApp, TappedCitadelUpgradesAndTappedObstacleIsCleared) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::string shots = test::screenshot_folder();
    std::filesystem::create_directories(shots);
    const int win_w = 1280, win_h = 720;
    test::RoundWindow window(STAGE, win_w, win_h, true);
    ASSERT_TRUE(window.started()) << window.problem();
    engine::AppLoop& loop = window.loop();

    // Where the citadel and a small obstacle in the middle of the start view lie on the screen.
    auto map = engine::load_record<MapData>(STAGE);
    ASSERT_TRUE(map);
    MapGrid grid(map);
    const Vec2 ui = Vec2(float(win_w), float(win_h)) / engine::UiRoot::scale_for(win_w, win_h);
    CameraRig rig;
    rig.set_viewport(ui);
    LevelScreen::set_start_view(rig, *map);
    const Vec2 citadel = map->citadel_pos;
    const auto citadel_at = rig.world_to_screen(Vec3(citadel.x, 4.0f, citadel.y));
    ASSERT_TRUE(citadel_at);
    std::optional<Cell> obstacle;
    Vec2 obstacle_at(0.0f);
    for (int y = 0; y < grid.height() && !obstacle; ++y) {
        for (int x = 0; x < grid.width() && !obstacle; ++x) {
            if (!grid.small_obstacle_at(Cell(x, y)).found()) continue;
            const Vec2 c = grid.cell_center(Cell(x, y));
            const auto s = rig.world_to_screen(Vec3(c.x, 0.0f, c.y));
            // Clear of the HUD bars and the citadel's own pick circle.
            if (!s || s->x < ui.x * 0.35f || s->x > ui.x * 0.65f || s->y < ui.y * 0.3f || s->y > ui.y * 0.7f) continue;
            if (glm::length(*s - *citadel_at) < 300.0f) continue;
            obstacle = Cell(x, y);
            obstacle_at = *s;
        }
    }
    ASSERT_TRUE(obstacle) << "no small obstacle in the middle of the start view";

    std::ostringstream js;
    const auto tap = [&](double at, const std::string& where) { test::tap(js, at, where); };
    js << "[\n";
    tap(0.5, at_point(*citadel_at));
    js << R"({"at": 0.62, "type": "screenshot", "name": "ring_citadel"},)"
       << "\n";
    tap(0.7, R"("control": "ring_upgrade")");
    // The obstacle is selected, tapped again to close its menu, and selected once more; the taps
    // are farther apart than a double tap, which would reset the camera.
    tap(0.9, at_point(obstacle_at));
    tap(1.3, at_point(obstacle_at));
    tap(1.7, at_point(obstacle_at));
    js << R"({"at": 1.82, "type": "screenshot", "name": "ring_obstacle"},)"
       << "\n";
    tap(1.9, R"("control": "ring_upgrade")");
    js << R"({"at": 2.1, "type": "screenshot", "name": "ring_cleared"})"
       << "\n]\n";
    test::TempDir dir;
    dir.write("sites.json", js.str());

    {
        std::string problem, error;
        engine::ScriptRunner runner;
        ASSERT_TRUE(runner.load(dir.file("sites.json"), error)) << error;
        ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), shots, true, problem)) << problem;
        // Enough gold for both, given once the round stands; every menu text shown is kept.
        bool funded = false;
        std::set<std::string> seen;
        // Each time the ring menu opened (true) or closed (false).
        std::vector<bool> menu_changes;
        loop.add_frame_hook([&](double) {
            auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
            if (!screen || !screen->level()) return;
            if (!funded) {
                screen->level()->economy.gold = 1000.0;
                funded = true;
            }
            const LevelHud& hud = *screen->hud();
            if (menu_changes.empty() ? hud.tower_menu().is_open() : menu_changes.back() != hud.tower_menu().is_open())
                menu_changes.push_back(hud.tower_menu().is_open());
            if (hud.tower_menu().is_open()) {
                seen.insert(hud.tower_menu().model().title);
                seen.insert(hud.tower_menu().button(RingSlot::UPGRADE)->text());
            }
        });
        loop.screens().open(LevelScreen::NAME);
        loop.run();
        EXPECT_FALSE(runner.failed()) << runner.error();
        auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
        ASSERT_NE(screen, nullptr);
        Level& level = *screen->level();
        EXPECT_EQ(level.citadel->level(), 2);
        EXPECT_DOUBLE_EQ(level.economy.gold, 1000.0 - 150.0 - Level::OBSTACLE_COST);
        EXPECT_TRUE(level.grid->is_buildable(*obstacle));
        EXPECT_FALSE(screen->is_citadel_selected());
        EXPECT_FALSE(screen->selected_site());
        EXPECT_FALSE(screen->hud()->tower_menu().is_open());
        // The overlay shows the cleared cell as free.
        const Color free = screen->map_view()->overlay_color(*obstacle);
        EXPECT_GT(free.g, free.r);
        EXPECT_TRUE(screen->hud()->banner_text().find("Zitadelle Stufe 2!") == 0) << screen->hud()->banner_text();

        // Open for the citadel (and anew after its upgrade in the same frame), the obstacle's menu
        // in its place, closed by the second tap, opened by the third, closed by the clearing.
        EXPECT_EQ(menu_changes, (std::vector<bool>{true, false, true, false}));
        const auto seen_starting = [&](const std::string& head) {
            for (const std::string& s : seen)
                if (s.rfind(head, 0) == 0) return true;
            return false;
        };
        EXPECT_TRUE(seen_starting("Zitadelle – Stufe 1\n"));
        EXPECT_TRUE(seen.count("⬆ Stufe 2\n💰 150"));
        // Selected anew after the upgrade, with the next price.
        EXPECT_TRUE(seen_starting("Zitadelle – Stufe 2\n"));
        EXPECT_TRUE(seen.count("⬆ Stufe 3\n💰 300"));
        EXPECT_TRUE(seen.count(LevelScreen::OBSTACLE_TEXT));
        EXPECT_TRUE(seen.count("🪓 Entfernen\n💰 15"));
        loop.screens().close_current();
    }
    for (const char* name : {"ring_citadel", "ring_obstacle"})
        EXPECT_TRUE(std::filesystem::exists(shots + "/" + name + ".png")) << name;
}

// A tower's ruin is tapped, refused while the gold is short (the menu stays open), and cleared:
// its figure goes and the cell takes a tower again.
TEST(LevelScreenApp, TappedRuinIsClearedOnlyWithEnoughGold) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    test::RoundWindow window(STAGE);
    ASSERT_TRUE(window.started()) << window.problem();
    engine::AppLoop& loop = window.loop();
    {
        LevelScreen screen;
        screen.enter(loop.engine());
        Level& level = *screen.level();
        // A free cell in the middle of the view.
        const Vec2 ui = engine::ui_system().root().size();
        std::optional<Cell> home;
        for (int y = 0; y < level.grid->height() && !home; ++y) {
            for (int x = 0; x < level.grid->width() && !home; ++x) {
                const Vec2 c = level.grid->cell_center(Cell(x, y));
                const auto s = screen.rig().world_to_screen(Vec3(c.x, 0.2f, c.y));
                if (level.grid->is_buildable(Cell(x, y)) && s && std::abs(s->x - ui.x * 0.5f) < 150.0f &&
                    std::abs(s->y - ui.y * 0.5f) < 150.0f)
                    home = Cell(x, y);
            }
        }
        ASSERT_TRUE(home);
        TowerLogic* tower = level.build_tower(level.towers_available.front(), *home);
        ASSERT_NE(tower, nullptr);
        level.damage_tower(*tower, 1e6f, tower->pos, "melee");
        ASSERT_EQ(level.ruins.size(), 1u);
        EXPECT_EQ(screen.ruin_figures(), 1);
        const Vec2 c = level.grid->cell_center(*home);
        const Vec2 at = *screen.rig().world_to_screen(Vec3(c.x, 0.2f, c.y));
        const auto tap = [&] {
            engine::InputEvent e;
            e.type = engine::InputType::PRESS;
            e.is_touch = true;
            e.position = at;
            engine::ui_system().dispatch(e);
            screen.update(0.05);
            e.type = engine::InputType::RELEASE;
            engine::ui_system().dispatch(e);
        };
        tap();
        ASSERT_TRUE(screen.selected_site());
        EXPECT_FALSE(screen.selected_site()->is_obstacle());
        const TowerMenu& menu = screen.hud()->tower_menu();
        EXPECT_EQ(menu.title_text(), LevelScreen::RUIN_TEXT);
        EXPECT_EQ(menu.button(RingSlot::UPGRADE)->text(), "🧹 Aufräumen\n💰 20");

        // A gold change refreshes the open menu: one gold short greys the button.
        level.economy.gold = 19.0;
        level.economy.earn(0.0);
        EXPECT_EQ(menu.button(RingSlot::UPGRADE)->state(), engine::Button::State::DISABLED);
        screen.upgrade_selected();
        EXPECT_EQ(level.ruins.size(), 1u);
        EXPECT_TRUE(screen.hud()->tower_menu().is_open());
        EXPECT_EQ(screen.hud()->refusal_text(), "Zu wenig Gold!");

        level.economy.earn(1.0);
        EXPECT_NE(menu.button(RingSlot::UPGRADE)->state(), engine::Button::State::DISABLED);
        screen.upgrade_selected();
        EXPECT_TRUE(level.ruins.empty());
        EXPECT_EQ(screen.ruin_figures(), 0);
        EXPECT_FALSE(screen.selected_site());
        EXPECT_FALSE(screen.hud()->tower_menu().is_open());
        EXPECT_DOUBLE_EQ(level.economy.gold, 0.0);
        EXPECT_TRUE(level.grid->is_buildable(*home));
        screen.exit();
    }
}

}  // namespace
}  // namespace eld
