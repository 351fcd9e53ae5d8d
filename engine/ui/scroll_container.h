#pragma once
// A clipped window onto a larger child: drag to scroll with inertia, mouse wheel, thin scroll bar.
#include "engine/ui/control.h"

namespace eld::engine {

// Scrolls its first child. A drag that starts on a button inside it scrolls once the finger has
// moved past the drag threshold along a scroll direction (the button is then not pressed).
class ScrollContainer : public Control {
public:
    ScrollContainer(bool horizontal = false, bool vertical = true);
    bool horizontal, vertical;
    bool show_bar = true;
    // The width kept free for the bar beside a vertical list's rows.
    static constexpr float BAR_GUTTER = 14.0f;
    // UI pixels per wheel notch.
    float wheel_step = 90.0f;
    // How fast a flick slows down (per second, exponential).
    float friction = 4.0f;

    Vec2 scroll() const { return _scroll; }
    void set_scroll(Vec2 s);
    Vec2 max_scroll() const;
    Vec2 velocity() const { return _velocity; }
    bool dragging() const { return _dragging; }
    // Scrolls so the control (a descendant) lies fully in view.
    void scroll_into_view(const Control& c);

    Vec2 content_min_size() const override;
    void arrange_children() override;
    bool clips_children() const override { return true; }
    void draw_over(DrawList& list) override;
    bool on_input(const InputEvent& event, UiRoot& root) override;
    bool intercept(const InputEvent& event, UiRoot& root) override;
    void update(float dt) override;

private:
    bool _past_threshold(Vec2 position) const;
    void _drag_to(const InputEvent& e);
    void _clamp();

    Vec2 _scroll{0.0f, 0.0f};
    Vec2 _velocity{0.0f, 0.0f};
    Vec2 _content_size{0.0f, 0.0f};
    // The finger being watched since its press, and where that press was.
    int _finger = -1;
    Vec2 _press_pos{0.0f, 0.0f};
    Vec2 _last_pos{0.0f, 0.0f};
    uint32_t _last_ms = 0;
    bool _dragging = false;
};

}  // namespace eld::engine
