#pragma once
// PausePanel — the layer shown while a round is paused: resume, restart, settings, world map and give up.
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/signal.h"

namespace eld {

// A layer of its own above the screen layer, pushed on construction and removed on destruction.
// Giving up asks once more before it reports. Pausing the clock is the owner's job.
class PausePanel {
public:
    static constexpr const char* GIVE_UP = "🏳 Aufgeben";

    PausePanel();
    ~PausePanel();
    PausePanel(const PausePanel&) = delete;
    PausePanel& operator=(const PausePanel&) = delete;

    engine::Signal<> resume_pressed;
    engine::Signal<> restart_pressed;
    engine::Signal<> settings_pressed;
    engine::Signal<> world_map_pressed;
    // Only after the second press on the give-up button.
    engine::Signal<> give_up_pressed;

    // Showing or hiding also takes back a half-made give-up.
    void set_shown(bool value);
    bool is_shown() const { return _layer->visible; }

private:
    engine::Control* _layer = nullptr;
    engine::Button* _give_up = nullptr;
};

}  // namespace eld
