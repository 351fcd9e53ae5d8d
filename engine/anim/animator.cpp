/*
 * Keeps tweens and timers in lists and moves them on once per update: newly made ones join first,
 * then tweens advance, then timers count down and those that are due fire. Whatever a callback
 * starts waits in the _new lists until the next update, so a timer of zero seconds set by a
 * callback fires a frame later. An empty fn marks a timer as dead throughout.
 */
#include "engine/anim/animator.h"

#include <algorithm>

namespace eld::engine {

TweenPtr Animator::tween() {
    auto t = std::make_shared<Tween>(std::weak_ptr<void>(), false);
    _new_tweens.push_back(t);
    return t;
}

TweenPtr Animator::tween(std::weak_ptr<void> owner) {
    auto t = std::make_shared<Tween>(std::move(owner), true);
    _new_tweens.push_back(t);
    return t;
}

int64_t Animator::after(double seconds, std::function<void()> fn, bool unscaled) {
    int64_t id = _next_id++;
    _new_timers.push_back({id, std::max(seconds, 0.0), std::move(fn), {}, false, unscaled});
    return id;
}

int64_t Animator::after(double seconds, std::function<void()> fn, std::weak_ptr<void> owner, bool unscaled) {
    int64_t id = _next_id++;
    _new_timers.push_back({id, std::max(seconds, 0.0), std::move(fn), std::move(owner), true, unscaled});
    return id;
}

// Searches _due as well, so a firing callback can still stop another timer due in the same update.
// A timer that is firing or has fired gives false.
bool Animator::cancel(int64_t timer_id) {
    for (auto* list : {&_timers, &_new_timers, &_due}) {
        for (Timer& t : *list) {
            if (t.id == timer_id && t.fn) {
                t.fn = nullptr;
                return true;
            }
        }
    }
    return false;
}

void Animator::update(double game_dt, double real_dt) {
    if (_updating) return;
    _updating = true;
    for (auto& t : _new_tweens) _tweens.push_back(std::move(t));
    _new_tweens.clear();
    for (auto& t : _new_timers) _timers.push_back(std::move(t));
    _new_timers.clear();

    for (TweenPtr& t : _tweens) {
        if (!t->advance(t->is_unscaled() ? real_dt : game_dt)) t.reset();
    }
    std::erase_if(_tweens, [](const TweenPtr& t) { return !t; });

    // Due timers fire in the order they are due, after the list is settled, so a callback may start
    // or cancel timers freely.
    _due.clear();
    for (Timer& t : _timers) {
        if (!t.fn) continue;
        t.left -= t.unscaled ? real_dt : game_dt;
        if (t.left <= 0.0) {
            _due.push_back(std::move(t));
            t.fn = nullptr;
        }
    }
    std::erase_if(_timers, [](const Timer& t) { return !t.fn; });
    // left is zero or below here, and the lower value was due earlier: -0.03 fires before -0.01.
    // Equal values keep their creation order.
    std::stable_sort(_due.begin(), _due.end(), [](const Timer& a, const Timer& b) { return a.left < b.left; });
    for (size_t i = 0; i < _due.size(); ++i) {
        if (!_due[i].fn || (_due[i].bound && _due[i].owner.expired())) continue;
        // Moved to a local because fn may call clear(), which destroys the entries of _due while
        // the call is still running.
        auto fn = std::move(_due[i].fn);
        _due[i].fn = nullptr;
        fn();
    }
    _due.clear();
    _updating = false;
}

void Animator::clear() {
    _tweens.clear();
    _new_tweens.clear();
    _timers.clear();
    _new_timers.clear();
    _due.clear();
}

Animator& animator() {
    static Animator a;
    return a;
}

}  // namespace eld::engine
