/*
 * Turns pointer events into drag updates, camera gestures, taps and long presses, through two
 * router hooks that live as long as the object. The first look gives a running spell drag priority
 * over a build or trap drag, and otherwise notes whether the tracked press has moved. The
 * unconsumed hook starts and ends that press and feeds the camera. Both share the press fields
 * with update, which has to be called regularly because it advances the clock that separates a tap
 * from a long press.
 */
#include "src/level/presentation/round_input.h"

#include "engine/input/input_event.h"
#include "engine/ui/ui_system.h"
#include "src/input/camera_rig.h"
#include "src/level/level.h"
#include "src/level/presentation/build_drag.h"
#include "src/level/presentation/round_picker.h"
#include "src/level/presentation/spell_drag.h"
#include "src/level/presentation/trap_drag.h"
#include "src/ui/level_hud.h"

namespace eld {

using namespace engine;

RoundInput::RoundInput(Level& level, LevelHud& hud, CameraRig& rig, BuildDrag& drag)
    : _level(level), _hud(hud), _rig(rig), _drag(drag) {
    InputRouter& router = ui_system().router();
    _router_ids.push_back(router.add_first_look([this](const InputEvent& e) { return _first_look(e); }));
    _router_ids.push_back(router.add_unconsumed([this](const InputEvent& e) { return _unconsumed(e); }));
}

RoundInput::~RoundInput() {
    // The hooks capture this, so they must leave the router before the object is gone.
    for (int id : _router_ids) ui_system().router().remove(id);
}

void RoundInput::update(double real_dt) {
    _real_time += real_dt;
    // A press held still on a tower picks it up.
    if (_press_finger >= 0 && (_press_tower || _press_trap) && !_press_moved && !_dragging() && !_level.is_over() &&
        _real_time - _press_time >= LONG_PRESS_SECONDS) {
        // The press is copied and cleared before the callback runs, so one hold fires once and the
        // callback finds no press still tracked.
        TowerLogic* t = _press_tower;
        TrapLogic* trap = _press_trap;
        _press_finger = -1;
        _press_tower = nullptr;
        _press_trap = nullptr;
        if (t && held)
            held(*t, _press_pos);
        else if (trap && held_trap)
            held_trap(*trap, _press_pos);
    }
}

bool RoundInput::_dragging() const { return _drag.active() || (_trap_drag && _trap_drag->active()); }

bool RoundInput::_first_look(const InputEvent& e) {
    if (e.is_pointer()) _pointer = e.position;
    if (_spell && _spell->active()) {
        if (e.type == InputType::MOVE && e.held) {
            _spell->update(e.position);
            return true;
        }
        // The release returns false, unlike the moves, so it is not claimed here and can still
        // reach _unconsumed, which ends the tracked press.
        if (e.type == InputType::RELEASE) {
            if (spell_released) spell_released(e.position);
            _rig.clear_fingers();
        }
        return false;
    }
    if (_dragging()) {
        if (e.type == InputType::MOVE && e.held) {
            // Only a new tower or trap scrolls the bar it came from; a moved one just follows the finger.
            if (!_level.moving_tower() && !_level.moving_trap() && _hud.is_over_bar(e.position))
                _hud.scroll_bar(e.delta.x);
            if (_drag.active())
                _drag.update(e.position);
            else
                _trap_drag->update(e.position);
            return true;
        }
        if (e.type == InputType::RELEASE) {
            if (drag_released) drag_released(e.position);
            _rig.clear_fingers();
            return false;
        }
        return false;
    }
    // Measured from where the press began, and the flag stays set: a finger that strays 30 pixels
    // and comes back is still no tap.
    if (e.type == InputType::MOVE && e.finger == _press_finger && glm::length(e.position - _press_pos) > TAP_MAX_MOVE) {
        _press_moved = true;
    }
    return false;
}

bool RoundInput::_unconsumed(const InputEvent& e) {
    // The camera reads every pointer event that reached the map.
    if (e.type == InputType::PRESS) {
        if (e.is_touch || e.button == MOUSE_LEFT) _rig.finger_down(e.finger, e.position, e.double_tap);
        const bool tap_button = e.is_touch || e.button == MOUSE_LEFT;
        // A second finger rules out both tap and long press. The -2 stays until the rig counts no
        // fingers down, so lifting one of two does not start a new press.
        if (_press_finger >= 0 && e.finger != _press_finger)
            _press_finger = -2;
        else if (_press_finger == -1 && tap_button) {
            _press_finger = e.finger;
            _press_pos = e.position;
            _press_moved = false;
            _press_time = _real_time;
            _press_tower = RoundPicker::tower_at(_level, _rig, e.position);
            // A tower wins over a trap, so at most one of the two pointers is set.
            _press_trap = _press_tower ? nullptr : RoundPicker::trap_at(_level, _rig, e.position);
        }
        return true;
    }
    if (e.type == InputType::RELEASE) {
        // The rig must hear of the release first, as the reset below reads its finger count.
        _rig.finger_up(e.finger);
        // Worked out before the reset clears _press_finger. An unmoved press of 0.3 seconds is a
        // tap, one of 0.5 is not.
        const bool tap = e.finger == _press_finger && !_press_moved && _real_time - _press_time < LONG_PRESS_SECONDS;
        if (_press_finger == e.finger || _rig.fingers_down() == 0) {
            _press_finger = -1;
            _press_tower = nullptr;
            _press_trap = nullptr;
        }
        if (tap && !_level.is_over() && tapped) tapped(e.position);
        return true;
    }
    if (e.type == InputType::MOVE && e.held) {
        if (!e.is_touch && e.button == MOUSE_RIGHT)
            _rig.mouse_rotate(e.delta.x);
        else
            _rig.finger_moved(e.finger, e.position, e.delta);
        return true;
    }
    if (e.type == InputType::WHEEL) {
        _rig.wheel(e.wheel.y);
        return true;
    }
    return false;
}

}  // namespace eld
