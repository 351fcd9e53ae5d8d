// What a player sees of the round screen, read back from the drawn frame under Xvfb: the drag's
// cell marker on every ground colour, bars that keep a legible size far away, the end panel's
// picture over the whole window. Screenshots go to build/screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/content_overlay.h"
#include "engine/core/user_files.h"
#include "engine/platform/app_loop.h"
#include "engine/render/renderer.h"
#include "engine/ui/script_runner.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "src/level/presentation/level_screen.h"
#include "src/map/map_grid.h"
#include "src/progression/progress.h"
#include "src/progression/settings.h"
#include "src/towers/tower_data.h"
#include "src/ui/end_panel.h"
#include "tests/app_run_support.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

using eld::test::have_display;

const std::string SHOTS = eld::test::screenshot_folder();

// The drawn frame of one moment, top row first.
struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Whether some pixel within r of (x, y) passes the test.
    bool any_near(int x, int y, int r, const std::function<bool(int, int, int)>& test) const {
        for (int j = y - r; j <= y + r; ++j) {
            for (int i = x - r; i <= x + r; ++i) {
                if (i < 0 || j < 0 || i >= w || j >= h) continue;
                const uint8_t* p = &rgba[(size_t(j) * size_t(w) + size_t(i)) * 4];
                if (test(p[0], p[1], p[2])) return true;
            }
        }
        return false;
    }
};

// One round in its own window: the steps run on the frames given, with the picture of the frame
// before each step at hand, and screenshots named by the script.
class RoundRun {
public:
    RoundRun(const std::string& stage, int w, int h) : _w(w), _h(h) {
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        engine::UserFiles::set_root(_user.path());
        Progress::reload();
        Settings::set_quality(Settings::LOW);
        // The round's story scenes would wait for taps these tests do not give.
        Progress::set_value("settings", "story", false);
        LevelSetup setup;
        setup.map = stage;
        setup.from_session = false;
        LevelScreen::next_setup() = setup;
    }
    ~RoundRun() { LevelScreen::next_setup() = LevelSetup{}; }

    using Step = std::function<void(LevelScreen&, const Frame&)>;
    // Runs the round until the script ends; a step runs at the start of its frame.
    // render_scale: the share of the window the 3D frame is drawn at (Low quality draws at 0.7).
    void run(const std::string& script, std::vector<std::pair<int, Step>> steps, float render_scale = 1.0f) {
        test::TempDir dir;
        dir.write("script.json", script);
        engine::AppOptions opt;
        opt.width = _w;
        opt.height = _h;
        opt.fixed_dt = true;
        engine::AppLoop loop(opt);
        register_level_screen(loop.screens());
        std::string problem, error;
        ASSERT_TRUE(loop.start(&problem)) << problem;
        test::pin_gl_driver();
        loop.set_render_scale(render_scale);
        engine::ScriptRunner runner;
        ASSERT_TRUE(runner.load(dir.file("script.json"), error)) << error;
        ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), SHOTS, true, problem)) << problem;
        Frame frame;
        loop.renderer().add_overlay([&](const engine::Viewport& vp) {
            frame.w = vp.width;
            frame.h = vp.height;
            loop.renderer().read_pixels(vp, &frame.rgba);
        });
        int n = 0;
        loop.add_frame_hook([&](double) {
            ++n;
            auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
            if (!screen || !screen->level()) return;
            for (auto& [at, step] : steps)
                if (at == n) step(*screen, frame);
        });
        loop.screens().open(LevelScreen::NAME);
        loop.run();
        EXPECT_FALSE(runner.failed()) << runner.error();
        loop.screens().close_current();
        engine::ui_system().uninstall();
    }

    // Window pixels of a world point.
    Vec2 to_window(LevelScreen& screen, Vec3 world) const {
        const auto s = screen.rig().world_to_screen(world);
        EXPECT_TRUE(s);
        return s.value_or(Vec2(-100.0f)) * engine::ui_system().root().scale();
    }

