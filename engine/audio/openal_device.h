#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace eld::engine {

// Sound output through OpenAL Soft: one buffer per sound, one non-positional source per voice.
class OpenAlDevice final : public AudioDevice {
public:
    // The default output device, or nullptr (reason in *problem) when none opens. OpenAL's own
    // "No Output" device counts as none: the null device does that job without a mixing thread.
    static std::unique_ptr<OpenAlDevice> open(std::string* problem = nullptr);
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    bool is_null() const override { return false; }
    std::string_view name() const override { return _name; }
    int upload(const PcmSound& sound) override;
    int make_voice() override;
    void start(int voice, int buffer, float pitch, float gain, bool loop) override;
    void set_gain(int voice, float gain) override;
    void stop(int voice) override;
    bool is_playing(int voice) const override;

private:
    OpenAlDevice() = default;

    // ALCdevice* and ALCcontext*, kept opaque so OpenAL's headers stay out of this one.
    void* _device = nullptr;
    void* _context = nullptr;
    std::string _name;
    // Whether buffers may carry loop points (AL_SOFT_loop_points).
    bool _loop_points = false;
    std::vector<unsigned> _buffers;
    std::vector<unsigned> _sources;
};

}  // namespace eld::engine
