#include "src/ui/hud_style.h"

#include <cstdarg>
#include <cstdio>

namespace eld {

using namespace engine;

Label* HudStyle::label(Control* parent, const std::string& text, float size, const std::string& name) {
    auto* l = parent->add<Label>(text, size);
    l->set_color(TEXT_COLOR);
    l->set_outline(LABEL_OUTLINE, OUTLINE);
    l->style().face = FontFace::BOLD;
    l->name = name;
    return l;
}

Button* HudStyle::button(Control* parent, const std::string& text, Vec2 size, const std::string& name, float font) {
    ButtonStyle style = theme().button;
    style.font_size = font;
    auto* b = parent->add<Button>(text, &style);
    b->custom_min_size = size;
    b->name = name;
    return b;
}

BoxStyle HudStyle::bar_back() {
    BoxStyle s;
    s.fill = Color(0.15f, 0.05f, 0.1f, 0.8f);
    s.radius = 8.0f;
    s.border = 2.0f;
    s.border_color = Color(0.0f, 0.0f, 0.0f, 0.45f);
    return s;
}

std::string HudStyle::fmt(const char* pattern, ...) {
    char buf[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buf, sizeof buf, pattern, args);
    va_end(args);
    return buf;
}

}  // namespace eld
