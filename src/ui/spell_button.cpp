#include "src/ui/spell_button.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/draw_list.h"
#include "src/spells/spell_data.h"

namespace eld {

SpellButton::SpellButton(std::shared_ptr<const SpellData> spell, std::string text, const engine::ButtonStyle* style)
    : engine::Button(std::move(text), style), _spell(std::move(spell)) {}

void SpellButton::set_cooldown_ratio(float ratio) {
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    // A thousandth of a turn is less than a pixel on any button of the bar.
    if (std::fabs(ratio - _cooldown_ratio) < 1e-3f && (ratio > 0.0f) == (_cooldown_ratio > 0.0f)) return;
    _cooldown_ratio = ratio;
}

void SpellButton::draw_over(engine::DrawList& list) {
    if (_cooldown_ratio <= 0.0f) return;
    const engine::Rect& r = rect();
    const float radius = 0.46f * std::min(r.size.x, r.size.y);
    list.sector(r.pos + r.size * 0.5f, radius, 0.0f, _cooldown_ratio * 6.2831853f, SWEEP_STEPS, SWEEP);
}

}  // namespace eld
