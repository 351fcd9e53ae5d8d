#pragma once
// A caption with an on/off switch after it; a tap flips it.
#include "engine/ui/button.h"

namespace eld::engine {

// A switch: a toggle-mode button drawn as a pill with a sliding knob at its right end.
class ToggleButton : public Button {
public:
    explicit ToggleButton(std::string text = {}, bool on = false);
    static constexpr float TRACK_W = 76.0f;
    static constexpr float TRACK_H = 38.0f;

    Vec2 content_min_size() const override;
    void arrange_children() override;
    void draw_self(DrawList& list) override;
    void update(float dt) override;

private:
    // Knob position 0 (off) .. 1 (on), eased towards the state.
    float _knob = 0.0f;
};

}  // namespace eld::engine
