/*
 * Turns a tower, the citadel, a trap or a clearable site into a RingModel: a composed title plus
 * buttons that carry price, enabled state and the reason for a refusal. The functions for tower,
 * citadel and trap read live state and pass plain numbers to the shared option makers, while the
 * one for a site fills its single button itself. Gold is compared with costs but never deducted
 * here. A model is a snapshot, so it has to be built again once gold, hit points or levels change.
 */
#include "src/ui/ring_builder.h"

#include <cmath>

#include "engine/core/translation.h"
#include "src/citadel/citadel_state.h"
#include "src/core/economy.h"
#include "src/towers/tower_data.h"
#include "src/towers/tower_gain.h"
#include "src/towers/tower_logic.h"
#include "src/traps/trap_data.h"
#include "src/traps/trap_logic.h"
#include "src/ui/hud_style.h"

namespace eld {

namespace {

// Rounds to the nearest whole number, halves away from zero: 12.5 shows as 13.
int whole(float v) { return static_cast<int>(std::lround(v)); }
// A stat with one decimal in the language's own mark ("3,5" / "3.5").
std::string one(float v) { return engine::Translation::decimal(v, 1); }
// Hit points: a sliver left still counts as one.
int hp_up(float v) { return static_cast<int>(std::ceil(v - 0.0001f)); }

// The result is already translated, so callers can put it straight into a format. Type 0 and any
// unknown value fall to the physical name.
const char* damage_type_name(int type) {
    switch (type) {
        case 1:
            return HudStyle::tr("Magisch");
        case 2:
            return HudStyle::tr("Gemischt");
        default:
            return HudStyle::tr("Physisch");
    }
}

}  // namespace

// The affordable case is inclusive: at level 2 with cost 100, 100 gold enables "Stufe 3", while 99
// disables it with NO_GOLD. The price stays on the disabled button so the player sees what is
// needed.
RingOption RingBuilder::upgrade(int level, int max_level, int cost, int gold, bool confirm) {
    RingOption o;
    o.id = RingSlot::UPGRADE;
    o.confirm = confirm;
    // Leaves before cost is stored, so a maxed option keeps cost 0 whatever the caller passed.
    // Confirm is cleared too, since there is nothing to confirm.
    if (level >= max_level) {
        o.text = "★ MAX";
        o.enabled = false;
        o.reason = AT_MAX;
        o.confirm = false;
        return o;
    }
    o.cost = cost;
    o.text = HudStyle::fmt("⬆ Stufe %d\n💰 %d", level + 1, cost);
    o.enabled = gold >= cost;
    if (!o.enabled) o.reason = NO_GOLD;
    return o;
}

// A running repair is tested before damage, because an object under repair can still be damaged
// and must not be offered a second one. Only the damaged case stores a cost; the other two keep 0
// and are disabled whatever the gold.
RingOption RingBuilder::repair(bool damaged, bool repairing, int cost, int gold) {
    RingOption o;
    o.id = RingSlot::REPAIR;
    if (repairing) {
        o.text = "🔧 Repariert …";
        o.enabled = false;
        o.reason = REPAIRING;
    } else if (damaged) {
        o.cost = cost;
        o.text = HudStyle::fmt("🔧 Reparieren\n💰 %d", cost);
        o.enabled = gold >= cost;
        if (!o.enabled) o.reason = NO_GOLD;
    } else {
        o.text = "🔧 Voll";
        o.enabled = false;
        o.reason = UNHARMED;
    }
    return o;
}

// Cost holds the gold paid out here, not a price, so it is not checked against the player's gold
// and the button stays enabled.
RingOption RingBuilder::sell(int value) {
    RingOption o;
    o.id = RingSlot::SELL;
    o.cost = value;
    o.confirm = true;
    o.text = HudStyle::fmt("Verkaufen\n+%d 💰", value);
    return o;
}

RingOption RingBuilder::targeting(const std::string& mode) {
    RingOption o;
    o.id = RingSlot::TARGETING;
    o.text = HudStyle::fmt("🎯 Ziel\n%s", HudStyle::tr(mode.c_str()));
    return o;
}

FusionButtonModel RingBuilder::fusion(const FusionOffer& f) {
    FusionButtonModel b;
    // Without a result tower the button keeps its default ready = false, even if the offer says
    // ok, and always gets a reason to show on a tap.
    if (f.result_name.empty()) {
        b.text = HudStyle::fmt("%s %s\n(kommt später)", f.arrow.c_str(), f.label.c_str());
        b.reason = f.reason.empty() ? std::string("Dieses Paar hat noch keine Fusion") : f.reason;
        return b;
    }
    // The second line is the price when the fusion can be made, otherwise what is missing. The
    // same reason goes into the model below, so caption and tap message agree.
    const std::string second = f.ok ? HudStyle::fmt("💰 %d", f.cost) : f.reason;
    b.text =
        HudStyle::fmt("%s %s %s\n%s", f.arrow.c_str(), f.result_icon.c_str(), f.result_name.c_str(), second.c_str());
    b.ready = f.ok;
    b.reason = f.ok ? std::string() : f.reason;
    return b;
}

// ARROWS runs clockwise from right in steps of 45°, matching the angle's direction on screen. Two
// equal points have no direction and give the right arrow.
const char* RingBuilder::arrow(Vec2 from, Vec2 to) {
    static constexpr const char* ARROWS[8] = {"→", "↘", "↓", "↙", "←", "↖", "↑", "↗"};
    const Vec2 d = to - from;
    if (d.x == 0.0f && d.y == 0.0f) return ARROWS[0];
    // Screen y points down, so a positive angle turns clockwise: 90° is straight down.
    const float deg = std::atan2(d.y, d.x) * 57.29578f;
    // Rounds to the nearest sector, then wraps negative angles into 0 to 7, since % keeps the sign
    // in C++. Straight up is -90°, so -2, which becomes 6 and picks "↑"; -180° gives -4, which
    // becomes 4, the same "←" as +180°.
    const int sector = (static_cast<int>(std::lround(deg / 45.0f)) % 8 + 8) % 8;
    return ARROWS[sector];
}

// Needs t.data to be set. The title grows line by line, and each optional line brings its own
// leading line break, so a missing one leaves no gap.
RingModel RingBuilder::tower(const TowerLogic& t, int gold, std::span<const FusionOffer> offers) {
    const TowerData& d = *t.data;
    RingModel m;
    m.kind = RingModel::TOWER;
    const std::string kind = d.hits_flyers ? std::string(damage_type_name(d.damage_type))
                                           : HudStyle::fmt("%s, keine Flieger", damage_type_name(d.damage_type));
    std::string text = HudStyle::fmt("%s %s – %s %d  (%s)\nSchaden %d · Reichweite %s · %s Schüsse/s", d.icon.c_str(),
                                     d.display_name.c_str(), HudStyle::tr(t.level_name()), t.level, kind.c_str(),
                                     whole(t.damage()), one(t.attack_range()).c_str(), one(t.fire_rate()).c_str());
    if (!d.effect_text.empty())
        text += "\n✦ " + d.effect_text;
    else if (!d.super_description.empty())
        text += "\n" + d.super_description;
    if (!d.super_name.empty())
        text += HudStyle::fmt("\n⚡ Superschuss „%s“  (Kraft %d %%)", d.super_name.c_str(), whole(t.power * 100.0f));
    text += HudStyle::fmt("\nLeben %d/%d", hp_up(t.hp), whole(t.max_hp()));
    // What the next level brings, before the player pays for it.
    if (const auto g = TowerGain::of(t)) {
        // Written only when TowerGain yields a value. Both sides of each arrow come from that one
        // result and go through the same rounding, so a small gain can show equal numbers.
        text += HudStyle::fmt("\n⬆ Stufe %d: Schaden %d → %d · Reichweite %s → %s · %s → %s Schüsse/s", t.level + 1,
                              whole(g->damage_now), whole(g->damage_next), one(g->range_now).c_str(),
                              one(g->range_next).c_str(), one(g->rate_now).c_str(), one(g->rate_next).c_str());
    }
    m.title = std::move(text);
    // The upgrade cost is not asked for at the top level; 0 stands in and upgrade() ignores it. A
    // master tower's upgrade needs a second tap.
    m.options.push_back(
        upgrade(t.level, d.max_level(), t.is_max_level() ? 0 : t.upgrade_cost(), gold, d.tier == TowerData::MASTER));
    m.options.push_back(repair(t.is_damaged(), t.is_repairing(), t.repair_cost(), gold));
    m.options.push_back(targeting(t.targeting_name()));
    // Rounds down so the button never promises a coin more than the value holds, with a small
    // allowance for float error: 74.99995 shows 75, 74.6 shows 74.
    m.sell_value = static_cast<int>(std::floor(t.sell_value() + 0.0001f));
    m.options.push_back(sell(m.sell_value));
    for (const FusionOffer& f : offers) m.fusions.push_back(fusion(f));
    return m;
}

// The citadel gets an upgrade button alone. The slots left out of options count as hidden, and
// sell_value stays 0.
RingModel RingBuilder::citadel(const CitadelState& c, int gold) {
    RingModel m;
    m.kind = RingModel::CITADEL;
    const int targets = c.target_count();
    m.title = HudStyle::fmt(targets > 1 ? "Zitadelle – Stufe %d\nSchaden %d · Reichweite %s · %d Ziele · Leben %d/%d"
                                        : "Zitadelle – Stufe %d\nSchaden %d · Reichweite %s · %d Ziel · Leben %d/%d",
                            c.level(), whole(c.damage()), one(c.attack_range()).c_str(), targets, hp_up(c.hp()),
                            whole(c.max_hp()));
    const auto& texts = c.data().level_texts;
    // The current level is the index of the next level's text: at level 2 the line reads texts[2],
    // the third entry. The size check drops the line when the list is shorter than the levels.
    if (!c.is_max_level() && size_t(c.level()) < texts.size())
        m.title += HudStyle::fmt("\nNächste Stufe: %s", texts[size_t(c.level())].c_str());
    m.options.push_back(upgrade(c.level(), c.data().max_level(), c.is_max_level() ? 0 : c.upgrade_cost(), gold));
    return m;
}

RingModel RingBuilder::trap(const TrapLogic& t, int gold) {
    RingModel m;
    m.kind = RingModel::TRAP;
    // Durability left is rounded up, so a trap with 0.2 remaining reads 1 instead of 0.
    m.title = HudStyle::fmt("%s %s · Stufe %d\nHaltbarkeit %d / %d", t.data->icon.c_str(), t.data->display_name.c_str(),
                            t.level, static_cast<int>(std::ceil(t.durability)),
                            static_cast<int>(std::lround(t.max_durability())));
    m.options.push_back(upgrade(t.level, t.data->max_level(), t.upgrade_cost(), gold));
    // A trap passes false for a running repair, so its button is either priced or shows "🔧 Voll".
    m.options.push_back(repair(t.needs_repair(), false, t.repair_cost(), gold));
    m.sell_value = static_cast<int>(std::floor(t.sell_value() + Economy::TOLERANCE));
    m.options.push_back(sell(m.sell_value));
    return m;
}

RingModel RingBuilder::site(int cost, int gold, const std::string& action, const std::string& title) {
    RingModel m;
    m.kind = RingModel::SITE;
    m.title = title;
    RingOption o;
    // Clearing borrows the upgrade slot, so whoever handles a press must look at the model's kind
    // to tell it from a real upgrade. It takes one tap, as confirm stays false.
    o.id = RingSlot::UPGRADE;
    o.cost = cost;
    o.text = HudStyle::fmt("%s\n💰 %d", action.empty() ? RUIN_ACTION : action.c_str(), cost);
    o.enabled = gold >= cost;
    if (!o.enabled) o.reason = NO_GOLD;
    m.options.push_back(o);
    return m;
}

}  // namespace eld
