#pragma once
// A styled box (dark translucent panel by default) whose children fill its inside less the padding.
#include "engine/ui/control.h"
#include "engine/ui/theme.h"

namespace eld::engine {

// Background box. It stops touches, so what lies under a panel stays untouched.
class Panel : public Control {
public:
    Panel();
    explicit Panel(const BoxStyle& style);
    BoxStyle style;
    Vec2 padding{0.0f, 0.0f};

    Vec2 content_min_size() const override;
    void arrange_children() override;
    void draw_self(DrawList& list) override;
    bool on_input(const InputEvent& event, UiRoot& root) override;
};

// Draws one box style into a rect (shared by panels, buttons and bars).
void draw_box(DrawList& list, const Rect& r, const BoxStyle& style);

}  // namespace eld::engine
