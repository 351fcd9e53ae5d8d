#pragma once
// A horizontal slider: drag the knob or press on the track to pick a value in a range.
#include "engine/ui/control.h"
#include "engine/ui/signal.h"

namespace eld::engine {

// A slider. The value stays within min..max and on the step grid (step 0: continuous).
class Slider : public Control {
public:
    Slider(float min_value = 0.0f, float max_value = 1.0f, float value = 0.0f, float step = 0.0f);
    static constexpr float KNOB_RADIUS = 18.0f;
    static constexpr float TRACK_HEIGHT = 12.0f;

    // Emits value_changed when the value changes and emit is true.
    void set_value(float value, bool emit = false);
    float value() const { return _value; }
    float min_value, max_value, step;
    Signal<float> value_changed;
    bool dragging() const { return _dragging; }
    // The knob's centre for the current value, on screen.
    Vec2 knob_center() const;

    Vec2 content_min_size() const override;
    void draw_self(DrawList& list) override;
    bool on_input(const InputEvent& event, UiRoot& root) override;
    void on_cancel() override { _dragging = false; }
    bool yields_finger() const override { return !_dragging; }

private:
    float _value_at(float x) const;
    float _value;
    bool _dragging = false;
};

}  // namespace eld::engine
