#include "src/ui/ring_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eld {

using engine::Rect;

namespace {

struct Shape {
    bool above = false;
    bool left = false;
};

// Everything of one arrangement relative to the centre; the title's x is set per centre.
struct Relative {
    std::array<Rect, RING_SLOTS> slots{};
    std::array<Rect, RingLayout::MAX_FUSIONS> fusions{};
    int fusion_count = 0;
    float title_y = 0.0f;
    // Extent of the ring and the fusion column (x and y) and of the title (y only).
    Vec2 lo{0.0f}, hi{0.0f};
};

float clamp_or_middle(float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) * 0.5f; }

}  // namespace

Vec2 RingLayout::direction(RingSlot slot, bool left_handed) {
    const float side = left_handed ? -1.0f : 1.0f;
    switch (slot) {
        case RingSlot::UPGRADE:
            return Vec2(0.0f, -1.0f);
        case RingSlot::SELL:
            return Vec2(0.0f, 1.0f);
        case RingSlot::TARGETING:
            return Vec2(side, 0.0f);
        default:
            return Vec2(-side, 0.0f);
    }
}

Rect RingLayout::safe_area(Vec2 screen) {
    return Rect(EDGE, TOP_RESERVED, std::max(0.0f, screen.x - 2.0f * EDGE),
                std::max(0.0f, screen.y - TOP_RESERVED - BOTTOM_RESERVED));
}

