// Text shaping: umlauts and emoji have real glyphs, wrapping keeps lines inside the width,
// alignment, outlines, and labels shape only when their text changes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/label.h"
#include "engine/ui/text_engine.h"
#include "engine/ui/text_image.h"
#include "engine/ui/text_layout.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eld::engine {
namespace {

TEST(TextEngine, GermanLettersComeFromTheTextFontAndEmojiInColour) {
    test::open_fonts();
    TextEngine& te = text_engine();
    const GlyphInfo* box = te.glyph(0x25A1, FontFace::REGULAR, 32, 0);
    for (uint32_t cp : {0xE4u, 0xF6u, 0xFCu, 0xC4u, 0xD6u, 0xDCu, 0xDFu}) {
        const GlyphInfo* g = te.glyph(cp, FontFace::REGULAR, 32, 0);
        ASSERT_NE(g, nullptr) << cp;
        EXPECT_FALSE(g->color) << cp;
        EXPECT_GT(g->w, 0) << cp;
        EXPECT_GT(g->advance, 0.0f);
    }
    const GlyphInfo* castle = te.glyph(0x1F3F0, FontFace::REGULAR, 32, 0);
    ASSERT_NE(castle, nullptr);
    EXPECT_TRUE(castle->color);
    // Scaled from the 109 px bitmap to about the text size.
    EXPECT_GT(castle->h, 20);
    EXPECT_LT(castle->h, 48);
    // Its pixels are not grey: some pixel has clearly different channels.
    const GlyphAtlas::Block* block = te.atlas().block_at(castle->atlas_x, castle->atlas_y);
    ASSERT_NE(block, nullptr);
    const uint8_t* px = te.atlas().pixels_of(*block);
    bool coloured = false;
    for (int y = 0; y < castle->h && !coloured; ++y) {
        for (int x = 0; x < castle->w; ++x) {
            const uint8_t* p = px + (size_t(y) * size_t(block->w) + size_t(x)) * 4;
            if (std::abs(int(p[0]) - int(p[2])) > 40) {
                coloured = true;
                break;
            }
        }
    }
    EXPECT_TRUE(coloured);
    // A J reaches left of its pen position; its picture must start there, not at the pen.
    const GlyphInfo* j = te.glyph('J', FontFace::REGULAR, 40, 0);
    ASSERT_NE(j, nullptr);
    EXPECT_LT(j->offset_x, 0.0f);
    // Characters neither Noto font has come from a fallback font, not as the replacement box.
    const GlyphInfo* star = te.glyph(0x2605, FontFace::REGULAR, 32, 0);
    ASSERT_NE(star, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(star->font, nullptr);
    EXPECT_TRUE(star->w != box->w || star->h != box->h || star->advance != box->advance);
}

TEST(TextLayout, LineBreaksWrappingAndAlignment) {
    test::open_fonts();
    TextEngine& te = text_engine();
    TextStyle style;
    style.size = 24.0f;
    TextLayout one, two;
    one.build(te, "Größe", style, 0.0f);
    two.build(te, "Größe\nÜbernehmen", style, 0.0f);
    EXPECT_EQ(one.lines(), 1);
    EXPECT_EQ(two.lines(), 2);
    EXPECT_NEAR(two.size().y, 2.0f * one.size().y, 1.0f);

    const char* text = "Die Türme der Zitadelle stehen seit tausend Jahren über dem Sonnental";
    TextLayout wide, wrapped;
    wide.build(te, text, style, 0.0f);
    const float width = 260.0f;
    wrapped.build(te, text, style, width);
    EXPECT_GT(wrapped.lines(), 2);
    for (float w : wrapped.line_widths()) EXPECT_LE(w, width + 0.5f);
    EXPECT_LE(wrapped.size().x, width + 0.5f);
    // Every glyph of a wrapped text lies inside the box.
    for (const GlyphQuad& q : wrapped.quads()) {
        EXPECT_GE(q.rect.left(), -2.0f);
        EXPECT_LE(q.rect.right(), wrapped.size().x + 2.0f);
    }
    // A word longer than the width is broken between letters instead of sticking out.
    TextLayout long_word;
    long_word.build(te, "Donaudampfschifffahrtsgesellschaft", style, 120.0f);
    EXPECT_GT(long_word.lines(), 1);
    for (float w : long_word.line_widths()) EXPECT_LE(w, 120.5f);

    // Centred and right-aligned lines share the block's width.
    style.align = HAlign::RIGHT;
    TextLayout right;
    right.build(te, "kurz\nein längerer Satz", style, 0.0f);
    float max_right_first = 0.0f, max_right_second = 0.0f;
    const float split = right.size().y * 0.5f;
    for (const GlyphQuad& q : right.quads()) {
        (q.rect.top() < split ? max_right_first : max_right_second) =
            std::max(q.rect.top() < split ? max_right_first : max_right_second, q.rect.right());
    }
    EXPECT_NEAR(max_right_first, max_right_second, 3.0f);
}

TEST(TextLayout, AnOutlineGrowsTheBoxAndDrawsBehindTheLetters) {
    test::open_fonts();
    TextStyle plain;
    plain.size = 34.0f;
    TextStyle outlined = plain;
    outlined.outline = 8.0f;
    TextLayout a, b;
    a.build(text_engine(), "Welle 3 / 10", plain, 0.0f);
    b.build(text_engine(), "Welle 3 / 10", outlined, 0.0f);
    EXPECT_NEAR(b.size().x, a.size().x + 16.0f, 1.0f);
    EXPECT_NEAR(b.size().y, a.size().y + 16.0f, 1.0f);
    ASSERT_FALSE(b.quads().empty());
    EXPECT_TRUE(b.quads().front().outline);
    EXPECT_FALSE(b.quads().back().outline);
}

TEST(TextLayout, MalformedUtf8BecomesReplacementCharacters) {
    std::vector<uint32_t> cps;
    TextLayout::decode_utf8(
        "a\xC3\xA4\xFF"
        "b\xE2\x82",
        cps);
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xE4, 0xFFFD, 'b', 0xFFFD, 0xFFFD}));
}

