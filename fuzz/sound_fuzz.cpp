// The sound decoder from memory (WAV, Ogg Vorbis, MP3, told by the content).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/audio_decoder.h"

using eld::engine::AudioDecoder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    auto pcm = AudioDecoder::decode(std::string_view(reinterpret_cast<const char*>(data), size), &problem);
    if (!pcm) {
        if (problem.empty()) std::abort();
        return 0;
    }
    // What comes out can be handed to the mixer as it is.
    if (pcm->channels < 1 || pcm->channels > 8 || pcm->rate <= 0 || pcm->samples.empty()) std::abort();
    if (pcm->samples.size() % size_t(pcm->channels) != 0) std::abort();
    if (pcm->seconds() > AudioDecoder::MAX_SECONDS + 1.0) std::abort();
    if (pcm->loop_start < 0 || pcm->loop_end < 0 || pcm->loop_start > pcm->frames() || pcm->loop_end > pcm->frames())
        std::abort();
    return 0;
}
