#pragma once
// A control that draws whatever its callback draws: polygons, lines, pie sectors.
#include <functional>

#include "engine/ui/control.h"

namespace eld::engine {

// Custom drawing. The callback gets the draw list and the control's rect each frame.
class Canvas : public Control {
public:
    using DrawFn = std::function<void(DrawList&, const Rect&)>;
    Canvas() = default;
    explicit Canvas(DrawFn fn) : on_draw(std::move(fn)) {}
    DrawFn on_draw;
    void draw_self(DrawList& list) override {
        if (on_draw) on_draw(list, _rect);
    }
};

}  // namespace eld::engine
