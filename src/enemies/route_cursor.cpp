#include "src/enemies/route_cursor.h"

#include <algorithm>

namespace eld {

void RouteCursor::_enter(const PathLine& line, int seg) {
    const auto& p = line.points();
    _seg = seg;
    Vec2 delta = p[seg + 1] - p[seg];
    float len = glm::length(delta);
    _end = _start + len;
    _dir = len > 0.0f ? delta / len : Vec2(0.0f);
}

void RouteCursor::_reset(const PathLine& line) {
    _line = &line;
    _line_length = line.length();
    _start = 0.0f;
    if (line.points().size() >= 2) _enter(line, 0);
}

void RouteCursor::locate(const PathLine& line, float distance, Vec2& position, Vec2& direction) {
    const auto& p = line.points();
    if (p.size() < 2) {
        position = p.empty() ? Vec2(0.0f) : p[0];
        direction = {1.0f, 0.0f};
        return;
    }
    if (_line != &line || _line_length != line.length()) _reset(line);
    const float d = std::clamp(distance, 0.0f, line.length());
    // Going back (knock-back) restarts from the portal: arc lengths are only ever summed forwards.
    if (_seg > 0 && d <= _start) _reset(line);
    // A distance exactly on a vertex belongs to the segment that ends there.
    const int last = static_cast<int>(p.size()) - 2;
    while (d > _end && _seg < last) {
        _start = _end;
        _enter(line, _seg + 1);
    }
    const float seg_len = _end - _start;
    const float t = seg_len > 0.0f ? (d - _start) / seg_len : 0.0f;
    position = p[_seg] + (p[_seg + 1] - p[_seg]) * t;
    direction = _dir;
}

}  // namespace eld
