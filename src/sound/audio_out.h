#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eld {

// What the game needs of the audio mixer: named buses with decibel levels, sounds, and players
// with pitch and gain. The game module connects the engine's mixer through this; tests connect
// the mixer on its null device.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    // Made at first use, sending to "Master".
    virtual void set_bus(std::string_view bus, double level_db, bool muted) = 0;
    // A player on the bus, or -1.
    virtual int create_player(std::string_view bus) = 0;
    // A sound from 16-bit mono samples; loop: it loops forward by itself. -1 when refused.
    virtual int make_sound(const std::vector<int16_t>& samples, int rate, bool loop) = 0;
    // A sound from the bytes of an audio file, or -1 with the reason in *problem.
    virtual int load_sound(std::string_view bytes, std::string* problem) = 0;
    // Cuts what the player plays and starts the sound; force_loop loops it even when the sound
    // does not loop by itself.
    virtual void play(int player, int sound, double pitch, double gain_db, bool force_loop) = 0;
    virtual void stop(int player) = 0;
};

}  // namespace eld
