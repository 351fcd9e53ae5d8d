/*
 * Builds short sound effects from recipes: lists of tones and noises with a start, a length and an
 * amplitude. build() takes the recipe of an id, or a short beep for an unknown one, lets
 * add_tone() and add_noise() add the components into a shared buffer of doubles that grows as
 * needed, and converts the sum with to_pcm() at the end. Clipping happens in that last step alone,
 * so components may overlap and add up past 1 in the meantime. The noise comes from the caller's
 * random generator, so its state decides the exact samples.
 */
#include "src/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace eld {

namespace {

using Component = Synth::Component;
using Wave = Synth::Wave;

Component tone(double start, double length, double f0, double f1, double amplitude, Wave wave = Wave::SINE) {
    // The values follow the field order of Component, so a reordering there has to be repeated
    // here and in noise().
    return Component{false, start, length, f0, f1, amplitude, wave, false};
}

Component noise(double start, double length, double amplitude, bool soft = false) {
    return Component{true, start, length, 0.0, 0.0, amplitude, Wave::SINE, soft};
}

using Table = std::vector<std::pair<std::string, std::vector<Component>>>;

Table make_table() {
    // Times are in seconds from the start of the sound and frequencies in Hz; a tone glides from
    // the first to the second. The insertion order is what recipe_ids() returns.
    Table t;
    t.emplace_back("arrow", std::vector{tone(0, 0.09, 950, 480, 0.5, Wave::TRIANGLE), noise(0, 0.03, 0.25)});
    t.emplace_back("cannon", std::vector{tone(0, 0.32, 130, 45, 0.9), noise(0, 0.22, 0.5)});
    t.emplace_back("orb", std::vector{tone(0, 0.16, 520, 1100, 0.45), tone(0, 0.16, 780, 1650, 0.2)});
    t.emplace_back("lob", std::vector{tone(0, 0.22, 210, 90, 0.7), noise(0, 0.08, 0.3)});
    t.emplace_back("zap", std::vector{tone(0, 0.14, 1400, 700, 0.35, Wave::SQUARE), noise(0, 0.14, 0.35)});
    t.emplace_back("beam", std::vector{tone(0, 0.12, 330, 360, 0.35, Wave::SAW)});
    t.emplace_back("gust", std::vector{noise(0, 0.28, 0.45, true)});
    t.emplace_back("hit", std::vector{noise(0, 0.05, 0.4)});
    t.emplace_back("explode", std::vector{noise(0, 0.45, 0.7), tone(0, 0.35, 90, 40, 0.8)});
    t.emplace_back("coin", std::vector{tone(0, 0.05, 1320, 1320, 0.35), tone(0.05, 0.1, 1760, 1760, 0.35)});
    t.emplace_back("build",
                   std::vector{tone(0, 0.16, 180, 120, 0.8), noise(0, 0.08, 0.4), tone(0.1, 0.12, 660, 660, 0.25)});
    {
        std::vector<Component> c;
        const double notes[4] = {523, 659, 784, 1047};
        // The notes start 0.07 s apart and last 0.12 s, so neighbours overlap by 0.05 s and the
        // sound ends at 0.33 s.
        for (int k = 0; k < 4; ++k) c.push_back(tone(0.07 * k, 0.12, notes[k], notes[k], 0.35));
        t.emplace_back("upgrade", std::move(c));
    }
    t.emplace_back("special",
                   std::vector{tone(0, 0.5, 300, 900, 0.4), tone(0, 0.5, 450, 1350, 0.25), noise(0, 0.4, 0.15, true)});
    {
        std::vector<Component> c{tone(0, 0.9, 260, 1400, 0.4), tone(0.15, 0.9, 390, 2100, 0.25)};
        for (int k = 0; k <= 5; ++k) c.push_back(tone(0.5 + 0.07 * k, 0.15, 1568 + 200 * k, 1568 + 200 * k, 0.15));
        t.emplace_back("fusion", std::move(c));
    }
    {
        std::vector<Component> c;
        for (double f : {660.0, 880.0, 1100.0}) c.push_back(tone(0, 0.45, f, 1.5 * f, 0.18));
        c.push_back(noise(0, 0.3, 0.12, true));
        t.emplace_back("spell", std::move(c));
    }
    t.emplace_back("death", std::vector{noise(0, 0.18, 0.25, true), tone(0.05, 0.3, 380, 900, 0.15)});
    t.emplace_back("citadel_hit", std::vector{tone(0, 0.2, 110, 70, 0.7), noise(0, 0.1, 0.3)});
    t.emplace_back("click", std::vector{tone(0, 0.03, 1000, 900, 0.3)});
    t.emplace_back("trap", std::vector{noise(0, 0.06, 0.5), tone(0, 0.08, 400, 200, 0.4, Wave::SQUARE)});
    t.emplace_back("wave",
                   std::vector{tone(0, 0.5, 220, 220, 0.4, Wave::SAW), tone(0, 0.5, 330, 330, 0.25, Wave::SAW)});
    t.emplace_back("boss", std::vector{tone(0, 1.0, 98, 92, 0.6, Wave::SAW), tone(0, 1.0, 147, 139, 0.35, Wave::SAW)});
    {
        std::vector<Component> c;
        const double notes[4] = {523, 659, 784, 1047};
        const double lengths[4] = {0.2, 0.2, 0.2, 0.7};
        for (int k = 0; k < 4; ++k) c.push_back(tone(0.16 * k, lengths[k], notes[k], notes[k], 0.35, Wave::TRIANGLE));
        t.emplace_back("victory", std::move(c));
    }
    {
        std::vector<Component> c;
        const double notes[4] = {392, 330, 262, 196};
        const double lengths[4] = {0.3, 0.3, 0.3, 0.8};
        for (int k = 0; k < 4; ++k) c.push_back(tone(0.25 * k, lengths[k], notes[k], notes[k], 0.35, Wave::TRIANGLE));
        t.emplace_back("defeat", std::move(c));
    }
    return t;
}

const Table& table() {
    static const Table t = make_table();
    return t;
}

const std::vector<Component>& beep() {
    // Kept out of the table, so has_recipe() stays false for an id that gets this sound.
    static const std::vector<Component> c{tone(0, 0.05, 800, 800, 0.3)};
    return c;
}

// Makes room for n samples from first on, filling with silence.
void grow(std::vector<double>& buffer, size_t first, size_t n) {
    if (buffer.size() < first + n) buffer.resize(first + n, 0.0);
}

double frac(double x) { return x - std::floor(x); }

// (1 - t)^1.6 for t in 0..1, from a table with linear steps between entries: off by less than
// 1e-6 (a thirtieth of one 16-bit step) and far cheaper than std::pow per sample.
double fall(double t) {
    constexpr int STEPS = 4096;
    static const std::vector<double> table = [] {
        // One entry past STEPS: at t = 1, i is 4096 and the interpolation reads table[4097]. For
        // that entry 1 - i / STEPS is below zero, and the max keeps std::pow from returning NaN.
        std::vector<double> v(STEPS + 2);
        for (int i = 0; i <= STEPS + 1; ++i)
            v[static_cast<size_t>(i)] = std::pow(std::max(1.0 - double(i) / STEPS, 0.0), 1.6);
        return v;
    }();
    const double x = std::clamp(t, 0.0, 1.0) * STEPS;
    const auto i = static_cast<size_t>(x);
    const double w = x - static_cast<double>(i);
    return table[i] + (table[i + 1] - table[i]) * w;
}

}  // namespace

