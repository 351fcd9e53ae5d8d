#pragma once
#include <vector>

#include "engine/core/math.h"

namespace eld {

// A route across the map as a polyline on the ground plane, measured by arc length. Monsters, traps
// and guardians hold a distance along it; objects are on the same route when they hold the same
// instance, so routes are shared by reference and never change after construction.
class PathLine {
public:
    explicit PathLine(std::vector<Vec2> points = {});

    const std::vector<Vec2>& points() const { return _points; }
    float length() const { return _cumulative.empty() ? 0.0f : _cumulative.back(); }
    Vec2 position_at(float distance) const;
    Vec2 direction_at(float distance) const;
    // x: distance along the route of the nearest route point to p; y: distance from p to it.
    Vec2 closest(Vec2 p) const;

private:
    std::vector<Vec2> _points;
    // Arc length from point 0 to each point.
    std::vector<float> _cumulative;

    int _segment_at(float clamped_distance) const;
};

}  // namespace eld
