// The round screen under Xvfb, played by scripted input: the trap tab opened, two traps dragged
// onto the route, one drop beside it refused for nothing, a laid trap tapped and upgraded on its
// panel, and a wave walking over them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/record_reader.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/script_runner.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "src/input/camera_rig.h"
#include "src/level/presentation/level_screen.h"
#include "src/map/map_data.h"
#include "src/map/path_line.h"
#include "src/progression/progress.h"
#include "src/traps/presentation/trap_view.h"
#include "tests/app_run_support.h"
#include "tests/level/presentation/round_window.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

const char* const STAGE = "data/levels/m01_l1";

std::string point(Vec2 p) {
    std::ostringstream s;
    s << "[" << int(p.x) << ", " << int(p.y) << "]";
    return s.str();
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(TrapScreenApp, TrapsAreDraggedOntoTheRouteAndRefusedBesideIt) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::string shots = test::screenshot_folder();
    std::filesystem::create_directories(shots);
    const int win_w = 1280, win_h = 720;
    test::RoundWindow window(STAGE, win_w, win_h, true);
    ASSERT_TRUE(window.started()) << window.problem();
    engine::AppLoop& loop = window.loop();

    // Route points on screen in the start view, and the finger 110 px below each (the ghost rides above it).
    auto map = engine::load_record<MapData>(STAGE);
    ASSERT_TRUE(map);
    std::vector<Vec2> line = map->path_points;
    line.push_back(map->citadel_pos);
    const PathLine route(line);
    const Vec2 ui = Vec2(float(win_w), float(win_h)) / engine::UiRoot::scale_for(win_w, win_h);
    CameraRig rig;
    rig.set_viewport(ui);
    LevelScreen::set_start_view(rig, *map);
    const auto screen_of = [&](Vec2 ground, float h) { return rig.world_to_screen(Vec3(ground.x, h, ground.y)); };
    const Vec2 spikes_at = route.position_at(9.0f), tar_at = route.position_at(19.0f);
    // Three cells beside the route's first stretch: no trap may lie there.
    const Vec2 beside = route.position_at(4.0f) + Vec2(0.0f, -3.0f);
    std::vector<Vec2> finger;
    for (Vec2 g : {spikes_at, tar_at, beside}) {
        const auto s = screen_of(g, 0.0f);
        ASSERT_TRUE(s);
        finger.push_back(*s + Vec2(0.0f, LevelScreen::DRAG_FINGER_OFFSET));
    }
    const auto spikes_screen = screen_of(spikes_at, 0.1f);
    ASSERT_TRUE(spikes_screen);
    const Vec2 wave_button(ui.x - 20.0f - 150.0f, ui.y - 14.0f - 48.0f);

    std::ostringstream js;
    js << "[\n";
    test::tap(js, 0.2, R"("control": "tab_traps")");
    js << R"({"at": 0.4, "type": "drag", "from": "trap_spikes", "to": )" << point(finger[0])
       << R"(, "duration": 0.25},)"
       << "\n";
    js << R"({"at": 0.9, "type": "drag", "from": "trap_tar", "to": )" << point(finger[1]) << R"(, "duration": 0.25},)"
       << "\n";
    js << R"({"at": 1.4, "type": "drag", "from": "trap_spikes", "to": )" << point(finger[2])
       << R"(, "duration": 0.25},)"
       << "\n";
    js << R"({"at": 1.75, "type": "screenshot", "name": "traps_route"},)"
       << "\n";
    test::tap(js, 2.0, test::at_point(*spikes_screen));
    js << R"({"at": 2.2, "type": "screenshot", "name": "traps_panel"},)"
       << "\n";
    test::tap(js, 2.3, R"("control": "ring_upgrade")");
    // Closer, so the figures read in the last screenshot.
    for (double at : {2.36, 2.4, 2.44, 2.48, 2.52})
        js << R"({"at": )" << at << R"(, "type": "wheel", )" << test::at_point(*spikes_screen) << R"(, "dy": 1},)"
           << "\n";
    test::tap(js, 2.6, test::at_point(wave_button));
    js << R"({"at": 9.0, "type": "screenshot", "name": "traps_wave"})"
       << "\n]\n";
    test::TempDir dir;
    dir.write("traps.json", js.str());

    std::string info_at_end;
    {
        std::string error, problem;
        engine::ScriptRunner runner;
        ASSERT_TRUE(runner.load(dir.file("traps.json"), error)) << error;
        ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), shots, true, problem)) << problem;
        loop.screens().open(LevelScreen::NAME);
        loop.run();
        EXPECT_FALSE(runner.failed()) << runner.error();
        loop.screens().close_current();
    }
    const LevelScreen::Outcome& out = LevelScreen::last_outcome();
    // Two traps laid by drag, the drop beside the route left out, the spikes upgraded on their panel.
    EXPECT_EQ(count(out.replay, " trap data/traps/"), 2) << out.replay;
    EXPECT_EQ(count(out.replay, " trap data/traps/spikes 0 "), 1) << out.replay;
    EXPECT_EQ(count(out.replay, " trap data/traps/tar 0 "), 1) << out.replay;
    EXPECT_EQ(count(out.replay, " trap_upgrade 0"), 1) << out.replay;
    EXPECT_EQ(out.towers, 0);
    for (const char* name : {"traps_route", "traps_panel", "traps_wave"})
        EXPECT_TRUE(std::filesystem::exists(shots + "/" + name + ".png")) << name;
}

