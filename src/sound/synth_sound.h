#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eld {

// A synthesized sound ready to play: 16-bit mono samples at 22050 Hz, looping forward when loop
// is set (music).
struct SynthSound {
    static constexpr int SAMPLE_RATE = 22050;

    std::vector<int16_t> samples;
    bool loop = false;

    double seconds() const { return static_cast<double>(samples.size()) / SAMPLE_RATE; }
    // The sound as the bytes of a 16-bit mono PCM WAV file.
    std::string wav_bytes() const;
};

}  // namespace eld
