#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/pcm_sound.h"

namespace eld::engine {

// Named buses with decibel levels, sounds and players on top of one output device. A bus is made
// at first use and sends to "Master"; a player belongs to one bus and plays one sound at a time
// with its own pitch and gain. Nothing here follows the game clock, so sound goes on while the
// game is paused.
class AudioMixer {
public:
    static constexpr std::string_view MASTER = "Master";

    explicit AudioMixer(std::unique_ptr<AudioDevice> device);
    // OpenAL Soft's default output, or silently the null device when none opens or when the
    // environment variable ELD_AUDIO is "null".
    static std::unique_ptr<AudioMixer> open();

    AudioDevice& device() { return *_device; }
    bool is_null() const { return _device->is_null(); }

    // Buses, each made at first use.
    void set_bus_volume_db(std::string_view bus, float db);
    void set_bus_mute(std::string_view bus, bool muted);
    float bus_volume_db(std::string_view bus);
    bool bus_mute(std::string_view bus);
    // The bus this one sends to; empty for "Master".
    std::string bus_send(std::string_view bus);
    bool has_bus(std::string_view bus) const { return find_bus(bus) >= 0; }
    // The linear factor a player on this bus gets from the bus chain up to "Master" (0 when any
    // bus on the way is muted).
    float bus_gain(std::string_view bus);

    // Sounds: an id >= 0, or -1 when the device refuses the sound.
    int add_sound(const PcmSound& sound);
    // Decodes a file's bytes; -1 with the reason in *problem when it is no readable sound.
    int decode_sound(std::string_view bytes, std::string* problem = nullptr);
    double sound_seconds(int sound) const;
    bool sound_loops(int sound) const;

    // Players: an id >= 0, or -1.
    int create_player(std::string_view bus);
    // Cuts what the player plays and starts the sound; it loops when force_loop is set or the
    // sound loops by itself. False when player or sound is unknown.
    bool play(int player, int sound, float pitch, float gain_db, bool force_loop = false);
    void stop(int player);
    bool is_playing(int player) const;
    // The sound a player was last given, or -1.
    int player_sound(int player) const;
    int player_count() const { return static_cast<int>(_players.size()); }

    static float db_to_linear(float db);

private:
    struct Bus {
        std::string name;
        int send = -1;
        float volume_db = 0.0f;
        bool muted = false;
    };
    struct Sound {
        int buffer = -1;
        double seconds = 0.0;
        bool loop = false;
    };
    struct Player {
        int bus = 0;
        int voice = -1;
        int sound = -1;
        float gain_db = 0.0f;
    };

    int find_bus(std::string_view name) const;
    int bus_index(std::string_view name);
    float chain_gain(int bus) const;
    void refresh_gains();

    std::unique_ptr<AudioDevice> _device;
    std::vector<Bus> _buses;
    std::vector<Sound> _sounds;
    std::vector<Player> _players;
};

}  // namespace eld::engine
