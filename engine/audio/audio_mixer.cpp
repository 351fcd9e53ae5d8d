/*
 * Turns bus levels, mutes and player levels into one linear gain per voice and passes it, with
 * pitch and looping, to the output device. Buses, sounds and players live in vectors that only
 * grow, and an id is an index into them, so ids stay valid as long as the mixer does. A sound and
 * a player are made first and joined by play(); a later change to a bus recomputes the gains of
 * the players already used.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/openal_device.h"

namespace eld::engine {

// A missing device is replaced at once, so the other methods use _device without a check. "Master"
// goes in first to hold index 0, the send of each later bus; its own send of -1 ends the chain.
AudioMixer::AudioMixer(std::unique_ptr<AudioDevice> device) : _device(std::move(device)) {
    if (!_device) _device = std::make_unique<NullAudioDevice>();
    _buses.push_back(Bus{std::string(MASTER), -1, 0.0f, false});
}

std::unique_ptr<AudioMixer> AudioMixer::open() {
    const char* choice = std::getenv("ELD_AUDIO");
    if (choice && std::string_view(choice) == "null") return std::make_unique<AudioMixer>(nullptr);
    // A machine without sound hardware is normal (CI, Xvfb): OpenAL need not complain about it.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAlDevice::open() gives a null pointer when no output opens, and the constructor turns
    // that into the null device.
    return std::make_unique<AudioMixer>(OpenAlDevice::open());
}

float AudioMixer::db_to_linear(float db) { return std::pow(10.0f, db / 20.0f); }

int AudioMixer::find_bus(std::string_view name) const {
    for (size_t i = 0; i < _buses.size(); ++i)
        if (_buses[i].name == name) return static_cast<int>(i);
    return -1;
}

// A new bus starts unmuted at 0 dB. Even the volume and mute getters come through here, so asking
// about an unknown name adds it; has_bus() does not.
int AudioMixer::bus_index(std::string_view name) {
    int found = find_bus(name);
    if (found >= 0) return found;
    _buses.push_back(Bus{std::string(name), 0, 0.0f, false});
    return static_cast<int>(_buses.size()) - 1;
}

void AudioMixer::set_bus_volume_db(std::string_view bus, float db) {
    // NaN and both infinities count as 0 dB; a NaN would otherwise spread through the gain product
    // of the players on this bus.
    _buses[static_cast<size_t>(bus_index(bus))].volume_db = std::isfinite(db) ? db : 0.0f;
    refresh_gains();
}

void AudioMixer::set_bus_mute(std::string_view bus, bool muted) {
    _buses[static_cast<size_t>(bus_index(bus))].muted = muted;
    refresh_gains();
}

float AudioMixer::bus_volume_db(std::string_view bus) { return _buses[static_cast<size_t>(bus_index(bus))].volume_db; }
bool AudioMixer::bus_mute(std::string_view bus) { return _buses[static_cast<size_t>(bus_index(bus))].muted; }

std::string AudioMixer::bus_send(std::string_view bus) {
    int send = _buses[static_cast<size_t>(bus_index(bus))].send;
    return send >= 0 ? _buses[static_cast<size_t>(send)].name : std::string();
}

float AudioMixer::bus_gain(std::string_view bus) { return chain_gain(bus_index(bus)); }

// Multiplying linear factors adds decibels: a bus at -20 dB under "Master" at -20 dB gives 0.1 *
// 0.1 = 0.01, which is -40 dB.
float AudioMixer::chain_gain(int bus) const {
    float gain = 1.0f;
    // Sends form a chain to "Master" (index 0, sending nowhere); the bound only guards the loop.
    for (int hops = 0; bus >= 0 && hops < 16; ++hops) {
        const Bus& b = _buses[static_cast<size_t>(bus)];
        if (b.muted) return 0.0f;
        gain *= db_to_linear(b.volume_db);
        bus = b.send;
    }
    return gain;
}

// A player keeps its sound id after the sound ends or is stopped, so an idle one is updated too;
// one that was never played is skipped.
void AudioMixer::refresh_gains() {
    for (const Player& p : _players)
        if (p.sound >= 0) _device->set_gain(p.voice, chain_gain(p.bus) * db_to_linear(p.gain_db));
}

int AudioMixer::add_sound(const PcmSound& sound) {
    int buffer = _device->upload(sound);
    if (buffer < 0) return -1;
    _sounds.push_back(Sound{buffer, sound.seconds(), sound.loop});
    return static_cast<int>(_sounds.size()) - 1;
}

int AudioMixer::decode_sound(std::string_view bytes, std::string* problem) {
    std::optional<PcmSound> pcm = AudioDecoder::decode(bytes, problem);
    if (!pcm) return -1;
    int id = add_sound(*pcm);
    if (id < 0 && problem) *problem = "the output device refused the sound";
    return id;
}

double AudioMixer::sound_seconds(int sound) const {
    if (sound < 0 || sound >= static_cast<int>(_sounds.size())) return 0.0;
    return _sounds[static_cast<size_t>(sound)].seconds;
}

bool AudioMixer::sound_loops(int sound) const {
    if (sound < 0 || sound >= static_cast<int>(_sounds.size())) return false;
    return _sounds[static_cast<size_t>(sound)].loop;
}

int AudioMixer::create_player(std::string_view bus) {
    // The voice comes first, so a refusal returns before the bus could be made.
    int voice = _device->make_voice();
    if (voice < 0) return -1;
    _players.push_back(Player{bus_index(bus), voice, -1, 0.0f});
    return static_cast<int>(_players.size()) - 1;
}

bool AudioMixer::play(int player, int sound, float pitch, float gain_db, bool force_loop) {
    if (player < 0 || player >= static_cast<int>(_players.size())) return false;
    if (sound < 0 || sound >= static_cast<int>(_sounds.size())) return false;
    Player& p = _players[static_cast<size_t>(player)];
    const Sound& s = _sounds[static_cast<size_t>(sound)];
    p.sound = sound;
    p.gain_db = std::isfinite(gain_db) ? gain_db : 0.0f;
    // Zero or negative pitch becomes 0.05, 20 becomes 8, and NaN or infinity plays at normal
    // speed.
    const float safe_pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 8.0f) : 1.0f;
    _device->start(p.voice, s.buffer, safe_pitch, chain_gain(p.bus) * db_to_linear(p.gain_db), force_loop || s.loop);
    return true;
}

void AudioMixer::stop(int player) {
    if (player < 0 || player >= static_cast<int>(_players.size())) return;
    _device->stop(_players[static_cast<size_t>(player)].voice);
}

bool AudioMixer::is_playing(int player) const {
    if (player < 0 || player >= static_cast<int>(_players.size())) return false;
    return _device->is_playing(_players[static_cast<size_t>(player)].voice);
}

int AudioMixer::player_sound(int player) const {
    if (player < 0 || player >= static_cast<int>(_players.size())) return -1;
    return _players[static_cast<size_t>(player)].sound;
}

}  // namespace eld::engine