TEST(Label, ShapesOnlyWhenTheTextOrScaleChanges) {
    test::open_fonts();
    Label label("💰 100", 34.0f);
    label.measure();
    const uint64_t after_first = Label::shape_count();
    label.set_text("💰 100");
    label.measure();
    label.measure();
    EXPECT_EQ(Label::shape_count(), after_first);
    label.set_text("💰 125");
    label.measure();
    EXPECT_EQ(Label::shape_count(), after_first + 1);
    // Glyphs already rasterised are reused: the same digits need no new atlas work.
    const uint64_t raster = text_engine().rasterised();
    label.set_text("💰 152");
    label.measure();
    EXPECT_EQ(text_engine().rasterised(), raster);
    text_engine().set_scale(1.5f);
    label.measure();
    EXPECT_EQ(Label::shape_count(), after_first + 3);
    text_engine().set_scale(1.0f);
}

}  // namespace
}  // namespace eld::engine

namespace eld::engine {
namespace {

TEST(TextImage, DrawsTheTextWithItsOutlineIntoAPictureOfTheLayoutsSize) {
    test::open_fonts();
    TextStyle style;
    style.size = 32.0f;
    style.color = Color(1.0f, 1.0f, 0.0f, 1.0f);
    style.outline = 4.0f;
    style.outline_color = Color(0.2f, 0.1f, 0.35f, 1.0f);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(TextImage::render("-125 💥", style, 0.0f, w, h, px));
    TextLayout layout;
    layout.build(text_engine(), "-125 💥", style, 0.0f);
    EXPECT_EQ(w, int(std::ceil(layout.size().x)));
    EXPECT_EQ(h, int(std::ceil(layout.size().y)));
    ASSERT_EQ(px.size(), size_t(w) * h * 4);
    // Yellow letters, violet outline and transparent gaps are all there.
    int yellow = 0, violet = 0, clear = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        if (px[i + 3] == 0) ++clear;
        if (px[i + 3] > 250 && px[i] > 240 && px[i + 1] > 240 && px[i + 2] < 20) ++yellow;
        if (px[i + 3] > 250 && px[i] < 70 && px[i + 2] > 70 && px[i + 2] < 110) ++violet;
    }
    EXPECT_GT(yellow, 50);
    EXPECT_GT(violet, 50);
    EXPECT_GT(clear, 50);
    EXPECT_FALSE(TextImage::render("", style, 0.0f, w, h, px));
}

}  // namespace
}  // namespace eld::engine
