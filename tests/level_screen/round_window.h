#pragma once
// One stage of the round screen in a real window (under Xvfb), for the in-process screen tests.
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/user_files.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/ui_system.h"
#include "src/core/settings.h"
#include "src/level/presentation/level_screen.h"
#include "src/progression/progress.h"
#include "tests/app_run_support.h"
#include "tests/test_dir.h"

namespace eld::test {

// Content from this tree, a throw-away user folder and Low quality (software GL stays quick; the
// grass has tests of its own); the next round screen plays the stage without a game session.
// Takes the UI and the set-up down again when it goes.
class RoundWindow {
public:
    explicit RoundWindow(const std::string& stage, int width = 1280, int height = 720) : _loop(options(width, height)) {
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        engine::UserFiles::set_root(_user.path());
        Progress::reload();
        Settings::set_quality(Settings::LOW);
        LevelSetup setup;
        setup.map = stage;
        setup.from_session = false;
        LevelScreen::next_setup() = setup;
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
    static engine::AppOptions options(int width, int height) {
        engine::AppOptions opt;
        opt.width = width;
        opt.height = height;
        return opt;
    }

    TempDir _user;
    engine::AppLoop _loop;
    std::string _problem;
    bool _started = false;
};

}  // namespace eld::test
