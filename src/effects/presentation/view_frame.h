#pragma once
#include <algorithm>

#include "engine/core/math.h"

namespace eld {

// What every view needs to know about the camera in a frame: camera-facing bars are left-aligned
// along the screen's right direction and nudged towards the eye so they never sink into a figure;
// far from the eye they grow to a least size on screen so they stay legible when zoomed out.
struct ViewFrame {
    Vec3 camera_right{1.0f, 0.0f, 0.0f};
    Vec3 to_camera{0.0f, 0.8f, 0.6f};
    Vec3 eye{0.0f};
    // UI pixels one world unit spans at distance 1 from the eye; 0 while unknown (no least size).
    float px_per_unit = 0.0f;

    // Screen bars no smaller than this, in UI pixels (a HUD label's line is about 30).
    static constexpr float MIN_BAR_WIDTH_PX = 64.0f;
    // Status marks no smaller than this.
    static constexpr float MIN_MARK_PX = 16.0f;

    // The factor (at least 1) that makes something size units wide at world position at span min_px.
    float min_scale(Vec3 at, float size, float min_px) const {
        if (px_per_unit <= 0.0f || size <= 0.0f) return 1.0f;
        const float dist = std::max(glm::length(at - eye), 1e-3f);
        return std::max(1.0f, min_px * dist / (size * px_per_unit));
    }
};

}  // namespace eld
