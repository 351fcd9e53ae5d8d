/*
 * Checks PathLine, which turns a list of points into a line addressed by distance travelled, and
 * the damage reduction by resistance. The queries work in both directions: position_at and
 * direction_at take a distance along the line, and closest turns a point back into such a distance
 * plus how far off the line it is. Lines with no points, one point or repeated points have to give
 * defined answers as well.
 */
#include "src/map/path_line.h"

#include <gtest/gtest.h>

#include <cmath>

#include "src/core/damage.h"

using eld::PathLine;
using eld::Vec2;

namespace {
void expect_vec(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
}
}  // namespace

TEST(PathLine, MeasuresSamplesAndPointsAlongAnLShapedRoute) {
    // The segments are 3 and 4 long, so distance 5 is 2 units up the second one, at (3, 2).
    PathLine line({{0, 0}, {3, 0}, {3, 4}});
    EXPECT_FLOAT_EQ(line.length(), 7.0f);
    const struct {
        float distance;
        Vec2 position, direction;
    } cases[] = {
        {3.0f, {3, 0}, {1, 0}},  // a vertex belongs to the segment ending there
        {5.0f, {3, 2}, {0, 1}},   {1.5f, {1.5f, 0}, {1, 0}}, {-2.0f, {0, 0}, {1, 0}},  // clamped to the start
        {100.0f, {3, 4}, {0, 1}},                                                      // clamped to the end
        {7.0f, {3, 4}, {0, 1}},
    };
    for (const auto& c : cases) {
        expect_vec(line.position_at(c.distance), c.position, "position");
        expect_vec(line.direction_at(c.distance), c.direction, "direction");
    }
}

TEST(PathLine, ClosestPointAlongAndOffTheRoute) {
    PathLine line({{0, 0}, {3, 0}, {3, 4}});
    expect_vec(line.closest({1, 1}), {1, 1}, "near first segment");
    // The first component is the distance along the line, 3 + 2 = 5, and the second is the
    // distance to it, also 2.
    expect_vec(line.closest({5, 2}), {5, 2}, "beside second segment");
    // The projection is clamped to the start, which leaves 0 along and the 3-4-5 distance of 5 off
    // the line.
    expect_vec(line.closest({-3, -4}), {0, 5}, "before the start");
    // (4, -1) is at distance sqrt(2) from the shared vertex (3, 0) on both segments: the lower wins.
    Vec2 tie = line.closest({4, -1});
    EXPECT_NEAR(tie.x, 3.0f, 1e-5f);
    EXPECT_NEAR(tie.y, std::sqrt(2.0f), 1e-5f);
}

TEST(PathLine, DegenerateLinesNeverDivideByZero) {
    PathLine empty;
    expect_vec(empty.position_at(3), {0, 0}, "empty position");
    EXPECT_FLOAT_EQ(empty.length(), 0.0f);
    PathLine one({{2, 5}});
    EXPECT_FLOAT_EQ(one.length(), 0.0f);
    expect_vec(one.position_at(10), {2, 5}, "one-point position");
    // One point defines no direction, so a fixed unit vector along x is returned.
    expect_vec(one.direction_at(1), {1, 0}, "one-point direction");
    EXPECT_FLOAT_EQ(one.closest({0, 0}).x, 0.0f);
    // Without segments there is nothing to be close to, and the infinite distance lets any real
    // line win a comparison.
    EXPECT_TRUE(std::isinf(one.closest({0, 0}).y));
    PathLine repeated({{1, 1}, {1, 1}, {4, 1}});
    EXPECT_FLOAT_EQ(repeated.length(), 3.0f);
    expect_vec(repeated.position_at(0), {1, 1}, "repeated start");
    // Distance 0 is where the zero-length first segment ends, and a vertex belongs to the segment
    // ending there. The direction is therefore zero rather than that of the next segment.
    expect_vec(repeated.direction_at(0), {0, 0}, "zero-length segment direction");
    expect_vec(repeated.position_at(1.5f), {2.5f, 1}, "past the repeat");
    expect_vec(repeated.closest({1, 3}), {0, 2}, "closest on repeated");
    // The total length is 0, so an unguarded interpolation would compute 0 / 0.
    EXPECT_FALSE(std::isnan(PathLine({{0, 0}, {0, 0}}).position_at(0.5f).x));
}

TEST(Damage, ArmourAndMagicResistanceByType) {
    using eld::Damage;
    EXPECT_FLOAT_EQ(Damage::after_resist(100, Damage::PHYSICAL, 0.3f, 0.9f), 70.0f);
    EXPECT_FLOAT_EQ(Damage::after_resist(100, Damage::MAGIC, 0.3f, 0.9f), 10.0f);
    // Mixed damage uses the mean of both resistances: (0.3 + 0.9) / 2 = 0.6, which leaves 40 of
    // 100.
    EXPECT_FLOAT_EQ(Damage::after_resist(100, Damage::MIXED, 0.3f, 0.9f), 40.0f);
    EXPECT_FLOAT_EQ(Damage::after_resist(100, 17, 0.3f, 0.9f), 40.0f);  // unknown types count as mixed
    EXPECT_FLOAT_EQ(Damage::after_resist(50, Damage::PHYSICAL, 0.0f, 0.0f), 50.0f);
}
