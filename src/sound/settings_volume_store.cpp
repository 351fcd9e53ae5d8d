/*
 * Forwards volume reads and writes to Settings, handing the fallback to both the lookup and the
 * conversion.
 */
#include "src/sound/settings_volume_store.h"

#include "src/progression/settings.h"

namespace eld {

double SettingsVolumeStore::get(std::string_view key, double fallback) {
    return Settings::get_setting(key, fallback).as_real(fallback);
}

void SettingsVolumeStore::set(std::string_view key, double value) { Settings::set_setting(key, value); }

}  // namespace eld
