// Finding fonts: the Noto faces when present, any font fontconfig has when not, and a clear
// refusal when there is no font at all.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <string>

#include "engine/ui/font_library.h"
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

TEST(FontLibrary, FindsNotoSansBothFacesAndTheColourEmojiFont) {
    FontLibrary fonts;
    std::string problem;
    ASSERT_TRUE(fonts.open(problem)) << problem;
    EXPECT_NE(fonts.file_of(FontFace::REGULAR).find("NotoSans-Regular"), std::string::npos);
    EXPECT_NE(fonts.file_of(FontFace::BOLD).find("NotoSans-Bold"), std::string::npos);
    EXPECT_NE(fonts.emoji_file().find("NotoColorEmoji"), std::string::npos);
    EXPECT_TRUE(fonts.pick(0x1F3F0, FontFace::REGULAR, 30).color_bitmap);
    EXPECT_FALSE(fonts.pick(0xDF, FontFace::BOLD, 30).color_bitmap);
}

TEST(FontLibrary, WithoutNotoAnyOtherFontServes) {
    test::TempDir dir;
    FontConfigScope scope(dir, "/usr/share/fonts/truetype/dejavu");
    FontLibrary fonts;
    std::string problem;
    ASSERT_TRUE(fonts.open(problem)) << problem;
    EXPECT_NE(fonts.file_of(FontFace::REGULAR).find("DejaVu"), std::string::npos);
    EXPECT_NE(fonts.pick(0xFC, FontFace::REGULAR, 24).font, nullptr);
}

TEST(FontLibrary, WithNoFontAtAllOpeningFailsWithAReason) {
    test::TempDir dir;
    dir.write("empty/readme.txt", "no fonts here");
    FontConfigScope scope(dir, dir.file("empty"));
    FontLibrary fonts;
    std::string problem;
    EXPECT_FALSE(fonts.open(problem));
    EXPECT_NE(problem.find("no font found"), std::string::npos) << problem;
    EXPECT_EQ(fonts.pick('a', FontFace::REGULAR, 24).font, nullptr);
}

}  // namespace
}  // namespace eld::engine
