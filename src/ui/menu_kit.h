#pragma once
// The menus' shared look: big touch buttons, titles, the parchment panels and the painted
// backgrounds, in the round HUD's warm palette.
#include <string>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/theme.h"

namespace eld {

class MenuKit {
public:
    // Smallest height of anything a thumb presses, in UI pixels (about 48 dp on a phone).
    static constexpr float TARGET = 112.0f;
    static constexpr float FONT_BUTTON = 34.0f;
    static constexpr float FONT_TEXT = 30.0f;
    static constexpr float FONT_TITLE = 64.0f;

    // The menu buttons: the HUD's look at a thumb's size.
    static const engine::ButtonStyle& button();
    static const engine::ButtonStyle& primary();
    // A choice that is currently picked (settings rows, difficulty, stage).
    static const engine::ButtonStyle& choice();
    static engine::Button* add_button(engine::Control* parent, const std::string& text, const std::string& name = {},
                                      const engine::ButtonStyle* style = nullptr);
    // Changes a button's text size (style and the label it measures with).
    static void set_font(engine::Button* b, float size);
    static engine::Label* add_title(engine::Control* parent, const std::string& text, float size = FONT_TITLE);
    static engine::Label* add_text(engine::Control* parent, const std::string& text, float size = FONT_TEXT);
    // A dark panel with the gold border, padded.
    static engine::Panel* add_panel(engine::Control* parent);
    // A full-screen overlay's backdrop: dims what lies below and takes every touch.
    static engine::Panel* add_backdrop(engine::Control* parent, float alpha = 0.78f);
    // What a full-screen list overlay is built in: its column (title, list, then the caller's rows)
    // and the list inside the column's scroll area.
    struct ListFrame {
        engine::Column* column = nullptr;
        engine::Column* list = nullptr;
    };
    // Makes `screen` a full-screen overlay that takes every touch: backdrop, a centred panel
    // half_width to each side, the title and a scrolling list named scroll_name.
    static ListFrame add_list_frame(engine::Control* screen, float half_width, const std::string& title,
                                    float title_size, const std::string& scroll_name, float list_gap);
    // Mixes a colour toward white (t > 0) or black (t < 0) by |t|.
    static Color shade(Color c, float t);
};

}  // namespace eld
