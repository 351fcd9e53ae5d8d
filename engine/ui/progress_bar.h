#pragma once
// A bar filled to a share of its range, with an optional centred caption.
#include "engine/ui/label.h"
#include "engine/ui/theme.h"

namespace eld::engine {

// A progress bar. The value is kept inside min..max.
class ProgressBar : public Control {
public:
    ProgressBar();
    void set_range(float min_value, float max_value);
    void set_value(float value);
    float value() const { return _value; }
    float min_value() const { return _min_value; }
    float max_value() const { return _max_value; }
    // Share filled, 0..1.
    float ratio() const;

    BoxStyle background;
    Color fill;
    // The caption on the bar ("120 / 300"); empty shows none.
    void set_text(std::string_view text) { _label->set_text(text); }
    Label& label() { return *_label; }

    Vec2 content_min_size() const override;
    void arrange_children() override;
    void draw_self(DrawList& list) override;

private:
    float _min_value = 0.0f, _max_value = 100.0f, _value = 0.0f;
    Label* _label = nullptr;
};

}  // namespace eld::engine
