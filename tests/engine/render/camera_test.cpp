/*
 * Checks that the camera converts between screen pixels and ground points consistently in both
 * directions. Ground points are Vec2, whose y is the world z, and an optional height moves the
 * plane they lie on. Conversions without an answer, above the horizon or behind the eye, give an
 * empty optional.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"

using eld::Vec2;
using eld::Vec3;
using eld::engine::Camera;

namespace {

Camera looking_down_at_origin() {
    Camera c;
    c.look_at(Vec3(0.0f, 10.0f, 10.0f), Vec3(0.0f));
    return c;
}

}  // namespace

TEST(Camera, CentrePixelRayHitsTheTarget) {
    Camera c = looking_down_at_origin();
    auto hit = c.screen_to_ground({640.0f, 360.0f}, {1280.0f, 720.0f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->x, 0.0f, 1e-3f);
    EXPECT_NEAR(hit->y, 0.0f, 1e-3f);
}

TEST(Camera, GroundToScreenAndBackAgreeAcrossTheView) {
    Camera c = looking_down_at_origin();
    c.fov_y = 60.0f;
    const Vec2 size(1280.0f, 720.0f);
    const Vec2 points[] = {{0, 0}, {3, -2}, {-5, 4}, {7.5f, 1.25f}};
    const float heights[] = {0.0f, 1.5f};
    for (float h : heights) {
        for (Vec2 g : points) {
            // The same height must go into both calls; the ray back would otherwise meet another
            // plane at another point.
            auto px = c.ground_to_screen(g, size, h);
            ASSERT_TRUE(px.has_value());
            auto back = c.screen_to_ground(*px, size, h);
            ASSERT_TRUE(back.has_value());
            EXPECT_NEAR(back->x, g.x, 1e-2f) << "height " << h;
            EXPECT_NEAR(back->y, g.y, 1e-2f) << "height " << h;
        }
    }
}

TEST(Camera, ScreenDirectionsFollowTheView) {
    Camera c = looking_down_at_origin();
    const Vec2 size(800.0f, 600.0f);
    // +x on the ground is to the right, nearer ground (+z towards the eye) is lower on screen.
    auto right = c.ground_to_screen({2, 0}, size);
    auto near_pt = c.ground_to_screen({0, 2}, size);
    ASSERT_TRUE(right && near_pt);
    EXPECT_GT(right->x, 400.0f);
    EXPECT_NEAR(right->y, 300.0f, 40.0f);
    EXPECT_GT(near_pt->y, 300.0f);
}

TEST(Camera, NoGroundHitAboveTheHorizonAndNoPixelBehindTheEye) {
    Camera c;
    // With a level view the horizon runs through the middle row, y = 240, so row 10 looks at the
    // sky and row 470 at the ground.
    c.look_at(Vec3(0.0f, 2.0f, 0.0f), Vec3(0.0f, 2.0f, -10.0f));  // level view
    const Vec2 size(640.0f, 480.0f);
    EXPECT_FALSE(c.screen_to_ground({320.0f, 10.0f}, size).has_value());  // sky
    EXPECT_TRUE(c.screen_to_ground({320.0f, 470.0f}, size).has_value());  // ground below
    // The eye looks along -z from z = 0, so z = 5 is behind it.
    EXPECT_FALSE(c.world_to_screen(Vec3(0.0f, 2.0f, 5.0f), size).has_value());
}

TEST(Camera, StraightDownViewStaysUsable) {
    Camera c;
    // The view direction is parallel to the y axis here, where a look-at built with y as its up
    // vector has no defined sideways direction.
    c.look_at(Vec3(1.0f, 20.0f, 1.0f), Vec3(1.0f, 0.0f, 1.0f));
    auto hit = c.screen_to_ground({100.0f, 100.0f}, {200.0f, 200.0f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->x, 1.0f, 1e-3f);
    EXPECT_NEAR(hit->y, 1.0f, 1e-3f);
}
