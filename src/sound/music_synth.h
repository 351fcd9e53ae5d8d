#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "src/sound/synth_sound.h"

namespace eld {

// The quiet placeholder music: four soft chords per piece as sine pads one octave down with a
// gentle pulse, looping; a darker, faster form for the boss.
class MusicSynth {
public:
    static constexpr double CHORD_SECONDS = 2.5;
    static constexpr double BOSS_CHORD_SECONDS = 1.6;
    static constexpr double PAD_AMPLITUDE = 0.11;
    static constexpr double PULSE_SECONDS = 0.12;

    // Three notes in Hz.
    using Chord = std::array<double, 3>;
    using Chords = std::array<Chord, 4>;

    // Every piece of the table, in table order.
    static const std::vector<std::string>& names();
    static bool has_piece(std::string_view name);
    // The chords of a piece; a name not in the table gets those of "menu".
    static const Chords& chords(std::string_view name);
    // The looping sound of a piece.
    static SynthSound build(std::string_view name);
};

}  // namespace eld
