#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/core/math.h"

namespace eld::engine {

// A sequence of animation steps: property changes, waits and callbacks. Steps run one after the
// other; a step added right after parallel() runs together with the step before it. A property step
// reads its start value when it starts, so chained steps continue from where the last one ended.
//
//     animator().tween(node->life())
//         ->property(&node->scale, Vec3(2.0f), 0.25, Ease::QUAD_OUT)
//         ->parallel()->property(&material->albedo.a, 0.0f, 0.35)
//         ->callback([node] { node->queue_free(); });
//
// A tween bound to an owner (a node's life() or any weak pointer) stops silently when the owner is
// gone, so targets are never touched after they were destroyed.
class Tween {
public:
    Tween* property(float* target, float to, double duration, Ease curve = Ease::LINEAR);
    Tween* property(Vec2* target, Vec2 to, double duration, Ease curve = Ease::LINEAR);
    Tween* property(Vec3* target, Vec3 to, double duration, Ease curve = Ease::LINEAR);
    Tween* property(Vec4* target, Vec4 to, double duration, Ease curve = Ease::LINEAR);
    // Calls fn(k) with the eased progress 0..1 over the duration (any custom property).
    Tween* method(std::function<void(float)> fn, double duration, Ease curve = Ease::LINEAR);
    Tween* interval(double seconds);
    Tween* callback(std::function<void()> fn);
    // The next step starts together with the previous one.
    Tween* parallel();
    // Waits this long before the first step.
    Tween* delay(double seconds);
    // Runs on real time: goes on while the game is paused (menus, UI).
    Tween* unscaled();
    // Plays the whole sequence this many times (0 = forever).
    Tween* loops(int count);

    void kill() { _killed = true; }
    bool finished() const { return _done || _killed; }
    bool is_unscaled() const { return _unscaled; }

    // Advances by dt seconds; false once the tween is finished (or its owner died).
    bool advance(double dt);

    explicit Tween(std::weak_ptr<void> owner, bool bound) : _owner(std::move(owner)), _bound(bound) {}

private:
    struct Step {
        double duration = 0.0;
        Ease curve = Ease::LINEAR;
        // Called once when the step starts (reads start values).
        std::function<void()> start;
        // Called with the eased progress.
        std::function<void(float)> apply;
        std::function<void()> call;
        bool with_previous = false;
    };
    template <class T>
    Tween* _property(T* target, T to, double duration, Ease curve);
    Tween* _add(Step step);
    bool _owner_gone() const { return _bound && _owner.expired(); }

    std::weak_ptr<void> _owner;
    bool _bound = false;
    std::vector<Step> _steps;
    bool _next_parallel = false;
    double _delay = 0.0;
    bool _unscaled = false;
    int _loops = 1;
    int _loop_index = 0;
    // Index of the first step of the running group, and the time spent in it.
    size_t _group = 0;
    double _group_time = 0.0;
    bool _group_started = false;
    bool _done = false;
    bool _killed = false;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace eld::engine
