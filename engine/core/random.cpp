/*
 * Produces repeatable random numbers from a 64-bit state, with each range and real draw built on
 * next_u32. Results depend on the number and order of draws, so an added draw shifts all later
 * ones from the same source.
 */
#include "engine/core/random.h"

namespace eld::engine {

void Pcg32::seed(uint64_t seed_value, uint64_t stream) {
    _state = 0;
    // The step needs an odd increment to run through its full period.
    _inc = (stream << 1u) | 1u;
    next_u32();
    _state += seed_value;
    next_u32();
}

uint32_t Pcg32::next_u32() {
    uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int64_t Pcg32::uniform_int(int64_t lo, int64_t hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(hi - lo) + 1u;
    if (span == 0) {  // the whole 64-bit range
        return static_cast<int64_t>((static_cast<uint64_t>(next_u32()) << 32) | next_u32());
    }
    if (span <= 0xffffffffULL) {
        // Rejection sampling (Lemire's threshold) keeps the result unbiased.
        uint32_t range = static_cast<uint32_t>(span);
        // This is 2^32 mod range. For a range of 6 it is 4, so draws 0 to 3 are repeated and the
        // remaining 4294967292 values divide evenly by 6.
        uint32_t threshold = static_cast<uint32_t>(-range) % range;
        for (;;) {
            uint32_t r = next_u32();
            if (r >= threshold) return lo + static_cast<int64_t>(r % range);
        }
    }
    uint64_t threshold = (0 - span) % span;
    for (;;) {
        uint64_t r = (static_cast<uint64_t>(next_u32()) << 32) | next_u32();
        if (r >= threshold) return lo + static_cast<int64_t>(r % span);
    }
}

double Pcg32::next_unit() { return next_u32() * (1.0 / 4294967296.0); }

double Pcg32::uniform_real(double lo, double hi) { return lo + (hi - lo) * next_unit(); }

Pcg32& global_random() {
    static Pcg32 source;
    return source;
}

Pcg32& look_random() {
    static Pcg32 source(0x6c6f6f6bULL);
    return source;
}

}  // namespace eld::engine
