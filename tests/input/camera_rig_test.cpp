// Gestures of the round camera: pinch, turn, pan within bounds, double tap and rays off the ground.
#include <gtest/gtest.h>

#include <cmath>

#include "src/input/camera_rig.h"

namespace eld {
namespace {

CameraRig make_rig() {
    CameraRig rig;
    rig.set_viewport({1920.0f, 1080.0f});
    rig.setup({0.0f, 0.0f}, {48.0f, 28.0f}, {24.0f, 0.0f, 15.4f}, 42.0f);
    return rig;
}

TEST(CameraRig, PinchScalesDistanceWithinLimits) {
    struct Case {
        Vec2 second_to;  // where the second finger ends (first stays at 900,540, second starts at 1100,540)
        float expected;
    };
    // Half as far apart doubles (capped at 60); twice as far halves; far spread stops at 10.
    const Case cases[] = {{{1000.0f, 540.0f}, 60.0f}, {{1300.0f, 540.0f}, 21.0f}, {{1900.0f, 540.0f}, 10.0f}};
    for (const Case& c : cases) {
        CameraRig rig = make_rig();
        rig.finger_down(0, {900.0f, 540.0f}, false);
        rig.finger_down(1, {1100.0f, 540.0f}, false);
        rig.finger_moved(1, c.second_to, c.second_to - Vec2(1100.0f, 540.0f));
        EXPECT_NEAR(rig.distance(), c.expected, 0.01f) << c.second_to.x;
    }
    CameraRig rig = make_rig();
    rig.min_distance = 10.0f;
    rig.finger_down(0, {900.0f, 540.0f}, false);
    rig.finger_down(1, {1000.0f, 540.0f}, false);
    rig.finger_moved(1, {950.0f, 540.0f}, {-50.0f, 0.0f});
    EXPECT_NEAR(rig.distance(), 60.0f, 0.01f);
}

TEST(CameraRig, TwoFingerTurnRotatesByTheAngle) {
    CameraRig rig = make_rig();
    const Vec2 centre{960.0f, 540.0f};
    rig.finger_down(0, centre, false);
    rig.finger_down(1, centre + Vec2(200.0f, 0.0f), false);
    const float a = glm::radians(30.0f);
    const Vec2 to = centre + Vec2(std::cos(a), std::sin(a)) * 200.0f;
    rig.finger_moved(1, to, to - (centre + Vec2(200.0f, 0.0f)));
    EXPECT_NEAR(std::abs(rig.yaw()), a, 1e-3f);
    EXPECT_NEAR(rig.distance(), 42.0f, 0.01f);
    // The eye circles the target at the same distance.
    EXPECT_NEAR(glm::length(rig.eye() - rig.target()), 42.0f, 0.01f);
}

TEST(CameraRig, OneFingerPanKeepsGroundUnderFingerAndStopsAtBounds) {
    CameraRig rig = make_rig();
    const Vec2 from{960.0f, 600.0f}, to{1060.0f, 650.0f};
    const auto ground_before = rig.screen_to_ground(from);
    ASSERT_TRUE(ground_before);
    rig.finger_down(0, from, false);
    rig.finger_moved(0, to, to - from);
    const auto ground_after = rig.screen_to_ground(to);
    ASSERT_TRUE(ground_after);
    EXPECT_NEAR(ground_after->x, ground_before->x, 0.05f);
    EXPECT_NEAR(ground_after->y, ground_before->y, 0.05f);

    // A long drag to the left stops with the target on the right bound.
    rig.finger_up(0);
    for (int stroke = 0; stroke < 6; ++stroke) {
        rig.finger_down(0, {1500.0f, 600.0f}, false);
        for (int i = 1; i <= 80; ++i) rig.finger_moved(0, {1500.0f - float(i) * 10.0f, 600.0f}, {-10.0f, 0.0f});
        rig.finger_up(0);
    }
    EXPECT_FLOAT_EQ(rig.target().x, 48.0f);
    EXPECT_GE(rig.target().z, 0.0f);
    EXPECT_LE(rig.target().z, 28.0f);
}

TEST(CameraRig, DoubleTapResetsOnlyWithOneFinger) {
    CameraRig rig = make_rig();
    rig.wheel(1.0f);
    rig.mouse_rotate(100.0f);
    EXPECT_NEAR(rig.distance(), 42.0f * 0.9f, 1e-3f);
    EXPECT_NEAR(rig.yaw(), -0.8f, 1e-4f);
    rig.finger_down(0, {500.0f, 500.0f}, false);
    rig.finger_down(1, {600.0f, 500.0f}, true);
    EXPECT_NEAR(rig.distance(), 42.0f * 0.9f, 1e-3f);
    rig.finger_up(0);
    rig.finger_up(1);
    rig.finger_down(0, {500.0f, 500.0f}, true);
    EXPECT_NEAR(rig.distance(), 42.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rig.yaw(), 0.0f);
    rig.wheel(-1.0f);
    EXPECT_NEAR(rig.distance(), 42.0f * 1.1f, 1e-3f);
}

TEST(CameraRig, RayAboveHorizonMissesAndDoesNotPan) {
    CameraRig rig = make_rig();
    rig.pitch_deg = 10.0f;
    rig.reset_view();
    // The top row looks above the horizon at a flat pitch.
    EXPECT_FALSE(rig.screen_to_ground({960.0f, 0.0f}));
    const Vec3 before = rig.target();
    rig.pan({960.0f, 0.0f}, {960.0f, 900.0f});
    EXPECT_EQ(rig.target(), before);
    // Ground and screen projections agree.
    const auto g = rig.screen_to_ground({700.0f, 800.0f});
    ASSERT_TRUE(g);
    const auto s = rig.world_to_screen({g->x, 0.0f, g->y});
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->x, 700.0f, 0.5f);
    EXPECT_NEAR(s->y, 800.0f, 0.5f);
}

}  // namespace
// The start view shows the whole map across on phones and on 4:3 tablets alike.
TEST(CameraRig, StartViewShowsTheMapsWidthOnEveryScreenShape) {
    const Vec2 screens[] = {{1920.0f, 1080.0f}, {2400.0f, 1080.0f}, {1440.0f, 1080.0f}};
    for (Vec2 screen : screens) {
        CameraRig rig;
        rig.set_viewport(screen);
        rig.setup({0.0f, 0.0f}, {48.0f, 28.0f}, {24.0f, 0.0f, 15.4f}, 42.0f);
        for (Vec3 corner : {Vec3(0, 0, 0), Vec3(48, 0, 0), Vec3(0, 0, 28), Vec3(48, 0, 28)}) {
            const auto at = rig.world_to_screen(corner);
            ASSERT_TRUE(at);
            EXPECT_GE(at->x, 0.0f) << screen.x << "x" << screen.y << " corner " << corner.x << "," << corner.z;
            EXPECT_LE(at->x, screen.x) << screen.x << "x" << screen.y << " corner " << corner.x << "," << corner.z;
        }
    }
    CameraRig wide;
    wide.set_viewport({2400.0f, 1080.0f});
    EXPECT_FLOAT_EQ(wide.fov_y_deg(), CameraRig::FOV_DEG);
}

}  // namespace eld
