#pragma once
// The first screen the app opens: it hands over to the start screen at the next frame.
#include "engine/platform/scene.h"

namespace eld::engine {
class ScreenSwitcher;
}

namespace eld {

class BootScreen : public engine::Scene {
public:
    static constexpr const char* NAME = "scenes/main/boot";
    void enter(engine::Engine& engine) override;
};

// Puts the boot, start and world map screens into the switcher.
void register_menu_screens(engine::ScreenSwitcher& screens);

}  // namespace eld
