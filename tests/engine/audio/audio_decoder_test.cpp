/*
 * Builds sounds in memory, as hand-written WAV bytes or as Ogg and MP3 encoded through libsndfile,
 * and decodes them again. Whole WAV files must come back sample for sample, lossy ones only close
 * in length and loudness. Damaged input must give either a bounded sound or no sound with a
 * reason, which is tried first on chosen kinds of damage and then on seeded random byte changes.
 */
#include "engine/audio/audio_decoder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "tests/test_dir.h"

// libsndfile leaves a Vorbis header allocated when it refuses a damaged Ogg stream; that leak is
// the library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

namespace eld::engine {
namespace {

// Writes the lowest byte first, as RIFF requires, whatever the byte order of the machine:
// 0x01020304 becomes 04 03 02 01.
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

// Frames are interleaved, and the second channel is the first one negated, so swapped or mixed
// channels would show in a comparison. The peak of 12000 stays well inside 16 bits.
std::vector<int16_t> sine(int frames, int channels, double hz, int rate) {
    std::vector<int16_t> s;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back(
                static_cast<int16_t>(12000.0 * std::sin(2.0 * std::numbers::pi * hz * i / rate) * (c == 0 ? 1 : -1)));
    return s;
}

// A 16-bit PCM WAV, optionally with a sampler chunk holding one forward loop [loop_start, loop_end].
std::string make_wav(const std::vector<int16_t>& samples, int channels, int rate, int loop_start = -1,
                     int loop_end = -1) {
    std::string fmt, data, smpl;
    put16(fmt, 1);
    put16(fmt, static_cast<uint16_t>(channels));
    put32(fmt, static_cast<uint32_t>(rate));
    // Bytes per second, at two bytes a sample: 22050 Hz mono gives 44100. The next field is the
    // size of one frame.
    put32(fmt, static_cast<uint32_t>(rate * channels * 2));
    put16(fmt, static_cast<uint16_t>(channels * 2));
    put16(fmt, 16);
    for (int16_t s : samples) put16(data, static_cast<uint16_t>(s));
    // The default of -1 means no loop; 0 is a valid first frame and still writes the chunk.
    if (loop_start >= 0) {
        // Nine header words, the eighth announcing one loop, then the six words of that loop with
        // its start and end in the third and fourth place. The third header word is the length of
        // a sample in nanoseconds, 45351 at 22050 Hz.
        for (uint32_t v : {0u, 0u, static_cast<uint32_t>(1e9 / rate), 60u, 0u, 0u, 0u, 1u, 0u}) put32(smpl, v);
        for (uint32_t v : {0u, 0u, static_cast<uint32_t>(loop_start), static_cast<uint32_t>(loop_end), 0u, 0u})
            put32(smpl, v);
    }
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes but counts "WAVE" and an 8-byte head per
    // chunk. For 8000 mono samples without a loop: 4 + 8 + 16 + 8 + 16000 = 16036.
    put32(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size() + (smpl.empty() ? 0 : 8 + smpl.size())));
    out += "WAVEfmt ";
    put32(out, static_cast<uint32_t>(fmt.size()));
    out += fmt;
    out += "data";
    put32(out, static_cast<uint32_t>(data.size()));
    out += data;
    if (!smpl.empty()) {
        out += "smpl";
        put32(out, static_cast<uint32_t>(smpl.size()));
        out += smpl;
    }
    return out;
}

// Encodes samples with libsndfile itself (Ogg Vorbis, MP3) through a temporary file.
std::string encode(const std::vector<int16_t>& samples, int rate, int format) {
    test::TempDir dir;
    SF_INFO info{};
    // Mono only: the write below passes the number of samples as the number of frames, which is
    // the same just for one channel.
    info.channels = 1;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(dir.file("x").c_str(), SFM_WRITE, &info);
    // An empty string tells the caller that this format could not be written here.
    if (!f) return {};
    sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing finishes the file, so it has to come before reading the bytes back.
    sf_close(f);
    return dir.read("x");
}

// Root mean square, a measure of loudness that does not depend on where the samples sit. That
// suits lossy codecs, which may shift the sound a little. No samples give 0 rather than a division
// by zero.
double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / s.size());
}

TEST(AudioDecoder, WavKeepsSamplesRateAndChannels) {
    const auto mono = sine(2205, 1, 440, 22050);
    std::optional<PcmSound> a = AudioDecoder::decode(make_wav(mono, 1, 22050));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->channels, 1);
    EXPECT_EQ(a->rate, 22050);
    EXPECT_EQ(a->samples, mono);
    EXPECT_FALSE(a->loop);

    const auto stereo = sine(1000, 2, 300, 44100);
    std::optional<PcmSound> b = AudioDecoder::decode(make_wav(stereo, 2, 44100));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->channels, 2);
    EXPECT_EQ(b->rate, 44100);
    // Frames count both channels as one: 2000 samples make 1000 frames.
    EXPECT_EQ(b->frames(), 1000);
    EXPECT_EQ(b->samples, stereo);
}

TEST(AudioDecoder, WavForwardLoopIsKept) {
    std::optional<PcmSound> s = AudioDecoder::decode(make_wav(sine(4000, 1, 220, 22050), 1, 22050, 1000, 2999));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->loop_start, 1000);
    // The chunk names the last frame played, 2999, while an end just past the loop would be 3000;
    // either reading is accepted.
    EXPECT_GE(s->loop_end, 2999);
    EXPECT_LE(s->loop_end, 3000);
}

