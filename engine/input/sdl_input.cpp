/*
 * Translates SDL touch, mouse, wheel and key events into InputEvents measured in UI pixels. The
 * sizes given to set_view drive two coordinate conversions, one for window points and one for
 * normalised touches. Finger slots, last positions, held buttons and the latest press are
 * remembered between events to produce finger numbers, deltas, drags and double taps, so events
 * must be passed in the order they arrive.
 */
#include "engine/input/sdl_input.h"

#include <SDL2/SDL_hints.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include <glm/geometric.hpp>

namespace eld::engine {

void SdlInput::apply_hints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
}

void SdlInput::set_view(int window_w, int window_h, int drawable_w, int drawable_h, float ui_scale) {
    // Sizes and scale that are zero or negative become 1, because the window size and the scale
    // are used as divisors below.
    _window_w = window_w > 0 ? window_w : 1;
    _window_h = window_h > 0 ? window_h : 1;
    _drawable_w = drawable_w > 0 ? drawable_w : 1;
    _drawable_h = drawable_h > 0 ? drawable_h : 1;
    _scale = ui_scale > 0.0f ? ui_scale : 1.0f;
}

Vec2 SdlInput::_to_ui_from_window(float x, float y) const {
    // With a window 960 wide, a drawable 1920 wide and a scale of 2, x = 480 becomes 960 drawable
    // pixels and then 480 UI pixels.
    const float px = x * float(_drawable_w) / float(_window_w);
    const float py = y * float(_drawable_h) / float(_window_h);
    return Vec2(px, py) / _scale;
}

Vec2 SdlInput::_to_ui_from_normalised(float x, float y) const {
    return Vec2(x * float(_drawable_w), y * float(_drawable_h)) / _scale;
}

int SdlInput::_finger_slot(SDL_FingerID id, bool allocate) {
    for (int i = 0; i < MAX_FINGERS; ++i) {
        if (_finger_used[i] && _fingers[i] == id) return i;
    }
    if (!allocate) return -1;
    // The lowest free number, so a lone finger is always finger 0.
    for (int i = 0; i < MAX_FINGERS; ++i) {
        if (!_finger_used[i]) {
            // A finger keeps its number until it lifts. If fingers 0 and 1 are down and 0 lifts,
            // the next new finger becomes 0 while the other remains 1.
            _finger_used[i] = true;
            _fingers[i] = id;
            return i;
        }
    }
    return -1;
}

bool SdlInput::note_press(Vec2 position, uint32_t time_ms, bool is_touch) {
    // The unsigned subtraction stays correct when the millisecond counter wraps: a press at
    // 4294967290 followed by one at 10 is 16 ms apart.
    const bool dbl = _had_press && is_touch == _last_press_touch && time_ms - _last_press_ms <= DOUBLE_TAP_MS &&
                     glm::distance(position, _last_press_pos) <= DOUBLE_TAP_DISTANCE;
    // A double tap does not start the next one: three quick taps give one double tap.
    _had_press = !dbl;
    _last_press_pos = position;
    _last_press_ms = time_ms;
    _last_press_touch = is_touch;
    return dbl;
}

bool SdlInput::translate(const SDL_Event& sdl, InputEvent& out) {
    out = InputEvent{};
    switch (sdl.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const SDL_TouchFingerEvent& f = sdl.tfinger;
        const bool down = sdl.type == SDL_FINGERDOWN;
        // Only a finger-down event may claim a slot. Motion or lift of an unknown finger, or a new
        // finger when all ten slots are taken, gets -1 and is dropped.
        const int slot = _finger_slot(f.fingerId, down);
        if (slot < 0) return false;
        out.is_touch = true;
        out.finger = slot;
        out.time_ms = f.timestamp;
        out.position = _to_ui_from_normalised(f.x, f.y);
        if (down) {
            out.type = InputType::PRESS;
            out.double_tap = note_press(out.position, out.time_ms, true);
        } else if (sdl.type == SDL_FINGERUP) {
            out.type = InputType::RELEASE;
            _finger_used[slot] = false;
        } else {
            out.type = InputType::MOVE;
            out.held = true;
            out.delta = out.position - _last_pos[slot];
        }
        // Stored on press too, so the first motion measures its delta from the touch-down point
        // and not from the slot's previous finger.
        _last_pos[slot] = out.position;
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = sdl.button;
        if (b.which == SDL_TOUCH_MOUSEID) return false;
        const bool down = sdl.type == SDL_MOUSEBUTTONDOWN;
        out.type = down ? InputType::PRESS : InputType::RELEASE;
        out.button = b.button;
        out.finger = b.button > 0 ? b.button - 1 : 0;
        out.time_ms = b.timestamp;
        out.position = _to_ui_from_window(float(b.x), float(b.y));
        // Button n is kept in bit n, so left is 2 and right is 8; the "& 31" keeps the shift
        // within the 32-bit mask.
        const uint32_t mask = 1u << (b.button & 31);
        if (down) {
            _mouse_buttons |= mask;
            // Other buttons skip note_press, so a right click between two quick left clicks does
            // not disturb their double tap.
            if (b.button == MOUSE_LEFT) out.double_tap = note_press(out.position, out.time_ms, false);
        } else {
            _mouse_buttons &= ~mask;
        }
        _mouse_last = out.position;
        return true;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = sdl.motion;
        if (m.which == SDL_TOUCH_MOUSEID) return false;
        out.type = InputType::MOVE;
        out.time_ms = m.timestamp;
        out.position = _to_ui_from_window(float(m.x), float(m.y));
        out.delta = out.position - _mouse_last;
        _mouse_last = out.position;
        // The lowest held button names the drag; none held is a hover.
        for (int b = MOUSE_LEFT; b <= MOUSE_RIGHT; ++b) {
            if (_mouse_buttons & (1u << b)) {
                out.held = true;
                out.button = b;
                out.finger = b - 1;
                break;
            }
        }
        return true;
    }
    case SDL_MOUSEWHEEL: {
        const SDL_MouseWheelEvent& w = sdl.wheel;
        if (w.which == SDL_TOUCH_MOUSEID) return false;
        out.type = InputType::WHEEL;
        out.time_ms = w.timestamp;
        out.wheel = Vec2(w.preciseX, w.preciseY);
        // A flipped device reports both axes with opposite signs; negating them restores positive
        // y as up.
        if (w.direction == SDL_MOUSEWHEEL_FLIPPED) out.wheel = -out.wheel;
        // The wheel is placed at the last mouse position seen by a button or motion event.
        out.position = _mouse_last;
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.type = sdl.type == SDL_KEYDOWN ? InputType::KEY_DOWN : InputType::KEY_UP;
        out.key = sdl.key.keysym.sym;
        out.time_ms = sdl.key.timestamp;
        // Auto-repeat is refused, so a held key gives a single KEY_DOWN. By then out has been
        // filled in, so callers must go by the return value.
        return !(sdl.type == SDL_KEYDOWN && sdl.key.repeat);
    default:
        return false;
    }
}

}  // namespace eld::engine
