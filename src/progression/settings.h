#pragma once
#include <string>
#include <string_view>

#include "engine/core/cfg_value.h"

namespace eld {

class SettingsTarget;

// Typed access to the player's settings in the section "settings" of the progress store, and their
// application to the running app through the installed SettingsTarget.
class Settings {
public:
    enum Quality { LOW = 0, MEDIUM = 1, HIGH = 2 };
    static constexpr const char* SECTION = "settings";
    // Frame-rate caps the settings screen offers; stored values are limited to the outer two.
    static constexpr int FPS_CHOICES[3] = {30, 60, 120};

    static engine::CfgValue get_setting(std::string_view key, const engine::CfgValue& fallback = {});
    static bool set_setting(std::string_view key, engine::CfgValue value);

    static int quality();
    static void set_quality(int quality);
    static double particle_mult();
    // The particle share of a quality level: 0.3, 0.6, 1.0 for LOW, MEDIUM, HIGH.
    static double particle_mult(int quality);
    static double render_scale();
    static int fps();
    static void set_fps(int fps);
    static bool vibration();
    static bool left_handed();
    static bool story();
    // Empty: follow the device language.
    static std::string lang();
    static double vol_music();
    static double vol_sfx();
    static double vol_voice();
    // key is "vol_music", "vol_sfx" or "vol_voice"; the volume is kept within 0 to 1.
    static bool set_volume(std::string_view key, double volume);

    // A device vibration, only while vibration is on.
    static void vibrate(int milliseconds);
    // Sets the frame-rate cap and the 3D render scale on the target.
    static void apply();

    // The engine installs its target at start; none means settings are stored but not applied.
    static void set_target(SettingsTarget* target);
    static SettingsTarget* target();
};

}  // namespace eld
