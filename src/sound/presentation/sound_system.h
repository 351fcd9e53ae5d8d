#pragma once
#include "engine/audio/audio_mixer.h"

namespace eld {

// Owns the audio mixer for the run and connects Sfx to it. The app starts it once when it has a
// display (a run without one never does, so nothing plays) and calls Sfx::end_frame() every frame.
class SoundSystem {
public:
    // Opens OpenAL Soft's default output, or silently the null device when none opens; true once
    // Sfx is connected. A second call keeps the running mixer.
    static bool start();
    // Disconnects Sfx and closes the mixer.
    static void stop();
    // The running mixer, or nullptr.
    static engine::AudioMixer* mixer();
};

}  // namespace eld
