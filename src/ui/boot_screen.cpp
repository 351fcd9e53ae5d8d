/*
 * Passes control from the boot scene straight to the start screen, which is opened by name, so
 * register_menu_screens must have run before the boot scene is entered.
 */
#include "src/ui/boot_screen.h"

#include "engine/platform/engine.h"
#include "engine/platform/screen_switcher.h"
#include "src/ui/start_screen.h"
#include "src/ui/world_map_screen.h"

namespace eld {

void BootScreen::enter(engine::Engine& engine) { engine.screens->open(StartScreen::NAME); }

void register_menu_screens(engine::ScreenSwitcher& screens) {
    screens.register_scene(BootScreen::NAME, [] { return std::make_unique<BootScreen>(); });
    register_start_screen(screens);
    register_world_map_screen(screens);
}

}  // namespace eld
