// The round screen in a real window under Xvfb, played by scripted input: three towers dragged
// from the build bar onto free cells, one upgraded through its ring menu, speed 3×, the waves started
// early, and the first stage won. Screenshots of the build phase, a busy wave and the end panel go
// to build/screenshots/ to be looked at.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/clock.h"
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
#include "tests/app_run_support.h"
#include "tests/level/presentation/round_window.h"
#include "tests/test_dir.h"
#include "tests/tool_run.h"
#include "tests/ui/path_script.h"

namespace eld {
namespace {

const std::string SHOTS = eld::test::screenshot_folder();
using eld::test::have_display;
using eld::test::pin_gl_driver;
const char* const STAGE = "data/levels/m01_l1";

using eld::test::cells_beside_path;

std::string point(Vec2 p) {
    std::ostringstream s;
    s << "[" << int(p.x) << ", " << int(p.y) << "]";
    return s.str();
}

// Software GL in the test runs: the round without 3D grass keeps them quick (the grass has its own tests).
void low_quality() {
    Progress::reload();
    Settings::set_quality(Settings::LOW);
    // The round's story scenes would wait for taps these tests do not give.
    Progress::set_value("settings", "story", false);
}

TEST(LevelScreenApp, ScriptedRoundBuildsUpgradesAndWinsAtTripleSpeed) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::filesystem::create_directories(SHOTS);
    const int win_w = 1280, win_h = 720;
    test::RoundWindow window(STAGE, win_w, win_h, true);
    ASSERT_TRUE(window.started()) << window.problem();
    engine::AppLoop& loop = window.loop();

    // Where the three cells lie on screen in the start view (UI pixels of a 16:9 screen).
    auto map = engine::load_record<MapData>(STAGE);
    ASSERT_TRUE(map);
    MapGrid grid(map);
    const std::vector<Cell> cells = cells_beside_path(grid, 3);
    ASSERT_EQ(cells.size(), 3u);
    // The UI area the window gives.
    const Vec2 ui = Vec2(float(win_w), float(win_h)) / engine::UiRoot::scale_for(win_w, win_h);
    CameraRig rig;
    rig.set_viewport(ui);
    LevelScreen::set_start_view(rig, *map);
    std::vector<Vec2> drop, tower_at;
    for (const Cell& c : cells) {
        const Vec2 centre = grid.cell_center(c);
        const auto s = rig.world_to_screen(Vec3(centre.x, 0.0f, centre.y));
        ASSERT_TRUE(s);
        drop.push_back(*s + Vec2(0.0f, LevelScreen::DRAG_FINGER_OFFSET));
        tower_at.push_back(*rig.world_to_screen(Vec3(centre.x, 0.6f, centre.y)));
    }

    // The wave button's place: it is hidden while a wave is being released, so it is pressed by
    // position (a press on nothing does nothing) rather than by name.
    const Vec2 wave_button(ui.x - 20.0f - 150.0f, ui.y - 14.0f - 48.0f);
    std::ostringstream js;
    const auto tap = [&](double at, const std::string& where) { test::tap(js, at, where); };
    using test::at_point;
    js << "[\n";
    for (int i = 0; i < 3; ++i) {
        js << R"({"at": )" << 0.3 + 0.4 * i << R"(, "type": "drag", "from": "card_archer", "to": )"
           << point(drop[size_t(i)]) << R"(, "duration": 0.25},)"
           << "\n";
    }
    tap(1.5, at_point(tower_at[0]));
    js << R"({"at": 1.62, "type": "screenshot", "name": "level_screen_build"},)"
       << "\n";
    tap(1.64, R"("control": "pause_button")");
    js << R"({"at": 1.68, "type": "screenshot", "name": "level_screen_pause"},)"
       << "\n";
    tap(1.7, R"("control": "resume_button")");
    // Two wheel notches closer, so the figures read well in the screenshots.
    const std::string centre = at_point(Vec2(ui.x * 0.5f, ui.y * 0.46f));
    js << R"({"at": 1.75, "type": "wheel", )" << centre << R"(, "dy": 1}, {"at": 1.77, "type": "wheel", )" << centre
       << R"(, "dy": 1},)"
       << "\n";
    tap(1.8, R"("control": "speed_button")");
    tap(1.9, R"("control": "speed_button")");
    // Every wave is started as soon as the button offers it; the first tower is upgraded whenever
    // the gold allows.
    double t = 2.0;
    for (int i = 0; i < 22; ++i, t += 0.2) {
        tap(t, at_point(wave_button));
        if (i >= 3 && i < 12) tap(t + 0.1, R"("control": "ring_upgrade")");
        if (i == 10)
            js << R"({"at": )" << t + 0.15 << R"(, "type": "screenshot", "name": "level_screen_wave"},)"
               << "\n";
    }
    js << R"({"at": )" << t + 1.5 << R"(, "type": "screenshot", "name": "level_screen_end"})"
       << "\n]\n";
    test::TempDir dir;
    dir.write("round.json", js.str());

