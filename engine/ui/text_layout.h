#pragma once
// A shaped block of text: glyph quads placed in lines, wrapped and aligned, ready to draw.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/font_library.h"
#include "engine/ui/rect.h"

namespace eld::engine {

class TextEngine;

enum class HAlign { LEFT, CENTER, RIGHT };
enum class VAlign { TOP, CENTER, BOTTOM };

// How a text is drawn. Sizes are UI pixels.
struct TextStyle {
    float size = 24.0f;
    FontFace face = FontFace::REGULAR;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float outline = 0.0f;
    Color outline_color{0.0f, 0.0f, 0.0f, 1.0f};
    HAlign align = HAlign::LEFT;

    bool same_shape(const TextStyle& o) const { return size == o.size && face == o.face && outline == o.outline && align == o.align; }
};

// One glyph image placed relative to the text box's top-left corner.
struct GlyphQuad {
    Rect rect;
    Vec2 uv0, uv1;
    // Emoji keep their colours (only the alpha is applied); outline quads take the outline colour.
    bool color = false;
    bool outline = false;
};

// The result of shaping: quads (outlines first), the size of the box and the number of lines.
class TextLayout {
public:
    // Shapes text with the style, breaking lines at '\n' and, when wrap_width > 0, between words so
    // no line is wider than wrap_width (a single word longer than that is broken between characters).
    void build(TextEngine& engine, std::string_view text, const TextStyle& style, float wrap_width);

    const std::vector<GlyphQuad>& quads() const { return _quads; }
    Vec2 size() const { return _size; }
    int lines() const { return _lines; }
    // Atlas generation the quads point into; a different one means build again.
    uint32_t generation() const { return _generation; }
    // Widths of each line, UI pixels (for tests of alignment and wrapping).
    const std::vector<float>& line_widths() const { return _line_widths; }

    // Decodes UTF-8; malformed bytes become U+FFFD.
    static void decode_utf8(std::string_view text, std::vector<uint32_t>& out);

private:
    struct Item {
        uint32_t cp = 0;
        const void* glyph = nullptr;
        const void* outline = nullptr;
        float x = 0.0f;  // pen position, raster pixels from the line start
        float advance = 0.0f;
    };

    std::vector<GlyphQuad> _quads;
    Vec2 _size{0.0f, 0.0f};
    int _lines = 0;
    uint32_t _generation = 0;
    std::vector<float> _line_widths;
    // Scratch kept between builds so re-shaping a label does not allocate.
    std::vector<uint32_t> _cps;
    std::vector<Item> _items;
    std::vector<std::pair<size_t, size_t>> _line_ranges;
};

}  // namespace eld::engine
