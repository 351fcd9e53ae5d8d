#pragma once
#include "engine/core/math.h"
#include "src/map/path_line.h"

namespace eld {

// Remembers the route segment of the last lookup, so that a monster walking forward finds its point
// and heading without searching the route each frame. Results equal PathLine's position_at and
// direction_at exactly: the segment bounds are summed in the same order as the route sums them.
class RouteCursor {
public:
    // Point and unit heading at a distance along the line (clamped to the line).
    void locate(const PathLine& line, float distance, Vec2& position, Vec2& direction);

private:
    const PathLine* _line = nullptr;
    // Length of _line when it was entered; tells a new line at a reused address apart.
    float _line_length = -1.0f;
    int _seg = 0;
    // Arc length at the start and the end of segment _seg.
    float _start = 0.0f;
    float _end = 0.0f;
    // Unit vector of segment _seg (zero for a zero-length segment).
    Vec2 _dir{1.0f, 0.0f};

    void _reset(const PathLine& line);
    void _enter(const PathLine& line, int seg);
};

}  // namespace eld