private:
    int _w, _h;
    test::TempDir _user;
};

std::string shots(const std::vector<std::pair<double, std::string>>& list) {
    std::string s = "[";
    for (const auto& [at, name] : list) {
        if (s.size() > 1) s += ", ";
        s += R"({"at": )" + std::to_string(at) + R"(, "type": "screenshot", "name": ")" + name + R"("})";
    }
    return s + "]";
}

// A free cell a few cells off the path's first stretch, away from the bars and panels.
Cell free_cell(const MapGrid& grid) {
    const auto& route = grid.data().path_points;
    for (float side = 2.5f; side < 6.0f; side += 0.5f) {
        const Vec2 a = route[1], b = route[2];
        const Vec2 d = glm::normalize(b - a);
        const Cell c = grid.ground_to_cell(glm::mix(a, b, 0.5f) + Vec2(-d.y, d.x) * side);
        if (grid.is_buildable(c)) return c;
    }
    return {-1, -1};
}

struct LookCase {
    const char* stage;
    const char* theme;
    int w, h;
};

class DragMarker : public ::testing::TestWithParam<LookCase> {};

// The drop's verdict is drawn in its own colours around the target cell, strong enough to be found
// in the picture on every ground: green on a free cell, red on the road.
TEST_P(DragMarker, FrameAroundTheCellSaysGreenOrRedOnEveryGround) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::filesystem::create_directories(SHOTS);
    const LookCase c = GetParam();
    const std::string tag = std::string(c.theme) + "_" + std::to_string(c.w) + "x" + std::to_string(c.h);
    RoundRun run(c.stage, c.w, c.h);
    Cell cell{-1, -1};
    Vec2 road;
    bool ok_marker = false, bad_marker = false, ok_seen = false, bad_seen = false;
    const auto finger_over = [&](LevelScreen& s, Vec2 ground) {
        return s.rig().world_to_screen(Vec3(ground.x, 0.0f, ground.y)).value_or(Vec2(0.0f)) +
               Vec2(0.0f, LevelScreen::DRAG_FINGER_OFFSET);
    };
    // Pixels on the frame's four sides, halfway along each, where the ghost does not stand.
    const auto frame_shows = [&](LevelScreen& s, const Frame& f, Vec2 centre, bool green) {
        int hits = 0;
        for (Vec2 side : {Vec2(0.445f, 0.0f), Vec2(-0.445f, 0.0f), Vec2(0.0f, 0.445f), Vec2(0.0f, -0.445f)}) {
            const Vec2 p = run.to_window(s, Vec3(centre.x + side.x, 0.11f, centre.y + side.y));
            hits += f.any_near(int(p.x), int(p.y), 3, [&](int r, int g, int b) {
                return green ? g > 190 && r < 120 && b < 150 : r > 190 && g < 110 && b < 110;
            });
        }
        return hits >= 2;
    };
    std::vector<std::pair<int, RoundRun::Step>> steps;
    steps.emplace_back(10, [&](LevelScreen& s, const Frame&) {
        cell = free_cell(*s.level()->grid);
        ASSERT_GE(cell.x, 0);
        s.start_build_drag(s.level()->towers_available.front(), finger_over(s, s.level()->grid->cell_center(cell)));
        ok_marker = s.build_drag()->marker_shown() && s.build_drag()->marker_says_ok();
    });
    steps.emplace_back(20, [&](LevelScreen& s, const Frame& f) {
        ok_seen = frame_shows(s, f, s.level()->grid->cell_center(cell), true);
        road = s.level()->grid->cell_center(s.level()->grid->ground_to_cell(s.level()->map_data->path_points[2]));
        s.update_build_drag(finger_over(s, road));
        bad_marker = s.build_drag()->marker_shown() && !s.build_drag()->marker_says_ok();
    });
    steps.emplace_back(30, [&](LevelScreen& s, const Frame& f) {
        bad_seen = frame_shows(s, f, road, false);
        s.cancel_build_drag();
        EXPECT_FALSE(s.build_drag()->marker_shown());
    });
    run.run(shots({{0.3, "drag_ok_" + tag}, {0.47, "drag_bad_" + tag}, {0.55, "end_of_" + tag}}), std::move(steps));
    EXPECT_TRUE(ok_marker);
    EXPECT_TRUE(bad_marker);
    EXPECT_TRUE(ok_seen) << "no green frame in the picture around the free cell";
    EXPECT_TRUE(bad_seen) << "no red frame in the picture around the road cell";
}

