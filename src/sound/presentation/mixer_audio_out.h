#pragma once
// Header-only on purpose: the bridge is a handful of forwards, and keeping it out of the game
// module's sources lets tests and tools connect Sfx to the engine mixer (null device) too.
#include "engine/audio/audio_mixer.h"
#include "src/sound/audio_out.h"

namespace eld {

// Connects Sfx to the engine's audio mixer.
class MixerAudioOut final : public AudioOut {
public:
    explicit MixerAudioOut(engine::AudioMixer& mixer) : _mixer(mixer) {}

    void set_bus(std::string_view bus, double level_db, bool muted) override {
        _mixer.set_bus_volume_db(bus, static_cast<float>(level_db));
        _mixer.set_bus_mute(bus, muted);
    }
    int create_player(std::string_view bus) override { return _mixer.create_player(bus); }
    int make_sound(const std::vector<int16_t>& samples, int rate, bool loop) override {
        engine::PcmSound pcm;
        pcm.samples = samples;
        pcm.rate = rate;
        pcm.loop = loop;
        return _mixer.add_sound(pcm);
    }
    int load_sound(std::string_view bytes, std::string* problem) override {
        return _mixer.decode_sound(bytes, problem);
    }
    void play(int player, int sound, double pitch, double gain_db, bool force_loop) override {
        _mixer.play(player, sound, static_cast<float>(pitch), static_cast<float>(gain_db), force_loop);
    }
    void stop(int player) override { _mixer.stop(player); }

private:
    engine::AudioMixer& _mixer;
};

}  // namespace eld
