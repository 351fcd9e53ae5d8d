#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/tween.h"

namespace eld::engine {

// Runs every tween and one-shot timer. Game-time ones advance by the game clock's scaled time and
// stand still while the game is paused; unscaled ones advance by real time.
class Animator {
public:
    // A new, empty tween that starts running at the next update. With an owner it stops when the
    // owner's token expires (pass node->life()).
    TweenPtr tween();
    TweenPtr tween(std::weak_ptr<void> owner);

    // Calls fn once after `seconds` of game time (or real time when unscaled). Returns an id for
    // cancel(). With an owner, nothing happens when the owner is gone by then.
    int64_t after(double seconds, std::function<void()> fn, bool unscaled = false);
    int64_t after(double seconds, std::function<void()> fn, std::weak_ptr<void> owner, bool unscaled = false);
    bool cancel(int64_t timer_id);

    // One frame: game_dt is the scaled game time of the frame (0 while paused), real_dt the real time.
    void update(double game_dt, double real_dt);
    // Drops every tween and timer (when a screen closes).
    void clear();

    int tween_count() const { return int(_tweens.size() + _new_tweens.size()); }
    int timer_count() const { return int(_timers.size()); }

private:
    struct Timer {
        int64_t id;
        double left;
        std::function<void()> fn;
        std::weak_ptr<void> owner;
        bool bound;
        bool unscaled;
    };
    std::vector<TweenPtr> _tweens;
    // Tweens made during an update join at the next one, so the list is never changed mid-walk.
    std::vector<TweenPtr> _new_tweens;
    std::vector<Timer> _timers;
    std::vector<Timer> _new_timers;
    std::vector<Timer> _due;
    int64_t _next_id = 1;
    bool _updating = false;
};

// The process-wide animator; the app loop updates it once per frame.
Animator& animator();

}  // namespace eld::engine
