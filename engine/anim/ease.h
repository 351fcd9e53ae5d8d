#pragma once

namespace eld::engine {

// Easing curves: IN starts slow, OUT ends slow.
enum class Ease { LINEAR, QUAD_IN, QUAD_OUT, QUAD_IN_OUT, CUBIC_IN, CUBIC_OUT, SINE_IN_OUT, BACK_OUT, ELASTIC_OUT };

// Maps progress t (clamped to 0..1) through the curve; 0 -> 0 and 1 -> 1 for every curve.
float ease(Ease curve, float t);

}  // namespace eld::engine
