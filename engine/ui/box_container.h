#pragma once
// Rows and columns: children one after another with a gap, spare room to the expanding ones.
#include "engine/ui/control.h"

namespace eld::engine {

// Where children sit along the main direction when none expands.
enum class BoxAlign { BEGIN, CENTER, END };

// A line of children along x (vertical = false) or y.
class BoxContainer : public Control {
public:
    explicit BoxContainer(bool vertical, float separation = -1.0f);
    float separation;
    BoxAlign align = BoxAlign::BEGIN;

    Vec2 content_min_size() const override;
    void arrange_children() override;

private:
    bool _vertical;
};

// Children left to right.
class Row : public BoxContainer {
public:
    explicit Row(float separation = -1.0f) : BoxContainer(false, separation) {}
};

// Children top to bottom.
class Column : public BoxContainer {
public:
    explicit Column(float separation = -1.0f) : BoxContainer(true, separation) {}
};

}  // namespace eld::engine