    LevelScreen::fast_forward() = 18;
    std::string error;
    {
        std::string problem;
        engine::ScriptRunner runner;
        ASSERT_TRUE(runner.load(dir.file("round.json"), error)) << error;
        ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), SHOTS, true, problem)) << problem;
        loop.screens().open(LevelScreen::NAME);
        loop.run();
        EXPECT_FALSE(runner.failed()) << runner.error();
        loop.screens().close_current();
    }
    LevelScreen::fast_forward() = 1;

    const LevelScreen::Outcome& out = LevelScreen::last_outcome();
    EXPECT_EQ(out.towers, 3);
    EXPECT_GE(out.highest_level, 2);
    EXPECT_TRUE(out.over);
    EXPECT_TRUE(out.won);
    EXPECT_TRUE(out.end_panel);
    EXPECT_TRUE(out.end_title == "Sieg!" || out.end_title == "Makellos!") << out.end_title;
    for (const char* name : {"level_screen_build", "level_screen_pause", "level_screen_wave", "level_screen_end"}) {
        EXPECT_TRUE(std::filesystem::exists(SHOTS + "/" + name + ".png")) << name;
    }

    // The round's replay: drags, the upgrades, pause, speed and the early waves, each at its step.
    for (const char* input : {" build ", " upgrade 0", " pause 1", " pause 0", " speed 3", " wave"})
        EXPECT_NE(out.replay.find(input), std::string::npos) << input << "\n" << out.replay;
    // Played again headless by simulate, it reaches the same bits at every wave and at the end.
    dir.write("round.replay", out.replay);
    const auto played = test::run_tool("simulate", "--replay '" + dir.file("round.replay") + "' --state-hash");
    EXPECT_EQ(played.exit_code, 0) << played.output;
    char final_hash[24];
    std::snprintf(final_hash, sizeof final_hash, "%016llx", static_cast<unsigned long long>(out.state_hash));
    EXPECT_NE(played.output.find(std::string("  ") + final_hash + "\n"), std::string::npos) << final_hash << "\n"
                                                                                            << played.output;
    EXPECT_NE(played.output.find("result: victory"), std::string::npos) << played.output;
}

