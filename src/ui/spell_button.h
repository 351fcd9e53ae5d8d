#pragma once
#include <memory>
#include <string>

#include "engine/ui/button.h"

namespace eld {

class SpellData;

// A button of the spell bar: it carries its spell and darkens itself with a pie sector while the spell
// cools down, from 12 o'clock clockwise through the share of the cooldown still to run.
class SpellButton : public engine::Button {
public:
    static constexpr Color SWEEP{0.02f, 0.02f, 0.08f, 0.62f};
    static constexpr int SWEEP_STEPS = 32;
    // Tint of a spell that cannot be cast now.
    static constexpr Color DISABLED_TINT{0.55f, 0.55f, 0.6f, 0.85f};

    SpellButton(std::shared_ptr<const SpellData> spell, std::string text, const engine::ButtonStyle* style);

    const std::shared_ptr<const SpellData>& spell() const { return _spell; }
    // 0 ready, 1 just cast; a change within the tolerance is ignored.
    void set_cooldown_ratio(float ratio);
    float cooldown_ratio() const { return _cooldown_ratio; }

    void draw_over(engine::DrawList& list) override;

private:
    std::shared_ptr<const SpellData> _spell;
    float _cooldown_ratio = 0.0f;
};

}  // namespace eld
