// The ring menu on the round screen in a real window under Xvfb. A scripted round taps a tower
// built beside the path, upgrades it and sells it through the ring's buttons, and the gold follows
// each step. Screenshots ring_<size>_<hand> show the menu on a tower near the screen's edge at a
// 16:9 phone, a 20:9 phone and a 4:3 tablet, for both hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/record_reader.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/script_runner.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "src/input/camera_rig.h"
#include "src/level/presentation/level_screen.h"
#include "src/map/map_data.h"
#include "src/map/map_grid.h"
#include "src/progression/settings.h"
#include "src/ui/tower_menu.h"
#include "tests/app_run_support.h"
#include "tests/level/presentation/round_window.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

const char* const STAGE = "data/levels/m01_l1";
using test::at_point;

// The buildable cell whose tower (0.8 above the ground) the start view shows nearest to a screen point.
struct Spot {
    Cell cell{0, 0};
    Vec2 screen{0.0f};
};
std::optional<Spot> cell_near(const std::shared_ptr<const MapData>& map, Vec2 ui, Vec2 target) {
    MapGrid grid(map);
    CameraRig rig;
    rig.set_viewport(ui);
    LevelScreen::set_start_view(rig, *map);
    std::optional<Spot> best;
    float best_d = std::numeric_limits<float>::max();
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            if (!grid.is_buildable(Cell(x, y))) continue;
            const Vec2 c = grid.cell_center(Cell(x, y));
            const auto s = rig.world_to_screen(Vec3(c.x, grid.ground_height(c) + 0.8f, c.y));
            if (!s || s->x < 0.0f || s->y < 0.0f || s->x > ui.x || s->y > ui.y) continue;
            const float d = glm::length(*s - target);
            if (d < best_d) {
                best_d = d;
                best = Spot{Cell(x, y), *s};
            }
        }
    }
    return best;
}

// Two archers at their top level stand side by side: tapping one offers the pair's master tower in the
// ring, and two taps on that button (the second confirms) fuse them for its price into one tower.
TEST(RingMenuApp, TwoTopLevelNeighboursAreFusedThroughTheRing) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const int win_w = 1280, win_h = 720;
    test::RoundWindow window(STAGE, win_w, win_h, true);
    ASSERT_TRUE(window.started()) << window.problem();
    engine::AppLoop& loop = window.loop();
    auto map = engine::load_record<MapData>(STAGE);
    ASSERT_TRUE(map);
    const Vec2 ui = Vec2(float(win_w), float(win_h)) / engine::UiRoot::scale_for(win_w, win_h);
    const auto spot = cell_near(map, ui, ui * 0.5f);
    ASSERT_TRUE(spot);
    MapGrid grid(map);
    std::optional<Cell> beside;
    for (Cell d :
         {Cell(1, 0), Cell(-1, 0), Cell(0, 1), Cell(0, -1), Cell(1, 1), Cell(-1, -1), Cell(1, -1), Cell(-1, 1)})
        if (!beside && grid.is_buildable(spot->cell + d)) beside = spot->cell + d;
    ASSERT_TRUE(beside);

    std::ostringstream js;
    js << "[\n";
    test::tap(js, 0.5, at_point(spot->screen));
    test::tap(js, 0.8, R"("control": "ring_fusion_0")");
    test::tap(js, 1.1, R"("control": "ring_fusion_0")");
    js << R"({"at": 1.4, "type": "screenshot", "name": "ring_fused"})"
       << "\n]\n";
    test::TempDir dir;
    dir.write("fuse.json", js.str());
    std::string problem, error;
    engine::ScriptRunner runner;
    ASSERT_TRUE(runner.load(dir.file("fuse.json"), error)) << error;
    ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), test::screenshot_folder(), true, problem))
        << problem;
    double gold_before = -1.0;
    int price = -1;
    bool offered = false;
    loop.add_frame_hook([&](double) {
        auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
        if (!screen || !screen->level()) return;
        Level& level = *screen->level();
        if (gold_before < 0.0) {
            level.economy.gold = 100000.0;
            for (Cell c : {spot->cell, *beside}) {
                TowerLogic* t = level.build_tower(level.towers_available.front(), c);
                while (t && !t->is_max_level() && level.upgrade_tower(*t)) {
                }
            }
            gold_before = level.economy.gold;
            return;
        }
        if (!offered && screen->selected() && screen->hud()->tower_menu().is_open()) {
            const auto options = level.fusion_options(*screen->selected());
            offered = !options.empty() && options.front().ok;
            if (offered) price = options.front().cost;
        }
    });
    loop.screens().open(LevelScreen::NAME);
    loop.run();
    EXPECT_FALSE(runner.failed()) << runner.error();
    auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
    ASSERT_NE(screen, nullptr);
    Level& level = *screen->level();
    ASSERT_TRUE(offered);
    // One master tower in the first tower's cell, the partner's cell free, the price paid.
    ASSERT_EQ(level.towers.size(), 1u);
    EXPECT_EQ(level.towers[0]->data->tier, TowerData::MASTER);
    EXPECT_EQ(level.towers[0]->cell, spot->cell);
    EXPECT_TRUE(level.grid->is_buildable(*beside));
    EXPECT_NEAR(level.economy.gold, gold_before - price, 1e-6);
    loop.screens().close_current();
}

