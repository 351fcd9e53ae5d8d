/*
 * Draws a track, a fill clipped to the current share and a caption held by a child label that
 * covers the whole bar. Both setters clamp the value into the range, which keeps ratio() within 0
 * to 1.
 */
#include "engine/ui/progress_bar.h"

#include <algorithm>

#include "engine/ui/panel.h"

namespace eld::engine {

ProgressBar::ProgressBar() {
    const Theme& t = theme();
    background.fill = t.track;
    background.radius = 8.0f;
    background.border = 2.0f;
    background.border_color = t.track_border;
    fill = t.fill;
    _label = add<Label>("", t.font_small);
    _label->set_align(HAlign::CENTER, VAlign::CENTER);
    _label->set_outline(4.0f, t.outline);
    custom_min_size = Vec2(120.0f, 24.0f);
}

// An upper end below lo is raised to lo, since std::clamp needs ordered bounds. The old value is
// then clamped for good: 80 becomes 50 in a range of 0 to 50 and stays 50 if the range widens
// again.
void ProgressBar::set_range(float lo, float hi) {
    _min_value = lo;
    _max_value = std::max(lo, hi);
    set_value(_value);
}

void ProgressBar::set_value(float v) { _value = std::clamp(v, _min_value, _max_value); }

// An empty range counts as unfilled, which also avoids dividing by zero.
float ProgressBar::ratio() const {
    const float span = _max_value - _min_value;
    return span > 0.0f ? (_value - _min_value) / span : 0.0f;
}

Vec2 ProgressBar::content_min_size() const {
    return _label->text().empty() ? Vec2(0.0f) : _label->min_size() + Vec2(16.0f, 0.0f);
}

void ProgressBar::arrange_children() { _label->arrange(_rect); }

void ProgressBar::draw_self(DrawList& list) {
    draw_box(list, _rect, background);
    const float inset = background.border;
    const Rect inner = _rect.grown(-inset);
    // A bar 124 wide with a border of 2 has 120 inside, so a ratio of 0.25 shows 30 pixels of the
    // fill.
    const float w = inner.size.x * ratio();
    if (w <= 0.0f) return;
    // The fill keeps the bar's rounded ends by being clipped, not squeezed.
    list.push_clip(Rect(inner.pos, Vec2(w, inner.size.y)));
    const Color bottom = fill * Color(0.72f, 0.72f, 0.72f, 1.0f);
    // The radius shrinks by the border so that the fill's corners run parallel to the track's.
    list.rounded_rect(inner, std::max(0.0f, background.radius - inset), fill, 0.0f, Color(0.0f), &bottom);
    list.pop_clip();
}

}  // namespace eld::engine