// With every trap researched, the other five kinds dragged onto the route and a wave let loose on
// them, seen up close: the figures by kind, their bars and their trigger movements.
TEST(TrapScreenApp, EveryKindLiesOnTheRoute) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::string shots = test::screenshot_folder();
    std::filesystem::create_directories(shots);
    const int win_w = 1280, win_h = 720;
    test::RoundWindow window(STAGE, win_w, win_h, true);
    ASSERT_TRUE(window.started()) << window.problem();
    Progress::set_value("test", "all_unlocked", true);
    auto map = engine::load_record<MapData>(STAGE);
    ASSERT_TRUE(map);
    std::vector<Vec2> line = map->path_points;
    line.push_back(map->citadel_pos);
    const PathLine route(line);
    const Vec2 ui = Vec2(float(win_w), float(win_h)) / engine::UiRoot::scale_for(win_w, win_h);
    CameraRig rig;
    rig.set_viewport(ui);
    LevelScreen::set_start_view(rig, *map);
    std::ostringstream js;
    js << "[\n";
    test::tap(js, 0.2, R"("control": "tab_traps")");
    const char* kinds[] = {"bear_trap", "fire_rune", "blast_rune", "spring_trap", "net_trap"};
    double at = 0.4;
    for (int i = 0; i < 5; ++i, at += 0.45) {
        const Vec2 g = route.position_at(8.0f + 2.5f * float(i));
        const auto s = rig.world_to_screen(Vec3(g.x, 0.0f, g.y));
        ASSERT_TRUE(s);
        js << R"({"at": )" << at << R"(, "type": "drag", "from": "trap_)" << kinds[i] << R"(", "to": )"
           << point(*s + Vec2(0.0f, LevelScreen::DRAG_FINGER_OFFSET)) << R"(, "duration": 0.25},)"
           << "\n";
    }
    const Vec2 wave_button(ui.x - 20.0f - 150.0f, ui.y - 14.0f - 48.0f);
    for (double w : {2.8, 2.84, 2.88, 2.92, 2.96, 3.0})
        js << R"({"at": )" << w << R"(, "type": "wheel", )" << test::at_point(ui * 0.5f) << R"(, "dy": 1},)"
           << "\n";
    js << R"({"at": 3.1, "type": "screenshot", "name": "traps_kinds"},)"
       << "\n";
    test::tap(js, 3.2, test::at_point(wave_button));
    js << R"({"at": 8.5, "type": "screenshot", "name": "traps_kinds_wave"})"
       << "\n]\n";
    test::TempDir dir;
    dir.write("kinds.json", js.str());
    {
        std::string error, problem;
        engine::ScriptRunner runner;
        ASSERT_TRUE(runner.load(dir.file("kinds.json"), error)) << error;
        ASSERT_TRUE(runner.install(window.loop().engine(), engine::ui_system(), shots, true, problem)) << problem;
        window.loop().screens().open(LevelScreen::NAME);
        window.loop().run();
        EXPECT_FALSE(runner.failed()) << runner.error();
        window.loop().screens().close_current();
    }
    const std::string& replay = LevelScreen::last_outcome().replay;
    for (const char* k : kinds) EXPECT_EQ(count(replay, std::string(" trap data/traps/") + k + " 0 "), 1) << k;
    for (const char* name : {"traps_kinds", "traps_kinds_wave"})
        EXPECT_TRUE(std::filesystem::exists(shots + "/" + name + ".png")) << name;
}

