#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/pcm_sound.h"

namespace eld::engine {

// Turns the bytes of an Ogg Vorbis, WAV or MP3 file into PCM. The format is told by the content,
// not by the file name, so a file with the wrong extension still plays when it is a sound at all.
class AudioDecoder {
public:
    // Bigger files are refused: a sound of the game is seconds long, a music piece minutes.
    static constexpr size_t MAX_BYTES = 64u * 1024u * 1024u;
    static constexpr double MAX_SECONDS = 10.0 * 60.0;

    // The decoded sound, or none with the reason in *problem. Damaged or truncated files give what
    // could be read before the damage, or none when that is nothing.
    static std::optional<PcmSound> decode(std::string_view bytes, std::string* problem = nullptr);
};

}  // namespace eld::engine
