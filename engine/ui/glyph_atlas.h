#pragma once
// One RGBA texture page (kept on the CPU too) that glyphs and small images are packed into.
#include <cstdint>
#include <vector>

#include "engine/ui/rect.h"

namespace eld::engine {

// A shelf-packed atlas with premultiplied RGBA pixels. The GL side uploads the dirty part each frame.
class GlyphAtlas {
public:
    static constexpr int SIZE = 2048;
    // A small opaque white square at the origin; solid fills sample its centre.
    static constexpr int WHITE_SIZE = 4;

    GlyphAtlas();
    // Places a w × h block of premultiplied RGBA pixels; returns false when the page is full.
    bool add(int w, int h, const uint8_t* rgba, int& out_x, int& out_y);
    // Empties the page (keeping the white square) and counts a new generation, so layouts that
    // point into it know to rebuild.
    void reset();

    uint32_t generation() const { return _generation; }
    const uint8_t* pixels() const { return _pixels.data(); }
    // The rows changed since the last take_dirty(); empty when nothing changed.
    bool take_dirty(int& y0, int& y1);
    static Vec2 white_uv() { return Vec2(float(WHITE_SIZE) * 0.5f / SIZE, float(WHITE_SIZE) * 0.5f / SIZE); }

private:
    std::vector<uint8_t> _pixels;
    int _shelf_x = 0, _shelf_y = 0, _shelf_h = 0;
    int _dirty_y0 = 0, _dirty_y1 = 0;
    uint32_t _generation = 1;
};

}  // namespace eld::engine
