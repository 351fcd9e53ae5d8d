/*
 * Measures a polyline by the distance travelled along it, turning such a distance into a point or
 * heading, and a free point back into the distance of the nearest spot. Both directions rely on
 * running lengths summed once at construction, so _points and _cumulative must keep matching
 * indices.
 */
#include "src/map/path_line.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eld {

PathLine::PathLine(std::vector<Vec2> points) : _points(std::move(points)) {
    _cumulative.reserve(_points.size());
    float total = 0.0f;
    for (size_t i = 0; i < _points.size(); ++i) {
        if (i > 0) total += glm::length(_points[i] - _points[i - 1]);
        _cumulative.push_back(total);
    }
}

// Needs at least two points, as the search starts at entry 1; both callers check this first. With
// running lengths 0, 3, 7, a distance of 5 stops at entry 2 and gives segment 1.
int PathLine::_segment_at(float d) const {
    // First cumulative entry (from 1) not below d: a distance exactly on a vertex belongs to the
    // segment that ends there.
    auto it = std::lower_bound(_cumulative.begin() + 1, _cumulative.end(), d);
    if (it == _cumulative.end()) return std::max(0, static_cast<int>(_points.size()) - 2);
    return static_cast<int>(it - _cumulative.begin()) - 1;
}

Vec2 PathLine::position_at(float distance) const {
    if (_points.size() < 2) return _points.empty() ? Vec2(0.0f) : _points[0];
    float d = std::clamp(distance, 0.0f, length());
    int i = _segment_at(d);
    float seg = _cumulative[i + 1] - _cumulative[i];
    float t = seg > 0.0f ? (d - _cumulative[i]) / seg : 0.0f;
    return _points[i] + (_points[i + 1] - _points[i]) * t;
}

Vec2 PathLine::direction_at(float distance) const {
    if (_points.size() < 2) return {1.0f, 0.0f};
    int i = _segment_at(std::clamp(distance, 0.0f, length()));
    Vec2 delta = _points[i + 1] - _points[i];
    float len = glm::length(delta);
    // At distance 0 on a line that opens with two equal points, the heading is the zero vector,
    // not a unit one.
    return len > 0.0f ? delta / len : Vec2(0.0f);
}

Vec2 PathLine::closest(Vec2 p) const {
    // x is the distance along the line, y the gap to p; even a single point reports an infinite
    // gap.
    if (_points.size() < 2) return {0.0f, std::numeric_limits<float>::infinity()};
    float best_d = std::numeric_limits<float>::infinity();
    float best_s = 0.0f;
    for (size_t i = 0; i + 1 < _points.size(); ++i) {
        Vec2 a = _points[i];
        Vec2 ab = _points[i + 1] - a;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        Vec2 candidate = a + ab * t;
        float d = glm::length(p - candidate);
        // Strictly less, so among equally near spots the earliest along the line wins.
        if (d < best_d) {
            best_d = d;
            best_s = _cumulative[i] + std::sqrt(len2) * t;
        }
    }
    return {best_s, best_d};
}

}  // namespace eld
