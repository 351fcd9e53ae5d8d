/*
 * Turns a character at a given face, size and outline into pixels in the atlas and remembers where
 * they went. glyph() is the entry: on a cache miss _rasterise picks a font, renders, crops,
 * premultiplies, scales colour bitmaps, grows the outline and adds the result to the atlas. Cache
 * entries hold only for the atlas generation they were made in, so a reset ends the life of every
 * pointer glyph() has returned. The scratch buffers are shared between calls, so two glyphs must
 * not be rasterised at the same time.
 */
#include "engine/ui/text_engine.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace eld::engine {

TextEngine& text_engine() {
    static TextEngine engine;
    return engine;
}

void TextEngine::set_scale(float scale) {
    // Changes below 0.0001 are ignored so that float noise does not throw away the atlas. Zero and
    // negative scales are refused because layouts divide by the scale.
    if (scale <= 0.0f || std::fabs(scale - _scale) < 1e-4f) return;
    _scale = scale;
    // The glyph cache is not cleared here; glyph() sees the new generation on its next call and
    // clears it then.
    _atlas.reset();
}

LineMetrics TextEngine::metrics(FontFace face, int raster_size) {
    LineMetrics m;
    TTF_Font* f = _fonts.text_font(face, raster_size);
    if (!f) return m;
    m.ascent = float(TTF_FontAscent(f));
    m.line_height = float(TTF_FontLineSkip(f));
    return m;
}

float TextEngine::kerning(const GlyphInfo& left, uint32_t left_cp, const GlyphInfo& right, uint32_t right_cp) const {
    // A kerning value has meaning only inside one font. Colour glyphs are left out because their
    // font is opened at another size and the value would not be in raster pixels.
    if (!left.font || left.font != right.font || left.color) return 0.0f;
    return float(TTF_GetFontKerningSizeGlyphs32(left.font, left_cp, right_cp));
}

const GlyphInfo* TextEngine::glyph(uint32_t codepoint, FontFace face, int raster_size, int outline_px) {
    if (!_fonts.is_open()) return nullptr;
    if (_generation != _atlas.generation()) {
        _glyphs.clear();
        _generation = _atlas.generation();
    }
    raster_size = std::clamp(raster_size, 1, 512);
    outline_px = std::clamp(outline_px, 0, 64);
    // The code point fills bits 0 to 20, the face bit 21, the size bits 22 to 31 and the outline
    // starts at bit 32. The clamps above keep size and outline inside their fields, and the face
    // must be 0 or 1, or different glyphs would share a key.
    const uint64_t key = uint64_t(codepoint) | uint64_t(face) << 21 | uint64_t(raster_size) << 22 |
                         uint64_t(outline_px) << 32;
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return &it->second;
    GlyphInfo info;
    if (!_rasterise(codepoint, face, raster_size, outline_px, info)) {
        // Atlas full: start over once, then give up on this glyph.
        _atlas.reset();
        _glyphs.clear();
        _generation = _atlas.generation();
        // A second failure means no font could be picked or the glyph does not fit even a fresh
        // atlas. Nothing is cached for it, and glyphs found earlier are gone all the same.
        if (!_rasterise(codepoint, face, raster_size, outline_px, info)) return nullptr;
    }
    // unordered_map does not move its elements when it grows, so the pointer stays valid until the
    // cache is cleared.
    return &_glyphs.emplace(key, info).first->second;
}

