#include "engine/platform/device.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace eld::engine {

void Device::vibrate(int ms) {
    if (ms <= 0 || SDL_WasInit(SDL_INIT_HAPTIC) == 0) return;
    SDL_Haptic* h = SDL_NumHaptics() > 0 ? SDL_HapticOpen(0) : nullptr;
    if (!h) return;
    if (SDL_HapticRumbleInit(h) == 0) SDL_HapticRumblePlay(h, 0.6f, Uint32(ms));
    SDL_HapticClose(h);
}

float Device::screen_dpi() {
    float diagonal = 0.0f;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0) return 160.0f;
    // A driver that answers nonsense counts as not knowing.
    return diagonal >= 50.0f && diagonal <= 1000.0f ? diagonal : 160.0f;
}

bool Device::is_openable_url(const std::string& url) {
    if (url.rfind("https://", 0) != 0 || url.size() <= 8 || url.size() > 2048) return false;
    for (unsigned char c : url) {
        // No spaces, quotes or control characters: the address goes to the system as it is.
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    }
    return true;
}

bool Device::open_url(const std::string& url) {
    if (!is_openable_url(url)) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

std::string Device::language() {
    std::string code;
    // A desktop stand-in for the phone's language setting ("ELD_LANG=en ./play").
    if (const char* forced = std::getenv("ELD_LANG"); forced && *forced) {
        code = forced;
    } else if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) code = locales[0].language;
        SDL_free(locales);
    }
    for (char& c : code) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return code.size() >= 2 ? code.substr(0, 2) : std::string();
}

}  // namespace eld::engine