// The same drag by hand, looking at what the screen shows on the way: the ghost snaps onto the route
// and turns green, beside it stays red with the reason on the info line; a refused drop spends nothing.
TEST(TrapScreenApp, TheGhostSaysWhereATrapMayGo) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    test::RoundWindow window(STAGE);
    ASSERT_TRUE(window.started()) << window.problem();
    LevelScreen screen;
    screen.enter(window.loop().engine());
    Level& level = *screen.level();
    LevelHud& hud = *screen.hud();
    ASSERT_TRUE(hud.traps_tab()->enabled());
    ASSERT_GE(hud.trap_card_count(), 2) << "spikes and tar are there from the start";
    EXPECT_EQ(hud.info_text(), Level::DEFAULT_INFO);
    const auto finger_over = [&](Vec2 ground) {
        return screen.rig().world_to_screen(Vec3(ground.x, 0.0f, ground.y)).value_or(Vec2(0.0f)) +
               Vec2(0.0f, LevelScreen::DRAG_FINGER_OFFSET);
    };
    const PathLine& route = *level.routes.front();
    auto spikes = level.traps_available.front();
    const double gold = level.economy.gold;

    screen.start_trap_drag(spikes, finger_over(route.position_at(4.0f) + Vec2(0.0f, 2.5f)));
    ASSERT_TRUE(screen.is_dragging());
    EXPECT_FALSE(screen.trap_drag()->says_ok());
    EXPECT_EQ(hud.info_text(), Level::TRAP_OFF_ROUTE);
    EXPECT_TRUE(screen.trap_drag()->ghost()->is_tinted());
    EXPECT_FALSE(screen.finish_trap_drag(finger_over(route.position_at(4.0f) + Vec2(0.0f, 2.5f))));
    EXPECT_EQ(hud.refusal_text(), Level::TRAP_OFF_ROUTE);
    EXPECT_EQ(level.economy.gold, gold);
    EXPECT_TRUE(level.traps.empty());

    // Slightly off the centre line: snapped onto it.
    screen.start_trap_drag(spikes, finger_over(route.position_at(6.0f) + Vec2(0.0f, 0.4f)));
    EXPECT_TRUE(screen.trap_drag()->says_ok());
    EXPECT_EQ(hud.info_text(), TrapDrag::DROP_LAY);
    ASSERT_TRUE(screen.finish_trap_drag(finger_over(route.position_at(6.0f) + Vec2(0.0f, 0.4f))));
    ASSERT_EQ(level.traps.size(), 1u);
    EXPECT_NEAR(level.traps[0]->distance, 6.0f, 0.15f);
    EXPECT_EQ(screen.trap_views(), 1);
    EXPECT_EQ(level.economy.gold, gold - 30.0);

    // Onto the laid one: too close, and nothing spent.
    screen.start_trap_drag(spikes, finger_over(route.position_at(6.5f)));
    EXPECT_EQ(hud.info_text(), Level::TRAP_TOO_CLOSE);
    EXPECT_FALSE(screen.finish_trap_drag(finger_over(route.position_at(6.5f))));
    EXPECT_EQ(level.traps.size(), 1u);
    EXPECT_EQ(level.economy.gold, gold - 30.0);

    // Tapped, it opens its ring menu; selling it takes its view away.
    screen.select_trap(level.traps[0].get());
    EXPECT_TRUE(hud.tower_menu().is_open());
    EXPECT_EQ(hud.tower_menu().model().kind, RingModel::TRAP);
    EXPECT_NE(hud.tower_menu().model().title.find("Stachelfalle"), std::string::npos) << hud.tower_menu().model().title;
    screen.sell_selected();
    EXPECT_TRUE(level.traps.empty());
    EXPECT_EQ(screen.selected_trap(), nullptr);
    screen.exit();
}

}  // namespace eld