const std::vector<std::string>& Synth::recipe_ids() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const auto& [id, c] : table()) out.push_back(id);
        return out;
    }();
    return ids;
}

bool Synth::has_recipe(std::string_view id) {
    for (const auto& entry : table())
        if (entry.first == id) return true;
    return false;
}

const std::vector<Component>& Synth::recipe(std::string_view id) {
    for (const auto& entry : table())
        if (entry.first == id) return entry.second;
    return beep();
}

void Synth::add_tone(std::vector<double>& buffer, double start, double length, double f0, double f1, double amplitude,
                     Wave wave) {
    const auto first = static_cast<size_t>(std::floor(std::max(start, 0.0) * SAMPLE_RATE));
    const auto n = static_cast<size_t>(std::floor(std::max(length, 0.0) * SAMPLE_RATE));
    // n is a divisor below, and a component too short for one sample must leave the buffer's
    // length alone.
    if (n == 0) return;
    grow(buffer, first, n);
    constexpr double TWO_PI = 2.0 * std::numbers::pi;
    // The frequency glides linearly, so the phase step grows by the same amount every sample:
    // sin(phase) comes from a unit phasor turned by a step phasor that is itself turned by a
    // fixed amount. Two complex products per sample instead of one std::sin.
    const double step0 = TWO_PI * f0 / SAMPLE_RATE;
    // Sample i runs at f0 + (f1 - f0) * i / n, so the glide stops one step short of f1.
    const double step_growth = TWO_PI * (f1 - f0) / (static_cast<double>(n) * SAMPLE_RATE);
    // z holds the phase, r the turn per sample, g the change of that turn. z is turned before it
    // is read, so the first value is sin(step0), the same angle that phase has then.
    double zr = 1.0, zi = 0.0;
    double rr = std::cos(step0), ri = std::sin(step0);
    const double gr = std::cos(step_growth), gi = std::sin(step_growth);
    // The same angle as a plain number, for the saw and the triangle, which need the position in
    // the cycle and not its sine.
    double phase = 0.0;
    const double dn = static_cast<double>(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / dn;
        phase += step0 + step_growth * static_cast<double>(i);
        const double nzr = zr * rr - zi * ri;
        zi = zr * ri + zi * rr;
        zr = nzr;
        if ((i & 1023) == 1023) {
            // Keeps rounding from growing or shrinking the phasors over long tones.
            const double z = 1.0 / std::sqrt(zr * zr + zi * zi);
            zr *= z;
            zi *= z;
            const double r = 1.0 / std::sqrt(rr * rr + ri * ri);
            rr *= r;
            ri *= r;
        }
        // r turns after z has used it; the other way round the glide would start one growth step
        // ahead of phase.
        const double nrr = rr * gr - ri * gi;
        ri = rr * gi + ri * gr;
        rr = nrr;
        double value = 0.0;
        switch (wave) {
            case Wave::SINE:
                value = zi;
                break;
            case Wave::SQUARE:
                value = zi > 0.0 ? 0.5 : -0.5;
                break;
            case Wave::SAW:
                value = 0.6 * (2.0 * frac(phase / TWO_PI) - 1.0);
                break;
            case Wave::TRIANGLE:
                // Positions 0, 0.25, 0.5 and 0.75 of the cycle give 1, 0, -1 and 0.
                value = std::abs(4.0 * frac(phase / TWO_PI) - 2.0) - 1.0;
                break;
        }
        // A fast rise over the first 2.5 % and a soft fall.
        const double envelope = std::min(40.0 * t, 1.0) * fall(t);
        buffer[first + i] += value * amplitude * envelope;
    }
}