TEST(AudioDecoder, OggAndMp3DecodeToTheSameSound) {
    const auto tone = sine(22050, 1, 440, 22050);
    for (int format : {SF_FORMAT_OGG | SF_FORMAT_VORBIS, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}) {
        SCOPED_TRACE(format);
        const std::string bytes = encode(tone, 22050, format);
        ASSERT_FALSE(bytes.empty());
        std::optional<PcmSound> s = AudioDecoder::decode(bytes);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->channels, 1);
        EXPECT_EQ(s->rate, 22050);
        // Lossy codecs pad and trim a little; the length and the loudness stay.
        EXPECT_NEAR(s->seconds(), 1.0, 0.1);
        EXPECT_NEAR(rms(s->samples), rms(tone), 0.1 * rms(tone));
    }
}

TEST(AudioDecoder, DamagedFilesGiveWhatCanBeReadOrNothing) {
    const std::string wav = make_wav(sine(8000, 1, 440, 22050), 1, 22050);
    const std::string ogg = encode(sine(22050, 1, 440, 22050), 22050, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    const std::string mp3 = encode(sine(22050, 1, 440, 22050), 22050, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    std::string junk;
    // Fixed arithmetic instead of random numbers gives the same junk on each run.
    for (int i = 0; i < 5000; ++i) junk.push_back(static_cast<char>((i * 7919 + 13) % 251));
    std::string bad_rate = wav;
    // Bytes 24 to 27 hold the sample rate: 12 bytes of RIFF head, 8 of chunk head, then 4 for
    // format and channel count.
    bad_rate[24] = bad_rate[25] = bad_rate[26] = bad_rate[27] = 0;
    // The data chunk claims about 2 GB; the file holds 8000 samples.
    std::string huge = wav;
    // Bytes 40 to 43 are the data size, the last field before the samples start at byte 44. Lowest
    // byte first, this makes 0x7fffffff.
    huge[40] = huge[41] = huge[42] = '\xff';
    huge[43] = '\x7f';

    struct Case {
        const char* what;
        std::string bytes;
        bool decodes;
        // An upper limit, not the exact length. The WAV cut after 44 + 8000 bytes keeps 8000 / 2 =
        // 4000 whole samples, so a decoder that trusted the header would exceed it.
        int64_t max_frames;
    };
    const std::vector<Case> cases{
        {"empty", "", false, 0},
        {"junk", junk, false, 0},
        {"junk with an ID3 header", "ID3\x03" + junk, false, 0},
        {"wav header only", wav.substr(0, 20), false, 0},
        {"wav cut in its data", wav.substr(0, 44 + 8000), true, 4000},
        {"wav with a zero sample rate", bad_rate, false, 0},
        {"wav claiming far more data than it has", huge, true, 8000},
        // libsndfile refuses an Ogg stream whose end is missing.
        {"ogg cut in half", ogg.substr(0, ogg.size() / 2), false, 0},
        {"ogg header only", ogg.substr(0, 60), false, 0},
        {"mp3 cut in half", mp3.substr(0, mp3.size() / 2), true, 22050},
        {"mp3 with junk after it", mp3 + junk, true, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        std::optional<PcmSound> s = AudioDecoder::decode(c.bytes, &problem);
        EXPECT_EQ(s.has_value(), c.decodes) << problem;
        if (s) {
            EXPECT_GT(s->frames(), 0);
            EXPECT_LE(s->frames(), c.max_frames);
        } else {
            // A refusal has to come with a reason.
            EXPECT_FALSE(problem.empty());
        }
    }
}

// Flipped bytes anywhere in a file of each format: a sound, or none with a reason, never a crash
// or a runaway length.
TEST(AudioDecoder, FilesWithFlippedBytesNeverCrash) {
    const auto tone = sine(11025, 1, 440, 22050);
    const std::string files[] = {make_wav(tone, 1, 22050, 100, 5000),
                                 encode(tone, 22050, SF_FORMAT_OGG | SF_FORMAT_VORBIS),
                                 encode(tone, 22050, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III)};
    // The environment variable allows a longer run without a rebuild; 40 rounds per file is the
    // default.
    const int rounds = std::getenv("ELD_AUDIO_FUZZ_ROUNDS") ? std::atoi(std::getenv("ELD_AUDIO_FUZZ_ROUNDS")) : 40;
    Pcg32 rng(11);
    int decoded = 0;
    for (const std::string& file : files) {
        for (int round = 0; round < rounds; ++round) {
            std::string bytes = file;
            const int flips = static_cast<int>(rng.uniform_int(1, 8));
            // Headers are where parsers go wrong: half the flips land in the first 64 bytes.
            for (int f = 0; f < flips; ++f) {
                // The highest index that may be changed; the size - 1 bound keeps it inside a file
                // shorter than 64 bytes.
                const int64_t limit =
                    rng.chance(0.5) ? std::min<int64_t>(63, int64_t(bytes.size()) - 1) : int64_t(bytes.size()) - 1;
                bytes[static_cast<size_t>(rng.uniform_int(0, limit))] = static_cast<char>(rng.uniform_int(0, 255));
            }
            // About three in ten files are also cut short, but to no less than one byte.
            if (rng.chance(0.3)) bytes.resize(static_cast<size_t>(rng.uniform_int(1, int64_t(bytes.size()))));
            std::string problem;
            std::optional<PcmSound> s = AudioDecoder::decode(bytes, &problem);
            if (s) {
                ++decoded;
                EXPECT_GT(s->frames(), 0);
                EXPECT_LE(s->seconds(), AudioDecoder::MAX_SECONDS);
                EXPECT_TRUE(s->channels == 1 || s->channels == 2);
                // Changed bytes may hit the loop points, and a loop end past the last frame would
                // send playback beyond the samples.
                EXPECT_LE(s->loop_end, s->frames());
            } else {
                EXPECT_FALSE(problem.empty());
            }
        }
    }
    // Without this the test would also pass if the decoder refused everything.
    EXPECT_GT(decoded, 0);
}

}  // namespace
}  // namespace eld::engine
