/*
 * Draws a styled box and gives every shown child the same inner rectangle, so several children lie
 * over one another rather than being stacked. The minimum size is therefore the largest child in
 * each direction plus the padding on both sides.
 */
#include "engine/ui/panel.h"

namespace eld::engine {

// A negative alpha in fill_bottom means there is no second fill colour, so null is passed.
void draw_box(DrawList& list, const Rect& r, const BoxStyle& s) {
    if (s.fill.a <= 0.0f && s.border <= 0.0f) return;
    list.rounded_rect(r, s.radius, s.fill, s.border, s.border_color, s.fill_bottom.a >= 0.0f ? &s.fill_bottom : nullptr);
}

// Only the default panel takes the theme's padding; one built from a given style keeps zero.
Panel::Panel() : Panel(theme().panel) { padding = theme().panel_padding; }

Panel::Panel(const BoxStyle& s) : style(s) { mouse_filter = MouseFilter::STOP; }

Vec2 Panel::content_min_size() const {
    Vec2 m(0.0f);
    for (auto& c : children()) {
        if (c->visible && !c->queued_for_free()) m = glm::max(m, c->min_size());
    }
    return m + padding * 2.0f;
}

void Panel::arrange_children() {
    // The size stops at zero when the panel is smaller than its padding.
    const Rect inner(_rect.pos + padding, glm::max(Vec2(0.0f), _rect.size - padding * 2.0f));
    for (auto& c : children()) {
        if (c->visible && !c->queued_for_free()) c->arrange(inner);
    }
}

void Panel::draw_self(DrawList& list) { draw_box(list, _rect, style); }

bool Panel::on_input(const InputEvent& event, UiRoot& root) {
    (void)event;
    (void)root;
    return mouse_filter == MouseFilter::STOP;
}

}  // namespace eld::engine