void Synth::add_noise(std::vector<double>& buffer, double start, double length, double amplitude, bool soft,
                      engine::Pcg32& rng) {
    const auto first = static_cast<size_t>(std::floor(std::max(start, 0.0) * SAMPLE_RATE));
    const auto n = static_cast<size_t>(std::floor(std::max(length, 0.0) * SAMPLE_RATE));
    if (n == 0) return;
    grow(buffer, first, n);
    // The share of the way state moves towards each new random value. A small share smooths more
    // and sounds duller; as a weighted mean, state stays within -1..1.
    const double k = soft ? 0.12 : 0.7;
    double state = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const double r = rng.uniform_real(-1.0, 1.0);
        state += (r - state) * k;
        // Soft noise swells to its peak at half its length, while the other kind starts at full
        // level and has a quarter left there.
        const double envelope = soft ? std::sin(std::numbers::pi * t) : (1.0 - t) * (1.0 - t);
        buffer[first + i] += state * amplitude * envelope;
    }
}

std::vector<int16_t> Synth::to_pcm(const std::vector<double>& buffer) {
    std::vector<int16_t> out(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i) {
        // A NaN would pass through std::clamp, and converting it to an integer is undefined, so
        // non-finite samples become silence. Full scale is 32000: 0.5 gives 16000, and no value
        // can overflow int16_t.
        const double v = std::isfinite(buffer[i]) ? std::clamp(buffer[i], -1.0, 1.0) : 0.0;
        out[i] = static_cast<int16_t>(v * 32000.0);
    }
    return out;
}

SynthSound Synth::build(std::string_view id, engine::Pcg32& rng) {
    std::vector<double> buffer;
    // The noises draw one number per sample from rng, so a longer or added noise also shifts what
    // the next sound built with the same generator gets.
    for (const Component& c : recipe(id)) {
        if (c.noise)
            add_noise(buffer, c.start, c.length, c.amplitude, c.soft, rng);
        else
            add_tone(buffer, c.start, c.length, c.f0, c.f1, c.amplitude, c.wave);
    }
    SynthSound out;
    out.samples = to_pcm(buffer);
    return out;
}

}  // namespace eld
