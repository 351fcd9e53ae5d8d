/*
 * Composes a text on the CPU into a picture of its own. TextLayout supplies the quads, their
 * texture coordinates are turned back into atlas pixels, and each glyph is tinted and blended in
 * quad order, so outlines end up beneath the letters. Blending runs in premultiplied floats, and a
 * last pass converts to straight alpha bytes. The pixels are read from the atlas right after the
 * layout is built, with no glyph lookup in between that could reset it.
 */
#include "engine/ui/text_image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text_engine.h"

namespace eld::engine {

bool TextImage::render(std::string_view text, const TextStyle& style, float wrap_width, int& width, int& height,
                       std::vector<uint8_t>& rgba) {
    TextEngine& te = text_engine();
    if (text.empty() || !te.is_open()) return false;
    TextLayout layout;
    layout.build(te, text, style, wrap_width);
    const float scale = te.scale();
    // The layout size is in UI units; rounding up keeps a partly covered edge, and the minimum of
    // 1 covers text without width, such as a lone line break.
    width = std::max(1, int(std::ceil(layout.size().x * scale)));
    height = std::max(1, int(std::ceil(layout.size().y * scale)));
    // Premultiplied while composing, so "over" is one multiply-add per channel.
    std::vector<float> acc(size_t(width) * height * 4, 0.0f);
    const GlyphAtlas& atlas = te.atlas();
    for (const GlyphQuad& q : layout.quads()) {
        const Color tint = q.outline ? style.outline_color
                           : q.color ? Color(1.0f, 1.0f, 1.0f, style.color.a)
                                     : style.color;
        // The layout stored pixel position divided by SIZE; rounding recovers the whole number in
        // spite of float error.
        const int ax = int(std::lround(q.uv0.x * GlyphAtlas::SIZE)), ay = int(std::lround(q.uv0.y * GlyphAtlas::SIZE));
        const GlyphAtlas::Block* block = atlas.block_at(ax, ay);
        if (!block) continue;
        const int gw = std::min(int(std::lround((q.uv1.x - q.uv0.x) * GlyphAtlas::SIZE)), block->w);
        const int gh = std::min(int(std::lround((q.uv1.y - q.uv0.y) * GlyphAtlas::SIZE)), block->h);
        const uint8_t* pixels = atlas.pixels_of(*block);
        const int dx = int(std::lround(q.rect.left() * scale)), dy = int(std::lround(q.rect.top() * scale));
        for (int y = 0; y < gh; ++y) {
            const int ty = dy + y;
            if (ty < 0 || ty >= height) continue;
            for (int x = 0; x < gw; ++x) {
                const int tx = dx + x;
                if (tx < 0 || tx >= width) continue;
                const uint8_t* s = pixels + (size_t(y) * size_t(block->w) + size_t(x)) * 4;
                const float sa = float(s[3]) / 255.0f * tint.a;
                if (sa <= 0.0f) continue;
                float* d = &acc[(size_t(ty) * width + tx) * 4];
                const float inv = 1.0f - sa;
                // The atlas colour already carries the glyph's own alpha, so only the tint's alpha
                // is multiplied in.
                for (int c = 0; c < 3; ++c) d[c] = float(s[c]) / 255.0f * tint[c] * tint.a + d[c] * inv;
                d[3] = sa + d[3] * inv;
            }
        }
    }
    rgba.assign(acc.size(), 0);
    for (size_t i = 0; i < acc.size(); i += 4) {
        const float a = acc[i + 3];
        // Untouched pixels stay transparent black, which also avoids dividing by zero. Elsewhere
        // 0.25 at alpha 0.5 becomes 0.5 and is stored as 128.
        if (a <= 0.0f) continue;
        for (int c = 0; c < 3; ++c)
            rgba[i + size_t(c)] = uint8_t(std::clamp(acc[i + size_t(c)] / a, 0.0f, 1.0f) * 255.0f + 0.5f);
        rgba[i + 3] = uint8_t(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    return true;
}

TexturePtr TextImage::texture(std::string_view text, const TextStyle& style, float wrap_width) {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!render(text, style, wrap_width, w, h, px)) return nullptr;
    return Texture::from_pixels(w, h, std::move(px));
}

}  // namespace eld::engine
