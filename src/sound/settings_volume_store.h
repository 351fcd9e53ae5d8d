#pragma once
#include "src/sound/volume_store.h"

namespace eld {

// The volumes in the section "settings" of the progress store, where the game keeps them.
class SettingsVolumeStore final : public VolumeStore {
public:
    double get(std::string_view key, double fallback) override;
    void set(std::string_view key, double value) override;
};

}  // namespace eld
