/*
 * Fills in the parts of the look that derive from other theme values: the panel and dialog boxes,
 * then three button styles made from one recipe. The palette, radius and font sizes come from the
 * default member values, which are set before the constructor body runs, so gold, text and radius
 * can be read here. theme() builds one shared, changeable instance on its first call and returns
 * that same object afterwards.
 */
#include "engine/ui/theme.h"

namespace eld::engine {

Theme::Theme() {
    panel.fill = Color(0.09f, 0.06f, 0.1f, 0.82f);
    panel.fill_bottom = Color(0.05f, 0.03f, 0.06f, 0.88f);
    panel.radius = 16.0f;
    panel.border = 2.0f;
    panel.border_color = Color(0.78f, 0.6f, 0.28f, 0.85f);

    // The copy must come after the panel is filled; it keeps radius 16 and replaces just the fills
    // and the border.
    dialog = panel;
    dialog.fill = Color(0.12f, 0.08f, 0.12f, 0.96f);
    dialog.fill_bottom = Color(0.07f, 0.04f, 0.07f, 0.97f);
    dialog.border = 3.0f;
    dialog.border_color = gold;

    auto make_button = [&](Color top, Color bottom, Color border) {
        ButtonStyle b;
        b.normal.fill = top;
        b.normal.fill_bottom = bottom;
        b.normal.radius = radius;
        b.normal.border = 2.0f;
        b.normal.border_color = border;
        b.normal.text = text;
        b.hover = b.normal;
        b.hover.fill = top * Color(1.25f, 1.2f, 1.15f, 1.0f);
        b.hover.fill_bottom = bottom * Color(1.25f, 1.2f, 1.15f, 1.0f);
        b.hover.border_color = gold_light;
        b.pressed = b.normal;
        // Besides darkening, the pressed look swaps the two gradient colours, so the button seems
        // pushed in.
        b.pressed.fill = bottom * Color(0.8f, 0.8f, 0.8f, 1.0f);
        b.pressed.fill_bottom = top * Color(0.8f, 0.8f, 0.8f, 1.0f);
        b.pressed.border_color = gold_light;
        b.pressed.text = gold_light;
        b.disabled = b.normal;
        b.disabled.fill = Color(0.16f, 0.14f, 0.15f, 0.7f);
        b.disabled.fill_bottom = Color(0.12f, 0.1f, 0.11f, 0.7f);
        b.disabled.border_color = Color(0.4f, 0.36f, 0.32f, 0.6f);
        b.disabled.text = Color(0.55f, 0.52f, 0.48f, 0.9f);
        b.font_size = font_normal;
        return b;
    };
    button = make_button(Color(0.36f, 0.22f, 0.16f, 0.95f), Color(0.22f, 0.12f, 0.09f, 0.95f),
                         Color(0.78f, 0.6f, 0.28f, 1.0f));
    button_primary = make_button(Color(0.24f, 0.6f, 0.3f, 0.95f), Color(0.13f, 0.38f, 0.17f, 0.95f), gold_light);
    // The four states are separate copies, so a border change has to be written to each state that
    // should have it.
    button_primary.normal.border = button_primary.hover.border = 3.0f;
    button_danger = make_button(Color(0.62f, 0.18f, 0.14f, 0.95f), Color(0.38f, 0.08f, 0.07f, 0.95f),
                                Color(0.9f, 0.55f, 0.3f, 1.0f));
}

Theme& theme() {
    static Theme t;
    return t;
}

}  // namespace eld::engine
