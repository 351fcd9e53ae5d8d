#pragma once
// The round screen's touches and clicks: camera gestures, taps, long presses and drags.
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace eld {

namespace engine {
struct InputEvent;
}
class BuildDrag;
class CameraRig;
class Level;
class LevelHud;
class SpellDrag;
class TowerLogic;
class TrapDrag;
class TrapLogic;

// Sits in the input router twice: a first look (before the controls) that feeds a running build
// drag, and an unconsumed hook (after them) that steers the camera and tells taps and long presses
// on the map apart. What a tap or a long press does is the screen's.
class RoundInput {
public:
    // A press that moves farther than this is no tap.
    static constexpr float TAP_MAX_MOVE = 24.0f;
    // Holding a tower this long picks it up to move it.
    static constexpr double LONG_PRESS_SECONDS = 0.45;

    std::function<void(Vec2)> tapped;
    std::function<void(TowerLogic&, Vec2)> held;
    // Holding a trap (with no tower under the finger) picks it up.
    std::function<void(TrapLogic&, Vec2)> held_trap;
    // The finger of a build drag lifted.
    std::function<void(Vec2)> drag_released;

    RoundInput(Level& level, LevelHud& hud, CameraRig& rig, BuildDrag& drag);
    ~RoundInput();
    RoundInput(const RoundInput&) = delete;
    RoundInput& operator=(const RoundInput&) = delete;

    // The trap drag shares the routing of the build drag.
    void set_trap_drag(TrapDrag* drag) { _trap_drag = drag; }
    // Runs the long-press test on the screen's running clock.
    void update(double real_dt);
    // Forgets the tracked press (a drag or move took the finger over).
    void forget_press() { _press_finger = -1; }
    // The last pointer position seen, in UI pixels.
    Vec2 pointer() const { return _pointer; }
    // A running spell drag takes the finger like a build drag; its release goes to spell_released.
    void set_spell_drag(SpellDrag* drag) { _spell = drag; }
    std::function<void(Vec2)> spell_released;

private:
    Level& _level;
    LevelHud& _hud;
    CameraRig& _rig;
    BuildDrag& _drag;
    SpellDrag* _spell = nullptr;
    std::vector<int> _router_ids;
    // Press tracking for taps: finger number (-1 none, -2 a second finger went down).
    int _press_finger = -1;
    Vec2 _press_pos{0.0f};
    bool _press_moved = false;
    Vec2 _pointer{0.0f};
    // The tower under the tracked press, the press's start on the running clock.
    TowerLogic* _press_tower = nullptr;
    TrapLogic* _press_trap = nullptr;
    TrapDrag* _trap_drag = nullptr;
    double _press_time = 0.0;
    double _real_time = 0.0;

    bool _first_look(const engine::InputEvent& e);
    bool _unconsumed(const engine::InputEvent& e);
    bool _dragging() const;
};

}  // namespace eld
