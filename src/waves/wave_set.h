#pragma once
#include <vector>

#include "src/waves/wave_data.h"

namespace eld {
namespace engine {
class RecordReader;
}

// The waves of a stage, loaded from data/waves/<id> (a map names its set).
class WaveSet {
public:
    // Wave number n is entry n - 1.
    std::vector<WaveData> waves;
    // Countdown from the end of a wave's releases to the next wave.
    float break_seconds = 15.0f;
    // Monster hit points grow by this fraction per wave.
    float hp_per_wave = 0.05f;

    void load(engine::RecordReader& r);
};

}  // namespace eld
