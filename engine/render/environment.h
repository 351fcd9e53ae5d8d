#pragma once
#include "engine/core/math.h"

namespace eld::engine {

// Sky, ambient light and post effects of a 3D frame.
struct Environment {
    // Sky gradient: zenith, horizon, and the colour below the horizon.
    Color sky_top{0.20f, 0.42f, 0.80f, 1.0f};
    Color sky_horizon{0.75f, 0.84f, 0.95f, 1.0f};
    Color sky_ground{0.30f, 0.28f, 0.25f, 1.0f};
    // How quickly the sky goes from horizon to zenith colour (1 = linear in elevation).
    float sky_curve = 0.6f;
    bool draw_sky = true;
    // Clear colour when the sky is off.
    Color background{0.0f, 0.0f, 0.0f, 1.0f};

    // Ambient light, a hemisphere blend of the sky colours scaled by this energy.
    float ambient_energy = 0.45f;

    // Tone mapping (filmic) exposure applied before gamma.
    float exposure = 1.0f;
    // Glow (bloom): brightness above the threshold spreads out, scaled by the intensity.
    bool glow = true;
    float glow_threshold = 1.0f;
    float glow_intensity = 0.8f;

    // Distance of the shadowed area around the camera target (half the side of the shadow map).
    float shadow_extent = 25.0f;
};

}  // namespace eld::engine