TEST(RingMenuApp, TappedTowerIsUpgradedAndSoldThroughTheRingWithTheGoldFollowing) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const int win_w = 1280, win_h = 720;
    test::RoundWindow window(STAGE, win_w, win_h, true);
    ASSERT_TRUE(window.started()) << window.problem();
    engine::AppLoop& loop = window.loop();
    auto map = engine::load_record<MapData>(STAGE);
    ASSERT_TRUE(map);
    const Vec2 ui = Vec2(float(win_w), float(win_h)) / engine::UiRoot::scale_for(win_w, win_h);
    const auto spot = cell_near(map, ui, ui * 0.5f);
    ASSERT_TRUE(spot);

    // Built by the frame hook once the round stands; then tap, upgrade, sell (asked twice).
    std::ostringstream js;
    const auto tap = [&](double at, const std::string& where) { test::tap(js, at, where); };
    js << "[\n";
    tap(0.5, at_point(spot->screen));
    tap(0.8, R"("control": "ring_upgrade")");
    tap(1.1, R"("control": "ring_sell")");
    tap(1.4, R"("control": "ring_sell")");
    js << R"({"at": 1.7, "type": "screenshot", "name": "ring_sold"})"
       << "\n]\n";
    test::TempDir dir;
    dir.write("ring.json", js.str());

    std::string problem, error;
    engine::ScriptRunner runner;
    ASSERT_TRUE(runner.load(dir.file("ring.json"), error)) << error;
    ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), test::screenshot_folder(), true, problem))
        << problem;
    double built_gold = -1.0, upgraded_gold = -1.0, sell_value = -1.0;
    int highest_level = 0;
    bool asked = false, around = false;
    TowerLogic* tower = nullptr;
    loop.add_frame_hook([&](double) {
        auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
        if (!screen || !screen->level()) return;
        Level& level = *screen->level();
        if (!tower && built_gold < 0.0) {
            level.economy.gold = 1000.0;
            tower = level.build_tower(level.towers_available.front(), spot->cell);
            built_gold = level.economy.gold;
            return;
        }
        if (!tower) return;
        const bool alive = std::find_if(level.towers.begin(), level.towers.end(),
                                        [&](const auto& t) { return t.get() == tower; }) != level.towers.end();
        if (!alive) {
            tower = nullptr;
            return;
        }
        const TowerMenu& menu = screen->hud()->tower_menu();
        if (screen->selected() == tower && menu.is_open()) {
            // The ring stands around the tower: the tower lies between its upper and lower buttons.
            const float y = spot->screen.y;
            around = around || (menu.button(RingSlot::UPGRADE)->rect().bottom() < y &&
                                menu.button(RingSlot::SELL)->rect().top() > y);
            asked = asked || menu.sell_armed();
        }
        if (tower->level > highest_level) {
            highest_level = tower->level;
            if (tower->level == 2) upgraded_gold = level.economy.gold;
        }
        sell_value = tower->sell_value();
    });
    loop.screens().open(LevelScreen::NAME);
    loop.run();
    EXPECT_FALSE(runner.failed()) << runner.error();
    auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
    ASSERT_NE(screen, nullptr);
    Level& level = *screen->level();
    const TowerData& archer = *level.towers_available.front();
    EXPECT_DOUBLE_EQ(built_gold, 1000.0 - archer.cost_of_level(1));
    EXPECT_EQ(highest_level, 2);
    EXPECT_DOUBLE_EQ(upgraded_gold, built_gold - archer.cost_of_level(2));
    EXPECT_TRUE(around);
    EXPECT_TRUE(asked);
    // Sold on the second tap: its value back, the cell free, the menu closed.
    EXPECT_TRUE(level.towers.empty());
    EXPECT_GT(sell_value, 0.0);
    EXPECT_NEAR(level.economy.gold, upgraded_gold + sell_value, 1e-3);
    EXPECT_TRUE(level.grid->is_buildable(spot->cell));
    EXPECT_FALSE(screen->hud()->tower_menu().is_open());
    EXPECT_EQ(screen->selected(), nullptr);
    loop.screens().close_current();
}

struct ShotCase {
    int w, h;
    bool left;
};

