#pragma once
// Glyph rasterising and caching: fonts from FontLibrary, pixels into the GlyphAtlas, outlines added here.
#include <cstdint>
#include <unordered_map>

#include "engine/ui/font_library.h"
#include "engine/ui/glyph_atlas.h"

namespace eld::engine {

// One cached glyph at one raster size. Offsets and sizes are raster pixels; the offset is from the
// pen position on the line's top edge.
struct GlyphInfo {
    int atlas_x = 0, atlas_y = 0, w = 0, h = 0;
    float offset_x = 0.0f, offset_y = 0.0f;
    float advance = 0.0f;
    // Colour glyphs (emoji) keep their own colours; others are white and take the text colour.
    bool color = false;
    // The font that drew it, for kerning between neighbours of the same font.
    TTF_Font* font = nullptr;
};

// Vertical metrics of the text font at one raster size.
struct LineMetrics {
    float ascent = 0.0f;
    float line_height = 0.0f;
};

// The process-wide glyph cache of the UI. Raster sizes are UI sizes times the UI scale, so text stays
// sharp at every screen size.
class TextEngine {
public:
    bool open(std::string& problem) { return _fonts.open(problem); }
    bool is_open() const { return _fonts.is_open(); }

    // UI pixels to raster pixels. A change empties the atlas (every layout rebuilds).
    void set_scale(float scale);
    float scale() const { return _scale; }

    // The glyph of a character at a raster size, with an outline of outline_px around it (0: none).
    // nullptr when not even a replacement can be drawn.
    const GlyphInfo* glyph(uint32_t codepoint, FontFace face, int raster_size, int outline_px);
    LineMetrics metrics(FontFace face, int raster_size);
    float kerning(const GlyphInfo& left, uint32_t left_cp, const GlyphInfo& right, uint32_t right_cp) const;

    GlyphAtlas& atlas() { return _atlas; }
    FontLibrary& fonts() { return _fonts; }
    // How many glyphs were rasterised so far (a measure for tests and benchmarks).
    uint64_t rasterised() const { return _rasterised; }

private:
    bool _rasterise(uint32_t codepoint, FontFace face, int raster_size, int outline_px, GlyphInfo& out);

    FontLibrary _fonts;
    GlyphAtlas _atlas;
    float _scale = 1.0f;
    std::unordered_map<uint64_t, GlyphInfo> _glyphs;
    // Atlas generation the cache was filled against.
    uint32_t _generation = 0;
    uint64_t _rasterised = 0;
    std::vector<uint8_t> _scratch, _scratch2;
};

// The text engine shared by every control.
TextEngine& text_engine();

}  // namespace eld::engine
