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
        // Seconds of the buffer played so far, as advance() moves it.
        double position = 0.0;
    };

    bool is_null() const override { return true; }
    std::string_view name() const override { return "null"; }
    int upload(const PcmSound& sound) override;
    int make_voice() override;
    void start(int voice, int buffer, float pitch, float gain, bool loop) override;
    void set_gain(int voice, float gain) override;
    void stop(int voice) override;
    bool is_playing(int voice) const override;

    // Lets time pass as a real device would: a sound that does not loop ends after its length
    // divided by its pitch.
    void advance(double seconds);

    const std::vector<Start>& log() const { return _log; }
    void clear_log() { _log.clear(); }
    // Off for benchmarks, so a long run does not grow the log.
    void set_logging(bool on) { _logging = on; }
    const Voice* voice(int id) const;
    // Frames (at the buffer's own rate) of an uploaded buffer, or -1.
    int64_t buffer_frames(int buffer) const;
    int buffer_count() const { return static_cast<int>(_buffers.size()); }

private:
    // Length in seconds of each uploaded buffer.
    std::vector<double> _buffers;
    std::vector<int64_t> _frames;
    std::vector<Voice> _voices;
    std::vector<Start> _log;
    bool _logging = true;
};

}  // namespace eld::engine