class RingMenuShots : public ::testing::TestWithParam<ShotCase> {};

// A damaged level-2 tower brought near the screen's upper corner on the hand's side by the camera
// (closer than the start view): the menu moves in from the edges, stays whole and leaves the
// tower in view.
TEST_P(RingMenuShots, MenuOnATowerNearTheEdgeStaysOnScreen) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const ShotCase c = GetParam();
    const std::string name = "ring_" + std::to_string(c.w) + "x" + std::to_string(c.h) + (c.left ? "_left" : "_right");
    test::RoundWindow window(STAGE, c.w, c.h, true);
    ASSERT_TRUE(window.started()) << window.problem();
    Settings::set_setting("left_handed", c.left);
    engine::AppLoop& loop = window.loop();
    auto map = engine::load_record<MapData>(STAGE);
    ASSERT_TRUE(map);
    const Vec2 ui = Vec2(float(c.w), float(c.h)) / engine::UiRoot::scale_for(c.w, c.h);
    // Toward the map's far corner on the hand's side.
    const auto spot = cell_near(map, ui, c.left ? Vec2(ui.x * 0.25f, ui.y * 0.35f) : Vec2(ui.x * 0.75f, ui.y * 0.35f));
    ASSERT_TRUE(spot);
    const Vec2 edge = c.left ? Vec2(130.0f, 300.0f) : Vec2(ui.x - 130.0f, 300.0f);

    std::ostringstream js;
    js << R"([{"at": 0.9, "type": "screenshot", "name": ")" << name << R"("}])"
       << "\n";
    test::TempDir dir;
    dir.write("shot.json", js.str());
    std::string problem, error;
    engine::ScriptRunner runner;
    ASSERT_TRUE(runner.load(dir.file("shot.json"), error)) << error;
    const std::string shots = test::screenshot_folder();
    std::filesystem::create_directories(shots);
    ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), shots, true, problem)) << problem;
    TowerLogic* tower = nullptr;
    int frames = 0;
    bool checked = false;
    loop.add_frame_hook([&](double) {
        auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
        if (!screen || !screen->level()) return;
        Level& level = *screen->level();
        ++frames;
        if (!tower) {
            level.economy.gold = 1000.0;
            tower = level.build_tower(level.towers_available.front(), spot->cell);
            ASSERT_NE(tower, nullptr);
            level.upgrade_tower(*tower);
            tower->hp *= 0.6f;
            // Closer in, with the tower carried to the edge.
            CameraRig& rig = screen->rig();
            const Vec2 size = Vec2(map->size) * map->cell_size;
            rig.setup(Vec2(0.0f), size, Vec3(tower->pos.x, 0.0f, tower->pos.y), 24.0f);
            rig.pan(*rig.world_to_screen(Vec3(tower->pos.x, 0.0f, tower->pos.y)), edge);
            return;
        }
        // Selected once the camera has settled, as a tap would.
        if (frames == 10) screen->select_tower(tower);
        const TowerMenu& menu = screen->hud()->tower_menu();
        if (!menu.is_open()) return;
        EXPECT_EQ(menu.is_left_handed(), c.left);
        const engine::Rect screen_rect(Vec2(0.0f), engine::ui_system().root().size());
        const Vec2 at = menu.object();
        for (int s = 0; s < RING_SLOTS; ++s) {
            const engine::Rect r = menu.button(RingSlot(s))->rect();
            EXPECT_TRUE(r.inside(screen_rect)) << name << " slot " << s;
            EXPECT_FALSE(r.contains(at)) << name << " slot " << s;
        }
        EXPECT_TRUE(menu.title().rect().inside(screen_rect)) << name;
        EXPECT_FALSE(menu.title().rect().contains(at)) << name;
        // The tower stands near the edge, so the ring had to move in from it.
        EXPECT_LT(std::abs(at.x - edge.x), 160.0f) << name << " tower at " << at.x << "," << at.y;
        EXPECT_GT(glm::length(menu.layout().centre - at), 20.0f) << name;
        checked = true;
    });
    loop.screens().open(LevelScreen::NAME);
    loop.run();
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_TRUE(checked) << "the ring menu never opened";
    EXPECT_TRUE(std::filesystem::exists(shots + "/" + name + ".png")) << name;
    loop.screens().close_current();
}

INSTANTIATE_TEST_SUITE_P(SizesAndHands, RingMenuShots,
                         ::testing::Values(ShotCase{1280, 720, false}, ShotCase{1280, 720, true},
                                           ShotCase{2400, 1080, false}, ShotCase{2400, 1080, true},
                                           ShotCase{2048, 1536, false}, ShotCase{2048, 1536, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) +
                                    (info.param.left ? "_left" : "_right");
                         });

}  // namespace
}  // namespace eld
