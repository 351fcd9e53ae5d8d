#include "engine/ui/font_library.h"

#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/content_overlay.h"
#include "engine/ui/system_fonts.h"

namespace eld::engine {

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : _fonts) {
        if (font) TTF_CloseFont(font);
    }
    if (_open) {
        TTF_Quit();
        // The platform keeps font caches until told; let go of them with the fonts.
        SystemFonts::release();
    }
}

std::string FontLibrary::match_file(const std::string& pattern, std::string* family_out) {
    return SystemFonts::match_file(pattern, family_out);
}

std::string FontLibrary::file_for_char(uint32_t codepoint) { return SystemFonts::file_for_char(codepoint); }

std::string FontLibrary::shipped_file(const char* name) {
    // The game's own text font travels with its content, so every platform draws the same letters.
    const std::string rel = std::string(FONTS_FOLDER) + "/" + name;
    if (!content().exists(rel)) return {};
    std::error_code ec;
    const std::string path = content().installed_root() + "/" + rel;
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

bool FontLibrary::open(std::string& problem) {
    if (_open) return true;
    // Counted by SDL_ttf: every library that opens holds one reference and drops it when it closes.
    if (TTF_Init() != 0) {
        problem = std::string("the font library does not start: ") + TTF_GetError();
        return false;
    }
    _regular_file = shipped_file(REGULAR_FILE);
    _bold_file = shipped_file(BOLD_FILE);
    // Without the shipped files (a trimmed install), any system text font will do.
    struct Want {
        const char* pattern;
        const char* family;
        std::string* file;
    };
    const Want wants[] = {{"Noto Sans:style=Regular", "Noto Sans", &_regular_file},
                          {"Noto Sans:style=Bold", "Noto Sans", &_bold_file}};
    for (const Want& w : wants) {
        if (!w.file->empty()) continue;
        std::string family;
        *w.file = match_file(w.pattern, &family);
        if (!w.file->empty()) {
            std::fprintf(stderr, "eldspire: %s/%s missing, using the system's \"%s\" (%s)\n", FONTS_FOLDER,
                         w.file == &_bold_file ? BOLD_FILE : REGULAR_FILE, family.c_str(), w.file->c_str());
        }
    }
    _emoji_file = SystemFonts::emoji_font_file();
    if (_emoji_file.empty())
        std::fprintf(stderr,
                     "eldspire: no colour emoji font on this system; emoji come from other fonts or stay blank\n");
    if (_regular_file.empty() && !_bold_file.empty()) _regular_file = _bold_file;
    if (_bold_file.empty()) _bold_file = _regular_file;
    if (_regular_file.empty() || !_open_font(_regular_file, 16)) {
        for (auto& [key, font] : _fonts) {
            if (font) TTF_CloseFont(font);
        }
        _fonts.clear();
        TTF_Quit();
        problem = std::string("no font found: ") + FONTS_FOLDER + "/" + REGULAR_FILE +
                  " is missing and the system offers no TrueType font";
        return false;
    }
    // A colour emoji font that cannot open at its bitmap size is no emoji font; fall back per character.
    if (!_emoji_file.empty() && !_open_font(_emoji_file, EMOJI_NATIVE_SIZE)) _emoji_file.clear();
    _open = true;
    return true;
}

TTF_Font* FontLibrary::_open_font(const std::string& file, int size) {
    auto key = std::make_pair(file, size);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    _fonts[key] = font;
    return font;
}

TTF_Font* FontLibrary::text_font(FontFace face, int pixel_size) {
    if (!_open) return nullptr;
    return _open_font(file_of(face), pixel_size < 1 ? 1 : pixel_size);
}

FontPick FontLibrary::pick(uint32_t codepoint, FontFace face, int pixel_size) {
    FontPick p;
    if (!_open) return p;
    if (pixel_size < 1) pixel_size = 1;
    TTF_Font* text = text_font(face, pixel_size);
    // Keycap and emoji-style characters read better from the emoji font even when the text font has them.
    const bool prefer_emoji = codepoint >= 0x1F000;
    if (text && !prefer_emoji && TTF_GlyphIsProvided32(text, codepoint)) {
        p.font = text;
        p.opened_size = pixel_size;
        return p;
    }
    if (!_emoji_file.empty()) {
        TTF_Font* emoji = _open_font(_emoji_file, EMOJI_NATIVE_SIZE);
        if (emoji && TTF_GlyphIsProvided32(emoji, codepoint)) {
            p.font = emoji;
            p.color_bitmap = true;
            p.opened_size = EMOJI_NATIVE_SIZE;
            return p;
        }
    }
    if (text && TTF_GlyphIsProvided32(text, codepoint)) {
        p.font = text;
        p.opened_size = pixel_size;
        return p;
    }
    auto it = _fallback_files.find(codepoint);
    if (it == _fallback_files.end()) it = _fallback_files.emplace(codepoint, file_for_char(codepoint)).first;
    if (!it->second.empty()) {
        TTF_Font* f = _open_font(it->second, pixel_size);
        if (f && TTF_GlyphIsProvided32(f, codepoint)) {
            p.font = f;
            p.opened_size = pixel_size;
        }
    }
    return p;
}

}  // namespace eld::engine
