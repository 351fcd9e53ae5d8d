/*
 * Turns pointer events into button signals and picks the look from the flags they leave behind. A
 * press sets _held and captures the finger, moves keep _inside current, and a release clears both
 * before it emits button_up and, for a tap, pressed. state() works the look out afresh on each
 * call, so no look has to be stored or reset.
 */
#include "engine/ui/button.h"

#include "engine/ui/panel.h"
#include "engine/ui/ui_root.h"

namespace eld::engine {

Button::Button(std::string text, const ButtonStyle* s) : style(s ? *s : theme().button) {
    mouse_filter = MouseFilter::STOP;
    _label = add<Label>(std::move(text), style.font_size);
    _label->style().face = style.face;
    _label->set_align(HAlign::CENTER, VAlign::CENTER);
    if (style.outline > 0.0f) _label->set_outline(style.outline, style.outline_color);
}

void Button::set_toggled(bool value, bool emit) {
    if (_toggled == value) return;
    _toggled = value;
    if (emit) toggled_changed.emit(value);
}

Button::State Button::state() const {
    // The order decides which look wins: a fixed shown_state beats even a disabled button, and a
    // toggled button stays pressed after the finger slides off it.
    if (shown_state) return *shown_state;
    if (!enabled()) return State::DISABLED;
    if ((_held && _inside) || (toggle_mode && _toggled)) return State::PRESSED;
    if (_hovered || (_held && !_inside)) return State::HOVER;
    return State::NORMAL;
}

const BoxStyle& Button::current_box() const {
    switch (state()) {
    case State::DISABLED:
        return style.disabled;
    case State::PRESSED:
        return style.pressed;
    case State::HOVER:
        return style.hover;
    default:
        return style.normal;
    }
}

Vec2 Button::content_min_size() const { return _label->min_size() + style.padding * 2.0f; }

void Button::arrange_children() {
    const Rect inner(_rect.pos + style.padding, glm::max(Vec2(0.0f), _rect.size - style.padding * 2.0f));
    for (auto& c : children()) {
        // The caption fills the padded inner rectangle, while other children are placed by their
        // own anchors in the full one.
        if (c->visible && !c->queued_for_free()) c->arrange(c.get() == _label ? inner : anchored(*c, _rect));
    }
}

void Button::draw_self(DrawList& list) {
    const BoxStyle& box = current_box();
    draw_box(list, _rect, box);
    _label->style().size = style.font_size;
    _label->style().face = style.face;
    _label->set_color(box.text);
}

bool Button::on_input(const InputEvent& e, UiRoot& root) {
    if (!enabled()) return true;
    switch (e.type) {
    case InputType::PRESS:
        if (e.button == MOUSE_RIGHT || e.button == MOUSE_MIDDLE) return false;
        // Returning before _held is set and the finger captured means a later release here finds
        // _held false and does nothing.
        if (hand_over_drag) {
            button_down.emit();
            return true;
        }
        _held = true;
        _inside = true;
        root.capture(e.finger, this);
        button_down.emit();
        return true;
    case InputType::MOVE:
        if (_held) _inside = _rect.grown(hit_margin).contains(e.position);
        return true;
    case InputType::RELEASE: {
        if (!_held) return true;
        const bool tap = _rect.grown(hit_margin).contains(e.position);
        // Cleared before the signals go out, so a handler asking is_held() sees the button already
        // let go.
        _held = false;
        _inside = false;
        button_up.emit();
        if (tap) {
            // The flip comes first, so a pressed handler reads the new toggled() value.
            if (toggle_mode) set_toggled(!_toggled, true);
            pressed.emit();
        }
        return true;
    }
    default:
        return false;
    }
}

void Button::on_cancel() {
    _held = false;
    _inside = false;
}

}  // namespace eld::engine
