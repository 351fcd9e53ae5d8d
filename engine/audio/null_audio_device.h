#pragma once
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"

namespace eld::engine {

// Does everything a device does except making sound: used when no output device opens (CI, Xvfb)
// and by tests, which read what was started from its log.
class NullAudioDevice final : public AudioDevice {
public:
    // One start of a voice, as the device received it.
    struct Start {
        int voice = -1;
        int buffer = -1;
        float pitch = 1.0f;
        float gain = 1.0f;
        bool loop = false;
    };
    // What a voice holds now.
    struct Voice {
        int buffer = -1;
        float pitch = 1.0f;
        float gain = 1.0f;
        bool loop = false;
        bool playing = false;
    };

    bool is_null() const override { return true; }
    std::string_view name() const override { return "null"; }
    int upload(const PcmSound& sound) override;
    int make_voice() override;
    void start(int voice, int buffer, float pitch, float gain, bool loop) override;
    void set_gain(int voice, float gain) override;
    void stop(int voice) override;
    bool is_playing(int voice) const override;

    const std::vector<Start>& log() const { return _log; }
    void clear_log() { _log.clear(); }
    // Off for benchmarks, so a long run does not grow the log.
    void set_logging(bool on) { _logging = on; }
    const Voice* voice(int id) const;
    // Frames of an uploaded buffer, or -1.
    int64_t buffer_frames(int buffer) const;
    int buffer_count() const { return static_cast<int>(_buffers.size()); }

private:
    std::vector<int64_t> _buffers;
    std::vector<Voice> _voices;
    std::vector<Start> _log;
    bool _logging = true;
};

}  // namespace eld::engine
