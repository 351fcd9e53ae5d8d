/*
 * Builds a list of steps through chained calls and plays it in advance(). Neighbouring steps
 * joined by parallel() form a group; a group starts together, lasts as long as its longest step
 * and fires its callbacks at the end. Steps are stored through _add, which settles whether a step
 * joins the one before. Time left over from one group is spent in the next within the same call.
 */
#include "engine/anim/tween.h"

#include <algorithm>

namespace eld::engine {

template <class T>
Tween* Tween::_property(T* target, T to, double duration, Ease curve) {
    // start and apply are separate closures and need the same start value, so it lives in shared
    // memory; it is filled when the step begins, not when it is added.
    auto from = std::make_shared<T>();
    Step s;
    s.duration = duration;
    s.curve = curve;
    s.start = [target, from] { *from = *target; };
    s.apply = [target, from, to](float k) { *target = *from + (to - *from) * k; };
    return _add(std::move(s));
}

Tween* Tween::property(float* target, float to, double duration, Ease curve) {
    return _property(target, to, duration, curve);
}
Tween* Tween::property(Vec2* target, Vec2 to, double duration, Ease curve) {
    return _property(target, to, duration, curve);
}
Tween* Tween::property(Vec3* target, Vec3 to, double duration, Ease curve) {
    return _property(target, to, duration, curve);
}
Tween* Tween::property(Vec4* target, Vec4 to, double duration, Ease curve) {
    return _property(target, to, duration, curve);
}

Tween* Tween::method(std::function<void(float)> fn, double duration, Ease curve) {
    Step s;
    s.duration = duration;
    s.curve = curve;
    s.apply = std::move(fn);
    return _add(std::move(s));
}

Tween* Tween::interval(double seconds) {
    Step s;
    s.duration = seconds;
    return _add(std::move(s));
}

Tween* Tween::callback(std::function<void()> fn) {
    Step s;
    s.call = std::move(fn);
    return _add(std::move(s));
}

Tween* Tween::parallel() {
    _next_parallel = true;
    return this;
}

Tween* Tween::delay(double seconds) {
    _delay = std::max(seconds, 0.0);
    return this;
}

Tween* Tween::unscaled() {
    _unscaled = true;
    return this;
}

Tween* Tween::loops(int count) {
    _loops = std::max(count, 0);
    return this;
}

Tween* Tween::_add(Step step) {
    step.duration = std::max(step.duration, 0.0);
    // parallel() before the first step has no effect, as there is nothing to join.
    step.with_previous = _next_parallel && !_steps.empty();
    _next_parallel = false;
    _steps.push_back(std::move(step));
    return this;
}

bool Tween::advance(double dt) {
    if (_killed || _done) return false;
    if (_owner_gone()) {
        _killed = true;
        return false;
    }
    if (_delay > 0.0) {
        double used = std::min(_delay, dt);
        _delay -= used;
        // With 0.1 s of delay left and a dt of 0.25, the steps get the remaining 0.15 in this
        // call.
        dt -= used;
        if (_delay > 0.0) return true;
    }
    // A group may finish within dt; the remaining time flows into the next group. The guard stops an
    // endless loop of zero-length steps.
    for (int guard = 0; guard < 10000; ++guard) {
        if (_group >= _steps.size()) {
            // loops(3) replays at index 1 and 2 and ends at 3; with 0 the index is never touched.
            // A replay runs start again, so properties begin from their current values.
            if (_loops == 0 || ++_loop_index < _loops) {
                if (_steps.empty()) break;
                _group = 0;
                _group_time = 0.0;
                _group_started = false;
                continue;
            }
            _done = true;
            return false;
        }
        size_t end = _group + 1;
        while (end < _steps.size() && _steps[end].with_previous) ++end;
        if (!_group_started) {
            _group_started = true;
            for (size_t i = _group; i < end; ++i) {
                if (_steps[i].start) _steps[i].start();
            }
        }
        double length = 0.0;
        for (size_t i = _group; i < end; ++i) length = std::max(length, _steps[i].duration);
        double t = std::min(_group_time + dt, length);
        dt -= t - _group_time;
        _group_time = t;
        for (size_t i = _group; i < end; ++i) {
            Step& s = _steps[i];
            if (!s.apply) continue;
            // With steps of 0.2 and 0.5 s in a group, the shorter one keeps getting progress 1
            // from 0.2 s on. A zero-length step jumps to its end at once.
            float k = s.duration > 0.0 ? float(std::min(t / s.duration, 1.0)) : 1.0f;
            s.apply(ease(s.curve, k));
        }
        if (t < length) return true;
        for (size_t i = _group; i < end; ++i) {
            if (_steps[i].call) {
                _steps[i].call();
                // A callback may kill this tween or destroy its owner.
                if (_killed || _owner_gone()) {
                    _killed = true;
                    return false;
                }
            }
        }
        _group = end;
        _group_time = 0.0;
        _group_started = false;
        // If the last group has just ended, the loop goes round once more even without time left,
        // so the tween is finished or rewound in this call.
        if (dt <= 0.0 && _group < _steps.size()) return true;
    }
    _done = true;
    return false;
}

}  // namespace eld::engine