void RingLayout::place(const Input& in, Result& out) {
    const Vec2 b = in.button, fb = in.fusion_button, tsize = in.title;
    // The side buttons stand clear of the upper and lower ones; the hole between those keeps the object free.
    const float dx = std::max(RADIUS + 20.0f, b.x + 2.0f * GAP);
    const float dy = std::max(RADIUS * 0.85f, b.y * 0.5f + HOLE * 0.5f);
    const Rect safe = safe_area(in.screen);
    const int n = std::clamp(in.fusions, 0, MAX_FUSIONS);
    const bool has_title = tsize.y > 0.0f;

    const auto build = [&](Shape s, Relative& r) {
        r = Relative{};
        bool any = false;
        const auto grow = [&](const Rect& q) {
            if (!any) {
                r.lo = q.pos;
                r.hi = q.pos + q.size;
                any = true;
            }
            r.lo = glm::min(r.lo, q.pos);
            r.hi = glm::max(r.hi, q.pos + q.size);
        };
        for (int i = 0; i < RING_SLOTS; ++i) {
            const Vec2 d = direction(RingSlot(i), in.left_handed);
            r.slots[size_t(i)] = Rect(Vec2(d.x * dx, d.y * dy) - b * 0.5f, b);
            if (in.shown[size_t(i)]) grow(r.slots[size_t(i)]);
        }
        // The fusion column stands beyond the side button, from the ring's top down; when the
        // screen is too low for all of them, a second column stands farther out.
        const int rows = std::max(1, int((safe.size.y + GAP) / (fb.y + GAP)));
        const float inner = dx + b.x * 0.5f + 12.0f;
        for (int i = 0; i < n; ++i) {
            const int col = i / rows, row = i % rows;
            const float x =
                s.left ? -(inner + fb.x + float(col) * (fb.x + 12.0f)) : inner + float(col) * (fb.x + 12.0f);
            r.fusions[size_t(i)] = Rect(Vec2(x, -dy - b.y * 0.5f + float(row) * (fb.y + GAP)), fb);
            grow(r.fusions[size_t(i)]);
        }
        r.fusion_count = n;
        if (has_title) {
            r.title_y = s.above ? -dy - b.y * 0.5f - GAP - tsize.y : dy + b.y * 0.5f + GAP;
            r.lo.y = std::min(r.lo.y, r.title_y);
            r.hi.y = std::max(r.hi.y, r.title_y + tsize.y);
        }
    };

    const bool keep = !in.keep_out.empty();
    const auto clear_of_hud = [&](const Rect& q) { return !keep || !q.overlaps(in.keep_out); };

    // The absolute rectangles for a centre; false when a rule is broken.
    const auto settle = [&](const Relative& r, Shape s, Vec2 c, Result& res) {
        res.centre = c;
        for (int i = 0; i < RING_SLOTS; ++i)
            res.slots[size_t(i)] = Rect(c + r.slots[size_t(i)].pos, r.slots[size_t(i)].size);
        res.fusion_count = r.fusion_count;
        for (int i = 0; i < r.fusion_count; ++i)
            res.fusions[size_t(i)] = Rect(c + r.fusions[size_t(i)].pos, r.fusions[size_t(i)].size);
        res.title_above = s.above;
        res.fusions_left = s.left;
        bool ok = true;
        if (has_title) {
            // The title is centred under the ring, moved aside from the fusion column it would
            // touch, and kept whole on the screen on its own.
            Rect t(Vec2(c.x - tsize.x * 0.5f, c.y + r.title_y), tsize);
            for (int i = 0; i < r.fusion_count; ++i) {
                const Rect& f = res.fusions[size_t(i)];
                if (!t.overlaps(f)) continue;
                t.pos.x = s.left ? f.right() + GAP : f.left() - GAP - tsize.x;
            }
            t.pos.x = clamp_or_middle(t.pos.x, safe.left(), safe.right() - tsize.x);
            res.title = t;
            ok = ok && t.inside(safe) && clear_of_hud(t);
            for (int i = 0; i < r.fusion_count; ++i) ok = ok && !t.overlaps(res.fusions[size_t(i)]);
            ok = ok && !t.grown(OBJECT_RADIUS).contains(in.object);
        } else {
            res.title = Rect(c, Vec2(0.0f));
        }
        for (int i = 0; i < RING_SLOTS; ++i) {
            if (!in.shown[size_t(i)]) continue;
            const Rect& q = res.slots[size_t(i)];
            ok = ok && q.inside(safe) && clear_of_hud(q) && !q.grown(OBJECT_RADIUS).contains(in.object);
        }
        for (int i = 0; i < r.fusion_count; ++i) {
            const Rect& q = res.fusions[size_t(i)];
            ok = ok && q.inside(safe) && clear_of_hud(q) && !q.grown(OBJECT_RADIUS).contains(in.object);
        }
        return ok;
    };

    float best = std::numeric_limits<float>::max();
    bool found = false;
    Result trial;
    Relative rel;
    const bool pref_left = in.left_handed;
    // Moves one step past what a piece covers (the object, the kept part of the HUD); a ring near
    // the spell bar may need two such steps, tried only when one found nothing.
    for (int depth = 1; depth <= (keep ? 2 : 1) && !found; ++depth) {
        for (int side = 0; side < (n > 0 ? 2 : 1); ++side) {
            for (int above = 0; above < (has_title ? 2 : 1); ++above) {
                const Shape s{above == 1, side == 0 ? pref_left : !pref_left};
                build(s, rel);
                const Vec2 lo(safe.left() - rel.lo.x, safe.top() - rel.lo.y);
                const Vec2 hi(safe.right() - rel.hi.x, safe.bottom() - rel.hi.y);
                const auto clamp_c = [&](Vec2 p) {
                    return Vec2(clamp_or_middle(p.x, lo.x, hi.x), clamp_or_middle(p.y, lo.y, hi.y));
                };
                // The other side and the title on top cost a little: the usual look wins when it fits.
                const float penalty = (side == 1 ? 60.0f : 0.0f) + (above == 1 ? 30.0f : 0.0f);
                const auto consider = [&](Vec2 c) {
                    if (!settle(rel, s, c, trial)) return;
                    const float score = glm::length(c - in.object) + penalty;
                    if (score < best) {
                        best = score;
                        out = trial;
                        found = true;
                    }
                };
                const float m = OBJECT_RADIUS + 1.0f;
                const auto explore = [&](auto& self, Vec2 base, int steps) -> void {
                    consider(base);
                    if (steps == 0) return;
                    Result covered;
                    settle(rel, s, base, covered);
                    const auto step = [&](Vec2 d) { self(self, clamp_c(base + d), steps - 1); };
                    const auto past = [&](const Rect& q) {
                        // Pushed against an edge the ring may come to lie over the object: move it
                        // on until the covering piece clears the object, to either side.
                        if (q.grown(OBJECT_RADIUS).contains(in.object)) {
                            const Vec2 o = in.object;
                            step(Vec2(o.x - q.left() + m, 0.0f));
                            step(Vec2(o.x - q.right() - m, 0.0f));
                            step(Vec2(0.0f, o.y - q.top() + m));
                            step(Vec2(0.0f, o.y - q.bottom() - m));
                        }
                        // Over the kept part of the HUD: past it, below, above or to the side.
                        if (!clear_of_hud(q)) {
                            const Rect& k = in.keep_out;
                            step(Vec2(0.0f, k.bottom() - q.top() + GAP));
                            step(Vec2(0.0f, k.top() - q.bottom() - GAP));
                            step(Vec2(k.right() - q.left() + GAP, 0.0f));
                            step(Vec2(k.left() - q.right() - GAP, 0.0f));
                        }
                    };
                    for (int i = 0; i < RING_SLOTS; ++i)
                        if (in.shown[size_t(i)]) past(covered.slots[size_t(i)]);
                    for (int i = 0; i < covered.fusion_count; ++i) past(covered.fusions[size_t(i)]);
                    if (has_title) past(covered.title);
                };
                explore(explore, clamp_c(in.object), depth);
            }
        }
    }
    if (found) {
        out.clean = true;
        return;
    }
    // Nothing fits (a screen smaller than the menu): the usual shape, as near as the clamps allow.
    const Shape s{false, pref_left};
    build(s, rel);
    const Vec2 lo(safe.left() - rel.lo.x, safe.top() - rel.lo.y);
    const Vec2 hi(safe.right() - rel.hi.x, safe.bottom() - rel.hi.y);
    settle(rel, s, Vec2(clamp_or_middle(in.object.x, lo.x, hi.x), clamp_or_middle(in.object.y, lo.y, hi.y)), out);
    out.clean = false;
}

}  // namespace eld
