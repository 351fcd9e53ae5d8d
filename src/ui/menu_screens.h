#pragma once
// Where the menu screens enter the screen switcher.

namespace eld::engine {
class ScreenSwitcher;
}

namespace eld {

// The boot screen's path, which opens the start screen at once (no frame of its own).
constexpr const char* BOOT_SCREEN = "scenes/main/boot";

// Puts the boot, start and world map screens into the switcher.
void register_menu_screens(engine::ScreenSwitcher& screens);

}  // namespace eld
