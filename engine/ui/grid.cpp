/*
 * Places shown children row by row in a fixed number of columns. Measuring the grid and arranging
 * it both start by refilling the shared column widths and row heights from the children's minimum
 * sizes, so neither relies on the other having run first. Arranging may then widen the columns in
 * that same scratch before it hands out the cells.
 */
#include "engine/ui/grid.h"

#include <algorithm>

#include "engine/ui/theme.h"

namespace eld::engine {

// A negative separation takes the theme's spacing as it is now; zero is kept and means no gap.
Grid::Grid(int cols, float hs, float vs)
    : columns(std::max(1, cols)), h_separation(hs >= 0.0f ? hs : theme().spacing),
      v_separation(vs >= 0.0f ? vs : theme().spacing) {}

void Grid::_measure_cells() const {
    const int cols = std::max(1, columns);
    _widths.assign(size_t(cols), 0.0f);
    _heights.clear();
    int i = 0;
    for (auto& c : children()) {
        // Skipped children use up no cell, because i counts only the shown ones. arrange_children
        // must skip by the same test, or its cells would index other rows and columns than were
        // measured here.
        if (!c->visible || c->queued_for_free()) continue;
        const int col = i % cols, row = i / cols;
        if (size_t(row) >= _heights.size()) _heights.push_back(0.0f);
        _widths[size_t(col)] = std::max(_widths[size_t(col)], c->min_size().x);
        _heights[size_t(row)] = std::max(_heights[size_t(row)], c->min_size().y);
        ++i;
    }
}

Vec2 Grid::content_min_size() const {
    _measure_cells();
    Vec2 m(0.0f);
    for (float w : _widths) m.x += w;
    for (float h : _heights) m.y += h;
    m.x += h_separation * float(std::max<size_t>(1, _widths.size()) - 1);
    if (!_heights.empty()) m.y += v_separation * float(_heights.size() - 1);
    return m;
}

void Grid::arrange_children() {
    _measure_cells();
    const int cols = std::max(1, columns);
    float total = h_separation * float(cols - 1);
    for (float w : _widths) total += w;
    // With widths 50, 80 and 20 and gaps of 10, a rect 320 wide gives each = 100, which fits the
    // widest, so all three become 100. In a rect 200 wide each is only 60, so the spare 30 is
    // split and the widths become 60, 90 and 30.
    if (stretch_columns && _rect.size.x > total) {
        // Equal columns when they fit, so a menu grid looks even.
        const float each = (_rect.size.x - h_separation * float(cols - 1)) / float(cols);
        float widest = 0.0f;
        for (float w : _widths) widest = std::max(widest, w);
        if (each >= widest) {
            std::fill(_widths.begin(), _widths.end(), each);
        } else {
            const float extra = (_rect.size.x - total) / float(cols);
            for (float& w : _widths) w += extra;
        }
    }
    int i = 0;
    float y = _rect.top();
    float x = _rect.left();
    for (auto& c : children()) {
        if (!c->visible || c->queued_for_free()) continue;
        const int col = i % cols, row = i / cols;
        // A new row starts below the tallest cell of the row before. Rows are not stretched, so
        // spare height stays under the last one.
        if (col == 0 && row > 0) {
            y += _heights[size_t(row - 1)] + v_separation;
            x = _rect.left();
        }
        c->arrange(Rect(x, y, _widths[size_t(col)], _heights[size_t(row)]));
        x += _widths[size_t(col)] + h_separation;
        ++i;
    }
}

}  // namespace eld::engine
