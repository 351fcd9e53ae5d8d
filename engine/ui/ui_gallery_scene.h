#pragma once
// The test scene "ui_gallery": every control in every state, German captions with umlauts and
// emoji, a 50-row scroll list, sliders, a dialog, polygons and a 3D preview.
#include <string>

#include "engine/platform/scene.h"

namespace eld::engine {

class Label;
class UiRoot;
class ScreenSwitcher;

// The gallery. Its interactive controls are named for scripted input and tests: "reinforce_button",
// "press_count", "size_slider", "size_value", "gallery_list", "row_button_<n>", "dialog_button",
// "music_toggle", "shadow_check".
class UiGalleryScene : public Scene {
public:
    static constexpr const char* NAME = "ui_gallery";
    void enter(Engine& engine) override;
    void update(double real_dt) override;
    void exit() override;

    // What the player did, for tests reading the outcome after scripted input.
    struct Outcome {
        int presses = 0;
        float size = 0.0f;
        float list_scroll = 0.0f;
        int dialog_answers = 0;
        int row_taps = 0;
    };
    static const Outcome& outcome();
    // Builds the gallery's controls into the root's screen layer (also used headless by tests).
    void build(UiRoot& root);

private:
    Label* _fps = nullptr;
    double _time = 0.0;
};

// Registers the gallery under its name.
void register_ui_gallery(ScreenSwitcher& screens);

}  // namespace eld::engine
