#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace eld::engine {

GlyphAtlas::GlyphAtlas() : _pixels(size_t(SIZE) * SIZE * 4, 0) { reset(); }

void GlyphAtlas::reset() {
    std::fill(_pixels.begin(), _pixels.end(), 0);
    for (int y = 0; y < WHITE_SIZE; ++y) {
        std::memset(&_pixels[(size_t(y) * SIZE) * 4], 255, WHITE_SIZE * 4);
    }
    // Glyphs start right of the white square, with a one-pixel gap against filtering bleed.
    _shelf_x = WHITE_SIZE + 1;
    _shelf_y = 0;
    _shelf_h = WHITE_SIZE + 1;
    _dirty_y0 = 0;
    _dirty_y1 = SIZE;
    ++_generation;
}

bool GlyphAtlas::add(int w, int h, const uint8_t* rgba, int& out_x, int& out_y) {
    if (w <= 0 || h <= 0 || w + 1 > SIZE || h + 1 > SIZE) return false;
    if (_shelf_x + w + 1 > SIZE) {
        _shelf_y += _shelf_h;
        _shelf_x = 0;
        _shelf_h = 0;
    }
    if (_shelf_y + h + 1 > SIZE) return false;
    out_x = _shelf_x;
    out_y = _shelf_y;
    for (int row = 0; row < h; ++row) {
        std::memcpy(&_pixels[(size_t(out_y + row) * SIZE + out_x) * 4], rgba + size_t(row) * w * 4, size_t(w) * 4);
    }
    _shelf_x += w + 1;
    _shelf_h = std::max(_shelf_h, h + 1);
    if (_dirty_y0 == _dirty_y1) {
        _dirty_y0 = out_y;
        _dirty_y1 = out_y + h;
    } else {
        _dirty_y0 = std::min(_dirty_y0, out_y);
        _dirty_y1 = std::max(_dirty_y1, out_y + h);
    }
    return true;
}

bool GlyphAtlas::take_dirty(int& y0, int& y1) {
    if (_dirty_y0 == _dirty_y1) return false;
    y0 = _dirty_y0;
    y1 = _dirty_y1;
    _dirty_y0 = _dirty_y1 = 0;
    return true;
}

}  // namespace eld::engine
