#pragma once
// One stage of the round screen in a real window (under Xvfb), for the in-process screen tests.
#include <ostream>
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/user_files.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/ui_system.h"
#include "src/level/presentation/level_screen.h"
#include "src/progression/progress.h"
#include "src/progression/settings.h"
#include "tests/app_run_support.h"
#include "tests/test_dir.h"

namespace eld::test {

// Content from this tree, a throw-away user folder and Low quality (software GL stays quick; the
// grass has tests of its own); the next round screen plays the stage without a game session.
// Takes the UI and the set-up down again when it goes.
class RoundWindow {
public:
    // fixed_dt for scripted input: the script's times are then game time, whatever the machine's speed.
    explicit RoundWindow(const std::string& stage, int width = 1280, int height = 720, bool fixed_dt = false)
        : _loop(options(width, height, fixed_dt)) {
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
        register_level_screen(_loop.screens());
        _started = _loop.start(&_problem);
        if (_started) pin_gl_driver();
    }
    ~RoundWindow() {
        engine::ui_system().uninstall();
        LevelScreen::next_setup() = LevelSetup{};
    }

    bool started() const { return _started; }
    const std::string& problem() const { return _problem; }
    engine::AppLoop& loop() { return _loop; }

private:
    static engine::AppOptions options(int width, int height, bool fixed_dt) {
        engine::AppOptions opt;
        opt.width = width;
        opt.height = height;
        opt.fixed_dt = fixed_dt;
        return opt;
    }

    TempDir _user;
    engine::AppLoop _loop;
    std::string _problem;
    bool _started = false;
};

// Scripted-input pieces: the place of a press at a screen point, and a tap (press, release 0.04 s later).
inline std::string at_point(Vec2 p) {
    return R"("x": )" + std::to_string(int(p.x)) + R"(, "y": )" + std::to_string(int(p.y));
}
inline void tap(std::ostream& script, double at, const std::string& where) {
    script << R"({"at": )" << at << R"(, "type": "press", )" << where << "}, "
           << R"({"at": )" << at + 0.04 << R"(, "type": "release"},)"
           << "\n";
}

}  // namespace eld::test
