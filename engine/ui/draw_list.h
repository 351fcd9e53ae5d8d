#pragma once
// CPU side of the 2D batcher: vertices, indices and a few draw commands per frame, in UI pixels.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/rect.h"
#include "engine/ui/text_layout.h"

namespace eld::engine {

// One vertex of the UI shader. rect holds (half width, half height, corner radius, border width)
// of a rounded box (x = 0 for plain textured triangles); local is the offset from that box's centre.
struct UiVertex {
    Vec2 pos;
    Vec2 uv;
    uint32_t color;
    Vec2 local;
    Vec4 rect;
    uint32_t border_color;
};

// Drawing the UI batcher cannot do itself (a 3D view inside a panel): called in order with the
// UI rect, the UI scale and the framebuffer size; the batcher restores its GL state afterwards.
using DrawCallback = std::function<void(const Rect& ui_rect, float scale, int fb_w, int fb_h)>;

// A run of indices drawn with one texture and one clip rectangle, or a callback.
struct DrawCommand {
    // 0 draws from the glyph atlas; other values are GL texture names.
    uint32_t texture = 0;
    Rect clip;
    bool clipped = false;
    uint32_t first = 0;
    uint32_t count = 0;
    // Set for a callback command (owned by the control that added it, alive for the frame).
    const DrawCallback* callback = nullptr;
    Rect callback_rect;
};

// Collects the frame's 2D drawing. Colours are straight alpha and multiplied by the current tint.
class DrawList {
public:
    void clear();

    void push_clip(const Rect& r);
    void pop_clip();
    // The clip in force (the intersection of every pushed one), or none.
    const Rect* clip_rect() const { return _clips.empty() ? nullptr : &_clips.back(); }
    // Multiplies every colour drawn until pop_tint (nests).
    void push_tint(const Color& c);
    void pop_tint();

    void rect(const Rect& r, const Color& c);
    // A box with round corners and an optional border drawn inside its edge; fill_bottom makes a
    // vertical gradient (alpha 0 in fill_bottom.a < 0 means "same as fill").
    void rounded_rect(const Rect& r, float radius, const Color& fill, float border = 0.0f,
                      const Color& border_color = Color(0.0f), const Color* fill_bottom = nullptr);
    // A convex or concave simple polygon (any winding), filled.
    void polygon(const Vec2* points, int count, const Color& c);
    // Independent triangles: count is a multiple of 3.
    void triangles(const Vec2* points, int count, const Color& c);
    // A line through the points, width UI pixels; closed joins the last point to the first.
    void polyline(const Vec2* points, int count, float width, const Color& c, bool closed = false);
    // A pie sector: centre, radius, start angle and sweep in radians (0 = 12 o'clock, clockwise), steps.
    void sector(Vec2 center, float radius, float start, float sweep, int steps, const Color& c);
    // A textured quad from a GL texture (0: the atlas).
    void image(const Rect& r, uint32_t texture, Vec2 uv0, Vec2 uv1, const Color& tint);
    // Runs fn at this point of the frame, between what was drawn before and what comes after.
    void callback(const DrawCallback* fn, const Rect& r);
    // A shaped text with its top-left at origin.
    void text(const TextLayout& layout, Vec2 origin, const Color& color, const Color& outline_color);

    const std::vector<UiVertex>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }
    const std::vector<DrawCommand>& commands() const { return _commands; }

    // Packs a colour with the current tint applied.
    uint32_t pack(const Color& c) const;

private:
    void _use(uint32_t texture);
    void _quad(const Rect& r, Vec2 uv0, Vec2 uv1, uint32_t color, const Vec4& box, uint32_t border,
               uint32_t color_bottom);

    std::vector<UiVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<DrawCommand> _commands;
    std::vector<Rect> _clips;
    std::vector<Color> _tints;
    Color _tint{1.0f};
    // Scratch for polygon triangulation.
    std::vector<int> _ring;
};

}  // namespace eld::engine
