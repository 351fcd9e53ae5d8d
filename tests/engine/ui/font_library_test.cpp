// Finding fonts: the shipped Noto faces, the system's colour emoji font, any system font when the
// shipped one is missing, and a clear refusal when there is no font at all.
#include "engine/ui/font_library.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/content_overlay.h"
#include "engine/ui/system_fonts.h"
#include "tests/test_dir.h"

namespace eld::engine {
namespace {

// Points fontconfig at a configuration of its own for one test, and back afterwards.
class FontConfigScope {
public:
    FontConfigScope(const test::TempDir& dir, const std::string& font_dir) {
        dir.write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + font_dir + "</dir>\n  <cachedir>" +
                                    dir.file("cache") + "</cachedir>\n</fontconfig>\n");
        FcFini();
        setenv("FONTCONFIG_FILE", dir.file("fonts.conf").c_str(), 1);
        FcInit();
    }
    // fontconfig starts again with the normal configuration when next asked.
    ~FontConfigScope() {
        FcFini();
        unsetenv("FONTCONFIG_FILE");
    }
};

// Content from a folder for one test, and from the working folder afterwards.
class ContentScope {
public:
    explicit ContentScope(const std::string& root) { content().set_installed_root(root); }
    ~ContentScope() { content().set_installed_root("."); }
};

TEST(FontLibrary, TakesTheShippedNotoSansAndTheSystemsColourEmoji) {
    ContentScope content_root(ELD_SOURCE_DIR);
    FontLibrary fonts;
    std::string problem;
    ASSERT_TRUE(fonts.open(problem)) << problem;
    EXPECT_EQ(fonts.file_of(FontFace::REGULAR), std::string(ELD_SOURCE_DIR) + "/assets/fonts/NotoSans-Regular.ttf");
    EXPECT_EQ(fonts.file_of(FontFace::BOLD), std::string(ELD_SOURCE_DIR) + "/assets/fonts/NotoSans-Bold.ttf");
    EXPECT_NE(fonts.emoji_file().find("NotoColorEmoji"), std::string::npos);
    EXPECT_TRUE(fonts.pick(0x1F3F0, FontFace::REGULAR, 30).color_bitmap);
    EXPECT_FALSE(fonts.pick(0xDF, FontFace::BOLD, 30).color_bitmap);
}

// A system with no font of its own (as the game meets some phones' stripped images): the shipped
// text font draws the German letters, and emoji, without a colour font, are simply not in colour.
TEST(FontLibrary, ShippedFontServesWhereTheSystemHasNone) {
    ContentScope content_root(ELD_SOURCE_DIR);
    test::TempDir dir;
    dir.write("empty/readme.txt", "no fonts here");
    FontConfigScope scope(dir, dir.file("empty"));
    FontLibrary fonts;
    std::string problem;
    ASSERT_TRUE(fonts.open(problem)) << problem;
    EXPECT_NE(fonts.file_of(FontFace::REGULAR).find("assets/fonts/NotoSans-Regular.ttf"), std::string::npos);
    EXPECT_TRUE(fonts.emoji_file().empty());
    for (uint32_t cp : {uint32_t('a'), 0xE4u, 0xF6u, 0xFCu, 0xDFu, 0xC4u, 0x2013u}) {
        const FontPick p = fonts.pick(cp, FontFace::BOLD, 24);
        EXPECT_NE(p.font, nullptr) << cp;
        EXPECT_FALSE(p.color_bitmap) << cp;
    }
    EXPECT_FALSE(fonts.pick(0x1F3F0, FontFace::REGULAR, 30).color_bitmap);
}

TEST(FontLibrary, WithoutTheShippedFontAnySystemFontServes) {
    test::TempDir dir;
    ContentScope content_root(dir.path());
    FontConfigScope scope(dir, "/usr/share/fonts/truetype/dejavu");
    FontLibrary fonts;
    std::string problem;
    ASSERT_TRUE(fonts.open(problem)) << problem;
    EXPECT_NE(fonts.file_of(FontFace::REGULAR).find("DejaVu"), std::string::npos);
    EXPECT_NE(fonts.pick(0xFC, FontFace::REGULAR, 24).font, nullptr);
}

TEST(FontLibrary, WithNoFontAtAllOpeningFailsWithAReason) {
    test::TempDir dir;
    ContentScope content_root(dir.path());
    dir.write("empty/readme.txt", "no fonts here");
    FontConfigScope scope(dir, dir.file("empty"));
    FontLibrary fonts;
    std::string problem;
    EXPECT_FALSE(fonts.open(problem));
    EXPECT_NE(problem.find("no font found"), std::string::npos) << problem;
    EXPECT_NE(problem.find("NotoSans-Regular.ttf"), std::string::npos) << problem;
    EXPECT_EQ(fonts.pick('a', FontFace::REGULAR, 24).font, nullptr);
}

// The fonts folder of a phone: the current colour emoji font wins, an older one serves, and a
// black-and-white emoji font or none at all gives no colour emoji font.
TEST(SystemFonts, PicksTheColourEmojiFileOfAFontsFolder) {
    const struct {
        std::vector<std::string> names;
        const char* want;
    } cases[] = {
        {{"Roboto-Regular.ttf", "NotoColorEmojiLegacy.ttf", "NotoColorEmoji.ttf"}, "NotoColorEmoji.ttf"},
        {{"Roboto-Regular.ttf", "NotoColorEmojiLegacy.ttf"}, "NotoColorEmojiLegacy.ttf"},
        {{"SamsungColorEmoji.ttf", "Roboto-Regular.ttf"}, "SamsungColorEmoji.ttf"},
        {{"NotoEmoji-Regular.ttf", "Roboto-Regular.ttf"}, ""},
        {{"NotoColorEmoji.ttf.bak", "fonts.xml"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemFonts::pick_emoji_name(c.names.data(), c.names.size()), c.want) << c.want;
    }
}

}  // namespace
}  // namespace eld::engine
