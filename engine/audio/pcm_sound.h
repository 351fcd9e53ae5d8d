#pragma once
#include <cstdint>
#include <vector>

namespace eld::engine {

// A decoded or synthesized sound: interleaved signed 16-bit samples.
struct PcmSound {
    std::vector<int16_t> samples;
    int channels = 1;
    int rate = 22050;
    // The sound loops forward by itself (synthesized music, a WAV with a forward loop).
    bool loop = false;
    // Loop range in frames; loop_end 0 means up to the end.
    int64_t loop_start = 0;
    int64_t loop_end = 0;

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

}  // namespace eld::engine
