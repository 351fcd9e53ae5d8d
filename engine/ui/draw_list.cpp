/*
 * Collects UI shapes into one vertex array, one index array and a list of commands, each command
 * covering a run of indices with the same texture and clip. A shape first calls _use, which
 * continues the last command or starts another, then appends its vertices and indices and raises
 * that command's count. The order matters because a new command takes the current index count as
 * its start. Clips and tints sit on stacks: the clip is stored in the command, the tint is
 * multiplied into the vertex colours.
 */
#include "engine/ui/draw_list.h"

#include <cmath>

#include "engine/ui/glyph_atlas.h"

namespace eld::engine {

namespace {
// Rounds to the nearest step, so 0.5 becomes 128, and clamps first because a value outside 0 to 1
// would not fit the byte.
uint8_t to_byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

uint32_t DrawList::pack(const Color& in) const {
    const Color c = in * _tint;
    // Red takes the lowest byte and alpha the highest: opaque red packs to 0xFF0000FF.
    return uint32_t(to_byte(c.r)) | uint32_t(to_byte(c.g)) << 8 | uint32_t(to_byte(c.b)) << 16 |
           uint32_t(to_byte(c.a)) << 24;
}

void DrawList::clear() {
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _clips.clear();
    _tints.clear();
    _tint = Color(1.0f);
}

void DrawList::_use(uint32_t texture) {
    const Rect clip = _clips.empty() ? Rect() : _clips.back();
    const bool clipped = !_clips.empty();
    if (!_commands.empty()) {
        DrawCommand& last = _commands.back();
        const bool same_clip = last.clipped == clipped &&
                               (!clipped || (last.clip.pos == clip.pos && last.clip.size == clip.size));
        // A callback command is never continued, so shapes added after it get a command of their
        // own and keep their place in the order.
        if (!last.callback && last.texture == texture && same_clip) return;
        // A command that received no indices, such as a polyline whose points all coincide, is
        // reused for the new texture and clip. Its start is still right because no index was added
        // since.
        if (!last.callback && last.count == 0) {
            last.texture = texture;
            last.clip = clip;
            last.clipped = clipped;
            return;
        }
    }
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.clip = clip;
    cmd.clipped = clipped;
    cmd.first = uint32_t(_indices.size());
    _commands.push_back(cmd);
}

void DrawList::push_clip(const Rect& r) {
    // Clips nest by intersection, so an inner clip can't show more than the outer one allows.
    _clips.push_back(_clips.empty() ? r : _clips.back().intersect(r));
}

void DrawList::pop_clip() {
    if (!_clips.empty()) _clips.pop_back();
}

void DrawList::push_tint(const Color& c) {
    // Saves the combined tint as it was, so pop_tint restores it exactly instead of having to
    // divide.
    _tints.push_back(_tint);
    _tint = _tint * c;
}

void DrawList::pop_tint() {
    if (_tints.empty()) return;
    _tint = _tints.back();
    _tints.pop_back();
}

// Adds four corners, clockwise on screen from the top left, and two triangles. The count goes to
// the last command, so _use must have run before.
void DrawList::_quad(const Rect& r, Vec2 uv0, Vec2 uv1, uint32_t color, const Vec4& box, uint32_t border,
                     uint32_t color_bottom) {
    const uint32_t base = uint32_t(_vertices.size());
    const Vec2 half = r.size * 0.5f;
    const Vec2 corners[4] = {{r.left(), r.top()}, {r.right(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}};
    const Vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    for (int i = 0; i < 4; ++i) {
        UiVertex v;
        v.pos = corners[i];
        v.uv = uvs[i];
        // Corners 0 and 1 are the top ones, so a different color_bottom gives a vertical gradient.
        v.color = i < 2 ? color : color_bottom;
        // Position measured from the centre: a 100 by 40 quad has corners at 50 and 20 either way,
        // matching the half size that rounded_rect passes in box.
        v.local = corners[i] - r.pos - half;
        v.rect = box;
        v.border_color = border;
        _vertices.push_back(v);
    }
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(base + k);
    _commands.back().count += 6;
}

void DrawList::rect(const Rect& r, const Color& c) {
    if (r.empty()) return;
    // text() uses texture 0 as well, so boxes and text under the same clip can share one command.
    _use(0);
    const uint32_t col = pack(c);
    const Vec2 w = GlyphAtlas::white_uv();
    _quad(r, w, w, col, Vec4(0.0f), 0, col);
}

void DrawList::rounded_rect(const Rect& r, float radius, const Color& fill, float border, const Color& border_color,
                            const Color* fill_bottom) {
    if (r.empty()) return;
    _use(0);
    const Vec2 half = r.size * 0.5f;
    // Limited to half the shorter side: a 100 by 40 box asked for radius 30 gets 20, which makes
    // its ends round.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const Vec2 w = GlyphAtlas::white_uv();
    const uint32_t top = pack(fill);
    _quad(r, w, w, top, Vec4(half.x, half.y, radius, std::max(0.0f, border)), pack(border_color),
          fill_bottom ? pack(*fill_bottom) : top);
}

void DrawList::triangles(const Vec2* p, int count, const Color& c) {
    if (count < 3) return;
    _use(0);
    const uint32_t col = pack(c);
    const Vec2 w = GlyphAtlas::white_uv();
    const uint32_t base = uint32_t(_vertices.size());
    // Points left over after the last full triangle are dropped, so a count of 8 uses 6.
    for (int i = 0; i < count - count % 3; ++i) {
        _vertices.push_back(UiVertex{p[i], w, col, Vec2(0.0f), Vec4(0.0f), 0});
        _indices.push_back(base + uint32_t(i));
    }
    _commands.back().count += uint32_t(count - count % 3);
}

void DrawList::polygon(const Vec2* p, int n, const Color& c) {
    if (n < 3) return;
    _use(0);
    const uint32_t col = pack(c);
    const Vec2 w = GlyphAtlas::white_uv();
    const uint32_t base = uint32_t(_vertices.size());
    for (int i = 0; i < n; ++i) _vertices.push_back(UiVertex{p[i], w, col, Vec2(0.0f), Vec4(0.0f), 0});
    // Ear clipping: fine for the few dozen points of UI shapes.
    float area = 0.0f;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area; its sign tells the winding, and multiplying by it below
    // lets both directions work.
    const float sign = area >= 0.0f ? 1.0f : -1.0f;
    _ring.clear();
    for (int i = 0; i < n; ++i) _ring.push_back(i);
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // A backstop only: each round either removes one corner or leaves the loop.
    int guard = n * n + 8;
    while (_ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        const int m = int(_ring.size());
        for (int i = 0; i < m; ++i) {
            const int ia = _ring[(i + m - 1) % m], ib = _ring[i], ic = _ring[(i + 1) % m];
            const Vec2 a = p[ia], b = p[ib], cc = p[ic];
            if (cross(a, b, cc) * sign <= 0.0f) continue;  // reflex corner
            bool contains = false;
            for (int k = 0; k < m && !contains; ++k) {
                const int ik = _ring[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                const Vec2 q = p[ik];
                // A point exactly on an edge counts as inside, so an ear touching another corner
                // is not cut there.
                contains = cross(a, b, q) * sign >= 0.0f && cross(b, cc, q) * sign >= 0.0f && cross(cc, a, q) * sign >= 0.0f;
            }
            if (contains) continue;
            for (int k : {ia, ib, ic}) _indices.push_back(base + uint32_t(k));
            _commands.back().count += 3;
            // Drops the ear's tip so its neighbours become adjacent. The search then starts over,
            // since i and m no longer fit the shorter ring.
            _ring.erase(_ring.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon: draw what was found
    }
    // The last three corners form the final triangle; an input of three points comes straight
    // here.
    if (_ring.size() == 3) {
        for (int k : _ring) _indices.push_back(base + uint32_t(k));
        _commands.back().count += 3;
    }
}

void DrawList::polyline(const Vec2* p, int n, float width, const Color& c, bool closed) {
    if (n < 2) return;
    _use(0);
    const uint32_t col = pack(c);
    const Vec2 w = GlyphAtlas::white_uv();
    // A closed line has one more segment, and the modulo below links the last point back to the
    // first.
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        Vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Repeated points give no direction, and dividing by their zero length would spoil the
        // vertices.
        if (len <= 0.0f) continue;
        d /= len;
        // Extend by half the width so corners close.
        const Vec2 ext = d * (width * 0.5f);
        // The normal reaches half the width to each side. A line from (0, 0) to (10, 0) with width
        // 4 covers x from -2 to 12 and y from -2 to 2.
        const Vec2 nrm = Vec2(-d.y, d.x) * (width * 0.5f);
        const uint32_t base = uint32_t(_vertices.size());
        const Vec2 q[4] = {a - ext + nrm, b + ext + nrm, b + ext - nrm, a - ext - nrm};
        for (const Vec2& v : q) _vertices.push_back(UiVertex{v, w, col, Vec2(0.0f), Vec4(0.0f), 0});
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(base + k);
        _commands.back().count += 6;
    }
}

void DrawList::sector(Vec2 center, float radius, float start, float sweep, int steps, const Color& c) {
    if (steps < 1 || radius <= 0.0f || sweep == 0.0f) return;
    _use(0);
    const uint32_t col = pack(c);
    const Vec2 w = GlyphAtlas::white_uv();
    const uint32_t base = uint32_t(_vertices.size());
    _vertices.push_back(UiVertex{center, w, col, Vec2(0.0f), Vec4(0.0f), 0});
    // Includes both ends, so 4 steps make 5 rim points. With start 0, a sweep of a quarter turn
    // runs from straight up to straight right.
    for (int i = 0; i <= steps; ++i) {
        const float a = start + sweep * float(i) / float(steps);
        // 0 rad points up, growing clockwise on a y-down screen.
        const Vec2 v = center + Vec2(std::sin(a), -std::cos(a)) * radius;
        _vertices.push_back(UiVertex{v, w, col, Vec2(0.0f), Vec4(0.0f), 0});
    }
    // A fan around the centre at base: rim point i sits at base + i + 1, and neighbouring
    // triangles share a rim point.
    for (int i = 0; i < steps; ++i) {
        _indices.push_back(base);
        _indices.push_back(base + uint32_t(i) + 1);
        _indices.push_back(base + uint32_t(i) + 2);
    }
    _commands.back().count += uint32_t(steps) * 3;
}

void DrawList::callback(const DrawCallback* fn, const Rect& r) {
    if (!fn || r.empty()) return;
    DrawCommand cmd;
    // Only the pointer is kept, so the callback object has to live until the commands have been
    // used.
    cmd.callback = fn;
    cmd.callback_rect = r;
    cmd.first = uint32_t(_indices.size());
    _commands.push_back(cmd);
}

void DrawList::image(const Rect& r, uint32_t texture, Vec2 uv0, Vec2 uv1, const Color& tint) {
    if (r.empty()) return;
    // Switching textures starts a new command, so images drawn in a row from one texture under one
    // clip stay together.
    _use(texture);
    const uint32_t col = pack(tint);
    _quad(r, uv0, uv1, col, Vec4(0.0f), 0, col);
}

void DrawList::text(const TextLayout& layout, Vec2 origin, const Color& color, const Color& outline_color) {
    if (layout.quads().empty()) return;
    _use(0);
    const uint32_t fill = pack(color);
    const uint32_t outline = pack(outline_color);
    // Emoji keep their colours and take only the text's alpha.
    const uint32_t emoji = pack(Color(1.0f, 1.0f, 1.0f, color.a));
    for (const GlyphQuad& q : layout.quads()) {
        // The layout itself is not moved, so one layout can be drawn at several origins.
        const Rect r(q.rect.pos + origin, q.rect.size);
        // The outline test comes first, so an outline quad takes the outline colour even when it
        // is marked as coloured.
        const uint32_t col = q.outline ? outline : q.color ? emoji : fill;
        _quad(r, q.uv0, q.uv1, col, Vec4(0.0f), 0, col);
    }
}

}  // namespace eld::engine
