/*
 * A plain rectangle value with y growing downwards, used for layout, hit tests and clipping.
 * Overlap tests build on intersect() and empty(), so they share one idea of what counts as no
 * area.
 */
#pragma once
// An axis-aligned rectangle in UI pixels.
#include <algorithm>

#include "engine/core/math.h"

namespace eld::engine {

struct Rect {
    Vec2 pos{0.0f, 0.0f};
    Vec2 size{0.0f, 0.0f};

    Rect() = default;
    Rect(float x, float y, float w, float h) : pos(x, y), size(w, h) {}
    Rect(Vec2 p, Vec2 s) : pos(p), size(s) {}

    float left() const { return pos.x; }
    float top() const { return pos.y; }
    float right() const { return pos.x + size.x; }
    float bottom() const { return pos.y + size.y; }
    Vec2 center() const { return pos + size * 0.5f; }
    // The right and bottom edges are outside, so of two cells spanning 0..10 and 10..20 only the
    // second contains x = 10.
    bool contains(Vec2 p) const { return p.x >= pos.x && p.y >= pos.y && p.x < right() && p.y < bottom(); }
    bool empty() const { return size.x <= 0.0f || size.y <= 0.0f; }
    Rect intersect(const Rect& o) const {
        const float l = std::max(left(), o.left()), t = std::max(top(), o.top());
        const float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that are apart give a zero size instead of a negative one: 0..10 and 20..30
        // yield width 0 at x = 20.
        return Rect(l, t, std::max(0.0f, r - l), std::max(0.0f, b - t));
    }
    // Sharing just an edge is no overlap.
    bool overlaps(const Rect& o) const { return !intersect(o).empty(); }
    bool inside(const Rect& outer, float tolerance = 0.5f) const {
        return left() >= outer.left() - tolerance && top() >= outer.top() - tolerance &&
               right() <= outer.right() + tolerance && bottom() <= outer.bottom() + tolerance;
    }
    // A negative amount shrinks the rectangle. Nothing stops the size at zero: width 10 grown by
    // -6 is -2, which empty() reports as empty.
    Rect grown(float by) const { return Rect(pos - Vec2(by), size + Vec2(2.0f * by)); }
};

}  // namespace eld::engine
