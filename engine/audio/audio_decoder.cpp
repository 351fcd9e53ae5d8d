/*
 * Decodes a sound held in memory to 16-bit samples. decode() checks the size, opens the bytes
 * through the mem_ hooks, checks the format, reads in chunks up to a time limit and then takes
 * over a forward loop if the file has one. On failure it returns no sound and, when the caller
 * passed a string, the reason.
 */
#include "engine/audio/audio_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace eld::engine {

namespace {

// libsndfile reads from this memory view through its virtual I/O hooks.
struct MemoryFile {
    // Not owned: the bytes and this struct must stay in place until sf_close.
    const char* data = nullptr;
    sf_count_t size = 0;
    sf_count_t pos = 0;
};

sf_count_t mem_length(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t mem_seek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
    sf_count_t to = base + offset;
    // A seek outside the data fails and leaves pos alone, so pos stays within 0..size; the
    // position just after the last byte is allowed.
    if (to < 0 || to > m->size) return -1;
    m->pos = to;
    return m->pos;
}

sf_count_t mem_read(void* ptr, sf_count_t count, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    // Near the end the read is cut short: size 100, pos 90 and count 64 give 10 bytes, and the
    // next call 0.
    sf_count_t n = std::clamp<sf_count_t>(m->size - m->pos, 0, std::max<sf_count_t>(count, 0));
    if (n > 0) std::memcpy(ptr, m->data + m->pos, static_cast<size_t>(n));
    m->pos += n;
    return n;
}

sf_count_t mem_write(const void*, sf_count_t, void*) { return 0; }
sf_count_t mem_tell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

void set_problem(std::string* problem, std::string text) {
    if (problem) *problem = std::move(text);
}

}  // namespace

std::optional<PcmSound> AudioDecoder::decode(std::string_view bytes, std::string* problem) {
    if (bytes.empty()) {
        set_problem(problem, "empty file");
        return std::nullopt;
    }
    if (bytes.size() > MAX_BYTES) {
        set_problem(problem, "file too large");
        return std::nullopt;
    }
    MemoryFile mem{bytes.data(), static_cast<sf_count_t>(bytes.size()), 0};
    SF_VIRTUAL_IO io{mem_length, mem_seek, mem_read, mem_write, mem_tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &mem);
    if (!file) {
        // No handle exists after a failed open; with null, libsndfile reports the error of that
        // last open.
        set_problem(problem, std::string("not a readable sound: ") + sf_strerror(nullptr));
        return std::nullopt;
    }
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 4000 || info.samplerate > 192000) {
        sf_close(file);
        set_problem(problem, "unsupported channel count or sample rate");
        return std::nullopt;
    }
    // Float samples (Vorbis, MP3) are clipped to 16 bits instead of wrapping round.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);

    const int in_channels = info.channels;
    const int out_channels = in_channels <= 2 ? in_channels : 1;
    // Longer sounds are cut off here and still count as decoded.
    const auto max_frames = static_cast<sf_count_t>(MAX_SECONDS * info.samplerate);
    PcmSound sound;
    sound.channels = out_channels;
    sound.rate = info.samplerate;
    // The header's length is only trusted as far as the file could hold it (compressed audio
    // expands by well under 16 times), so a lying header cannot make us reserve gigabytes.
    const auto plausible = static_cast<sf_count_t>(bytes.size()) * 16 / 2 / in_channels;
    // 1000 bytes of stereo allow 1000 * 16 / 2 / 2 = 4000 frames. A header that claims more just
    // skips the reserve; the samples are still read and the vector grows as needed.
    if (info.frames > 0 && info.frames < max_frames && info.frames <= plausible)
        sound.samples.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(out_channels));

    constexpr sf_count_t CHUNK = 4096;
    std::vector<int16_t> chunk(static_cast<size_t>(CHUNK * in_channels));
    sf_count_t total = 0;
    while (total < max_frames) {
        sf_count_t want = std::min(CHUNK, max_frames - total);
        sf_count_t got = sf_readf_short(file, chunk.data(), want);
        if (got <= 0) break;
        if (in_channels == out_channels) {
            sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + got * in_channels);
        } else {
            // More than two channels: folded down to mono.
            for (sf_count_t f = 0; f < got; ++f) {
                int sum = 0;
                for (int c = 0; c < in_channels; ++c) sum += chunk[static_cast<size_t>(f * in_channels + c)];
                // The mean of 16-bit values fits 16 bits again, and int holds the sum of up to 8
                // channels with ease.
                sound.samples.push_back(static_cast<int16_t>(sum / in_channels));
            }
        }
        total += got;
        if (got < want) break;
    }

    SF_INSTRUMENT inst{};
    if (sf_command(file, SFC_GET_INSTRUMENT, &inst, sizeof(inst)) == SF_TRUE && inst.loop_count > 0 &&
        inst.loops[0].mode == SF_LOOP_FORWARD) {
        const int64_t start = inst.loops[0].start;
        // Loop points are in frames. A loop of 1000 to 9000 in a sound with 8000 frames read ends
        // at 8000; one that starts at or beyond that is dropped.
        const int64_t end = std::min<int64_t>(inst.loops[0].end, total);
        if (start >= 0 && start < end) {
            sound.loop = true;
            sound.loop_start = start;
            sound.loop_end = end;
        }
    }
    sf_close(file);

    if (total == 0) {
        set_problem(problem, "no samples could be read");
        return std::nullopt;
    }
    return sound;
}

}  // namespace eld::engine
