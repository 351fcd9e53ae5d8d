#pragma once
#include <string>

namespace eld::engine {

// Phone services the game asks for: vibration, opening a web address, quitting. On the desktop
// vibration does nothing.
class Device {
public:
    // Vibrates for ms milliseconds when the device can (a game controller with rumble on desktop).
    static void vibrate(int ms);
    // Opens an https:// address in the system browser. Any other scheme is refused (false), so text
    // from outside (a server's answer) can never start a program or open a local file.
    static bool open_url(const std::string& url);
    // Dots per inch of the first display as the system reports it; 160 (one pixel per dp) when it
    // cannot tell.
    static float screen_dpi();
    // Screen pixels of that many density-independent pixels (dp, 1/160 inch).
    static float dp_to_px(float dp) { return dp * screen_dpi() / 160.0f; }
    // The device's first preferred language as a two-letter code ("de", "en"); empty when unknown.
    // $ELD_LANG, when set, stands in for it.
    static std::string language();
    // True when open_url would accept the address.
    static bool is_openable_url(const std::string& url);
};

}  // namespace eld::engine