// Drops that must be refused: onto the path, an occupied cell, outside the map, back onto the bar,
// and without enough gold. Each says why (except the bar, which just cancels) and costs nothing.
TEST(LevelScreenApp, RefusedDropsSayWhyAndSpendNothing) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    test::RoundWindow window(STAGE);
    ASSERT_TRUE(window.started()) << window.problem();
    engine::AppLoop& loop = window.loop();
    {
        LevelScreen screen;
        screen.enter(loop.engine());
        Level& level = *screen.level();
        auto archer = level.towers_available.front();
        const auto finger_over = [&](Vec2 ground) {
            const auto s = screen.rig().world_to_screen(Vec3(ground.x, 0.0f, ground.y));
            EXPECT_TRUE(s);
            return s.value_or(Vec2(0.0f)) + Vec2(0.0f, LevelScreen::DRAG_FINGER_OFFSET);
        };
        const auto drop = [&](Vec2 ui) {
            screen.start_build_drag(archer, ui);
            return screen.finish_build_drag(ui);
        };
        const double start_gold = level.economy.gold;
        const Vec2 on_path = level.map_data->path_points[2];
        const std::vector<Cell> free = cells_beside_path(*level.grid, 2);
        ASSERT_EQ(free.size(), 2u);
        const Vec2 free_point = level.grid->cell_center(free[0]);

        EXPECT_FALSE(drop(finger_over(on_path)));
        EXPECT_EQ(screen.hud()->refusal_text(), "Hier geht es nicht – nur auf freie Wiese, nicht auf den Weg");
        EXPECT_FALSE(drop(finger_over(Vec2(-6.0f, -6.0f))));
        EXPECT_EQ(level.economy.gold, start_gold);

        EXPECT_TRUE(drop(finger_over(free_point)));
        const double after_build = level.economy.gold;
        EXPECT_LT(after_build, start_gold);
        EXPECT_EQ(screen.tower_views(), 1);
        EXPECT_FALSE(drop(finger_over(free_point)));                                    // now occupied
        EXPECT_FALSE(drop(Vec2(600.0f, engine::ui_system().root().size().y - 40.0f)));  // back on the bar
        EXPECT_EQ(level.economy.gold, after_build);

        level.economy.gold = 10.0;
        EXPECT_FALSE(drop(finger_over(level.grid->cell_center(free[1]))));
        EXPECT_EQ(screen.hud()->refusal_text(), "Zu wenig Gold!");
        EXPECT_EQ(level.economy.gold, 10.0);
        EXPECT_EQ(screen.tower_views(), 1);
        EXPECT_FALSE(screen.is_dragging());

        // Moving a tower is free, also without gold; its old cell becomes free again.
        TowerLogic* tower = level.towers.front().get();
        screen.start_move(tower, finger_over(free_point));
        EXPECT_EQ(screen.moving(), tower);
        EXPECT_FALSE(screen.finish_build_drag(finger_over(level.grid->cell_center(free[1]))));
        EXPECT_EQ(tower->cell, free[1]);
        EXPECT_TRUE(level.grid->is_buildable(free[0]));
        EXPECT_FALSE(level.grid->is_buildable(free[1]));
        EXPECT_EQ(level.economy.gold, 10.0);
        // A move dropped on the path puts the tower back where it stood.
        screen.start_move(tower, finger_over(level.grid->cell_center(free[1])));
        screen.finish_build_drag(finger_over(on_path));
        EXPECT_EQ(tower->cell, free[1]);
        EXPECT_FALSE(level.grid->is_buildable(free[1]));
        // The buildable cells show only while a tower is dragged (the grid button's state returns).
        screen.start_build_drag(archer, finger_over(free_point));
        EXPECT_TRUE(screen.map_view()->is_grid_overlay_visible());
        screen.cancel_build_drag();
        EXPECT_FALSE(screen.map_view()->is_grid_overlay_visible());
        screen.exit();
    }
}

// Presses on the map: a tap is shorter than the long press, which picks a tower up instead; a
// long press on open ground is neither and leaves the selection alone.
TEST(LevelScreenApp, PressesTapBelowTheLongPressAndPickUpFromIt) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    test::RoundWindow window(STAGE);
    ASSERT_TRUE(window.started()) << window.problem();
    engine::AppLoop& loop = window.loop();
    {
        LevelScreen screen;
        screen.enter(loop.engine());
        Level& level = *screen.level();
        const std::vector<Cell> free = cells_beside_path(*level.grid, 2);
        ASSERT_EQ(free.size(), 2u);
        ASSERT_TRUE(level.build_tower(level.towers_available.front(), free[0]));
        TowerLogic* tower = level.towers.front().get();
        const auto on_screen = [&](Vec2 ground) {
            return screen.rig().world_to_screen(Vec3(ground.x, 0.5f, ground.y)).value_or(Vec2(0.0f));
        };
        const Vec2 at_tower = on_screen(tower->pos);
        const Vec2 open_ground = on_screen(level.grid->cell_center(free[1]));
        // Whether the tower was in the hand before the finger let go.
        const auto press = [&](Vec2 where, double seconds) {
            engine::InputEvent e;
            e.type = engine::InputType::PRESS;
            e.is_touch = true;
            e.position = where;
            engine::ui_system().dispatch(e);
            screen.update(seconds);
            const bool moving = screen.moving() == tower;
            e.type = engine::InputType::RELEASE;
            engine::ui_system().dispatch(e);
            return moving;
        };
        const struct {
            bool on_tower;
            double seconds;
            bool selected_after;
            bool moving_after;
        } cases[] = {
            {true, 0.449, true, false},  // a tap opens the tower's panel
            {false, 0.6, true, false},   // a long press on open ground is no tap: the panel stays
            {false, 0.1, false, false},  // a tap there closes it
            {true, 0.1, true, false},   {true, 0.1, false, false},  // the same tower again closes it
            {true, 0.451, false, true},                             // held long enough, the tower is picked up
        };
        for (const auto& c : cases) {
            EXPECT_EQ(press(c.on_tower ? at_tower : open_ground, c.seconds), c.moving_after)
                << c.on_tower << " " << c.seconds;
            EXPECT_EQ(screen.selected() == tower, c.selected_after) << c.on_tower << " " << c.seconds;
        }
        screen.exit();
    }
}

