#pragma once
#include <cstdint>

namespace eld::engine {

// PCG32 (XSH-RR): small, fast and identical on every compiler, with our own uniform ranges so that
// seeded results never depend on the standard library's distributions.
class Pcg32 {
public:
    Pcg32() { seed(0x853c49e6748fea9bULL); }
    explicit Pcg32(uint64_t seed_value, uint64_t stream = 0xda3e39cb94b95bdbULL) { seed(seed_value, stream); }

    void seed(uint64_t seed_value, uint64_t stream = 0xda3e39cb94b95bdbULL);
    uint32_t next_u32();
    // Uniform integer in [lo, hi], both inclusive; returns lo when hi < lo.
    int64_t uniform_int(int64_t lo, int64_t hi);
    // Uniform real in [lo, hi).
    double uniform_real(double lo, double hi);
    // Uniform real in [0, 1) with 32 bits of resolution.
    double next_unit();
    // True with probability p: a uniform value in [0, 1) below p.
    bool chance(double p) { return next_unit() < p; }

    uint64_t state() const { return _state; }
    uint64_t increment() const { return _inc; }
    // Puts the generator back where state() and increment() were read (a saved round goes on with
    // the same draws). The increment is forced odd, as the generator needs.
    void set_state(uint64_t state_value, uint64_t increment_value) {
        _state = state_value;
        _inc = increment_value | 1u;
    }

private:
    uint64_t _state = 0;
    uint64_t _inc = 1;
};

// The one process-wide source for draws that need no seed of their own. Tests seed it.
Pcg32& global_random();
// The source for draws that only change how things look and sound (a figure's idle phase, a
// sparkle, a pitch wobble), never the rules: a round then plays the same whatever is drawn or
// played beside it, on the screen or headless.
Pcg32& look_random();

}  // namespace eld::engine
