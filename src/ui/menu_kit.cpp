/*
 * Styles and assembles the controls that menus are made of. Three button styles are each derived
 * from the theme on first use and then handed out by reference, so they keep the theme values of
 * that first call. The add functions create a child on the given parent, adjust it and return a
 * pointer for further tuning; the list frame is put together from the backdrop, panel and title
 * functions.
 */
#include "src/ui/menu_kit.h"

#include <cmath>

#include "engine/ui/scroll_container.h"

namespace eld {

using namespace engine;

namespace {

// Works on a copy, so the theme's own button style stays as it is.
ButtonStyle sized(ButtonStyle s) {
    s.font_size = MenuKit::FONT_BUTTON;
    s.padding = Vec2(28.0f, 18.0f);
    s.outline = 2.0f;
    s.outline_color = Color(0.1f, 0.05f, 0.02f, 0.8f);
    // Disabled menus still read as buttons over a busy background.
    s.disabled.fill = Color(0.2f, 0.17f, 0.18f, 0.93f);
    s.disabled.fill_bottom = Color(0.14f, 0.12f, 0.13f, 0.93f);
    return s;
}

}  // namespace

const ButtonStyle& MenuKit::button() {
    static const ButtonStyle s = sized(theme().button);
    return s;
}

const ButtonStyle& MenuKit::primary() {
    static const ButtonStyle s = [] {
        ButtonStyle b = sized(theme().button_primary);
        // Must follow sized(), which sets FONT_BUTTON and would overwrite the larger size.
        b.font_size = 44.0f;
        return b;
    }();
    return s;
}

const ButtonStyle& MenuKit::choice() {
    static const ButtonStyle s = [] {
        ButtonStyle b = sized(theme().button);
        b.normal.fill = Color(0.86f, 0.64f, 0.22f, 1.0f);
        b.normal.fill_bottom = Color(0.62f, 0.42f, 0.1f, 1.0f);
        b.normal.border = 3.0f;
        b.normal.border_color = theme().gold_light;
        b.normal.text = Color(0.16f, 0.08f, 0.02f, 1.0f);
        // Copied once normal is complete, so a picked choice keeps its look under the finger. The
        // disabled look still comes from sized().
        b.hover = b.pressed = b.normal;
        b.outline = 0.0f;
        return b;
    }();
    return s;
}

Button* MenuKit::add_button(Control* parent, const std::string& text, const std::string& name,
                            const ButtonStyle* style) {
    auto* b = parent->add<Button>(text, style ? style : &button());
    b->name = name;
    // Only the height is set here. A caller that assigns the whole custom_min_size afterwards
    // replaces this minimum too.
    b->custom_min_size.y = TARGET;
    return b;
}

void MenuKit::set_font(Button* b, float size) {
    b->style.font_size = size;
    b->label().set_size(size);
}

Label* MenuKit::add_title(Control* parent, const std::string& text, float size) {
    auto* l = parent->add<Label>(text, size);
    l->style().face = FontFace::BOLD;
    l->set_color(theme().gold_light);
    l->set_outline(4.0f, Color(0.18f, 0.08f, 0.02f, 0.95f));
    l->set_align(HAlign::CENTER);
    return l;
}

Label* MenuKit::add_text(Control* parent, const std::string& text, float size) {
    auto* l = parent->add<Label>(text, size);
    l->set_color(theme().text);
    l->set_outline(2.0f, Color(0.05f, 0.02f, 0.05f, 0.8f));
    l->wrap = true;
    return l;
}

Panel* MenuKit::add_panel(Control* parent) {
    auto* p = parent->add<Panel>(theme().dialog);
    p->padding = Vec2(34.0f, 28.0f);
    return p;
}

Panel* MenuKit::add_backdrop(Control* parent, float alpha) {
    BoxStyle s;
    s.fill = Color(0.03f, 0.02f, 0.05f, alpha);
    auto* p = parent->add<Panel>(s);
    p->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    p->mouse_filter = MouseFilter::STOP;
    return p;
}

MenuKit::ListFrame MenuKit::add_list_frame(Control* screen, float half_width, const std::string& title,
                                           float title_size, const std::string& scroll_name, float list_gap) {
    screen->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    screen->mouse_filter = MouseFilter::STOP;
    add_backdrop(screen);
    auto* panel = add_panel(screen);
    panel->set_anchors(0.5f, 0.0f, 0.5f, 1.0f);
    // Both side anchors sit at the centre, so the offsets alone give the width: a half_width of
    // 500 makes a panel 1000 wide. Top and bottom follow the screen with a 30 pixel margin.
    panel->set_offsets(-half_width, 30.0f, half_width, -30.0f);
    ListFrame frame;
    frame.column = panel->add<Column>(16.0f);
    add_title(frame.column, title, title_size);
    auto* scroll = frame.column->add<ScrollContainer>();
    scroll->name = scroll_name;
    scroll->expand = true;
    frame.list = scroll->add<Column>(list_gap);
    return frame;
}

// Expects t within -1 to 1, since mix extrapolates beyond that. A channel of 0.8 becomes 0.9 at t
// = 0.5 and 0.6 at t = -0.25; alpha is kept.
Color MenuKit::shade(Color c, float t) {
    const float k = std::fabs(t);
    const Vec3 to = t > 0.0f ? Vec3(1.0f) : Vec3(0.0f);
    const Vec3 m = glm::mix(Vec3(c), to, k);
    return Color(m, c.a);
}

}  // namespace eld
