/*
 * Checks synthesised effects and music directly on their samples, without a mixer or device.
 * Lengths are compared as whole samples through samples_of(), and pitches through strength(),
 * which measures one frequency in a chosen stretch. Tone and noise shapes are tested on the double
 * buffers, before to_pcm() scales and clamps them to 16 bits.
 */
#include "src/sound/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/audio_decoder.h"
#include "src/sound/music_synth.h"

namespace eld {
namespace {

constexpr int RATE = Synth::SAMPLE_RATE;

// Rounds down, as a part of a sound has whole samples: at 22050 Hz, 0.05 s is 1102 samples and not
// 1102.5.
size_t samples_of(double seconds) { return static_cast<size_t>(std::floor(seconds * RATE)); }

// Strength of one frequency in a stretch of samples (Goertzel).
double strength(const std::vector<int16_t>& s, size_t from, size_t n, double hz) {
    const double w = 2.0 * std::numbers::pi * hz / RATE;
    double a = 0, b = 0;
    for (size_t i = from; i < from + n; ++i) {
        const double c = s[i] + 2.0 * std::cos(w) * a - b;
        b = a;
        a = c;
    }
    // Takes the magnitude from the last two filter states. Dividing by n makes stretches of
    // different length comparable; a sine of amplitude 8000 at exactly hz gives about 4000.
    return std::sqrt(a * a + b * b - 2.0 * std::cos(w) * a * b) / static_cast<double>(n);
}

TEST(Synth, RecipeLengthsFollowTheirLastComponent) {
    struct Case {
        const char* id;
        size_t samples;
    };
    // Each length is the start of the last component plus its duration, rounded down separately.
    // For coin that is 1102 + 2205 = 3307 samples.
    const Case cases[] = {
        {"arrow", samples_of(0.09)},
        {"coin", samples_of(0.05) + samples_of(0.1)},
        {"upgrade", samples_of(0.21) + samples_of(0.12)},  // 0.33 s
        {"fusion", samples_of(0.15) + samples_of(0.9)},    // ends at 1.05 s
        {"build", samples_of(0.1) + samples_of(0.12)},
        {"victory", samples_of(0.48) + samples_of(0.7)},
        {"defeat", samples_of(0.75) + samples_of(0.8)},
        {"boss", samples_of(1.0)},
        {"no_such_recipe", samples_of(0.05)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Synth::build(c.id).samples.size(), c.samples);
    }
    EXPECT_NEAR(Synth::build("upgrade").seconds(), 0.33, 0.001);
    EXPECT_NEAR(Synth::build("fusion").seconds(), 1.05, 0.001);
}

TEST(Synth, EveryRecipeIsAudibleAndNoneClipsHard) {
    ASSERT_EQ(Synth::recipe_ids().size(), 23u);
    for (const std::string& id : Synth::recipe_ids()) {
        SCOPED_TRACE(id);
        const SynthSound s = Synth::build(id);
        int peak = 0;
        for (int16_t v : s.samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 2000);
        EXPECT_LE(peak, 32000);
        EXPECT_FALSE(s.loop);
    }
    EXPECT_FALSE(Synth::has_recipe("no_such_recipe"));
    // An unknown id gives a single 800 Hz tone and not an empty recipe, so a wrong name stays
    // audible.
    EXPECT_EQ(Synth::recipe("no_such_recipe").size(), 1u);
    EXPECT_EQ(Synth::recipe("no_such_recipe")[0].f0, 800.0);
}

TEST(Synth, ToneShapeGlideAndStartOffset) {
    std::vector<double> buffer;
    Synth::add_tone(buffer, 0.1, 0.1, 440, 440, 1.0);
    const size_t first = samples_of(0.1), n = samples_of(0.1);
    // The buffer grows to hold the start offset as well, and the samples before the tone are
    // filled with zeros.
    ASSERT_EQ(buffer.size(), first + n);
    for (size_t i = 0; i < first; ++i) ASSERT_EQ(buffer[i], 0.0);
    // Sample i: phase advanced i + 1 steps, envelope min(40 t, 1) (1 - t)^1.6.
    for (size_t i : {size_t(10), n / 2, n - 1}) {
        const double t = double(i) / double(n);
        const double expect =
            std::sin(2 * std::numbers::pi * 440 * double(i + 1) / RATE) * std::min(40 * t, 1.0) * std::pow(1 - t, 1.6);
        EXPECT_NEAR(buffer[first + i], expect, 1e-5);
    }
    // Square, saw and triangle stay inside their ranges.
    for (auto [wave, limit] :
         {std::pair{Synth::Wave::SQUARE, 0.5}, {Synth::Wave::SAW, 0.6}, {Synth::Wave::TRIANGLE, 1.0}}) {
        std::vector<double> b;
        Synth::add_tone(b, 0, 0.05, 300, 300, 1.0, wave);
        double peak = 0;
        for (double v : b) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, limit + 1e-9);
        EXPECT_GT(peak, 0.8 * limit);
    }
    // A glide from 950 down to 480 Hz: more high than low at the start, the other way at the end.
    const SynthSound arrow_tone = [] {
        std::vector<double> b;
        Synth::add_tone(b, 0, 0.5, 950, 480, 1.0);
        return SynthSound{Synth::to_pcm(b), false};
    }();
    // The two windows cover about 0.05 to 0.10 s and 0.40 to 0.45 s of the half-second glide.
    const size_t q = samples_of(0.05);
    EXPECT_GT(strength(arrow_tone.samples, q, q, 930), strength(arrow_tone.samples, q, q, 500));
    EXPECT_LT(strength(arrow_tone.samples, 8 * q, q, 930), strength(arrow_tone.samples, 8 * q, q, 500));
}

TEST(Synth, NoiseEnvelopesAndSeededRepeatability) {
    // Equal seeds must give equal noise, so each generator fills one buffer before a is used
    // further for the soft noise.
    engine::Pcg32 a(7), b(7);
    std::vector<double> hard, soft, again;
    Synth::add_noise(hard, 0, 0.2, 1.0, false, a);
    Synth::add_noise(again, 0, 0.2, 1.0, false, b);
    EXPECT_EQ(hard, again);
    Synth::add_noise(soft, 0, 0.2, 1.0, true, a);
    const size_t n = hard.size(), tenth = n / 10;
    auto energy = [](const std::vector<double>& v, size_t from, size_t len) {
        double e = 0;
        for (size_t i = from; i < from + len; ++i) e += v[i] * v[i];
        return e;
    };
    // Hard noise falls off from the start; soft noise swells to its middle.
    EXPECT_GT(energy(hard, 0, tenth), 4 * energy(hard, n - 2 * tenth, tenth));
    // The first window is centred on the middle of the sound. Four times the energy means twice
    // the amplitude.
    EXPECT_GT(energy(soft, n / 2 - tenth / 2, tenth), 4 * energy(soft, 0, tenth));
}

TEST(Synth, PcmConversionClampsScalesAndTruncates) {
    // Full scale is 32000. Values beyond 1 are clamped first, the rest is cut towards zero:
    // 0.99999 * 32000 = 31999.68 becomes 31999, and -0.32 becomes 0. NaN turns into silence.
    const std::vector<int16_t> pcm = Synth::to_pcm({2.0, -2.0, 0.5, -0.00001, 0.99999, NAN});
    EXPECT_EQ(pcm, (std::vector<int16_t>{32000, -32000, 16000, 0, 31999, 0}));
}

TEST(Synth, WavBytesDecodeBackUnchanged) {
    const SynthSound coin = Synth::build("coin");
    std::optional<engine::PcmSound> back = engine::AudioDecoder::decode(coin.wav_bytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rate, 22050);
    EXPECT_EQ(back->channels, 1);
    EXPECT_EQ(back->samples, coin.samples);
}

TEST(MusicSynth, PiecesLoopEveryFourChords) {
    EXPECT_EQ(MusicSynth::names().size(), 12u);
    for (const std::string& name : MusicSynth::names()) {
        SCOPED_TRACE(name);
        const SynthSound s = MusicSynth::build(name);
        EXPECT_TRUE(s.loop);
        // The chord length is rounded before it is multiplied: 4 * 35280 = 141120 samples for
        // boss, 4 * 55125 = 220500 for the others.
        EXPECT_EQ(s.samples.size(), 4 * samples_of(name == "boss" ? 1.6 : 2.5));
    }
    EXPECT_NEAR(MusicSynth::build("boss").seconds(), 6.4, 0.001);
    EXPECT_NEAR(MusicSynth::build("meadow").seconds(), 10.0, 0.001);
    // An unknown name plays the menu piece.
    EXPECT_EQ(MusicSynth::build("no_such_theme").samples, MusicSynth::build("menu").samples);
}

TEST(MusicSynth, PadsSoundAnOctaveBelowTheChordAndFadeAtTheSeams) {
    const SynthSound s = MusicSynth::build("meadow");
    const size_t n = samples_of(2.5);
    // Chord 1 is 262, 330, 392 Hz: the pad plays 131, 165, 196.
    const size_t mid = n / 4;
    const double low = strength(s.samples, mid, n / 2, 131);
    // 147 Hz, like 175 Hz below, lies near a pad note but is not in the chord, so it serves as the
    // background level.
    EXPECT_GT(low, 5 * strength(s.samples, mid, n / 2, 147));
    EXPECT_GT(strength(s.samples, mid, n / 2, 165), 5 * strength(s.samples, mid, n / 2, 175));
    // Chord 2 (220, 262, 330) has 110 Hz, chord 1 has not.
    EXPECT_GT(strength(s.samples, n + mid, n / 2, 110), 5 * strength(s.samples, mid, n / 2, 110));
    // The pads fade in and out at each chord edge, so the loop seam is quiet apart from the pulse.
    EXPECT_LT(std::abs(s.samples.back()), 1500);
    int peak = 0;
    for (int16_t v : s.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LT(peak, 32000);
    EXPECT_GT(peak, 8000);
}

}  // namespace
}  // namespace eld