// Figures are picked within a fingertip's reach when that is wider than their own radius, so a
// small tower far away can still be tapped; the rest line names what the bar offers (towers, and
// the traps that are there from the start).
TEST(LevelScreenApp, PicksWithinAFingertipAndTheRestLineNamesWhatTheBarOffers) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    test::RoundWindow window(STAGE);
    ASSERT_TRUE(window.started()) << window.problem();
    engine::AppLoop& loop = window.loop();
    {
        LevelScreen screen;
        screen.enter(loop.engine());
        EXPECT_GT(RoundPicker::finger_px(), 0.0f);
        EXPECT_EQ(screen.hud()->info_text(), Level::DEFAULT_INFO);
        Level& level = *screen.level();
        const std::vector<Cell> free = cells_beside_path(*level.grid, 1);
        ASSERT_EQ(free.size(), 1u);
        ASSERT_TRUE(level.build_tower(level.towers_available.front(), free[0]));
        TowerLogic* tower = level.towers.front().get();
        const float foot = level.grid->ground_height(tower->pos);
        const Vec2 base =
            screen.rig().world_to_screen(Vec3(tower->pos.x, foot + 0.3f, tower->pos.y)).value_or(Vec2(0.0f));
        const float was = RoundPicker::finger_px();
        const struct {
            float finger_px;
            float away;
            bool picked;
        } cases[] = {
            {0.0f, 60.0f, true},     // within the tower's own radius
            {0.0f, 100.0f, false},   // beyond it
            {130.0f, 100.0f, true},  // a phone's fingertip reaches it
            {130.0f, 140.0f, false},
        };
        for (const auto& c : cases) {
            RoundPicker::set_finger_px(c.finger_px);
            // Straight below the base, away from the tower's upper point.
            EXPECT_EQ(screen.tower_at_screen(base + Vec2(0.0f, c.away)) == tower, c.picked)
                << c.finger_px << " " << c.away;
        }
        RoundPicker::set_finger_px(was);
        screen.exit();
    }
}

// The HUD's texts as the round pushes them in, and the pause it controls.
TEST(LevelScreenApp, HudTextsAndPause) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    test::TempDir user;
    engine::UserFiles::set_root(user.path());
    low_quality();
    engine::AppOptions opt;
    opt.width = 640;
    opt.height = 360;
    engine::AppLoop loop(opt);
    std::string problem;
    ASSERT_TRUE(loop.start(&problem)) << problem;
    pin_gl_driver();
    {
        LevelScreen screen;
        screen.enter(loop.engine());
        LevelHud& hud = *screen.hud();
        hud.set_wave("1-5 · ", 4, -1);
        EXPECT_EQ(hud.wave_text(), "1-5 · Welle 4 / ∞");
        hud.set_gold(42);
        EXPECT_EQ(hud.gold_text(), "💰 42");
        ASSERT_GT(hud.card_count(), 0);
        // Cards the gold cannot pay stay pressable but greyed.
        EXPECT_LT(hud.card(0)->modulate.a, 1.0f);
        hud.set_gold(100000);
        EXPECT_EQ(hud.card(0)->modulate.a, 1.0f);
        const struct {
            int stars;
            bool flawless;
            const char* line;
            const char* title;
        } ends[] = {{0, false, "☆☆☆", "Sieg!"}, {3, true, "★★★", "Makellos!"}, {2, false, "★★☆", "Sieg!"}};
        for (const auto& e : ends) {
            hud.show_victory(e.stars, e.flawless, 212.4f, 300.0f);
            EXPECT_EQ(hud.end_stars(), e.line);
            EXPECT_EQ(hud.end_title(), e.title);
            EXPECT_EQ(hud.end_text(), "Alle Wellen überstanden – Zitadelle: 213 / 300 Leben");
        }
        hud.show_defeat(3, 10, "Mehr Türme bauen.");
        EXPECT_EQ(hud.end_text(), "Die Zitadelle ist gefallen. Geschafft: 3 von 10 Wellen.\nTipp: Mehr Türme bauen.");
        hud.show_rewards(12, 0, {"Erster Sieg"});
        EXPECT_EQ(hud.end_text(),
                  "Die Zitadelle ist gefallen. Geschafft: 3 von 10 Wellen.\nTipp: Mehr Türme bauen.\n\n🔷 +12 "
                  "Runen\nErster Sieg");
        EXPECT_TRUE(hud.is_end_shown());
        hud.hide_end();
        EXPECT_FALSE(hud.is_end_shown());
        hud.set_paused(true);
        EXPECT_TRUE(engine::game_clock().paused());
        hud.set_paused(false);
        EXPECT_FALSE(engine::game_clock().paused());
        EXPECT_TRUE(hud.is_over_bar(Vec2(100.0f, engine::ui_system().root().size().y - 100.0f)));
        EXPECT_FALSE(hud.is_over_bar(Vec2(100.0f, engine::ui_system().root().size().y - 130.0f)));
        screen.exit();
    }
    engine::ui_system().uninstall();
}

