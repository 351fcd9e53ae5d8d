#pragma once
// One RGBA texture page that glyphs and small images are packed into; the CPU keeps only the blocks.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ui/rect.h"

namespace eld::engine {

// A shelf-packed atlas with premultiplied RGBA pixels. The CPU side keeps each placed block's own
// pixels (not the empty page), so a lost texture can be rebuilt and text can be composed into images;
// the GL side clears the page and uploads the blocks it has not seen yet.
class GlyphAtlas {
public:
    static constexpr int SIZE = 2048;
    // A small opaque white square at the origin; solid fills sample its centre.
    static constexpr int WHITE_SIZE = 4;

    struct Block {
        int x = 0, y = 0, w = 0, h = 0;
        // Where its pixels start in pixel_data().
        size_t offset = 0;
    };

    GlyphAtlas();
    // Places a w × h block of premultiplied RGBA pixels; returns false when the page is full.
    bool add(int w, int h, const uint8_t* rgba, int& out_x, int& out_y);
    // Empties the page (keeping the white square) and counts a new generation, so layouts that
    // point into it know to rebuild.
    void reset();

    uint32_t generation() const { return _generation; }
    // Every block of this generation in the order placed, the white square first.
    const std::vector<Block>& blocks() const { return _blocks; }
    const uint8_t* pixels_of(const Block& b) const { return _data.data() + b.offset; }
    // The block placed with its top-left corner at (x, y), or null.
    const Block* block_at(int x, int y) const;
    // Bytes of pixels held on the CPU.
    size_t held_bytes() const { return _data.size(); }
    static Vec2 white_uv() { return Vec2(float(WHITE_SIZE) * 0.5f / SIZE, float(WHITE_SIZE) * 0.5f / SIZE); }

private:
    std::vector<uint8_t> _data;
    std::vector<Block> _blocks;
    std::unordered_map<uint32_t, size_t> _by_corner;
    int _shelf_x = 0, _shelf_y = 0, _shelf_h = 0;
    uint32_t _generation = 1;

    void _place(int x, int y, int w, int h, const uint8_t* rgba);
};

}  // namespace eld::engine
