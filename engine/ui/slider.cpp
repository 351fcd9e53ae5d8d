/*
 * Turns presses, drags and wheel notches into a number inside a range and paints the track and
 * knob for it. Pointer input goes through _value_at, which maps a screen x to a value, and then
 * set_value, which clamps, snaps and emits; drawing goes the other way through knob_center. Both
 * mappings inset the track by KNOB_RADIUS at each end, so they must change together or the knob
 * would no longer sit under the pointer.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/theme.h"
#include "engine/ui/ui_root.h"

namespace eld::engine {

// _value needs a valid start because set_value compares against it. A hi below lo collapses the
// range to lo.
Slider::Slider(float lo, float hi, float v, float st) : min_value(lo), max_value(std::max(lo, hi)), step(st), _value(lo) {
    mouse_filter = MouseFilter::STOP;
    hit_margin = 6.0f;
    set_value(v);
}

void Slider::set_value(float v, bool emit) {
    v = std::clamp(v, min_value, max_value);
    // The grid counts from min_value, not from zero. The second clamp catches rounding past the
    // end: in 0..10 with step 4, 10 becomes 3 steps, 12, and comes back to 10.
    if (step > 0.0f) v = std::clamp(min_value + std::round((v - min_value) / step) * step, min_value, max_value);
    if (v == _value) return;
    _value = v;
    if (emit) value_changed.emit(_value);
}

float Slider::_value_at(float x) const {
    const float left = _rect.left() + KNOB_RADIUS, right = _rect.right() - KNOB_RADIUS;
    // No room for the knob to travel; this also keeps the division below away from zero.
    if (right <= left) return min_value;
    const float t = std::clamp((x - left) / (right - left), 0.0f, 1.0f);
    return min_value + (max_value - min_value) * t;
}

Vec2 Slider::knob_center() const {
    const float span = max_value - min_value;
    const float t = span > 0.0f ? (_value - min_value) / span : 0.0f;
    const float left = _rect.left() + KNOB_RADIUS, right = _rect.right() - KNOB_RADIUS;
    return Vec2(left + (right - left) * t, _rect.center().y);
}

Vec2 Slider::content_min_size() const { return Vec2(160.0f, KNOB_RADIUS * 2.0f + 8.0f); }

void Slider::draw_self(DrawList& list) {
    const Theme& t = theme();
    const Rect track(_rect.left() + KNOB_RADIUS * 0.5f, _rect.center().y - TRACK_HEIGHT * 0.5f,
                     _rect.size.x - KNOB_RADIUS, TRACK_HEIGHT);
    list.rounded_rect(track, TRACK_HEIGHT * 0.5f, t.track, 2.0f, t.track_border);
    const Vec2 k = knob_center();
    const Rect filled(track.pos, Vec2(std::max(0.0f, k.x - track.left()), TRACK_HEIGHT));
    if (enabled()) list.rounded_rect(filled, TRACK_HEIGHT * 0.5f, t.fill);
    const float r = _dragging ? KNOB_RADIUS + 2.0f : KNOB_RADIUS;
    const Color ring = !enabled() ? t.text_dim : (_hovered || _dragging) ? t.gold_light : t.gold;
    list.rounded_rect(Rect(k - Vec2(r), Vec2(2.0f * r)), r, enabled() ? t.knob : t.text_dim, 4.0f, ring);
}

bool Slider::on_input(const InputEvent& e, UiRoot& root) {
    if (!enabled()) return true;
    switch (e.type) {
    case InputType::PRESS:
        if (e.button == MOUSE_RIGHT || e.button == MOUSE_MIDDLE) return false;
        _dragging = true;
        root.capture(e.finger, this);
        set_value(_value_at(e.position.x), true);
        return true;
    case InputType::MOVE:
        if (_dragging) set_value(_value_at(e.position.x), true);
        return true;
    case InputType::RELEASE:
        if (_dragging) set_value(_value_at(e.position.x), true);
        _dragging = false;
        return true;
    case InputType::WHEEL: {
        // A continuous slider moves a twentieth of its range per notch: 0.05 for 0..1.
        const float notch = step > 0.0f ? step : (max_value - min_value) / 20.0f;
        set_value(_value + notch * e.wheel.y, true);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace eld::engine