// Both hands at a phone-like and a wide window: the spell bar's side follows the left-handed
// setting, and the grid overlay turns a cell red once a tower stands on it and green once it is
// sold. Screenshots hud_<hand>_<width>x<height> show the overlay over the round.
struct HandCase {
    int w, h;
    bool left;
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.w << "x" << c.h << (c.left ? " left" : " right"); }

class HandLayout : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandLayout, SpellBarSideFollowsHandAndOverlayFollowsTowers) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const HandCase c = GetParam();
    std::filesystem::create_directories(SHOTS);
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    test::TempDir user;
    engine::UserFiles::set_root(user.path());
    low_quality();
    ASSERT_TRUE(Settings::set_setting("left_handed", c.left));
    const std::string shot =
        std::string("hud_") + (c.left ? "left_" : "right_") + std::to_string(c.w) + "x" + std::to_string(c.h);
    test::TempDir dir;
    dir.write("shot.json", R"([{"at": 0.5, "type": "screenshot", "name": ")" + shot + R"("}])");
    LevelSetup setup;
    setup.map = STAGE;
    setup.from_session = false;
    LevelScreen::next_setup() = setup;
    engine::AppOptions opt;
    opt.width = c.w;
    opt.height = c.h;
    opt.fixed_dt = true;
    {
        engine::AppLoop loop(opt);
        register_level_screen(loop.screens());
        std::string problem, error;
        ASSERT_TRUE(loop.start(&problem)) << problem;
        pin_gl_driver();
        engine::ScriptRunner runner;
        ASSERT_TRUE(runner.load(dir.file("shot.json"), error)) << error;
        ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), SHOTS, true, problem)) << problem;
        // Once the round stands: a tower on a free cell and the overlay on, for the picture.
        Cell taken{-1, -1};
        loop.add_frame_hook([&](double) {
            auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
            if (!screen || taken.x >= 0) return;
            Level& level = *screen->level();
            const std::vector<Cell> cells = cells_beside_path(*level.grid, 1);
            if (cells.empty() || !level.build_tower(level.towers_available.front(), cells[0])) return;
            taken = cells[0];
            screen->map_view()->set_grid_overlay_visible(true);
        });
        loop.screens().open(LevelScreen::NAME);
        loop.run();
        EXPECT_FALSE(runner.failed()) << runner.error();
        auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
        ASSERT_NE(screen, nullptr);
        ASSERT_GE(taken.x, 0);
        const MapView& map = *screen->map_view();
        const Color red = map.overlay_color(taken);
        EXPECT_GT(red.r, red.g);
        Level& level = *screen->level();
        ASSERT_TRUE(level.sell_tower(*level.towers.front()));
        const Color green = map.overlay_color(taken);
        EXPECT_GT(green.g, green.r);

        const LevelHud& hud = *screen->hud();
        EXPECT_EQ(hud.is_left_handed(), c.left);
        const Vec2 ui = engine::ui_system().root().size();
        const auto& bar = hud.spell_bar()->rect();
        if (c.left) {
            EXPECT_NEAR(bar.pos.x, 20.0f, 0.5f);
            // Under the gold and the mana bar, never over them.
            EXPECT_GE(bar.pos.y, hud.mana_bar().rect().bottom());
        } else {
            EXPECT_NEAR(bar.pos.x + bar.size.x, ui.x - 20.0f, 0.5f);
            EXPECT_NEAR(bar.pos.y, 116.0f, 0.5f);
        }
        loop.screens().close_current();
        engine::ui_system().uninstall();
    }
    LevelScreen::next_setup() = LevelSetup{};
    EXPECT_TRUE(std::filesystem::exists(SHOTS + "/" + shot + ".png")) << shot;
}

INSTANTIATE_TEST_SUITE_P(LevelScreenApp, HandLayout,
                         ::testing::Values(HandCase{1280, 720, false}, HandCase{1280, 720, true},
                                           HandCase{2400, 1080, false}, HandCase{2400, 1080, true}),
                         [](const ::testing::TestParamInfo<HandCase>& info) {
                             return std::string(info.param.left ? "Left" : "Right") + std::to_string(info.param.w);
                         });

}  // namespace
}  // namespace eld
