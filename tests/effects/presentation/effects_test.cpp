/*
 * Checks that a lightning bolt is built only between points that are apart, and that a vertical
 * one gets valid rotations.
 */
#include "src/effects/presentation/effects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/render/node.h"

namespace eld {
namespace {

TEST(Effects, BoltNeedsTwoDistinctPointsAndStandsUpright) {
    ShapeKit kit;
    Effects fx(kit);
    engine::Node world;
    // The points lie under 0.002 apart, too close to give a direction.
    fx.bolt(world, Vec3(1.0f), Vec3(1.0f) + Vec3(0.001f), std::nullopt, 0.12f);
    EXPECT_TRUE(world.children().empty());
    // Straight down is the edge case: a rotation built from a cross product with the up axis would
    // degenerate to NaN.
    fx.bolt(world, Vec3(2.0f, 8.0f, 2.0f), Vec3(2.0f, 0.0f, 2.0f), std::nullopt, 0.12f);
    ASSERT_EQ(world.children().size(), 1u);
    for (const auto& part : world.children()[0]->children()) {
        const glm::quat q = part->rotation;
        EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w));
    }
    engine::animator().clear();
}

}  // namespace
}  // namespace eld
