#pragma once
#include <optional>

#include <glm/mat4x4.hpp>

#include "engine/core/math.h"

namespace eld::engine {

// A half-line in world space; direction has unit length.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, -1.0f};
};

// Perspective camera. Pure math: usable without a GL context. Screen pixels have their origin at
// the top-left corner of the viewport, y growing downwards (as SDL reports them).
class Camera {
public:
    Vec3 position{0.0f, 10.0f, 10.0f};
    Vec3 target{0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    // Vertical field of view in degrees.
    float fov_y = 50.0f;
    float near_plane = 0.1f;
    float far_plane = 500.0f;

    void look_at(Vec3 eye, Vec3 at) {
        position = eye;
        target = at;
    }
    Vec3 forward() const;
    glm::mat4 view() const;
    glm::mat4 projection(float aspect) const;

    // The ray from the eye through a pixel of a viewport of the given size.
    Ray screen_ray(Vec2 pixel, Vec2 viewport_size) const;
    // Where that ray meets the horizontal plane at the given height, as a 3D point; none when the
    // ray runs parallel to the plane or away from it.
    std::optional<Vec3> screen_to_world_plane(Vec2 pixel, Vec2 viewport_size, float height = 0.0f) const;
    // The same as a ground-plane point (x, y) = (world x, world z).
    std::optional<Vec2> screen_to_ground(Vec2 pixel, Vec2 viewport_size, float height = 0.0f) const;
    // Pixel of a world point; none when the point lies behind the eye (or on its plane).
    std::optional<Vec2> world_to_screen(Vec3 point, Vec2 viewport_size) const;
    // Pixel of a ground-plane point (x, y) at a height.
    std::optional<Vec2> ground_to_screen(Vec2 ground, Vec2 viewport_size, float height = 0.0f) const;
};

}  // namespace eld::engine
