/*
 * Turns UTF-8 text into positioned, textured rectangles. build() decodes the text, looks up a
 * glyph for each character, breaks the items into line ranges, measures the lines and then writes
 * the quads. Positions are worked out in raster pixels and converted to UI units only when quads
 * and sizes are stored. Items point into the engine's glyph cache and quads hold atlas
 * coordinates, so both are good only for the atlas generation they were built with.
 */
#include "engine/ui/text_layout.h"

#include <cmath>

#include "engine/ui/text_engine.h"

namespace eld::engine {

// Malformed input never stops decoding: a bad byte gives U+FFFD and the scan moves on by one byte,
// so C3 41 yields U+FFFD and then 'A'. A sequence cut off by the end gives one U+FFFD per byte.
void TextLayout::decode_utf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t c = uint8_t(s[i]);
        // The top bits of the first byte give the length; a stray continuation byte gets 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const uint8_t cc = uint8_t(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 gives 3 shifted by 6, plus 29 hex, which
            // is E9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
}

namespace {
// Joiners and variation selectors shape emoji sequences; drawn one by one they would be boxes.
bool invisible(uint32_t cp) { return cp == 0x200D || cp == 0xFE0F || cp == 0xFE0E || cp == 0x200B; }
}  // namespace

void TextLayout::build(TextEngine& engine, std::string_view text, const TextStyle& style, float wrap_width) {
    _quads.clear();
    _line_widths.clear();
    _line_ranges.clear();
    _items.clear();
    _size = Vec2(0.0f);
    _lines = 0;
    const float scale = engine.scale();
    const int raster = std::max(1, int(std::lround(style.size * scale)));
    // A thin outline never rounds away: any width above zero gives at least one pixel.
    const int outline = style.outline > 0.0f ? std::max(1, int(std::lround(style.outline * scale))) : 0;
    decode_utf8(text, _cps);
    const LineMetrics lm = engine.metrics(style.face, raster);
    // Zero means no wrapping. The outline takes room on both sides: 200 at scale 1.5 with an
    // outline of 3 pixels leaves 294.
    const float wrap = wrap_width > 0.0f ? wrap_width * scale - 2.0f * float(outline) : 0.0f;

    // Glyphs first. A lookup that fills the atlas resets it, which drops the glyphs found before:
    // then look them all up again in the fresh page.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint32_t generation = engine.atlas().generation();
        _items.clear();
        for (uint32_t cp : _cps) {
            Item it;
            it.cp = cp;
            if (cp != '\n' && !invisible(cp)) {
                const GlyphInfo* g = engine.glyph(cp, style.face, raster, 0);
                it.glyph = g;
                it.advance = g ? g->advance : 0.0f;
                if (outline > 0 && g && g->w > 0) it.outline = engine.glyph(cp, style.face, raster, outline);
            }
            _items.push_back(it);
        }
        if (engine.atlas().generation() == generation) break;
    }

    // Break into lines.
    size_t line_start = 0;
    float pen = 0.0f;
    size_t last_space = SIZE_MAX;
    const GlyphInfo* prev = nullptr;
    uint32_t prev_cp = 0;
    // Runs one step past the end so that the last line is closed by the same branch as a line
    // break. Text ending in a line break therefore gets an empty last line.
    for (size_t i = 0; i <= _items.size(); ++i) {
        if (i == _items.size() || _items[i].cp == '\n') {
            _line_ranges.push_back({line_start, i});
            line_start = i + 1;
            pen = 0.0f;
            last_space = SIZE_MAX;
            prev = nullptr;
            continue;
        }
        Item& it = _items[i];
        const GlyphInfo* g = static_cast<const GlyphInfo*>(it.glyph);
        if (g && prev) pen += engine.kerning(*prev, prev_cp, *g, it.cp);
        it.x = pen;
        const bool space = it.cp == ' ';
        // A blank never causes a break, it may hang over the edge. The i > line_start test lets a
        // character wider than the wrap width stand alone on its line.
        if (wrap > 0.0f && !space && pen + it.advance > wrap && i > line_start) {
            if (last_space != SIZE_MAX && last_space > line_start) {
                // Break at the last blank; the blank itself is dropped.
                _line_ranges.push_back({line_start, last_space});
                line_start = last_space + 1;
            } else {
                // No blank to break at, so the word is split before this character.
                _line_ranges.push_back({line_start, i});
                line_start = i;
            }
            // Re-place the rest of the current word at the start of the new line.
            const float shift = _items[line_start].x;
            // If the carried word began at 80 and this character stood at 104, they move to 0 and
            // 24, and the pen goes on from 24. After a split inside a word the shift is the
            // character's own x, which becomes 0.
            for (size_t k = line_start; k <= i; ++k) _items[k].x -= shift;
            pen = it.x;
            last_space = SIZE_MAX;
        }
        if (space) last_space = i;
        pen += it.advance;
        if (g) {
            prev = g;
            prev_cp = it.cp;
        }
    }

    // Widths without trailing blanks, then placement.
    float max_w = 0.0f;
    for (auto& [a, b] : _line_ranges) {
        float w = 0.0f;
        for (size_t k = a; k < b; ++k) {
            if (_items[k].cp != ' ' && !invisible(_items[k].cp)) w = std::max(w, _items[k].x + _items[k].advance);
        }
        _line_widths.push_back(w);
        max_w = std::max(max_w, w);
    }
    // Lines are aligned within the widest line, not the wrap width: for widths 120 and 80,
    // centring shifts the second by 20. A single character can be wider than wrap, hence the min.
    const float box_w = wrap > 0.0f ? std::min(wrap, max_w) : max_w;
    const Vec2 atlas_px(1.0f / float(GlyphAtlas::SIZE));
    const float inv = 1.0f / scale;
    // All outlines come before all letters, so no outline covers a neighbouring letter.
    for (int pass = 0; pass < 2; ++pass) {
        const bool outline_pass = pass == 0;
        if (outline_pass && outline == 0) continue;
        for (size_t l = 0; l < _line_ranges.size(); ++l) {
            const float w = _line_widths[l];
            const float shift = style.align == HAlign::CENTER  ? std::floor((box_w - w) * 0.5f)
                                : style.align == HAlign::RIGHT ? box_w - w
                                                               : 0.0f;
            const float top = float(l) * lm.line_height + float(outline);
            for (size_t k = _line_ranges[l].first; k < _line_ranges[l].second; ++k) {
                const Item& it = _items[k];
                const GlyphInfo* g = static_cast<const GlyphInfo*>(outline_pass ? it.outline : it.glyph);
                if (!g || g->w == 0) continue;
                GlyphQuad q;
                // The pen is rounded to a whole raster pixel to keep glyphs sharp. Adding the
                // outline width makes room for the margin, which an outlined glyph's own offset
                // has already taken off.
                const float x = std::round(it.x + shift) + g->offset_x + float(outline);
                const float y = top + g->offset_y;
                q.rect = Rect(x * inv, y * inv, float(g->w) * inv, float(g->h) * inv);
                q.uv0 = Vec2(float(g->atlas_x), float(g->atlas_y)) * atlas_px;
                q.uv1 = Vec2(float(g->atlas_x + g->w), float(g->atlas_y + g->h)) * atlas_px;
                q.color = g->color && !outline_pass;
                q.outline = outline_pass;
                _quads.push_back(q);
            }
        }
    }
    _lines = int(_line_ranges.size());
    for (float& w : _line_widths) w *= inv;
    _size = Vec2((box_w + 2.0f * float(outline)) * inv,
                 (float(_lines) * lm.line_height + 2.0f * float(outline)) * inv);
    // Once the atlas generation differs from this one, the texture coordinates stored above no
    // longer apply.
    _generation = engine.atlas().generation();
}

}  // namespace eld::engine
