/*
 * Keeps one mixer and its adapter for the process. A failed start() leaves the mixer null, so a
 * later call tries again.
 */
#include "src/sound/presentation/sound_system.h"

#include <memory>

#include "src/sound/presentation/mixer_audio_out.h"
#include "src/sound/sfx.h"

namespace eld {

namespace {

struct Running {
    std::unique_ptr<engine::AudioMixer> mixer;
    std::unique_ptr<MixerAudioOut> out;
};

Running& running() {
    static Running r;
    return r;
}

}  // namespace

bool SoundSystem::start() {
    Running& r = running();
    if (r.mixer) return true;
    r.mixer = engine::AudioMixer::open();
    if (!r.mixer) return false;
    r.out = std::make_unique<MixerAudioOut>(*r.mixer);
    Sfx::connect(r.out.get());
    return true;
}

void SoundSystem::stop() {
    Running& r = running();
    // Sfx lets go of the adapter first, then the adapter goes before the mixer it refers to.
    Sfx::connect(nullptr);
    r.out.reset();
    r.mixer.reset();
}

engine::AudioMixer* SoundSystem::mixer() { return running().mixer.get(); }

}  // namespace eld
