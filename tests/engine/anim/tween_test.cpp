/*
 * Drives tweens, timers and the game clock by hand with chosen time steps, so results are exact
 * and no real time passes. Animator::update takes game time first and real time second; tweens and
 * timers use the first unless marked unscaled. The cases cover how leftover time flows from step
 * to step, and how an owner's end, a kill or a cancel stops pending work.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/ease.h"
#include "engine/core/clock.h"

using namespace eld;
using namespace eld::engine;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::LINEAR, Ease::QUAD_IN, Ease::QUAD_OUT, Ease::QUAD_IN_OUT, Ease::CUBIC_IN, Ease::CUBIC_OUT,
                   Ease::SINE_IN_OUT, Ease::BACK_OUT, Ease::ELASTIC_OUT}) {
        EXPECT_NEAR(ease(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(ease(e, 1.0f), 1.0f, 1e-5f);
        EXPECT_NEAR(ease(e, 2.0f), 1.0f, 1e-5f);  // clamped
    }
    // At the midpoint an easing-in curve is still behind the linear one and an easing-out curve is
    // ahead of it.
    EXPECT_LT(ease(Ease::QUAD_IN, 0.5f), 0.5f);
    EXPECT_GT(ease(Ease::QUAD_OUT, 0.5f), 0.5f);
}

TEST(Tween, SequenceWithDelayParallelStepAndCallback) {
    Animator a;
    float x = 0.0f;
    Vec3 s(1.0f);
    std::string log;
    a.tween()
        ->delay(0.5)
        ->property(&x, 10.0f, 1.0)
        ->parallel()
        ->property(&s, Vec3(3.0f), 0.5)
        ->callback([&] { log += "a"; })
        ->property(&x, 0.0f, 1.0);
    a.update(0.5, 0.5);  // delay used up
    EXPECT_FLOAT_EQ(x, 0.0f);
    a.update(0.5, 0.5);
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    EXPECT_NEAR(s.x, 3.0f, 1e-4f);  // the shorter parallel step is done
    EXPECT_EQ(log, "");
    // The x step has 0.5 s left and uses half of this update; the other 0.5 s carries into the
    // step back to 0, so x goes 5, 10, then 5 again.
    a.update(1.0, 1.0);  // first group ends, callback runs, the next step starts from 10
    EXPECT_EQ(log, "a");
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    // Only 0.5 s remained, so the extra 0.1 s must not push x below 0, and the finished tween
    // leaves the animator.
    a.update(0.6, 0.6);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_EQ(a.tween_count(), 0);
}

TEST(Tween, OwnerGoneStopsTheTweenWithoutTouchingTheTarget) {
    Animator a;
    auto owner = std::make_shared<float>(0.0f);
    float* target = owner.get();
    // The animator is given the owner but must not keep it alive, or reset() below would not free
    // the target.
    a.tween(owner)->property(target, 1.0f, 1.0);
    a.update(0.5, 0.5);
    EXPECT_NEAR(*owner, 0.5f, 1e-5f);
    owner.reset();  // ASan catches any write after this
    a.update(0.5, 0.5);
    EXPECT_EQ(a.tween_count(), 0);
}

TEST(Tween, CallbackKillingItsOwnTweenEndsIt) {
    Animator a;
    float x = 0.0f;
    TweenPtr t = a.tween();
    // The update still has its full 0.5 s when the callback runs, so x stays 0 only if the kill is
    // noticed before the next step starts.
    t->callback([&] { t->kill(); })->property(&x, 1.0f, 1.0);
    a.update(0.5, 0.5);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_TRUE(t->finished());
}

TEST(Tween, LoopsAndUnscaledTime) {
    Animator a;
    int calls = 0;
    a.tween()->interval(0.25)->callback([&] { ++calls; })->loops(3);
    float ui = 0.0f;
    a.tween()->unscaled()->property(&ui, 1.0f, 1.0);
    // Paused game: game time 0, real time runs.
    a.update(0.0, 0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(ui, 0.5f, 1e-5f);
    // Three loops need 3 * 0.25 = 0.75 s, which fits in the one step of 1.0 s.
    a.update(1.0, 0.0);  // one big step runs all three loops
    EXPECT_EQ(calls, 3);
}

TEST(Timers, FireOnceInDueOrderOnGameTimeAndCanBeCancelled) {
    Animator a;
    std::string log;
    a.after(1.0, [&] { log += "b"; });
    a.after(0.5, [&] { log += "a"; });
    int64_t c = a.after(0.7, [&] { log += "x"; });
    a.after(0.2, [&] { log += "u"; }, /*unscaled=*/true);
    EXPECT_TRUE(a.cancel(c));
    EXPECT_FALSE(a.cancel(c));
    a.update(0.0, 0.3);  // paused game: only the real-time timer
    EXPECT_EQ(log, "u");
    // Both remaining timers are due within this step; "a" (0.5 s) comes before "b" (1.0 s)
    // although it was added later, and the cancelled "x" stays out.
    a.update(2.0, 2.0);
    EXPECT_EQ(log, "uab");
    a.update(2.0, 2.0);
    EXPECT_EQ(log, "uab");
    EXPECT_EQ(a.timer_count(), 0);
}

TEST(Timers, OwnerGoneMeansNoCallAndCallbacksMayStartTimers) {
    Animator a;
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    a.after(0.1, [&] { ++calls; }, owner);
    owner.reset();
    a.after(0.1, [&] {
        ++calls;
        a.after(0.1, [&] { calls += 10; });
    });
    // The timer started inside the callback waits for the next update, so calls is 1 here and 1 +
    // 10 = 11 after it.
    a.update(0.2, 0.2);
    EXPECT_EQ(calls, 1);
    a.update(0.2, 0.2);
    EXPECT_EQ(calls, 11);
}

TEST(GameClock, PauseAndTimeScaleDriveGameTime) {
    GameClock c;
    EXPECT_DOUBLE_EQ(c.advance(0.5), 0.5);
    c.set_time_scale(2.0);
    EXPECT_DOUBLE_EQ(c.advance(0.5), 1.0);
    c.set_paused(true);
    EXPECT_DOUBLE_EQ(c.advance(0.5), 0.0);
    // The sum of what advance returned: 0.5 + 1.0 + 0.0.
    EXPECT_DOUBLE_EQ(c.now(), 1.5);
}
