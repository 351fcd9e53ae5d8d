#pragma once
// A caption with a tick box in front; a tap ticks or unticks it.
#include "engine/ui/button.h"

namespace eld::engine {

// A check box: a toggle-mode button drawn as a box with a tick and the caption to its right.
class CheckBox : public Button {
public:
    explicit CheckBox(std::string text = {}, bool checked = false);
    static constexpr float BOX = 38.0f;

    Vec2 content_min_size() const override;
    void arrange_children() override;
    void draw_self(DrawList& list) override;
};

}  // namespace eld::engine
