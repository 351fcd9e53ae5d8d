// The gallery in a real window under Xvfb: scripted input presses, drags and scrolls, and the
// screenshots land in build/screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <dlfcn.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/platform/app_loop.h"
#include "engine/ui/script_runner.h"
#include "engine/ui/ui_gallery_scene.h"
#include "engine/ui/ui_system.h"
#include "tests/app_run_support.h"
#include "tests/test_dir.h"

namespace eld::engine {
namespace {

// Holds both the screenshots asked for by a script and those taken through the options, so the
// tests look for their files here.
const std::string SHOTS = eld::test::screenshot_folder();
using eld::test::have_display;
using eld::test::pin_gl_driver;


// Runs the gallery for frames frames at the size, playing script (may be empty); returns the exit
// state of the runner (true = no failure).
struct GalleryRun {
    // Stays false when the window or engine could not start. script_ok is then still true, so
    // callers check started first; error carries the reason in either case.
    bool started = false;
    bool script_ok = true;
    std::string error;
};

GalleryRun run_gallery(int w, int h, int frames, const std::string& script_path, const std::string& screenshot) {
    GalleryRun out;
    AppOptions opt;
    opt.width = w;
    opt.height = h;
    opt.frames = frames;
    // A fixed time step keeps the script's times on the same frames, however slow the machine is.
    opt.fixed_dt = true;
    opt.screenshot = screenshot;
    {
        AppLoop loop(opt);
        // The gallery has to be registered before it can be opened by name below.
        register_ui_gallery(loop.screens());
        std::string problem;
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver keeps per-context blocks it never frees; they are not ours to check.
        __lsan_disable();
#endif
        // The result is stored instead of tested at once, so that leak checking is switched on
        // again before the early return.
        const bool started = loop.start(&problem);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        if (!started) {
            out.error = problem;
            return out;
        }
        out.started = true;
        pin_gl_driver();
        // Declared after loop and therefore destroyed before it, since it gets installed into the
        // loop's engine.
        ScriptRunner runner;
        if (!script_path.empty()) {
            // An unreadable script ends the run before any frame; load writes its reason straight
            // into the result.
            if (!runner.load(script_path, out.error)) {
                out.script_ok = false;
                return out;
            }
            EXPECT_TRUE(runner.install(loop.engine(), ui_system(), SHOTS, frames == 0, problem)) << problem;
        }
        loop.screens().open(UiGalleryScene::NAME);
        loop.run();
        // The verdict is read after run returns, when playback is over.
        out.script_ok = !runner.failed();
        out.error = runner.error();
        // The UI system is reached through a function and outlives this run, so it is detached
        // here while the loop still exists.
        ui_system().uninstall();
    }
    return out;
}

TEST(GalleryApp, ScreenshotsAtPhoneAndDesktopSizes) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::filesystem::create_directories(SHOTS);
    const struct {
        int w, h;
    } sizes[] = {{1920, 1080}, {2400, 1080}, {1280, 720}, {2048, 1536}};
    for (const auto& s : sizes) {
        const std::string path = SHOTS + "/ui_gallery_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
        // A picture left by an earlier run would satisfy the check below even if this run saved
        // none.
        std::filesystem::remove(path);
        // Six frames without a script: the frame count alone limits the run.
        GalleryRun r = run_gallery(s.w, s.h, 6, "", path);
        ASSERT_TRUE(r.started) << r.error;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
}

TEST(GalleryApp, ScriptedInputPressesDragsScrollsAndAnswersTheDialog) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    test::TempDir dir;
    // The two press and release pairs on the same button differ only in the mouse flag, so touch
    // and mouse input are both covered. The slider drag ends near the right edge of the 1920 wide
    // window, and the dialog has to be opened before its answer button can be pressed.
    dir.write("steps.json", R"([
        {"at": 0.2, "type": "press", "control": "reinforce_button"},
        {"at": 0.3, "type": "release"},
        {"at": 0.4, "type": "press", "control": "reinforce_button", "mouse": true},
        {"at": 0.5, "type": "release", "mouse": true},
        {"at": 0.6, "type": "drag", "from": "size_slider", "to": [1900, 200], "duration": 0.2},
        {"at": 1.0, "type": "drag", "from": "row_button_4", "to": "row_button_1", "duration": 0.1},
        {"at": 1.3, "type": "wheel", "control": "gallery_list", "dy": -3},
        {"at": 1.5, "type": "screenshot", "name": "ui_gallery_scripted"},
        {"at": 1.6, "type": "press", "control": "dialog_button"},
        {"at": 1.7, "type": "release"},
        {"at": 1.9, "type": "screenshot", "name": "ui_gallery_dialog"},
        {"at": 2.0, "type": "press", "control": "dialog_ok"},
        {"at": 2.1, "type": "release"}
    ])");
    for (const char* shot : {"ui_gallery_scripted", "ui_gallery_dialog"}) std::filesystem::remove(SHOTS + "/" + shot + ".png");
    GalleryRun r = run_gallery(1920, 1080, 0, dir.file("steps.json"), "");
    ASSERT_TRUE(r.started) << r.error;
    // Asserted before the outcome is read, because a failed step would make the counts below
    // meaningless.
    ASSERT_TRUE(r.script_ok) << r.error;
    const UiGalleryScene::Outcome& o = UiGalleryScene::outcome();
    // One press by touch and one by mouse.
    EXPECT_EQ(o.presses, 2);
    EXPECT_EQ(o.size, 100.0f);
    // Three rows of the drag (less the drag threshold) plus three wheel notches.
    EXPECT_GT(o.list_scroll, 300.0f);
    // The drag began on a row's button without pressing it.
    EXPECT_EQ(o.row_taps, 0);
    // Opening the dialog does not count as an answer; only the press on dialog_ok does.
    EXPECT_EQ(o.dialog_answers, 1);
    EXPECT_TRUE(std::filesystem::exists(SHOTS + "/ui_gallery_scripted.png"));
    EXPECT_TRUE(std::filesystem::exists(SHOTS + "/ui_gallery_dialog.png"));
}

TEST(GalleryApp, AStepAimedAtAMissingControlFailsThePlayback) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    test::TempDir dir;
    // The line breaks matter: the step stands on the second line of the file, and the expected
    // message names steps.json:2.
    dir.write("steps.json", "[\n  {\"at\": 0.1, \"type\": \"press\", \"control\": \"no_such_button\"}\n]");
    GalleryRun r = run_gallery(1280, 720, 0, dir.file("steps.json"), "");
    // The start must still succeed, which shows that the failure arises during playback and not
    // while opening the window.
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_FALSE(r.script_ok);
    EXPECT_NE(r.error.find("steps.json:2: no visible control named \"no_such_button\""), std::string::npos) << r.error;
}

}  // namespace
}  // namespace eld::engine
