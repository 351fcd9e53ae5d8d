#pragma once
#include <optional>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/math.h"

namespace eld {

// The round's camera steering: a target on the ground seen from a fixed slant, moved by one finger,
// pinched, turned and panned by two, zoomed by the wheel and turned by a right-button drag; a double
// tap returns to the start view. Pure math, so the whole gesture logic runs headless; the round
// screen copies eye and target into its render camera.
class CameraRig {
public:
    // Vertical field of view on screens of 16:9 and wider.
    static constexpr float FOV_DEG = 45.0f;
    static constexpr float WIDE_ASPECT = 16.0f / 9.0f;
    static constexpr float NEAR_PLANE = 0.3f;
    static constexpr float FAR_PLANE = 400.0f;

    float min_distance = 10.0f;
    float max_distance = 60.0f;
    // Angle of the view above the horizontal.
    float pitch_deg = 55.0f;
    // Radians per pixel of a right-button drag.
    float mouse_rotate_speed = 0.008f;

    // Stores the bounds (ground rectangle x, z) and the start view, and resets to it.
    void setup(Vec2 bounds_origin, Vec2 bounds_size, Vec3 start_target, float start_distance, float start_yaw = 0.0f);
    void reset_view();
    // Size of the screen the input positions are measured in (UI pixels).
    void set_viewport(Vec2 size);

    // --- input (positions in viewport pixels, y down)
    void finger_down(int finger, Vec2 position, bool double_tap);
    void finger_up(int finger);
    void finger_moved(int finger, Vec2 position, Vec2 delta);
    // Positive notches zoom in.
    void wheel(float notches);
    void mouse_rotate(float dx);
    // Forgets every finger (a drag of the round took over).
    void clear_fingers() { _fingers.clear(); }
    int fingers_down() const { return static_cast<int>(_fingers.size()); }

    // --- view
    Vec3 target() const { return _target; }
    float yaw() const { return _yaw; }
    float distance() const { return _distance; }
    Vec3 eye() const;
    glm::mat4 view() const;
    glm::mat4 projection() const;
    // FOV_DEG, widened on screens narrower than 16:9 (4:3 tablets) so the map shows as wide as on a phone.
    float fov_y_deg() const;
    Vec2 viewport() const { return _viewport; }
    // Ground point (x, z) under a pixel; none when the ray misses the ground.
    std::optional<Vec2> screen_to_ground(Vec2 pixel, float height = 0.0f) const;
    // Pixel of a world point; none behind the eye.
    std::optional<Vec2> world_to_screen(Vec3 point) const;
    // Unit vectors of the screen's right and up directions in the world.
    Vec3 right() const;

    // Pan from screen point a to screen point b, keeping the ground under the finger.
    void pan(Vec2 from, Vec2 to);

private:
    void _apply();

    Vec2 _bounds_origin{0.0f};
    Vec2 _bounds_size{48.0f, 28.0f};
    Vec3 _target{0.0f};
    float _yaw = 0.0f;
    float _distance = 40.0f;
    Vec3 _start_target{0.0f};
    float _start_yaw = 0.0f;
    float _start_distance = 40.0f;
    Vec2 _viewport{1920.0f, 1080.0f};
    // Finger number -> last position, in the order the fingers went down.
    std::vector<std::pair<int, Vec2>> _fingers;
};

}  // namespace eld
