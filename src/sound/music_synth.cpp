/*
 * Renders a looping piece of music as 16-bit samples from a fixed table of chords. build() looks
 * up four chords by name, adds three sine pads and four short pulses per chord into one buffer of
 * doubles, and hands that to Synth::to_pcm(). Pads and pulses both come from Oscillator. Both fade
 * to almost nothing before their chord ends, so there is no jump between chords or where the loop
 * wraps.
 */
#include "src/sound/music_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "src/sound/synth.h"

namespace eld {

namespace {

using Chords = MusicSynth::Chords;

// Built on the first call and kept to the end of the program, so references handed out by chords()
// stay valid.
const std::vector<std::pair<std::string, Chords>>& table() {
    static const std::vector<std::pair<std::string, Chords>> t{
        {"meadow", {{{262, 330, 392}, {220, 262, 330}, {175, 220, 262}, {196, 247, 294}}}},
        {"forest", {{{220, 262, 330}, {175, 220, 262}, {196, 247, 294}, {165, 208, 247}}}},
        {"snow", {{{294, 370, 440}, {247, 294, 370}, {196, 247, 294}, {220, 277, 330}}}},
        {"desert", {{{294, 349, 440}, {311, 392, 466}, {262, 330, 392}, {294, 349, 440}}}},
        {"volcano", {{{165, 196, 247}, {131, 165, 196}, {147, 175, 220}, {123, 156, 185}}}},
        {"swamp", {{{196, 233, 294}, {175, 208, 262}, {165, 196, 247}, {147, 185, 220}}}},
        {"coast", {{{262, 330, 392}, {294, 370, 440}, {247, 311, 370}, {220, 277, 330}}}},
        {"sky", {{{330, 415, 494}, {294, 370, 440}, {277, 349, 415}, {247, 311, 370}}}},
        {"shadow", {{{147, 175, 220}, {139, 165, 208}, {131, 156, 196}, {123, 147, 185}}}},
        {"celestial", {{{349, 440, 523}, {330, 415, 494}, {294, 370, 440}, {311, 392, 466}}}},
        {"boss", {{{110, 131, 165}, {104, 131, 156}, {98, 117, 147}, {104, 123, 156}}}},
        {"menu", {{{262, 330, 392}, {196, 247, 294}, {220, 262, 330}, {175, 220, 262}}}},
    };
    return t;
}

// A sine with accumulated phase, sin(k × w) for k = first_step, first_step + 1, ..., run on the
// two-term recurrence s(k + 1) = 2 cos(w) s(k) - s(k - 1) instead of one std::sin per sample;
// in doubles it drifts by far less than one 16-bit step over a chord.
struct Oscillator {
    Oscillator(double frequency, double first_step) {
        const double w = 2.0 * std::numbers::pi * frequency / SynthSound::SAMPLE_RATE;
        // The recurrence needs the value before the first one too. With a quarter turn per sample
        // and first_step 1, c2 is 0, prev 0 and cur 1, and next() yields 1, 0, -1, 0.
        c2 = 2.0 * std::cos(w);
        prev = std::sin((first_step - 1.0) * w);
        cur = std::sin(first_step * w);
    }
    double next() {
        const double out = cur;
        const double n = c2 * cur - prev;
        prev = cur;
        cur = n;
        return out;
    }
    double c2, prev, cur;
};

}  // namespace

const std::vector<std::string>& MusicSynth::names() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> out;
        for (const auto& [name, c] : table()) out.push_back(name);
        return out;
    }();
    return n;
}

bool MusicSynth::has_piece(std::string_view name) {
    return std::any_of(table().begin(), table().end(), [&](const auto& e) { return e.first == name; });
}

const MusicSynth::Chords& MusicSynth::chords(std::string_view name) {
    for (const auto& entry : table())
        if (entry.first == name) return entry.second;
    // Ends after one more pass because the table holds a row "menu"; without that row this call
    // would repeat without end.
    return chords("menu");
}

SynthSound MusicSynth::build(std::string_view name) {
    const bool boss = name == "boss";
    const Chords& c = chords(name);
    const double chord_seconds = boss ? BOSS_CHORD_SECONDS : CHORD_SECONDS;
    const auto n = static_cast<size_t>(std::floor(chord_seconds * SynthSound::SAMPLE_RATE));
    const auto pulse_n = static_cast<size_t>(std::floor(PULSE_SECONDS * SynthSound::SAMPLE_RATE));
    // Each beat is shorter than a quarter chord, so every pulse ends inside its chord.
    std::vector<double> buffer(4 * n, 0.0);

    const double dn = static_cast<double>(n);
    const double dp = static_cast<double>(pulse_n);
    for (size_t chord = 0; chord < 4; ++chord) {
        double* at = buffer.data() + chord * n;
        // The phase advances before each sample, so a pad's first sample sits one step in.
        Oscillator a(c[chord][0] / 2.0, 1.0), b(c[chord][1] / 2.0, 1.0), d(c[chord][2] / 2.0, 1.0);
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / dn;
            // A trapezoid: it rises over the first quarter of the chord, holds at 1 and falls over
            // the last quarter. t = 0.125 gives 0.5, and the last sample is left at 4 / n.
            const double envelope = std::min(4.0 * t, 1.0) * std::min(4.0 * (1.0 - t), 1.0);
            at[i] += (a.next() + b.next() + d.next()) * PAD_AMPLITUDE * envelope;
        }
        // The pads sound at half the table's frequency; the pulse takes the root as written, or
        // two octaves below it for the boss: 110 Hz becomes 27.5.
        const double pulse_frequency = c[chord][0] * (boss ? 0.25 : 1.0);
        // The pads reach at most 3 × 0.11 = 0.33, so the sum stays within 0.40, or 0.58 for the
        // boss, and to_pcm() has nothing to clip.
        const double pulse_amplitude = boss ? 0.25 : 0.07;
        for (size_t beat = 0; beat < 4; ++beat) {
            double* pulse = at + beat * n / 4;
            Oscillator p(pulse_frequency, 0.0);
            for (size_t i = 0; i < pulse_n; ++i) {
                const double u = 1.0 - static_cast<double>(i) / dp;
                pulse[i] += p.next() * pulse_amplitude * u * u;
            }
        }
    }

    SynthSound out;
    out.samples = Synth::to_pcm(buffer);
    out.loop = true;
    return out;
}

}  // namespace eld
