/*
 * Checks that a cursor which keeps state between lookups gives the same position and direction as
 * asking the route itself. One cursor is reused for a whole run of distances, so whatever it
 * remembers from the last lookup is tried on forward, backward, repeated and out-of-range moves.
 */
#include "src/enemies/route_cursor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"

using namespace eld;

// The cursor must give exactly what the route gives, whichever way the distance moves.
TEST(RouteCursorTest, MatchesTheRouteExactly) {
    std::vector<Vec2> winding;
    for (int i = 0; i < 40; ++i) winding.emplace_back(i * 1.1f, 14.0f + 4.0f * std::sin(i * 0.45f));
    const PathLine lines[] = {
        PathLine(winding),
        // Repeated points (zero-length segments) at the start, middle and end.
        PathLine(std::vector<Vec2>{{0, 0}, {0, 0}, {3, 0}, {3, 0}, {3, 4}, {3, 4}}),
        PathLine(std::vector<Vec2>{{2, 2}}),
        PathLine(std::vector<Vec2>{}),
    };
    for (const PathLine& line : lines) {
        // One cursor serves the whole list of distances; a fresh one per lookup would never meet
        // its own leftover state.
        RouteCursor cursor;
        std::vector<float> distances = {0.0f, 3.0f, 3.0f, 5.0f, 2.0f, 7.0f, -2.0f, 100.0f, 1.5f};
        engine::Pcg32 rng(5);
        float d = 0.0f;
        for (int i = 0; i < 300; ++i) {  // mostly forward in small steps, sometimes back
            d += static_cast<float>(rng.uniform_real(-0.3, 1.0));
            distances.push_back(d);
        }
        // Adds the distances of the route's own points, where one segment hands over to the next.
        // Writing i + 1 < size() keeps the empty route from wrapping below zero.
        for (size_t i = 0; i + 1 < line.points().size(); ++i) distances.push_back(line.closest(line.points()[i + 1]).x);
        for (float x : distances) {
            Vec2 pos, dir;
            cursor.locate(line, x, pos, dir);
            ASSERT_EQ(pos, line.position_at(x)) << "distance " << x;
            ASSERT_EQ(dir, line.direction_at(x)) << "distance " << x;
        }
    }
}

TEST(RouteCursorTest, FollowsAChangeOfRoute) {
    PathLine a(std::vector<Vec2>{{0, 0}, {10, 0}});
    PathLine b(std::vector<Vec2>{{0, 0}, {0, 10}});
    RouteCursor cursor;
    Vec2 pos, dir;
    cursor.locate(a, 4.0f, pos, dir);
    EXPECT_EQ(pos, Vec2(4, 0));
    // Same distance as before, so a cursor that compared only distances would still answer (4, 0).
    cursor.locate(b, 4.0f, pos, dir);
    EXPECT_EQ(pos, Vec2(0, 4));
    EXPECT_EQ(dir, Vec2(0, 1));
}
