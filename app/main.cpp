// The boot entry: reads the build settings, mounts a valid downloaded content pack over the installed
// content (deleting a stale or broken one), opens the window, loads the game module (the pack's own
// when it brings one and the build allows it), registers the app's own test scenes and opens the
// first screen through the screen switcher.
//
// Exit codes: 0 after a normal run, 1 when the game cannot run (no window or GL ES 3 context), 2 for
// a bad command line.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/build_info.h"
#include "app/module_loader.h"
#include "app/pack_boot.h"
#include "engine/core/clock.h"
#include "engine/core/content_overlay.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/command_line.h"
#include "engine/platform/demo_scene.h"
#include "engine/ui/script_runner.h"
#include "engine/ui/ui_gallery_scene.h"
#include "engine/ui/ui_system.h"

namespace {

// The screen every normal start opens.
const char* const BOOT_SCREEN = "scenes/main/boot";
// Frames after which a start on a downloaded pack counts as a good start.
constexpr int PACK_STARTED_FRAMES = 10;

}  // namespace

int main(int argc, char** argv) {
    const double start_ms = eld::engine::monotonic_seconds() * 1000.0;
    using namespace eld;

    engine::BuildSettings::set("eldspire/version_code", app_build::VERSION_CODE);
    engine::BuildSettings::set("eldspire/native_code", app_build::NATIVE_CODE);
    engine::BuildSettings::set_text("eldspire/version_url", app_build::VERSION_URL);
    engine::BuildSettings::set_text("eldspire/site_host", app_build::SITE_HOST);
    engine::BuildSettings::set_text("eldspire/pack_public_key", app_build::PACK_PUBLIC_KEY);
    engine::BuildSettings::set_text("eldspire/ca_file", app_build::CA_FILE);

    engine::AppOptions options;
    engine::CommandLine cli(&options);
    std::string input_file;
    cli.add_value("--input", "FILE", "play scripted input: a JSON list of timed steps", [&](std::string_view v) {
        input_file = std::string(v);
        return !input_file.empty();
    });
    switch (cli.parse(argc, argv)) {
        case engine::CommandLine::Result::HELP:
            std::printf("%s", cli.usage("eldspire").c_str());
            return 0;
        case engine::CommandLine::Result::ERROR:
            std::fprintf(stderr, "eldspire: %s\n%s", cli.error().c_str(), cli.usage("eldspire").c_str());
            return 2;
        case engine::CommandLine::Result::OK:
            break;
    }

    // Content is read from $ELD_CONTENT_DIR when set, else from the installed content of this build,
    // so the game finds its maps wherever it is started from.
    if (const char* dir = std::getenv("ELD_CONTENT_DIR"); !dir || !*dir)
        engine::content().set_installed_root(app_build::CONTENT_DIR);
    PackBoot::Settings pack_settings;
    pack_settings.version_code = app_build::VERSION_CODE;
    pack_settings.native_code = app_build::NATIVE_CODE;
    pack_settings.public_key = app_build::PACK_PUBLIC_KEY;
    pack_settings.native_modules = app_build::NATIVE_MODULES;
    pack_settings.module_file = app_build::MODULE_FILE;
    const PackBoot::Outcome pack = PackBoot::mount(pack_settings, engine::content());
    engine::BuildSettings::set("eldspire/pack_version", pack.pack_version);
    if (!pack.refused.empty()) std::fprintf(stderr, "eldspire: update pack refused: %s\n", pack.refused.c_str());

    // Declared before the loop so the module stays loaded until the loop (and every scene factory
    // from the module) is gone.
    ModuleLoader module;
    auto loop = std::make_unique<engine::AppLoop>(options);
    loop->set_start_ms(start_ms);
    loop->screens().register_scene("demo", [] { return std::make_unique<engine::DemoScene>(); });
    engine::register_ui_gallery(loop->screens());

    // The named scene must exist before anything is opened, so a typo ends at once.
    std::string problem;
    if (!loop->start(&problem)) {
        std::fprintf(stderr, "eldspire: the game cannot run: %s\n", problem.c_str());
        return 1;
    }
    // A pack's module that is refused takes its pack with it: its content may need that module.
    bool module_loaded = false;
    if (!pack.module_path.empty()) {
        module_loaded = module.load(pack.module_path, loop->engine(), &problem) == ModuleLoader::Result::LOADED;
        if (!module_loaded) {
            std::fprintf(stderr, "eldspire: update pack refused: %s\n", problem.c_str());
            PackBoot::drop(engine::content());
            engine::BuildSettings::set("eldspire/pack_version", 0);
        }
    }
    if (!module_loaded && module.load(executable_folder() + app_build::MODULE_FILE, loop->engine(), &problem) !=
                              ModuleLoader::Result::LOADED) {
        std::fprintf(stderr, "eldspire: %s\n", problem.c_str());
    }

    if (engine::content().has_pack()) {
        loop->add_frame_hook([frames = 0](double) mutable {
            if (++frames == PACK_STARTED_FRAMES) PackBoot::started();
        });
    }

    std::string first = options.scene.empty() ? BOOT_SCREEN : options.scene;
    if (!loop->screens().has_scene(first)) {
        if (!options.scene.empty()) {
            std::fprintf(stderr, "eldspire: no screen or test scene named '%s'; known:", first.c_str());
            for (const std::string& n : loop->screens().scene_names()) std::fprintf(stderr, " %s", n.c_str());
            std::fprintf(stderr, "\n");
            return 2;
        }
        // Until the boot screen exists the round screen opens first; without the module, the demo.
        first = loop->screens().has_scene("scenes/level/level") ? "scenes/level/level" : "demo";
    }
    // Scripted input: a malformed file ends here with exit code 2, a step at a missing control later.
    engine::ScriptRunner script;
    if (!input_file.empty()) {
        if (!script.load(input_file, problem)) {
            std::fprintf(stderr, "eldspire: %s\n", problem.c_str());
            return 2;
        }
        if (!script.install(loop->engine(), engine::ui_system(),
                            engine::ScriptRunner::shot_folder_for(options.screenshot), options.frames == 0, problem)) {
            std::fprintf(stderr, "eldspire: the UI cannot start: %s\n", problem.c_str());
            return 1;
        }
    }
    loop->screens().open(first);
    int code = loop->run();
    if (script.failed()) code = 2;
    loop.reset();
    return code;
}
