/*
 * Turns linear progress into a curve by closed formulas, with no state.
 */
#include "engine/anim/ease.h"

#include <cmath>

namespace eld::engine {

float ease(Ease curve, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    constexpr float PI = 3.14159265358979f;
    switch (curve) {
        case Ease::LINEAR: return t;
        case Ease::QUAD_IN: return t * t;
        case Ease::QUAD_OUT: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::QUAD_IN_OUT: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::CUBIC_IN: return t * t * t;
        case Ease::CUBIC_OUT: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::SINE_IN_OUT: return 0.5f - 0.5f * std::cos(PI * t);
        case Ease::BACK_OUT: {
            const float c1 = 1.70158f, c3 = c1 + 1.0f;
            float u = t - 1.0f;
            // Overshoots the target before settling: t = 0.5 gives u = -0.5 and a result of about
            // 1.088.
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::ELASTIC_OUT:
            // The ends are returned as they are because the formula misses 1 slightly at t = 1: it
            // gives about 1.0005.
            if (t <= 0.0f || t >= 1.0f) return t;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * PI / 3.0f)) + 1.0f;
    }
    return t;
}

}  // namespace eld::engine
