/*
 * Maps voice and buffer ids onto OpenAL sources and buffers: an id is the index into _sources or
 * _buffers, where OpenAL's own number is kept. open() makes the context current, and the other
 * methods rely on it staying so until the destructor. Stored sources and buffers are freed only
 * there, so ids are not reused.
 */
#include "engine/audio/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

namespace eld::engine {

std::unique_ptr<OpenAlDevice> OpenAlDevice::open(std::string* problem) {
    auto fail = [&](const char* why) {
        if (problem) *problem = why;
        return std::unique_ptr<OpenAlDevice>();
    };
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return fail("no audio output device");
    const ALCchar* device_name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    // Copied now, because the string belongs to the library and the device may be closed below.
    std::string name = device_name ? device_name : "";
    if (name == "No Output") {
        alcCloseDevice(device);
        return fail("only OpenAL's no-output device");
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context goes before its device, which cannot be closed while a context is left on
        // it.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return fail("audio context could not be made");
    }
    // The constructor is private, so std::make_unique could not reach it. From here the object
    // owns both handles and its destructor frees them.
    std::unique_ptr<OpenAlDevice> out(new OpenAlDevice());
    out->_device = device;
    out->_context = context;
    out->_name = name;
    out->_loop_points = alIsExtensionPresent("AL_SOFT_loop_points") == AL_TRUE;
    alListenerf(AL_GAIN, 1.0f);
    return out;
}

// Order matters: a buffer still attached to a source cannot be deleted, the deletions need the
// current context, and the context has to be gone before its device is closed.
OpenAlDevice::~OpenAlDevice() {
    for (unsigned s : _sources) alSourceStop(s);
    if (!_sources.empty()) alDeleteSources(static_cast<ALsizei>(_sources.size()), _sources.data());
    if (!_buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    alcMakeContextCurrent(nullptr);
    if (_context) alcDestroyContext(static_cast<ALCcontext*>(_context));
    if (_device) alcCloseDevice(static_cast<ALCdevice*>(_device));
}

int OpenAlDevice::upload(const PcmSound& sound) {
    if (sound.frames() <= 0 || (sound.channels != 1 && sound.channels != 2)) return -1;
    // OpenAL keeps an error until it is read; this drops an old one so that the check below sees
    // only the new call.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return -1;
    const ALenum format = sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer, format, sound.samples.data(), static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)),
                 sound.rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return -1;
    }
    if (sound.loop && _loop_points && (sound.loop_start > 0 || sound.loop_end > 0)) {
        // With 1000 frames, a loop_end of 0 or 1500 gives 1000, and 600 stays 600. The range is
        // set now because OpenAL refuses it once the buffer is attached to a source.
        const int64_t end = sound.loop_end > 0 ? std::min(sound.loop_end, sound.frames()) : sound.frames();
        ALint points[2] = {static_cast<ALint>(sound.loop_start), static_cast<ALint>(end)};
        alBufferiv(buffer, AL_LOOP_POINTS_SOFT, points);
        alGetError();  // A refused loop range still loops the whole buffer.
    }
    _buffers.push_back(buffer);
    return static_cast<int>(_buffers.size()) - 1;
}

int OpenAlDevice::make_voice() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return -1;
    // Non-positional: every voice sounds at the listener, unattenuated.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // Lets a positive decibel gain through instead of clamping it at 1.
    alSourcef(source, AL_MAX_GAIN, 4.0f);
    _sources.push_back(source);
    return static_cast<int>(_sources.size()) - 1;
}

void OpenAlDevice::start(int voice, int buffer, float pitch, float gain, bool loop) {
    if (voice < 0 || voice >= static_cast<int>(_sources.size())) return;
    if (buffer < 0 || buffer >= static_cast<int>(_buffers.size())) return;
    const ALuint s = _sources[static_cast<size_t>(voice)];
    // A playing source refuses a new AL_BUFFER, so it is stopped first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(_buffers[static_cast<size_t>(buffer)]));
    alSourcef(s, AL_PITCH, pitch);
    alSourcef(s, AL_GAIN, gain);
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(s);
}

// make_voice() sets AL_MAX_GAIN to 4, so a gain above that, about +12 dB, sounds as 4.
void OpenAlDevice::set_gain(int voice, float gain) {
    if (voice >= 0 && voice < static_cast<int>(_sources.size()))
        alSourcef(_sources[static_cast<size_t>(voice)], AL_GAIN, gain);
}

void OpenAlDevice::stop(int voice) {
    if (voice >= 0 && voice < static_cast<int>(_sources.size())) alSourceStop(_sources[static_cast<size_t>(voice)]);
}

bool OpenAlDevice::is_playing(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(_sources.size())) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(_sources[static_cast<size_t>(voice)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace eld::engine
