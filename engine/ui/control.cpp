/*
 * Keeps the control tree and runs its passes. Measure works from the leaves up and stores minimum
 * sizes, arrange works from the top down and turns anchors, offsets and those minimums into
 * rectangles, and draw walks the result, so they have to run in that order. Removal takes two
 * steps: queue_free and clear_children only set a flag, and collect_freed later erases the flagged
 * children. A parent owns its children, while _parent is a plain pointer back.
 */
#include "engine/ui/control.h"

#include <algorithm>

namespace eld::engine {

Control::Control() = default;
Control::~Control() = default;

// The new child goes last, so it is drawn over its earlier siblings. A null child is ignored and
// gives null back.
Control* Control::add_child(std::unique_ptr<Control> child) {
    if (!child) return nullptr;
    child->_parent = this;
    _children.push_back(std::move(child));
    return _children.back().get();
}

void Control::queue_free() { _free = true; }

void Control::clear_children() {
    for (auto& c : _children) c->_free = true;
}

Control* Control::find(std::string_view wanted) {
    if (!_free && name == wanted) return this;
    for (auto& c : _children) {
        if (Control* f = c->find(wanted)) return f;
    }
    return nullptr;
}

bool Control::is_ancestor_of(const Control* other) const {
    // The walk starts at other itself, so a control counts as its own ancestor, and null gives
    // false.
    for (const Control* p = other; p; p = p->_parent) {
        if (p == this) return true;
    }
    return false;
}

bool Control::visible_in_tree() const {
    for (const Control* p = this; p; p = p->_parent) {
        if (!p->visible || p->_free) return false;
    }
    return true;
}

void Control::set_anchors(float l, float t, float r, float b) {
    _anchors[0] = l;
    _anchors[1] = t;
    _anchors[2] = r;
    _anchors[3] = b;
}

void Control::set_offsets(float l, float t, float r, float b) {
    _offsets[0] = l;
    _offsets[1] = t;
    _offsets[2] = r;
    _offsets[3] = b;
}

void Control::place_at(Vec2 pos, Vec2 size) {
    set_anchors(0, 0, 0, 0);
    set_offsets(pos.x, pos.y, pos.x + size.x, pos.y + size.y);
    grow_h = grow_v = Grow::END;
}

void Control::place(Anchor preset, Vec2 size, Vec2 margin) {
    if (preset == Anchor::FULL) {
        set_anchors(0, 0, 1, 1);
        set_offsets(margin.x, margin.y, -margin.x, -margin.y);
        return;
    }
    // Relies on the enum listing the presets row by row: TOP_RIGHT is 2, so column 2 and row 0;
    // BOTTOM is 7, so column 1 and row 2.
    const int col = int(preset) % 3;  // 0 left, 1 centre, 2 right
    const int row = int(preset) / 3;  // 0 top, 1 middle, 2 bottom
    const float ax = col * 0.5f, ay = row * 0.5f;
    float l, r, t, b;
    if (col == 0) {
        l = margin.x;
        r = margin.x + size.x;
        grow_h = Grow::END;
    } else if (col == 1) {
        l = -size.x * 0.5f + margin.x;
        r = size.x * 0.5f + margin.x;
        grow_h = Grow::BOTH;
    } else {
        // The margin counts inward from the far edge: size 100 with margin 10 gives offsets -110
        // and -10.
        l = -margin.x - size.x;
        r = -margin.x;
        grow_h = Grow::BEGIN;
    }
    if (row == 0) {
        t = margin.y;
        b = margin.y + size.y;
        grow_v = Grow::END;
    } else if (row == 1) {
        t = -size.y * 0.5f + margin.y;
        b = size.y * 0.5f + margin.y;
        grow_v = Grow::BOTH;
    } else {
        t = -margin.y - size.y;
        b = -margin.y;
        grow_v = Grow::BEGIN;
    }
    // Opposite edges share one anchor, so the size stays the same when the parent is resized.
    set_anchors(ax, ay, ax, ay);
    set_offsets(l, t, r, b);
}

Vec2 Control::content_min_size() const { return Vec2(0.0f); }

void Control::measure() {
    // Children go first because a container's content_min_size reads the sizes they store here.
    for (auto& c : _children) {
        if (c->visible && !c->_free) c->measure();
    }
    _min = glm::max(custom_min_size, content_min_size());
}

Rect Control::anchored(const Control& child, const Rect& r) {
    float l = r.left() + child._anchors[0] * r.size.x + child._offsets[0];
    float t = r.top() + child._anchors[1] * r.size.y + child._offsets[1];
    float rr = r.left() + child._anchors[2] * r.size.x + child._offsets[2];
    float b = r.top() + child._anchors[3] * r.size.y + child._offsets[3];
    // Widens a span that is below the minimum. Edges 100 and 140 with minimum 60 lack 20: END
    // gives 100 to 160, BEGIN 80 to 140, BOTH 90 to 150.
    auto grow = [](float& lo, float& hi, float min, Grow g) {
        const float lack = min - (hi - lo);
        if (lack <= 0.0f) return;
        if (g == Grow::END) {
            hi += lack;
        } else if (g == Grow::BEGIN) {
            lo -= lack;
        } else {
            lo -= lack * 0.5f;
            hi += lack * 0.5f;
        }
    };
    grow(l, rr, child._min.x, child.grow_h);
    grow(t, b, child._min.y, child.grow_v);
    return Rect(l, t, rr - l, b - t);
}

void Control::arrange_children() {
    for (auto& c : _children) {
        if (c->visible && !c->_free) c->arrange(anchored(*c, _rect));
    }
}

void Control::arrange(const Rect& r) {
    // Stored before the children are arranged, since they are placed relative to it.
    _rect = r;
    arrange_children();
}

void Control::draw(DrawList& list) {
    if (!visible || _free) return;
    const bool tinted = modulate != Color(1.0f);
    if (tinted) list.push_tint(modulate);
    draw_self(list);
    const bool clip = clips_children();
    if (clip) list.push_clip(_rect);
    // Inside a clip (a long scrolled list) only what can show through it is drawn; outlines reach a
    // little past a child's rectangle. A child without a size may still place things of its own.
    const Rect* clip_now = list.clip_rect();
    const bool culling = clip_now != nullptr;
    const Rect seen = culling ? clip_now->grown(CLIP_SLACK) : Rect();
    for (auto& c : _children)
        if (!culling || c->_rect.empty() || c->_rect.overlaps(seen)) c->draw(list);
    if (clip) list.pop_clip();
    // The clip is already popped, so what is drawn here may reach past this control's rectangle,
    // while the tint still applies.
    draw_over(list);
    if (tinted) list.pop_tint();
}

void Control::collect_freed() {
    // Erasing a child destroys its whole subtree, so the loop below only visits those that stay.
    _children.erase(std::remove_if(_children.begin(), _children.end(), [](const auto& c) { return c->_free; }),
                    _children.end());
    for (auto& c : _children) c->collect_freed();
}

void Control::update_tree(float dt) {
    if (!visible || _free) return;
    update(dt);
    // Counts by index because an update may add children and make the vector reallocate, which
    // would break iterators. Children appended to this list meanwhile are updated in the same
    // pass.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->update_tree(dt);
}

}  // namespace eld::engine
