#pragma once
#include <string_view>

#include "engine/audio/pcm_sound.h"

namespace eld::engine {

// The output behind the mixer: sound buffers and voices that play them. Gains here are final
// linear factors; buses and decibels are the mixer's business.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool is_null() const = 0;
    virtual std::string_view name() const = 0;
    // A buffer id (>= 0) for the sound, or -1 when it cannot be taken.
    virtual int upload(const PcmSound& sound) = 0;
    // A new voice id (>= 0), or -1.
    virtual int make_voice() = 0;
    // Cuts whatever the voice plays and starts the buffer from its beginning.
    virtual void start(int voice, int buffer, float pitch, float gain, bool loop) = 0;
    virtual void set_gain(int voice, float gain) = 0;
    virtual void stop(int voice) = 0;
    virtual bool is_playing(int voice) const = 0;
};

}  // namespace eld::engine
