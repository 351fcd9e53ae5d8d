/*
 * Reads the player's options from the progress store at each call and passes the frame rate and
 * render scale on to one installed target. The getters keep no copy; those for numbers replace or
 * limit an unusable stored value as they read it. The setters for quality and frame rate store
 * first and call apply afterwards, because apply reads the values back through the getters.
 */
#include "src/progression/settings.h"

#include <algorithm>
#include <cmath>

#include "src/progression/progress.h"
#include "src/progression/settings_target.h"

namespace eld {
namespace {

// Returns a reference to the pointer, so the same function serves the reads and the write in
// set_target. It is null until a target is installed, which is why vibrate and apply test it.
SettingsTarget*& installed_target() {
    static SettingsTarget* t = nullptr;
    return t;
}

double volume(std::string_view key, double fallback) {
    double v = Progress::get_real(Settings::SECTION, key, fallback);
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : fallback;
}

}  // namespace

engine::CfgValue Settings::get_setting(std::string_view key, const engine::CfgValue& fallback) {
    return Progress::get_value(SECTION, key, fallback);
}

bool Settings::set_setting(std::string_view key, engine::CfgValue value) {
    return Progress::set_value(SECTION, key, std::move(value));
}

int Settings::quality() {
    // Compared in 64 bits before the cast: 4294967296 cast first would become 0 and pass for LOW.
    // A value out of range reads as HIGH, not as the nearest level, so -1 gives HIGH.
    int64_t q = Progress::get_int(SECTION, "quality", HIGH);
    return q < LOW || q > HIGH ? HIGH : int(q);
}

void Settings::set_quality(int q) {
    // Here a value out of range does go to the nearest level: 7 is stored as 2, -1 as 0.
    set_setting("quality", int64_t(std::clamp(q, int(LOW), int(HIGH))));
    apply();
}

double Settings::particle_mult() { return particle_mult(quality()); }

double Settings::particle_mult(int quality) {
    switch (quality) {
        case LOW:
            return 0.3;
        case MEDIUM:
            return 0.6;
        default:
            return 1.0;
    }
}

double Settings::render_scale() {
    switch (quality()) {
        case LOW:
            return 0.7;
        case MEDIUM:
            return 0.85;
        default:
            return 1.0;
    }
}

int Settings::fps() {
    // Values between the outer choices are kept, so a stored 45 stays 45. The clamp runs in 64
    // bits, ahead of the narrowing to int.
    int64_t f = Progress::get_int(SECTION, "fps", 60);
    // A hand-edited 0 or 100000 would stall or spin the app.
    return int(std::clamp<int64_t>(f, FPS_CHOICES[0], FPS_CHOICES[2]));
}

void Settings::set_fps(int f) {
    set_setting("fps", int64_t(std::clamp(f, FPS_CHOICES[0], FPS_CHOICES[2])));
    apply();
}

bool Settings::vibration() { return Progress::get_bool(SECTION, "vibration", true); }
bool Settings::left_handed() { return Progress::get_bool(SECTION, "left_handed", false); }
bool Settings::story() { return Progress::get_bool(SECTION, "story", true); }
std::string Settings::lang() { return Progress::get_text(SECTION, "lang", ""); }
double Settings::vol_music() { return volume("vol_music", 0.5); }
double Settings::vol_sfx() { return volume("vol_sfx", 0.8); }
double Settings::vol_voice() { return volume("vol_voice", 0.8); }

bool Settings::set_volume(std::string_view key, double v) {
    // Only the three volume keys may pass, or a volume could overwrite another setting such as
    // "fps".
    if (key != "vol_music" && key != "vol_sfx" && key != "vol_voice") return false;
    if (!std::isfinite(v)) return false;
    return set_setting(key, std::clamp(v, 0.0, 1.0));
}

void Settings::vibrate(int milliseconds) {
    if (milliseconds <= 0 || !vibration()) return;
    if (SettingsTarget* t = installed_target()) t->vibrate(milliseconds);
}

void Settings::apply() {
    SettingsTarget* t = installed_target();
    if (!t) return;
    t->set_frame_rate_cap(fps());
    t->set_render_scale(render_scale());
}

// Only swaps the pointer, which is not owned. A new target gets the stored values at the next
// apply, and has to be replaced or set to null before it is destroyed.
void Settings::set_target(SettingsTarget* target) { installed_target() = target; }
SettingsTarget* Settings::target() { return installed_target(); }

}  // namespace eld
