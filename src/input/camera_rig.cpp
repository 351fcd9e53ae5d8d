/*
 * Turns finger, wheel and mouse input into a ground target, a yaw and a distance, and derives the
 * eye, the matrices and the pixel conversions from them on demand. Changes to that state end in
 * _apply(), which clamps it, so later reads see limited values. Panning runs through the
 * projection itself: two pixels become ground points, and the target moves by their difference.
 * setup() supplies the bounds and the view that reset_view() returns to.
 */
#include "src/input/camera_rig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace eld {

void CameraRig::setup(Vec2 bounds_origin, Vec2 bounds_size, Vec3 start_target, float start_distance,
                      float start_yaw) {
    _bounds_origin = bounds_origin;
    // A negative size becomes zero, because std::clamp in _apply() needs a lower bound that is not
    // above the upper one.
    _bounds_size = glm::max(bounds_size, Vec2(0.0f));
    _start_target = start_target;
    _start_distance = start_distance;
    _start_yaw = start_yaw;
    reset_view();
}

void CameraRig::reset_view() {
    _target = _start_target;
    _distance = _start_distance;
    _yaw = _start_yaw;
    _apply();
}

void CameraRig::set_viewport(Vec2 size) {
    // Sizes under one pixel keep the previous viewport, since the aspect and the pixel conversions
    // divide by it.
    if (size.x >= 1.0f && size.y >= 1.0f) _viewport = size;
}

void CameraRig::finger_down(int finger, Vec2 position, bool double_tap) {
    auto it = std::find_if(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.first == finger; });
    // A repeated press updates the entry; a second one for the same number would make one finger
    // look like two.
    if (it != _fingers.end()) it->second = position;
    else _fingers.emplace_back(finger, position);
    if (double_tap && _fingers.size() == 1) reset_view();
}

void CameraRig::finger_up(int finger) {
    std::erase_if(_fingers, [&](const auto& f) { return f.first == finger; });
}

void CameraRig::finger_moved(int finger, Vec2 position, Vec2 delta) {
    auto it = std::find_if(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.first == finger; });
    if (it == _fingers.end()) {
        // A finger not in the list, as after clear_fingers(), joins at the place it moved from, so
        // this movement counts in full.
        _fingers.emplace_back(finger, position - delta);
        it = _fingers.end() - 1;
    }
    const Vec2 previous = it->second;
    if (_fingers.size() == 1) {
        pan(previous, position);
    } else {
        // Finger numbers are unique in the list and it holds at least two here, so another one is
        // always found. With three down, it is the earliest that is not the moving one.
        const auto other = std::find_if(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.first != finger; });
        const Vec2 o = other->second;
        const Vec2 old_v = previous - o;
        const Vec2 new_v = position - o;
        const float old_len = glm::length(old_v);
        const float new_len = glm::length(new_v);
        // Nearly touching fingers give no steady direction or ratio, so the step is skipped,
        // though the new position is still stored below.
        if (old_len > 1.0f && new_len > 1.0f) {
            // Panning follows the midpoint and comes before the zoom and turn, so both of its rays
            // use the same distance and yaw.
            pan((previous + o) * 0.5f, (position + o) * 0.5f);
            // Spreading the fingers from 100 to 200 pixels halves the distance.
            _distance *= old_len / new_len;
            // Signed angle from the old vector to the new one (screen y points down).
            const float cross = old_v.x * new_v.y - old_v.y * new_v.x;
            const float dot = glm::dot(old_v, new_v);
            _yaw += std::atan2(cross, dot);
        }
    }
    // The iterator may be stale after pan (no list change there), refresh by number.
    for (auto& f : _fingers) {
        if (f.first == finger) f.second = position;
    }
    _apply();
}

void CameraRig::wheel(float notches) {
    if (notches > 0.0f) _distance *= 0.9f;
    else if (notches < 0.0f) _distance *= 1.1f;
    _apply();
}

void CameraRig::mouse_rotate(float dx) {
    _yaw -= dx * mouse_rotate_speed;
    _apply();
}

Vec3 CameraRig::eye() const {
    const float pitch = glm::radians(pitch_deg);
    return _target + Vec3(std::sin(_yaw) * std::cos(pitch), std::sin(pitch), std::cos(_yaw) * std::cos(pitch)) * _distance;
}

glm::mat4 CameraRig::view() const { return glm::lookAt(eye(), _target, Vec3(0.0f, 1.0f, 0.0f)); }

glm::mat4 CameraRig::projection() const {
    return glm::perspective(glm::radians(fov_y_deg()), _viewport.x / _viewport.y, NEAR_PLANE, FAR_PLANE);
}

float CameraRig::fov_y_deg() const {
    const float aspect = _viewport.x / _viewport.y;
    if (aspect >= WIDE_ASPECT) return FOV_DEG;
    // Keeps the horizontal view constant: at 4:3 the half height grows from 0.414 to 0.552, which
    // gives about 57.8 degrees instead of 45.
    const float half_height = std::tan(glm::radians(FOV_DEG) * 0.5f) * WIDE_ASPECT / aspect;
    return glm::degrees(2.0f * std::atan(half_height));
}

std::optional<Vec2> CameraRig::screen_to_ground(Vec2 pixel, float height) const {
    const glm::mat4 inv = glm::inverse(projection() * view());
    const float nx = pixel.x / _viewport.x * 2.0f - 1.0f;
    const float ny = 1.0f - pixel.y / _viewport.y * 2.0f;
    // The pixel is unprojected at two depths; after the division by w the two points span the ray
    // through it.
    Vec4 a = inv * Vec4(nx, ny, -1.0f, 1.0f);
    Vec4 b = inv * Vec4(nx, ny, 1.0f, 1.0f);
    const Vec3 p0 = Vec3(a) / a.w;
    const Vec3 dir = glm::normalize(Vec3(b) / b.w - p0);
    if (std::abs(dir.y) < 1e-6f) return std::nullopt;
    const float t = (height - p0.y) / dir.y;
    // The plane lies behind the start of the ray, as for a pixel above the horizon.
    if (t <= 0.0f) return std::nullopt;
    const Vec3 hit = p0 + dir * t;
    return Vec2(hit.x, hit.z);
}

std::optional<Vec2> CameraRig::world_to_screen(Vec3 point) const {
    const Vec4 clip = projection() * view() * Vec4(point, 1.0f);
    // Dividing by a w of zero or less would mirror points behind the eye onto the screen.
    if (clip.w <= 1e-6f) return std::nullopt;
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec2((ndc.x + 1.0f) * 0.5f * _viewport.x, (1.0f - ndc.y) * 0.5f * _viewport.y);
}

Vec3 CameraRig::right() const { return Vec3(std::cos(_yaw), 0.0f, -std::sin(_yaw)); }

void CameraRig::pan(Vec2 from, Vec2 to) {
    const auto a = screen_to_ground(from);
    const auto b = screen_to_ground(to);
    if (!a || !b) return;
    // Start minus end: dragging from ground x 10 to x 12 moves the target by -2, which brings the
    // grabbed ground under the finger.
    const Vec2 d = *a - *b;
    _target += Vec3(d.x, 0.0f, d.y);
    _apply();
}

void CameraRig::_apply() {
    _distance = std::clamp(_distance, min_distance, max_distance);
    _target.x = std::clamp(_target.x, _bounds_origin.x, _bounds_origin.x + _bounds_size.x);
    _target.z = std::clamp(_target.z, _bounds_origin.y, _bounds_origin.y + _bounds_size.y);
    _target.y = 0.0f;
}

}  // namespace eld
