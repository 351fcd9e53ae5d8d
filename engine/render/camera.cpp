/*
 * Maps between screen pixels and world space. The view and projection matrices serve both
 * directions: world_to_screen applies them to a point, screen_ray applies their inverse to a
 * pixel, and the plane and ground functions build on these two. Nothing is cached, so a changed
 * field counts from the next call.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace eld::engine {

Vec3 Camera::forward() const {
    Vec3 d = target - position;
    // Eye and target less than a millionth of a unit apart give no direction; normalizing a zero
    // vector would yield NaN.
    if (glm::dot(d, d) < 1e-12f) return Vec3(0.0f, 0.0f, -1.0f);
    return glm::normalize(d);
}

glm::mat4 Camera::view() const {
    Vec3 u = up;
    // Looking straight down the up vector would make the view degenerate.
    if (std::abs(glm::dot(forward(), glm::normalize(u))) > 0.9999f) u = Vec3(0.0f, 0.0f, -1.0f);
    return glm::lookAt(position, position + forward(), u);
}

glm::mat4 Camera::projection(float aspect) const {
    return glm::perspective(glm::radians(fov_y), aspect > 0.0f ? aspect : 1.0f, near_plane, far_plane);
}

Ray Camera::screen_ray(Vec2 pixel, Vec2 viewport_size) const {
    float w = viewport_size.x > 0.0f ? viewport_size.x : 1.0f;
    float h = viewport_size.y > 0.0f ? viewport_size.y : 1.0f;
    // Normalised device coordinates: x right, y up.
    float nx = 2.0f * pixel.x / w - 1.0f;
    // In an 800 by 600 viewport, pixel (400, 150) gives nx = 0 and ny = 0.5, halfway from the
    // centre to the top edge.
    float ny = 1.0f - 2.0f * pixel.y / h;
    glm::mat4 inv = glm::inverse(projection(w / h) * view());
    Vec4 near_p = inv * Vec4(nx, ny, -1.0f, 1.0f);
    Vec4 far_p = inv * Vec4(nx, ny, 1.0f, 1.0f);
    Vec3 a = Vec3(near_p) / near_p.w;
    Vec3 b = Vec3(far_p) / far_p.w;
    Ray r;
    r.origin = position;
    r.direction = glm::normalize(b - a);
    return r;
}

std::optional<Vec3> Camera::screen_to_world_plane(Vec2 pixel, Vec2 viewport_size, float height) const {
    Ray r = screen_ray(pixel, viewport_size);
    if (std::abs(r.direction.y) < 1e-6f) return std::nullopt;
    // An eye at height 10 with direction.y = -0.5 meets height 0 at t = 20; with direction.y =
    // 0.5, t is -20 and the plane lies behind.
    float t = (height - r.origin.y) / r.direction.y;
    if (t <= 0.0f) return std::nullopt;
    return r.origin + r.direction * t;
}

std::optional<Vec2> Camera::screen_to_ground(Vec2 pixel, Vec2 viewport_size, float height) const {
    auto p = screen_to_world_plane(pixel, viewport_size, height);
    if (!p) return std::nullopt;
    return Vec2(p->x, p->z);
}

std::optional<Vec2> Camera::world_to_screen(Vec3 point, Vec2 viewport_size) const {
    float w = viewport_size.x > 0.0f ? viewport_size.x : 1.0f;
    float h = viewport_size.y > 0.0f ? viewport_size.y : 1.0f;
    Vec4 clip = projection(w / h) * view() * Vec4(point, 1.0f);
    // Dividing by a negative w would mirror points behind the eye onto the screen.
    if (clip.w <= 1e-6f) return std::nullopt;
    Vec3 ndc = Vec3(clip) / clip.w;
    return Vec2((ndc.x + 1.0f) * 0.5f * w, (1.0f - ndc.y) * 0.5f * h);
}

std::optional<Vec2> Camera::ground_to_screen(Vec2 ground, Vec2 viewport_size, float height) const {
    return world_to_screen(Vec3(ground.x, height, ground.y), viewport_size);
}

}  // namespace eld::engine
