/*
 * Registers the menu scenes with the switcher; the boot path gets a factory that makes a new
 * StartScreen per call.
 */
#include "src/ui/menu_screens.h"

#include "engine/platform/screen_switcher.h"
#include "src/ui/start_screen.h"
#include "src/ui/world_map_screen.h"

namespace eld {

void register_menu_screens(engine::ScreenSwitcher& screens) {
    screens.register_scene(BOOT_SCREEN, [] { return std::make_unique<StartScreen>(); });
    register_start_screen(screens);
    register_world_map_screen(screens);
}

}  // namespace eld