namespace {

// Area-averaged downscale of premultiplied RGBA.
void downscale(const uint8_t* src, int sw, int sh, float k, std::vector<uint8_t>& dst, int& dw, int& dh) {
    // Rounding up keeps a partly covered last column or row: 10 pixels at k 0.25 give 3, not 2.
    dw = std::max(1, int(std::ceil(float(sw) * k)));
    dh = std::max(1, int(std::ceil(float(sh) * k)));
    dst.assign(size_t(dw) * dh * 4, 0);
    const float inv = 1.0f / k;
    for (int y = 0; y < dh; ++y) {
        // Source rows averaged into row y. With k 0.25 and 10 rows, row 1 takes rows 4 to 7 and
        // row 2 only 8 and 9, cut off by sh. The inner max keeps at least one row when the picture
        // is not shrunk.
        const int y0 = int(float(y) * inv), y1 = std::min(sh, std::max(y0 + 1, int(float(y + 1) * inv)));
        for (int x = 0; x < dw; ++x) {
            const int x0 = int(float(x) * inv), x1 = std::min(sw, std::max(x0 + 1, int(float(x + 1) * inv)));
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int yy = y0; yy < y1; ++yy) {
                for (int xx = x0; xx < x1; ++xx) {
                    const uint8_t* p = src + (size_t(yy) * sw + xx) * 4;
                    for (int c = 0; c < 4; ++c) acc[c] += p[c];
                    ++n;
                }
            }
            uint8_t* d = &dst[(size_t(y) * dw + x) * 4];
            for (int c = 0; c < 4; ++c) d[c] = uint8_t(n ? acc[c] / float(n) + 0.5f : 0.0f);
        }
    }
}

// White silhouette of the alpha grown by radius pixels, with a soft one-pixel edge.
void dilate(const uint8_t* src, int w, int h, int r, std::vector<uint8_t>& dst) {
    const int dw = w + 2 * r, dh = h + 2 * r;
    dst.assign(size_t(dw) * dh * 4, 0);
    // Disc offsets with their edge weight, computed once per call.
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -r - 1; dy <= r + 1; ++dy) {
        for (int dx = -r - 1; dx <= r + 1; ++dx) {
            const float d = std::sqrt(float(dx * dx + dy * dy));
            // The weight falls from 1 at distance r - 0.5 to 0 at r + 0.5. For r = 2 an offset of
            // (1, 1) counts fully, (2, 0) half and (2, 1) about a quarter.
            const float wgt = std::clamp(float(r) + 0.5f - d, 0.0f, 1.0f);
            if (wgt > 0.0f) taps.push_back({dx, dy, wgt});
        }
    }
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            float best = 0.0f;
            for (const Tap& t : taps) {
                // The result has a margin of r on each side, so source pixel (0, 0) lies at (r, r)
                // here.
                const int sx = x - r + t.dx, sy = y - r + t.dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                const float a = float(src[(size_t(sy) * w + sx) * 4 + 3]) * t.weight;
                if (a > best) {
                    best = a;
                    // Nothing can beat a fully opaque tap, so pixels inside the shape stop early.
                    if (best >= 255.0f) break;
                }
            }
            const uint8_t a = uint8_t(std::min(255.0f, best + 0.5f));
            uint8_t* d = &dst[(size_t(y) * dw + x) * 4];
            // Premultiplied white has all four channels equal to its alpha; the outline colour
            // comes in as a tint when drawn.
            d[0] = d[1] = d[2] = d[3] = a;
        }
    }
}

}  // namespace

