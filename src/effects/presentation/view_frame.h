#pragma once
#include "engine/core/math.h"

namespace eld {

// What every view needs to know about the camera in a frame: camera-facing bars are left-aligned
// along the screen's right direction and nudged towards the eye so they never sink into a figure.
struct ViewFrame {
    Vec3 camera_right{1.0f, 0.0f, 0.0f};
    Vec3 to_camera{0.0f, 0.8f, 0.6f};
};

}  // namespace eld
