/*
 * Makes the labels, buttons and bar backs of the HUD and turns source texts into shown ones. The
 * source text itself is the table key: fmt has tr look up its pattern and formats whatever comes
 * back.
 */
#include "src/ui/hud_style.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/translation.h"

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

const char* HudStyle::tr(const char* source) {
    const std::string* hit = Translation::find(source);
    return hit ? hit->c_str() : source;
}

// The translated pattern reads the same arguments, so a table entry must keep the placeholders'
// types and order.
std::string HudStyle::fmt(const char* pattern, ...) {
    const char* shown = tr(pattern);
    char buf[512];
    va_list args;
    va_start(args, pattern);
    // The first pass uses up args; a second pass needs its own copy.
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(buf, sizeof buf, shown, args);
    va_end(args);
    // A long text (a monster's description with its stats) is written again at its full length.
    std::string out;
    // n leaves out the terminator: 511 bytes still fit, 512 need the second pass.
    if (n >= int(sizeof buf)) {
        out.resize(size_t(n) + 1);
        std::vsnprintf(out.data(), out.size(), shown, again);
        out.resize(size_t(n));
    } else if (n > 0) {
        // An empty result or a format error (n below 0) leaves out empty.
        out.assign(buf, size_t(n));
    }
    va_end(again);
    return out;
}

}  // namespace eld
