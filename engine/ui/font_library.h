#pragma once
// The shipped text font and the system's emoji font, opened with SDL2_ttf per face and pixel size.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace eld::engine {

enum class FontFace { REGULAR = 0, BOLD = 1 };

// Which font draws a character, and at what size it was opened.
struct FontPick {
    TTF_Font* font = nullptr;
    // Colour bitmap fonts (emoji) open at their fixed size and are scaled to the wanted one.
    bool color_bitmap = false;
    int opened_size = 0;
};

// The fonts of the UI. Text fonts are the shipped Noto Sans regular and bold, emoji come from the
// system's colour emoji font (SystemFonts), and characters neither holds come from whatever system
// font holds them.
class FontLibrary {
public:
    // The shipped text font, in the content.
    static constexpr const char* FONTS_FOLDER = "assets/fonts";
    static constexpr const char* REGULAR_FILE = "NotoSans-Regular.ttf";
    static constexpr const char* BOLD_FILE = "NotoSans-Bold.ttf";
    // The file of a shipped font on disk, or empty.
    static std::string shipped_file(const char* name);
    // Size Noto Color Emoji is made for; its bitmaps only exist at this size.
    static constexpr int EMOJI_NATIVE_SIZE = 109;

    ~FontLibrary();
    // Finds the font files. A missing shipped font falls back to a system font (and
    // is logged); returns false, with problem set, only when no font can be found at all.
    bool open(std::string& problem);
    bool is_open() const { return _open; }

    // The font that holds the character, opened at pixel_size; font is nullptr when none does.
    FontPick pick(uint32_t codepoint, FontFace face, int pixel_size);
    // The text font of the face at the size (for ascent and line height).
    TTF_Font* text_font(FontFace face, int pixel_size);

    const std::string& file_of(FontFace face) const { return face == FontFace::BOLD ? _bold_file : _regular_file; }
    const std::string& emoji_file() const { return _emoji_file; }

    // Asks the system for the file of a pattern ("Noto Sans:bold"); empty when it has none.
    // family_out receives the family the system chose.
    static std::string match_file(const std::string& pattern, std::string* family_out = nullptr);
    // The file of a font that holds the character, or empty.
    static std::string file_for_char(uint32_t codepoint);

private:
    TTF_Font* _open_font(const std::string& file, int size);

    bool _open = false;
    std::string _regular_file, _bold_file, _emoji_file;
    std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
    // Per character: the fallback file chosen for it (empty: no font has it).
    std::unordered_map<uint32_t, std::string> _fallback_files;
};

}  // namespace eld::engine
