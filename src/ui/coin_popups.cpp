/*
 * Shows each gained amount as a label that rises and fades for 1.2 seconds. add() fills a slot and
 * update() moves it and frees it again by clearing its live flag.
 */
#include "src/ui/coin_popups.h"

#include <algorithm>

#include "src/ui/hud_style.h"

namespace eld {

using namespace engine;

void CoinPopups::add(Vec3 world, int amount) {
    Popup* slot = nullptr;
    for (Popup& p : _popups) {
        if (!p.live) {
            slot = &p;
            break;
        }
    }
    // A label is made only when every slot is in flight, so the pool grows to the largest number
    // shown at once.
    if (!slot) {
        if (_popups.size() >= MAX_LABELS) return;
        _popups.push_back({});
        slot = &_popups.back();
        slot->label = HudStyle::label(_parent, "", 26.0f);
        slot->label->set_color(Color(1.0f, 0.85f, 0.2f, 1.0f));
        slot->label->set_outline(6.0f, Color(0.35f, 0.2f, 0.0f, 1.0f));
        slot->label->set_align(HAlign::CENTER);
    }
    slot->live = true;
    slot->age = 0.0f;
    slot->world = world;
    slot->label->set_text(HudStyle::fmt("+%d 💰", amount));
    // Hidden until update() has projected the point, or it would flash at its previous place.
    slot->label->visible = false;
}

void CoinPopups::update(float dt, const std::function<std::optional<Vec2>(Vec3)>& project) {
    for (Popup& p : _popups) {
        if (!p.live) continue;
        p.age += dt;
        if (p.age >= 1.2f) {
            p.live = false;
            p.label->visible = false;
            continue;
        }
        const float k = std::min(p.age / 0.9f, 1.0f);
        const auto at = project(p.world + Vec3(0.0f, 1.2f + 1.0f * k, 0.0f));
        p.label->visible = at.has_value();
        if (!at) continue;
        // Popups from one spot fan out a little instead of covering each other.
        const float spread = float((&p - _popups.data()) % 5) * 24.0f - 48.0f;
        // Slots 0 to 4 shift by -48, -24, 0, 24 and 48, then the pattern repeats.
        p.label->place_at(*at - Vec2(80.0f - spread, 20.0f), Vec2(160.0f, 40.0f));
        // Full for 0.3 seconds, then fading over 0.9: at age 0.75 the alpha is 0.5.
        p.label->modulate.a = p.age < 0.3f ? 1.0f : std::max(0.0f, 1.0f - (p.age - 0.3f) / 0.9f);
    }
}

}  // namespace eld
