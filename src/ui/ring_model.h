#pragma once
// RingModel — what the ring menu shows for the selection, as plain data: its title, its options
// (upgrade, repair, targeting, sell) and the fusion offers. Built from the round at each refresh.
#include <string>
#include <vector>

namespace eld {

class TowerLogic;

// The four ring buttons, each at a fixed place around the selection.
enum class RingSlot { UPGRADE = 0, REPAIR = 1, TARGETING = 2, SELL = 3 };
inline constexpr int RING_SLOTS = 4;

// One button of the ring.
struct RingOption {
    RingSlot id = RingSlot::UPGRADE;
    // Two lines: icon and caption, then the price ("⬆ Stufe 3\n💰 100").
    std::string text;
    // Gold the action takes (a sale: gold it gives back); 0 when it costs nothing.
    int cost = 0;
    bool enabled = true;
    // Why it cannot be pressed now, in German; shown when the player taps it anyway.
    std::string reason;
    // A second tap confirms it (selling, the upgrade of a master tower).
    bool confirm = false;
};

// A fusion the selected tower could make with a neighbour, as the round offers it.
struct FusionOffer {
    const TowerLogic* partner = nullptr;
    // Screen direction from the selected tower to the partner ("→", "↘" ...).
    std::string arrow;
    // The tower the pair makes; an empty name means the pair has no fusion tower yet and label names it.
    std::string result_icon, result_name;
    std::string label;
    int cost = 0;
    bool ok = false;
    // Why it cannot be made now ("beide Stufe 5 nötig", "Zu wenig Gold!"); empty when ok.
    std::string reason;
};

// One fusion button: two lines (direction and result, then the price or what is missing).
struct FusionButtonModel {
    std::string text;
    bool ready = false;
    std::string reason;
};

struct RingModel {
    enum Kind { NONE, TOWER, TRAP, CITADEL, SITE };
    Kind kind = NONE;
    // Lines under (or above) the ring.
    std::string title;
    // The shown buttons, each slot at most once; a slot not listed is hidden.
    std::vector<RingOption> options;
    std::vector<FusionButtonModel> fusions;
    // Whole gold the sale gives, for the armed sell text.
    int sell_value = 0;

    const RingOption* option(RingSlot slot) const {
        for (const RingOption& o : options)
            if (o.id == slot) return &o;
        return nullptr;
    }
};

}  // namespace eld