INSTANTIATE_TEST_SUITE_P(RoundLooks, DragMarker,
                         ::testing::Values(LookCase{"data/levels/m01_l1", "meadow", 1280, 720},
                                           LookCase{"tests/level/presentation/maps/snow", "snow", 2400, 1080},
                                           LookCase{"tests/level/presentation/maps/desert", "desert", 2048, 1536},
                                           LookCase{"tests/level/presentation/maps/volcano", "volcano", 1280, 720}),
                         [](const ::testing::TestParamInfo<LookCase>& info) {
                             return std::string(info.param.theme) + std::to_string(info.param.w);
                         });

struct EndCase {
    int w, h;
};

class EndPicture : public ::testing::TestWithParam<EndCase> {};

// The end panel lies over the whole round: under its tint the 3D scene still fills the window at
// Low quality's reduced render size (no corner of it left to the clear colour), before and after
// the panel shows.
TEST_P(EndPicture, SceneFillsTheWindowUnderTheVictoryPanel) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::filesystem::create_directories(SHOTS);
    const EndCase c = GetParam();
    const std::string tag = std::to_string(c.w) + "x" + std::to_string(c.h);
    RoundRun run("data/levels/m01_l1", c.w, c.h);
    std::vector<float> filled;
    std::vector<std::string> titles;
    const auto cover = [](const Frame& f) {
        // The 3D picture's four quarters each hold ground or sky of some colour; a quarter left
        // uncovered is one flat colour. Count the quarters with more than one colour in them.
        int quarters = 0;
        for (int qy = 0; qy < 2; ++qy) {
            for (int qx = 0; qx < 2; ++qx) {
                int lo = 255 * 3, hi = 0;
                for (int j = 1; j < 8; ++j) {
                    for (int i = 1; i < 8; ++i) {
                        const int x = (qx * 8 + i) * f.w / 16, y = (qy * 8 + j) * f.h / 16;
                        const uint8_t* p = &f.rgba[(size_t(y) * size_t(f.w) + size_t(x)) * 4];
                        const int v = p[0] + p[1] + p[2];
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                }
                quarters += hi - lo > 12 ? 1 : 0;
            }
        }
        return float(quarters) / 4.0f;
    };
    std::vector<std::pair<int, RoundRun::Step>> steps;
    steps.emplace_back(12, [&](LevelScreen& s, const Frame& f) {
        filled.push_back(cover(f));
        s.show_victory(2, false, 640.0f, 1000.0f);
        titles.push_back(s.hud()->end_title());
    });
    steps.emplace_back(24, [&](LevelScreen& s, const Frame& f) {
        filled.push_back(cover(f));
        EXPECT_TRUE(s.hud()->is_end_shown());
        EXPECT_FALSE(s.hud()->end_panel().is_back_shown()) << "no world map is registered";
    });
    run.run(shots({{0.5, "end_victory_" + tag}}), std::move(steps), 0.7f);
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[0], 1.0f) << "the round before the panel";
    EXPECT_EQ(filled[1], 1.0f) << "the round under the panel";
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Sieg!");
}

INSTANTIATE_TEST_SUITE_P(RoundLooks, EndPicture, ::testing::Values(EndCase{1280, 720}, EndCase{2048, 1536}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace eld
