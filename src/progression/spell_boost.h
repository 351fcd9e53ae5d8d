#pragma once

namespace eld {

// How research changes a spell: the new strength, duration and radius (see Research::spell_boost).
struct SpellBoost {
    // False when the definition stays as it is.
    bool changed = false;
    double power = 0.0;
    double duration = 0.0;
    double radius = 0.0;
};

}  // namespace eld
