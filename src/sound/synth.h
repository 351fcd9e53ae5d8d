#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "src/sound/synth_sound.h"

namespace eld {

// The placeholder sounds of the game: each recipe id names a few gliding tones and bursts of
// filtered noise, summed into one buffer. Used wherever no audio file exists.
class Synth {
public:
    static constexpr int SAMPLE_RATE = SynthSound::SAMPLE_RATE;

    enum class Wave { SINE, SQUARE, SAW, TRIANGLE };

    // One tone or noise burst of a recipe; times and lengths in seconds, frequencies in Hz.
    struct Component {
        bool noise = false;
        double start = 0.0;
        double length = 0.0;
        double f0 = 0.0;
        double f1 = 0.0;
        double amplitude = 0.0;
        Wave wave = Wave::SINE;
        // Noise only: low-passed harder, swelling and fading instead of falling off.
        bool soft = false;
    };

    // Every id of the recipe table, in table order.
    static const std::vector<std::string>& recipe_ids();
    static bool has_recipe(std::string_view id);
    // The components of a recipe; an id without an entry gets the short 800 Hz beep.
    static const std::vector<Component>& recipe(std::string_view id);

    // Adds one component to a buffer of real samples, growing it with silence where needed.
    static void add_tone(std::vector<double>& buffer, double start, double length, double f0, double f1,
                         double amplitude, Wave wave = Wave::SINE);
    static void add_noise(std::vector<double>& buffer, double start, double length, double amplitude, bool soft,
                          engine::Pcg32& rng);
    // Clamps to -1..1, scales by 32000 and truncates to 16 bits.
    static std::vector<int16_t> to_pcm(const std::vector<double>& buffer);

    // The sound of a recipe id. Noise draws from rng.
    static SynthSound build(std::string_view id, engine::Pcg32& rng = engine::look_random());
};

}  // namespace eld
