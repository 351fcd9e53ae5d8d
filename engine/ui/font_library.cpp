#include "engine/ui/font_library.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>

namespace eld::engine {

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : _fonts) {
        if (font) TTF_CloseFont(font);
    }
    if (_open) {
        TTF_Quit();
        // fontconfig keeps its caches until told; let go of them with the fonts.
        FcFini();
    }
}

std::string FontLibrary::match_file(const std::string& pattern, std::string* family_out) {
    if (!FcInit()) return {};
    std::string file;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* path = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) file = reinterpret_cast<char*>(path);
        if (family_out && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family) {
            *family_out = reinterpret_cast<char*>(family);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

std::string FontLibrary::file_for_char(uint32_t codepoint) {
    if (!FcInit()) return {};
    std::string file;
    FcPattern* pat = FcPatternCreate();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, codepoint);
    FcPatternAddCharSet(pat, FC_CHARSET, set);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcCharSet* has = nullptr;
        FcChar8* path = nullptr;
        // fontconfig always answers with some font; keep it only when it really holds the character.
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && has && FcCharSetHasChar(has, codepoint) &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
            file = reinterpret_cast<char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(set);
    FcPatternDestroy(pat);
    return file;
}

bool FontLibrary::open(std::string& problem) {
    if (_open) return true;
    // Counted by SDL_ttf: every library that opens holds one reference and drops it when it closes.
    if (TTF_Init() != 0) {
        problem = std::string("the font library does not start: ") + TTF_GetError();
        return false;
    }
    struct Want {
        const char* pattern;
        const char* family;
        std::string* file;
    };
    const Want wants[] = {{"Noto Sans:style=Regular", "Noto Sans", &_regular_file},
                          {"Noto Sans:style=Bold", "Noto Sans", &_bold_file},
                          {"Noto Color Emoji", "Noto Color Emoji", &_emoji_file}};
    for (const Want& w : wants) {
        std::string family;
        *w.file = match_file(w.pattern, &family);
        if (w.file == &_emoji_file && family.find("Emoji") == std::string::npos) {
            // A text font standing in would draw every emoji at the bitmap size; take them per character.
            if (!w.file->empty()) std::fprintf(stderr, "eldspire: no colour emoji font, emoji come from other fonts\n");
            w.file->clear();
            continue;
        }
        if (!w.file->empty() && family != w.family) {
            std::fprintf(stderr, "eldspire: font \"%s\" not found, using \"%s\" (%s)\n", w.pattern, family.c_str(),
                         w.file->c_str());
        }
    }
    if (_regular_file.empty() && !_bold_file.empty()) _regular_file = _bold_file;
    if (_bold_file.empty()) _bold_file = _regular_file;
    if (_regular_file.empty() || !_open_font(_regular_file, 16)) {
        for (auto& [key, font] : _fonts) {
            if (font) TTF_CloseFont(font);
        }
        _fonts.clear();
        TTF_Quit();
        problem = "no font found: install a TrueType font (for example fonts-noto-core) so fontconfig can offer it";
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
