#pragma once
#include <string_view>

namespace eld {

// Where Sfx keeps its three volumes ("vol_music", "vol_sfx", "vol_voice"): in the game, the
// "settings" section of the progress store.
class VolumeStore {
public:
    virtual ~VolumeStore() = default;
    virtual double get(std::string_view key, double fallback) = 0;
    virtual void set(std::string_view key, double value) = 0;
};

}  // namespace eld
