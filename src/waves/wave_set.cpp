/*
 * Reads a stage's waves and its two pacing values, keeping the present value as the fallback for
 * each.
 */
#include "src/waves/wave_set.h"

#include <cmath>

#include "engine/core/record_reader.h"

namespace eld {

void WaveSet::load(engine::RecordReader& r) {
    for (engine::RecordReader& item : r.objects("waves")) {
        WaveData w;
        w.load(item);
        waves.push_back(std::move(w));
    }
    break_seconds = r.real("break_seconds", break_seconds);
    // The negated test also catches NaN, which fails every comparison; infinity passes it and
    // needs its own check, as such a countdown would never end.
    if (!(break_seconds >= 0.0f) || std::isinf(break_seconds)) {
        r.problem("break_seconds", "must be 0 or more seconds");
        break_seconds = 15.0f;
    }
    hp_per_wave = r.real("hp_per_wave", hp_per_wave);
    if (!(hp_per_wave >= 0.0f) || std::isinf(hp_per_wave)) {
        r.problem("hp_per_wave", "must be 0 or more");
        hp_per_wave = 0.05f;
    }
}

}  // namespace eld
