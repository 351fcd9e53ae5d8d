#pragma once
// The campaign's screens in a real window (under Xvfb), for the in-process menu tests: content from
// this tree, a throw-away user folder, Low quality, and a script of timed input played through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "engine/core/user_files.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/script_runner.h"
#include "engine/ui/ui_system.h"
#include "src/level/presentation/level_screen.h"
#include "src/level/record_types.h"
#include "src/progression/progress.h"
#include "src/progression/settings.h"
#include "src/story/story.h"
#include "src/ui/menu_screens.h"
#include "tests/app_run_support.h"
#include "tests/test_dir.h"

namespace eld::test {

class MenuWindow {
public:
    MenuWindow(int width, int height) : _loop(options(width, height)) {
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        engine::clear_record_caches();
        engine::UserFiles::set_root(_user.path());
        Progress::reload();
        Story::reload();
        Settings::set_quality(Settings::LOW);
        // As the module does at start: the language finds every content text through these.
        register_record_types();
        register_menu_screens(_loop.screens());
        register_level_screen(_loop.screens());
        _started = _loop.start(&_problem);
        if (_started) pin_gl_driver();
    }
    ~MenuWindow() {
        engine::ui_system().uninstall();
        Progress::reload();
    }
    bool started() const { return _started; }
    const std::string& problem() const { return _problem; }
    engine::AppLoop& loop() { return _loop; }
    const TempDir& user() const { return _user; }

    // Plays the script from the named screen until it ends; false with the runner's error.
    bool play(const std::string& script, const std::string& first_screen, std::string& error) {
        std::filesystem::create_directories(screenshot_folder());
        TempDir dir;
        dir.write("script.json", script);
        engine::ScriptRunner runner;
        if (!runner.load(dir.file("script.json"), error)) return false;
        std::string problem;
        if (!runner.install(_loop.engine(), engine::ui_system(), screenshot_folder(), true, problem)) {
            error = problem;
            return false;
        }
        _loop.screens().open(first_screen);
        _loop.run();
        _loop.screens().close_current();
        if (runner.failed()) error = runner.error();
        return !runner.failed();
    }

private:
    static engine::AppOptions options(int width, int height) {
        engine::AppOptions opt;
        opt.width = width;
        opt.height = height;
        opt.fixed_dt = true;
        return opt;
    }
    TempDir _user;
    engine::AppLoop _loop;
    std::string _problem;
    bool _started = false;
};

}  // namespace eld::test
