#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace eld::engine {

namespace {
uint32_t corner_key(int x, int y) { return (uint32_t(x) << 16) | uint32_t(y); }
}  // namespace

GlyphAtlas::GlyphAtlas() { reset(); }

void GlyphAtlas::reset() {
    // Let go of the old page's pixels: a reset comes with a scale change, after which most glyphs differ.
    std::vector<uint8_t>().swap(_data);
    _blocks.clear();
    _by_corner.clear();
    std::vector<uint8_t> white(size_t(WHITE_SIZE) * WHITE_SIZE * 4, 255);
    _place(0, 0, WHITE_SIZE, WHITE_SIZE, white.data());
    // Glyphs start right of the white square, with a one-pixel gap against filtering bleed.
    _shelf_x = WHITE_SIZE + 1;
    _shelf_y = 0;
    _shelf_h = WHITE_SIZE + 1;
    ++_generation;
}

void GlyphAtlas::_place(int x, int y, int w, int h, const uint8_t* rgba) {
    const size_t bytes = size_t(w) * size_t(h) * 4;
    _by_corner[corner_key(x, y)] = _blocks.size();
    _blocks.push_back({x, y, w, h, _data.size()});
    _data.insert(_data.end(), rgba, rgba + bytes);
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
    _place(out_x, out_y, w, h, rgba);
    _shelf_x += w + 1;
    _shelf_h = std::max(_shelf_h, h + 1);
    return true;
}

const GlyphAtlas::Block* GlyphAtlas::block_at(int x, int y) const {
    auto it = _by_corner.find(corner_key(x, y));
    return it == _by_corner.end() ? nullptr : &_blocks[it->second];
}

}  // namespace eld::engine
