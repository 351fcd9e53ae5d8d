#pragma once
// The one place for the UI's look: colours, corner radii, font sizes, paddings.
#include "engine/core/math.h"
#include "engine/ui/font_library.h"

namespace eld::engine {

// Background of a box: fill (optionally a vertical gradient), border and corner radius.
struct BoxStyle {
    Color fill{0.0f, 0.0f, 0.0f, 0.0f};
    // Bottom colour of a vertical gradient; alpha < 0 means a flat fill.
    Color fill_bottom{0.0f, 0.0f, 0.0f, -1.0f};
    float radius = 0.0f;
    float border = 0.0f;
    Color border_color{0.0f, 0.0f, 0.0f, 0.0f};
    Color text{1.0f, 1.0f, 1.0f, 1.0f};
};

// The four looks of a button and its text.
struct ButtonStyle {
    BoxStyle normal, hover, pressed, disabled;
    float font_size = 26.0f;
    FontFace face = FontFace::BOLD;
    Vec2 padding{22.0f, 12.0f};
    float outline = 0.0f;
    Color outline_color{0.0f, 0.0f, 0.0f, 0.0f};
};

// The whole palette: a warm fantasy look of dark translucent panels, gold accents and light text.
struct Theme {
    Color text{0.97f, 0.94f, 0.86f, 1.0f};
    Color text_dim{0.72f, 0.68f, 0.60f, 1.0f};
    Color gold{0.96f, 0.78f, 0.34f, 1.0f};
    Color gold_light{1.0f, 0.9f, 0.4f, 1.0f};
    Color outline{0.2f, 0.1f, 0.35f, 1.0f};
    Color danger{0.85f, 0.22f, 0.18f, 1.0f};
    Color success{0.2f, 0.55f, 0.25f, 0.92f};
    Color dimmer{0.02f, 0.01f, 0.04f, 0.62f};

    float font_small = 20.0f;
    float font_normal = 26.0f;
    float font_large = 34.0f;
    float font_title = 48.0f;
    float radius = 12.0f;
    float spacing = 14.0f;

    BoxStyle panel;
    BoxStyle dialog;
    Vec2 panel_padding{22.0f, 18.0f};
    ButtonStyle button;
    ButtonStyle button_primary;
    ButtonStyle button_danger;

    // Progress bars and sliders.
    Color track{0.08f, 0.05f, 0.09f, 0.85f};
    Color track_border{0.55f, 0.42f, 0.2f, 0.9f};
    Color fill{0.96f, 0.72f, 0.25f, 1.0f};
    Color knob{1.0f, 0.92f, 0.7f, 1.0f};
    // Check boxes and switches.
    Color check_off{0.2f, 0.15f, 0.2f, 0.9f};
    Color check_on{0.85f, 0.62f, 0.2f, 1.0f};
    Color scroll_bar{0.96f, 0.78f, 0.34f, 0.55f};

    Theme();
};

// The theme every control reads. Changing it changes every screen.
Theme& theme();

}  // namespace eld::engine
