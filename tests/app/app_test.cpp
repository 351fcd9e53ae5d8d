/*
 * Tests the application shell at two levels. The option parser, screen switcher, lifecycle, build
 * settings and link check are called directly in the test process, while the App tests start the
 * built program through a shell and judge it by its exit code and printed text. Those need the
 * binary under ELD_BINARY_DIR to be built first, and the demo run also writes a picture into the
 * source tree.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/build_settings.h"
#include "engine/platform/command_line.h"
#include "engine/platform/device.h"
#include "engine/platform/engine.h"
#include "engine/platform/lifecycle.h"
#include "engine/platform/screen_switcher.h"

using namespace eld::engine;

namespace {

// Puts a program name in front, since argv[0] is not an option, and copies the error text out
// before the local parser is gone.
CommandLine::Result parse(const std::vector<const char*>& args, AppOptions* out, std::string* error = nullptr) {
    std::vector<const char*> argv{"eldspire"};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandLine cli(out);
    auto r = cli.parse(int(argv.size()), argv.data());
    if (error) *error = cli.error();
    return r;
}

// Runs the built app; returns its exit code and fills *out with stdout and stderr.
int run_app(const std::string& args, std::string* out) {
    // The shell splits args into words, so a path with spaces would need quoting. Sending stderr
    // into stdout lets one pipe catch both.
    std::string cmd = std::string(ELD_BINARY_DIR) + "/app/eldspire " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    out->clear();
    while (fgets(buf, sizeof buf, p)) *out += buf;
    int status = pclose(p);
    // A program ended by a signal has no exit code; -1 keeps it apart from the real codes, which
    // are 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Covers both ways of giving a value, as the next word and after an equals sign, as well as a flag
// that takes none.
TEST(CommandLine, ReadsEveryBuiltInOption) {
    AppOptions o;
    ASSERT_EQ(parse({"--scene", "demo", "--size", "640x360", "--frames", "3", "--screenshot=x.png", "--fixed-dt"}, &o),
              CommandLine::Result::OK);
    EXPECT_EQ(o.scene, "demo");
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_EQ(o.frames, 3);
    EXPECT_EQ(o.screenshot, "x.png");
    EXPECT_TRUE(o.fixed_dt);
}

// Among the cases, 3x starts with a valid number but has a trailing letter, 0x100 has the right
// shape but a width of zero, --fixed-dt=1 gives a value to a flag, and demo is a word without an
// option.
TEST(CommandLine, RejectsUnknownOptionsMissingAndBadValues) {
    const std::vector<std::vector<const char*>> bad = {{"--bogus"},        {"--frames"},      {"--frames", "0"},
                                                       {"--frames", "3x"}, {"--size", "640"}, {"--size", "0x100"},
                                                       {"--size", "axb"},  {"--fixed-dt=1"},  {"demo"}};
    for (const auto& args : bad) {
        AppOptions o;
        std::string error;
        EXPECT_EQ(parse(args, &o, &error), CommandLine::Result::ERROR) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, AddedOptionsTakePart) {
    AppOptions o;
    std::string input;
    CommandLine cli(&o);
    // The callback's return value tells the parser whether the value is accepted; the placeholder
    // FILE appears only in the usage text.
    cli.add_value("--input", "FILE", "scripted input", [&](std::string_view v) {
        input = std::string(v);
        return true;
    });
    const char* argv[] = {"eldspire", "--input", "walk.json"};
    EXPECT_EQ(cli.parse(3, argv), CommandLine::Result::OK);
    EXPECT_EQ(input, "walk.json");
    EXPECT_NE(cli.usage("eldspire").find("--input FILE"), std::string::npos);
}

TEST(ScreenSwitcher, OpensOnlyRegisteredScenesAndSwitchesAtTheNextFrame) {
    struct Probe : Scene {
        std::string* log;
        explicit Probe(std::string* l) : log(l) {}
        void enter(Engine&) override { *log += "+"; }
        void exit() override { *log += "-"; }
    };
    // Declared before the switcher and so destroyed after it: a probe still writes here when its
    // scene is left.
    std::string log;
    ScreenSwitcher s;
    Engine engine;
    s.register_scene("a", [&] { return std::make_unique<Probe>(&log); });
    EXPECT_FALSE(s.open("missing"));
    EXPECT_TRUE(s.open("a"));
    // Opening only notes the request; the scene is entered in apply_pending, so a switch never
    // happens in the middle of a frame.
    EXPECT_EQ(s.current(), nullptr);
    s.apply_pending(engine);
    EXPECT_EQ(s.current_name(), "a");
    // Opening the scene that is already showing is a real switch: the old probe leaves and a new
    // one enters, which turns the log from + into +-+.
    ASSERT_TRUE(s.open("a"));
    s.apply_pending(engine);
    EXPECT_EQ(log, "+-+");
    s.close_current();
    EXPECT_EQ(log, "+-+-");
}

TEST(Lifecycle, BackgroundStopsDrawingUntilForegroundAndResetAsksForRebuild) {
    Lifecycle l;
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    l.on_event(e);
    EXPECT_TRUE(l.in_background());
    EXPECT_TRUE(l.take_focus_lost());
    // Taking the lost focus also clears it, so one trip to the background is reported once.
    EXPECT_FALSE(l.take_focus_lost());
    e.type = SDL_APP_DIDENTERFOREGROUND;
    l.on_event(e);
    EXPECT_FALSE(l.in_background());
    e.type = SDL_RENDER_DEVICE_RESET;
    l.on_event(e);
    EXPECT_TRUE(l.context_lost());
}

TEST(BuildSettings, ReadByNameWithZeroWhenAbsent) {
    // The settings are static and outlive this test, so the name set here should not be one that
    // another test expects to be absent.
    BuildSettings::set("eldspire/native_code", 7);
    EXPECT_EQ(BuildSettings::get("eldspire/native_code"), 7);
    EXPECT_EQ(BuildSettings::get("eldspire/unknown"), 0);
}

TEST(App, UnknownOptionPrintsUsageAndExitsWithTwo) {
    std::string out;
    EXPECT_EQ(run_app("--no-such-option", &out), 2);
    EXPECT_NE(out.find("usage:"), std::string::npos);
    // This command line parses well and fails only when the scene is looked up, yet it ends with
    // the same code 2 and names the scene.
    EXPECT_EQ(run_app("--scene no_such_scene --frames 1", &out), 2);
    EXPECT_NE(out.find("no_such_scene"), std::string::npos);
}

TEST(App, DemoRunWritesAScreenshotAndReportsTheFirstFrame) {
    std::string png = std::string(ELD_SOURCE_DIR) + "/build/screenshots/app_demo_small.png";
    // A picture left by an earlier run would satisfy the checks below even if this run wrote none.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(png);
    std::string out;
    ASSERT_EQ(run_app("--scene demo --size 320x180 --frames 2 --fixed-dt --screenshot " + png, &out), 0) << out;
    EXPECT_NE(out.find("first frame: "), std::string::npos) << out;
    EXPECT_EQ(out.find("game module"), std::string::npos) << "module not loaded: " << out;
    // Must stop the test on failure, because file_size throws when the file is missing.
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

TEST(App, NoGlContextMeansAClearMessageAndExitOne) {
    std::string out;
    EXPECT_EQ(run_app("--scene demo --frames 1 SDL_VIDEODRIVER=x", &out), 2);  // stray word is an error
    // SDL's dummy video driver has no GL at all.
    std::string cmd = "SDL_VIDEODRIVER=dummy " + std::string(ELD_BINARY_DIR) + "/app/eldspire --frames 1 2>&1";
    // run_app puts its arguments after the program's path, where an assignment is just another
    // word. To reach the environment it has to stand before the path, so the pipe is opened here
    // by hand.
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    out.clear();
    while (fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("the game cannot run"), std::string::npos) << out;
}

// The prefix must match in lower case and be followed by a host, and a space or quote anywhere
// rejects the address. The last check shows that open_url refuses a bad address itself and does
// not rely on its caller having asked first.
TEST(Device, OnlyPlainHttpsAddressesMayBeOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {{"https://example.org/eldspire.apk", true},
                          {"http://example.org/", false},
                          {"file:///etc/passwd", false},
                          {"https://", false},
                          {"https://a.org/x y", false},
                          {"https://a.org/\"; rm -rf ~", false},
                          {"javascript:alert(1)", false},
                          {"HTTPS://a.org", false}};
    for (const Case& c : cases) EXPECT_EQ(Device::is_openable_url(c.url), c.ok) << c.url;
    EXPECT_FALSE(Device::open_url("file:///etc/passwd"));
}
