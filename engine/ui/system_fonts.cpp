/*
 * Finds font files of the system by pattern, by character, or as the colour emoji font, and
 * answers with an empty string when there is none. On the desktop fontconfig does the search; on
 * Android only the emoji lookup works, by listing the fonts folder and ranking the names. Since
 * fontconfig returns its nearest match, the emoji and character lookups check that match before
 * accepting it, while match_file passes it on as it is.
 */
#include "engine/ui/system_fonts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#ifndef __ANDROID__
#include <fontconfig/fontconfig.h>
#endif

namespace eld::engine {

// Keeps the highest rank seen. Names of rank 0, such as "NotoEmoji-Regular.ttf", are never chosen,
// and equal ranks go to the alphabetically first name, so the result does not depend on the order
// in which a folder lists its files.
std::string SystemFonts::pick_emoji_name(const std::string* names, size_t count) {
    std::string best;
    int best_rank = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::string& n = names[i];
        const bool font = n.size() > 4 && (n.ends_with(".ttf") || n.ends_with(".otf"));
        if (!font || n.find("Emoji") == std::string::npos) continue;
        // The current colour font first, then an older one, then any other colour emoji font.
        const int rank = n == "NotoColorEmoji.ttf"              ? 3
                         : n.starts_with("NotoColorEmoji")      ? 2
                         : n.find("Color") != std::string::npos ? 1
                                                                : 0;
        if (rank > best_rank || (rank == best_rank && rank > 0 && n < best)) {
            best = n;
            best_rank = rank;
        }
    }
    return best_rank > 0 ? best : std::string();
}

#ifdef __ANDROID__

std::string SystemFonts::emoji_font_file() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and the result is then empty.
    for (const auto& e : std::filesystem::directory_iterator(ANDROID_FONTS, ec)) names.push_back(e.path().filename());
    const std::string name = pick_emoji_name(names.data(), names.size());
    return name.empty() ? std::string() : std::string(ANDROID_FONTS) + "/" + name;
}

std::string SystemFonts::match_file(const std::string&, std::string*) { return {}; }
std::string SystemFonts::file_for_char(uint32_t) { return {}; }
void SystemFonts::release() {}

#else

std::string SystemFonts::match_file(const std::string& pattern, std::string* family_out) {
    if (!FcInit()) return {};
    std::string file;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return {};
    // Both substitutions must come before FcFontMatch: they apply the configured rules and fill in
    // what the pattern leaves out.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* path = nullptr;
        FcChar8* family = nullptr;
        // The strings belong to the match, so they are copied before FcPatternDestroy frees it.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) file = reinterpret_cast<char*>(path);
        if (family_out && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family) {
            *family_out = reinterpret_cast<char*>(family);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

std::string SystemFonts::emoji_font_file() {
    std::string family;
    std::string file = match_file("Noto Color Emoji", &family);
    // fontconfig always answers; a text font standing in is no emoji font.
    if (family.find("Emoji") == std::string::npos) file.clear();
    // When nothing matched at all, family is still empty and the same test returns an empty file.
    return file;
}

std::string SystemFonts::file_for_char(uint32_t codepoint) {
    if (!FcInit()) return {};
    std::string file;
    FcPattern* pat = FcPatternCreate();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, codepoint);
    // The pattern keeps its own reference to the set, so the set is destroyed separately below.
    FcPatternAddCharSet(pat, FC_CHARSET, set);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcCharSet* has = nullptr;
        FcChar8* path = nullptr;
        // fontconfig always answers with some font; keep it only when it really holds the character.
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && has &&
            FcCharSetHasChar(has, codepoint) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
            file = reinterpret_cast<char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(set);
    FcPatternDestroy(pat);
    return file;
}

// A later lookup calls FcInit again, which loads the configuration anew.
void SystemFonts::release() { FcFini(); }

#endif

}  // namespace eld::engine
