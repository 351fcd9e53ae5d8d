#pragma once
// SystemFonts — the one place that knows where a platform keeps its fonts: fontconfig on the
// desktop, the system fonts folder on Android.
#include <cstdint>
#include <string>

namespace eld::engine {

class SystemFonts {
public:
    // Where Android keeps the system's fonts.
    static constexpr const char* ANDROID_FONTS = "/system/fonts";

    // The colour emoji font file of the system, or empty when it has none (emoji then come from
    // whatever text font holds them, in one colour, or stay blank).
    static std::string emoji_font_file();
    // A system font file for a pattern ("Noto Sans:style=Bold"), with the family chosen; empty
    // where the platform cannot be asked by name (Android) or has no font at all.
    static std::string match_file(const std::string& pattern, std::string* family_out = nullptr);
    // A system font file that holds the character, or empty.
    static std::string file_for_char(uint32_t codepoint);
    // Among the file names of a fonts folder, the colour emoji font's ("NotoColorEmoji.ttf" before
    // "NotoColorEmojiLegacy.ttf" and other colour emoji fonts); empty when none fits.
    static std::string pick_emoji_name(const std::string* names, size_t count);
    // Lets go of the platform's font caches (after the last font is closed).
    static void release();
};

}  // namespace eld::engine
