#pragma once
// Children in a fixed number of columns, row by row; columns share spare width.
#include "engine/ui/control.h"

namespace eld::engine {

// A grid. Each column is as wide as its widest child, each row as tall as its tallest; with
// stretch_columns, spare width is shared equally and children fill their cells.
class Grid : public Control {
public:
    explicit Grid(int columns, float h_separation = -1.0f, float v_separation = -1.0f);
    int columns;
    float h_separation, v_separation;
    bool stretch_columns = true;

    Vec2 content_min_size() const override;
    void arrange_children() override;

private:
    // Scratch kept so layout does not allocate each frame.
    mutable std::vector<float> _widths, _heights;
    void _measure_cells() const;
};

}  // namespace eld::engine