// Returns false only when no font can be picked or the atlas refuses the picture, as glyph()
// answers false by resetting the atlas. A glyph without pixels returns true with w at 0, so it is
// cached with its advance and not tried again.
bool TextEngine::_rasterise(uint32_t codepoint, FontFace face, int raster_size, int outline_px, GlyphInfo& out) {
    FontPick pick = _fonts.pick(codepoint, face, raster_size);
    if (!pick.font) {
        // Nothing holds it: draw the replacement box, or a question mark.
        pick = _fonts.pick(0x25A1, face, raster_size);
        // Metrics and rendering must ask for the box from here on. The cache key in glyph() keeps
        // the original character, so the next request for it is a hit.
        codepoint = 0x25A1;
        if (!pick.font) {
            pick = _fonts.pick('?', face, raster_size);
            codepoint = '?';
        }
        if (!pick.font) return false;
    }
    out = GlyphInfo{};
    out.font = pick.font;
    out.color = pick.color_bitmap;
    // Colour bitmaps come at the size their font was opened with: opened at 100 for a raster size
    // of 25, k is 0.25 and scales advance, offsets and pixels alike.
    const float k = pick.color_bitmap ? float(raster_size) / float(pick.opened_size) : 1.0f;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    TTF_GlyphMetrics32(pick.font, codepoint, &minx, &maxx, &miny, &maxy, &adv);
    out.advance = float(adv) * k;
    // Whitespace needs no pixels.
    if (codepoint == ' ' || codepoint == 0xA0 || codepoint == '\t' || codepoint == 0x2009 || codepoint == 0x202F) {
        ++_rasterised;
        return true;
    }
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(pick.font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!raw) return true;
    // On a little-endian machine this format lies in memory as R, G, B, A, which is why alpha is
    // read at byte 3 below.
    SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!surf) return true;
    SDL_LockSurface(surf);
    const int sw = surf->w, sh = surf->h;
    // Crop to the inked box and premultiply.
    int x0 = sw, y0 = sh, x1 = -1, y1 = -1;
    for (int y = 0; y < sh; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(surf->pixels) + size_t(y) * surf->pitch;
        for (int x = 0; x < sw; ++x) {
            if (row[x * 4 + 3]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        SDL_UnlockSurface(surf);
        SDL_FreeSurface(surf);
        ++_rasterised;
        return true;
    }
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    _scratch.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(surf->pixels) + size_t(y + y0) * surf->pitch + size_t(x0) * 4;
        for (int x = 0; x < w; ++x) {
            const uint8_t* s = row + x * 4;
            uint8_t* d = &_scratch[(size_t(y) * w + x) * 4];
            const unsigned a = s[3];
            // Adding 127 before dividing rounds to nearest; full white at alpha 128 gives exactly
            // 128.
            d[0] = uint8_t((s[0] * a + 127) / 255);
            d[1] = uint8_t((s[1] * a + 127) / 255);
            d[2] = uint8_t((s[2] * a + 127) / 255);
            d[3] = uint8_t(a);
        }
    }
    SDL_UnlockSurface(surf);
    SDL_FreeSurface(surf);
    // SDL_ttf starts the picture at the ink when the glyph reaches left of the pen (J, j): move it back.
    const int lead = std::min(0, minx);
    float ox = float(x0 + lead), oy = float(y0);
    if (pick.color_bitmap) {
        // Emoji bitmaps sit on their own baseline; move it onto the text font's baseline.
        TTF_Font* emoji = pick.font;
        TTF_Font* text = _fonts.text_font(face, raster_size);
        const float emoji_ascent = float(TTF_FontAscent(emoji)) * k;
        const float text_ascent = text ? float(TTF_FontAscent(text)) : emoji_ascent;
        int dw = 0, dh = 0;
        downscale(_scratch.data(), w, h, k, _scratch2, dw, dh);
        _scratch.swap(_scratch2);
        w = dw;
        h = dh;
        ox = float(x0 + lead) * k;
        // With a scaled emoji ascent of 25 and a text ascent of 22 the picture moves up by 3.
        // Without a text font the two are equal and nothing moves.
        oy = float(y0) * k + (text_ascent - emoji_ascent);
    }
    if (outline_px > 0) {
        // The outline grows after the downscale, so its width is in final raster pixels. Moving
        // the offset back by the same width keeps the plain glyph centred in its outline.
        dilate(_scratch.data(), w, h, outline_px, _scratch2);
        _scratch.swap(_scratch2);
        w += 2 * outline_px;
        h += 2 * outline_px;
        ox -= float(outline_px);
        oy -= float(outline_px);
    }
    if (!_atlas.add(w, h, _scratch.data(), out.atlas_x, out.atlas_y)) return false;
    out.w = w;
    out.h = h;
    out.offset_x = ox;
    out.offset_y = oy;
    ++_rasterised;
    return true;
}

}  // namespace eld::engine
