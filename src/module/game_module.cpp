// The game module's one entry point: the boot entry calls it with the engine of the running app.
#include <memory>

#include "engine/platform/app_loop.h"
#include "engine/platform/device.h"
#include "engine/platform/engine.h"
#include "src/core/presentation/update_checker.h"
#include "src/level/presentation/level_screen.h"
#include "src/level/record_types.h"
#include "src/progression/lang.h"
#include "src/sound/presentation/sound_system.h"
#include "src/sound/sfx.h"
#include "src/ui/menu_screens.h"

extern "C" __attribute__((visibility("default"))) int eld_module_entry(eld::engine::Engine* engine,
                                                                       int host_interface_version) {
    // Built against another engine: touch nothing, say which interface this module expects.
    if (host_interface_version != eld::engine::ENGINE_INTERFACE_VERSION || !engine) {
        return eld::engine::ENGINE_INTERFACE_VERSION;
    }
    // The language follows the device until the player chooses one; the record types let it find
    // every content text to translate.
    eld::Lang::set_device_language(eld::engine::Device::language());
    eld::register_record_types();
    // The screens of the game register here as they are written.
    eld::register_level_screen(*engine->screens);
    eld::register_menu_screens(*engine->screens);
    // Sound starts once the app has its window and stops with the loop, before the module is closed.
    if (engine->loop && eld::SoundSystem::start()) {
        std::shared_ptr<void> stop_with_loop(nullptr, [](void*) { eld::SoundSystem::stop(); });
        engine->loop->add_frame_hook([stop_with_loop](double) { eld::Sfx::end_frame(); });
    }
    // The update checker lives for the whole run, over every screen change, and ends with the loop
    // (its worker is joined before the module is closed).
    if (engine->loop) {
        auto checker = std::make_shared<eld::UpdateChecker>(eld::UpdateChecker::from_build());
        checker->start();
        engine->loop->add_frame_hook([checker](double real_dt) { checker->update(real_dt); });
    }
    return eld::engine::ENGINE_INTERFACE_VERSION;
}
