#pragma once
// HudStyle — the one way the round's overlay makes its labels and buttons, and its shared colours.
#include <string>

#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"

namespace eld {

// Colours, outlines and makers shared by the HUD and its panels, so every label of a round reads alike.
class HudStyle {
public:
    static constexpr Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color OUTLINE{0.2f, 0.1f, 0.35f, 1.0f};
    // Outline of every HUD label except the banner.
    static constexpr float LABEL_OUTLINE = 8.0f;
    // Tint of a card or action button the player cannot pay for yet.
    static constexpr Color GREY_CARD{0.6f, 0.6f, 0.6f, 0.8f};

    // A bold, outlined white label added to parent.
    static engine::Label* label(engine::Control* parent, const std::string& text, float size,
                                const std::string& name = {});
    // A themed button with the given minimum size and font size, added to parent.
    static engine::Button* button(engine::Control* parent, const std::string& text, Vec2 size, const std::string& name,
                                  float font = 26.0f);
    // The dark rounded back of the HUD's progress bars.
    static engine::BoxStyle bar_back();
    // The shown form of a template or caption (its table entry, else itself); valid until the
    // language changes, so use it at once.
    static const char* tr(const char* source);
    // printf of the translated pattern into a string.
    static std::string fmt(const char* pattern, ...);
};

}  // namespace eld
