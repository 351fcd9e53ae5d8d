#pragma once
// One touch, mouse or key event, already in UI pixels.
#include <cstdint>

#include "engine/core/math.h"

namespace eld::engine {

enum class InputType { PRESS, RELEASE, MOVE, WHEEL, KEY_DOWN, KEY_UP };

// Mouse buttons as SDL numbers them; touches carry NONE.
constexpr int MOUSE_NONE = 0;
constexpr int MOUSE_LEFT = 1;
constexpr int MOUSE_MIDDLE = 2;
constexpr int MOUSE_RIGHT = 3;

// A pointer or key event. Touches and mouse buttons share one shape, so screens handle both alike.
struct InputEvent {
    InputType type = InputType::MOVE;
    // Finger number: 0 for the first finger down, 1 for the second …; the mouse uses button − 1.
    int finger = 0;
    bool is_touch = false;
    int button = MOUSE_NONE;
    // For MOVE: a finger or button is down (a drag); false is a mouse hover.
    bool held = false;
    // For PRESS: a second press close to the previous one in place and time.
    bool double_tap = false;
    Vec2 position{0.0f, 0.0f};
    // For MOVE: distance since the previous event of this finger.
    Vec2 delta{0.0f, 0.0f};
    // For WHEEL: positive y scrolls up (away from the user).
    Vec2 wheel{0.0f, 0.0f};
    // For KEY_*: an SDL keycode.
    int key = 0;
    uint32_t time_ms = 0;

    bool is_pointer() const { return type == InputType::PRESS || type == InputType::RELEASE || type == InputType::MOVE; }
};

}  // namespace eld::engine
