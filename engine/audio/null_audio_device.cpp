/*
 * Keeps voices and buffer lengths as plain data and simulates playback in time that the caller
 * supplies. A voice turns to playing in start() and stays so until stop(), or until advance() has
 * carried it to the end of a buffer that does not loop; no wall clock is involved.
 */
#include "engine/audio/null_audio_device.h"

namespace eld::engine {

int NullAudioDevice::upload(const PcmSound& sound) {
    if (sound.frames() <= 0 || sound.rate <= 0) return -1;
    _buffers.push_back(sound.seconds());
    _frames.push_back(sound.frames());
    return static_cast<int>(_buffers.size()) - 1;
}

int NullAudioDevice::make_voice() {
    _voices.emplace_back();
    return static_cast<int>(_voices.size()) - 1;
}

void NullAudioDevice::start(int voice, int buffer, float pitch, float gain, bool loop) {
    if (voice < 0 || voice >= static_cast<int>(_voices.size())) return;
    if (buffer < 0 || buffer >= static_cast<int>(_buffers.size())) return;
    _voices[static_cast<size_t>(voice)] = Voice{buffer, pitch, gain, loop, true, 0.0};
    // Reached only for a known voice and buffer, so ignored starts leave no log entry.
    if (_logging) _log.push_back(Start{voice, buffer, pitch, gain, loop});
}

void NullAudioDevice::set_gain(int voice, float gain) {
    if (voice >= 0 && voice < static_cast<int>(_voices.size())) _voices[static_cast<size_t>(voice)].gain = gain;
}

void NullAudioDevice::stop(int voice) {
    if (voice >= 0 && voice < static_cast<int>(_voices.size())) _voices[static_cast<size_t>(voice)].playing = false;
}

bool NullAudioDevice::is_playing(int voice) const {
    const Voice* v = this->voice(voice);
    return v && v->playing;
}

// The pointer leads into _voices and must not be kept across make_voice(), which can move the
// vector's elements.
const NullAudioDevice::Voice* NullAudioDevice::voice(int id) const {
    if (id < 0 || id >= static_cast<int>(_voices.size())) return nullptr;
    return &_voices[static_cast<size_t>(id)];
}

int64_t NullAudioDevice::buffer_frames(int buffer) const {
    if (buffer < 0 || buffer >= static_cast<int>(_frames.size())) return -1;
    return _frames[static_cast<size_t>(buffer)];
}

void NullAudioDevice::advance(double seconds) {
    for (Voice& v : _voices) {
        if (!v.playing) continue;
        // Position counts buffer seconds, not elapsed ones: at pitch 2 a 3-second buffer ends
        // after 1.5 seconds. A looping voice counts on without wrapping.
        v.position += seconds * v.pitch;
        if (!v.loop && v.position >= _buffers[static_cast<size_t>(v.buffer)]) v.playing = false;
    }
}

}  // namespace eld::engine
