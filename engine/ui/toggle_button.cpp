/*
 * Puts the look of a switch on Button's toggle behaviour: _toggled holds the state, update moves
 * _knob towards it, and draw_self takes the track colour and knob place from _knob. The caption
 * gets the space left of the track, less an 18 pixel gap that content_min_size and
 * arrange_children must agree on.
 */
#include "engine/ui/toggle_button.h"

#include <algorithm>

namespace eld::engine {

ToggleButton::ToggleButton(std::string text, bool on) : Button(std::move(text)) {
    toggle_mode = true;
    _toggled = on;
    // Starting at the end that matches the state avoids a slide on first showing.
    _knob = on ? 1.0f : 0.0f;
    _label->set_align(HAlign::LEFT, VAlign::CENTER);
    style.face = FontFace::REGULAR;
    _label->style().face = FontFace::REGULAR;
}

Vec2 ToggleButton::content_min_size() const {
    const Vec2 l = _label->min_size();
    return Vec2(l.x + 18.0f + TRACK_W, std::max(TRACK_H + 6.0f, l.y));
}

void ToggleButton::arrange_children() {
    _label->arrange(Rect(_rect.pos, Vec2(std::max(0.0f, _rect.size.x - TRACK_W - 18.0f), _rect.size.y)));
}

void ToggleButton::update(float dt) {
    const float target = _toggled ? 1.0f : 0.0f;
    const float step = dt * 8.0f;
    // Full travel takes 1/8 second; the clamp stops a long frame from overshooting.
    _knob = _knob < target ? std::min(target, _knob + step) : std::max(target, _knob - step);
}

void ToggleButton::draw_self(DrawList& list) {
    const Theme& t = theme();
    const Rect track(_rect.right() - TRACK_W, _rect.center().y - TRACK_H * 0.5f, TRACK_W, TRACK_H);
    const bool lit = _hovered || (_held && _inside);
    const Color fill = t.check_off + (t.check_on - t.check_off) * _knob;
    list.rounded_rect(track, TRACK_H * 0.5f, fill, 2.5f, !enabled() ? t.text_dim : lit ? t.gold_light : t.gold);
    const float r = TRACK_H * 0.5f - 5.0f;
    // The knob's centre runs from 19 to 57 pixels after the track's left edge.
    const float x = track.left() + TRACK_H * 0.5f + (TRACK_W - TRACK_H) * _knob;
    list.rounded_rect(Rect(x - r, track.center().y - r, 2.0f * r, 2.0f * r), r, enabled() ? t.knob : t.text_dim);
    _label->set_color(enabled() ? t.text : t.text_dim);
}

}  // namespace eld::engine
