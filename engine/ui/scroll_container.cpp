/*
 * Shows a window onto its first shown child, which is arranged at its full size and shifted by the
 * scroll offset. Drags, the wheel, flicks and set_scroll all change that offset and then clamp it;
 * the child itself moves at the next arrange. The limits come from the content size stored by the
 * last arrange, so they are only as fresh as that layout. Drags arrive either through intercept,
 * ahead of a child, or through on_input once the container has captured the finger.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/theme.h"
#include "engine/ui/ui_root.h"

namespace eld::engine {

ScrollContainer::ScrollContainer(bool h, bool v) : horizontal(h), vertical(v) { mouse_filter = MouseFilter::STOP; }

Vec2 ScrollContainer::content_min_size() const {
    // Along a scroll direction the content may be larger than the window: it needs no room there.
    Vec2 m(0.0f);
    for (auto& c : children()) {
        if (c->visible && !c->queued_for_free()) m = glm::max(m, c->min_size());
    }
    if (horizontal) m.x = 0.0f;
    if (vertical) m.y = 0.0f;
    return m;
}

// Content 1000 high in a window of 400 can scroll by 600; content that fits gives 0.
Vec2 ScrollContainer::max_scroll() const { return glm::max(Vec2(0.0f), _content_size - _rect.size); }

void ScrollContainer::_clamp() {
    const Vec2 hi = max_scroll();
    const Vec2 before = _scroll;
    _scroll = glm::clamp(_scroll, Vec2(0.0f), hi);
    if (!horizontal) _scroll.x = 0.0f;
    if (!vertical) _scroll.y = 0.0f;
    // Hitting an end stops a flick in that direction.
    if (_scroll.x != before.x) _velocity.x = 0.0f;
    if (_scroll.y != before.y) _velocity.y = 0.0f;
}

void ScrollContainer::set_scroll(Vec2 s) {
    _scroll = s;
    _clamp();
}

void ScrollContainer::arrange_children() {
    for (auto& c : children()) {
        if (!c->visible || c->queued_for_free()) continue;
        // A list 1000 high in a window 300 by 400 gets rows 286 wide, leaving 14 for the bar. A
        // list that fits keeps all 300.
        const Vec2 m = c->min_size();
        // A list that scrolls up and down keeps its bar in a gutter of its own, clear of the rows.
        const bool bar_gutter = show_bar && vertical && !horizontal && m.y > _rect.size.y;
        const float width = bar_gutter ? _rect.size.x - BAR_GUTTER : _rect.size.x;
        _content_size = Vec2(horizontal ? std::max(_rect.size.x, m.x) : width,
                             vertical ? std::max(_rect.size.y, m.y) : _rect.size.y);
        // The content may have shrunk or the window grown since the last layout, so the offset is
        // brought back into range before the child is placed. _scroll itself keeps its fraction,
        // so slow movement still adds up.
        _clamp();
        // Whole UI pixels: a fractional offset would blur the text while scrolling slowly.
        c->arrange(Rect(_rect.pos - glm::round(_scroll), _content_size));
        break;
    }
}

// Works from the control's rect as last arranged under the current offset. In a window spanning
// 100 to 500, a control from 480 to 540 reaches 40 too far, so the offset grows by 40; one already
// in view changes nothing.
void ScrollContainer::scroll_into_view(const Control& c) {
    const Rect r = c.rect();
    Vec2 s = _scroll;
    for (int a = 0; a < 2; ++a) {
        if (r.pos[a] < _rect.pos[a]) s[a] -= _rect.pos[a] - r.pos[a];
        const float over = (r.pos[a] + r.size[a]) - (_rect.pos[a] + _rect.size[a]);
        if (over > 0.0f) s[a] += over;
    }
    set_scroll(s);
}

bool ScrollContainer::_past_threshold(Vec2 p) const {
    const Vec2 d = p - _press_pos;
    const float ax = std::fabs(d.x), ay = std::fabs(d.y);
    // Only a drag mostly along a scroll direction counts, so sliders in a list still slide.
    if (vertical && ay > UiRoot::DRAG_THRESHOLD && ay >= ax) return true;
    if (horizontal && ax > UiRoot::DRAG_THRESHOLD && ax >= ay) return true;
    return false;
}

void ScrollContainer::_drag_to(const InputEvent& e) {
    // The content follows the finger: moving up by 10 gives d.y = -10 and raises the offset by 10.
    // _last_pos stays at the press until the first drag step, so that step also makes up the
    // distance spent reaching the threshold.
    Vec2 d = e.position - _last_pos;
    if (!horizontal) d.x = 0.0f;
    if (!vertical) d.y = 0.0f;
    _scroll -= d;
    // Events with an equal or earlier time still move the content but leave the speed alone, which
    // avoids a division by zero and an unsigned wrap-around.
    const uint32_t dt_ms = e.time_ms > _last_ms ? e.time_ms - _last_ms : 0;
    if (dt_ms > 0) {
        // Smoothed finger speed, taken over as the flick speed on release.
        const Vec2 v = -d * (1000.0f / float(dt_ms));
        // Moving 8 pixels in 16 ms is 500 per second; starting from rest, the blend takes 350 of
        // it.
        _velocity = _velocity * 0.3f + v * 0.7f;
    }
    _last_pos = e.position;
    _last_ms = e.time_ms;
    _clamp();
}

bool ScrollContainer::intercept(const InputEvent& e, UiRoot& root) {
    (void)root;
    if (e.type == InputType::PRESS) {
        if (e.button == MOUSE_RIGHT || e.button == MOUSE_MIDDLE) return false;
        // A touch stops a running flick and is watched for a drag.
        _finger = e.finger;
        _press_pos = _last_pos = e.position;
        _last_ms = e.time_ms;
        _velocity = Vec2(0.0f);
        // The press is only noted, not claimed, so a button under the finger can still receive it.
        return false;
    }
    if (e.finger != _finger) return false;
    if (e.type == InputType::MOVE && _past_threshold(e.position)) {
        _dragging = true;
        _drag_to(e);
        return true;
    }
    if (e.type == InputType::RELEASE) _finger = -1;
    return false;
}

bool ScrollContainer::on_input(const InputEvent& e, UiRoot& root) {
    switch (e.type) {
    case InputType::PRESS:
        if (e.button == MOUSE_RIGHT || e.button == MOUSE_MIDDLE) return false;
        // Notes the press here when intercept has not already done so for this finger.
        if (_finger != e.finger) intercept(e, root);
        root.capture(e.finger, this);
        return true;
    case InputType::MOVE:
        // Moves of another finger are swallowed without scrolling.
        if (e.finger != _finger) return true;
        if (!_dragging && _past_threshold(e.position)) _dragging = true;
        if (_dragging) _drag_to(e);
        return true;
    case InputType::RELEASE:
        if (e.finger == _finger) {
            // A finger that rested before lifting throws nothing.
            if (e.time_ms > _last_ms + 120) _velocity = Vec2(0.0f);
            _dragging = false;
            _finger = -1;
        }
        return true;
    case InputType::WHEEL: {
        const Vec2 before = _scroll;
        if (vertical) {
            _scroll.y -= e.wheel.y * wheel_step;
            _scroll.x -= e.wheel.x * wheel_step;
        } else {
            // A container that scrolls only sideways adds both wheel axes, so an ordinary vertical
            // wheel moves it too.
            _scroll.x -= (e.wheel.y + e.wheel.x) * wheel_step;
        }
        _velocity = Vec2(0.0f);
        _clamp();
        // Claims the wheel whenever there is room to scroll, even when already at an end. Content
        // that fits lets the event pass.
        return _scroll != before || max_scroll() != Vec2(0.0f);
    }
    default:
        return false;
    }
}

void ScrollContainer::update(float dt) {
    if (_dragging || dt <= 0.0f) return;
    // Exponential decay never reaches zero by itself, so speeds below 5 pixels per second on both
    // axes end the flick.
    if (std::fabs(_velocity.x) < 5.0f && std::fabs(_velocity.y) < 5.0f) {
        _velocity = Vec2(0.0f);
        return;
    }
    _scroll += _velocity * dt;
    // Using exp makes the speed fall equally over a given time at any frame rate. With friction 4,
    // a flick at 800 pixels per second glides roughly 200 pixels.
    _velocity *= std::exp(-friction * dt);
    _clamp();
}

void ScrollContainer::draw_over(DrawList& list) {
    if (!show_bar) return;
    const Theme& t = theme();
    const Vec2 hi = max_scroll();
    if (vertical && hi.y > 0.0f) {
        // The bar's length is the visible share of the window, but at least 40. A window of 400
        // over 1000 gives 160, leaving 240 of travel, so an offset of 300 out of 600 puts the bar
        // 120 down.
        const float h = std::max(40.0f, _rect.size.y * _rect.size.y / _content_size.y);
        const float y = _rect.top() + (_rect.size.y - h) * (_scroll.y / hi.y);
        list.rounded_rect(Rect(_rect.right() - 8.0f, y, 6.0f, h), 3.0f, t.scroll_bar);
    }
    if (horizontal && hi.x > 0.0f) {
        const float w = std::max(40.0f, _rect.size.x * _rect.size.x / _content_size.x);
        const float x = _rect.left() + (_rect.size.x - w) * (_scroll.x / hi.x);
        list.rounded_rect(Rect(x, _rect.bottom() - 8.0f, w, 6.0f), 3.0f, t.scroll_bar);
    }
}

}  // namespace eld::engine
