#pragma once
// RingBuilder — fills the ring menu's model from a tower, the citadel, a ruin or obstacle, and the
// option makers a trap's model is built with.
#include <span>
#include <string>

#include "engine/core/math.h"
#include "src/ui/ring_model.h"

namespace eld {

class CitadelState;
class TowerLogic;
class TrapLogic;

// Stateless: every call turns the round's state and the gold the player sees into a RingModel.
class RingBuilder {
public:
    static constexpr const char* NO_GOLD = "Zu wenig Gold!";
    static constexpr const char* AT_MAX = "Höchste Stufe erreicht";
    static constexpr const char* UNHARMED = "Unbeschädigt – nichts zu reparieren";
    static constexpr const char* REPAIRING = "Wird schon repariert";
    static constexpr const char* RUIN_ACTION = "🧹 Aufräumen";
    static constexpr const char* RUIN_TITLE = "Ruine – aufräumen, dann ist der Platz wieder frei";

    static RingModel tower(const TowerLogic& tower, int gold, std::span<const FusionOffer> offers);
    static RingModel citadel(const CitadelState& citadel, int gold);
    // A ruin or a small obstacle: one button, the clearing action (an empty action is RUIN_ACTION).
    // A trap: upgrade, repair and sale, with its durability in the title.
    static RingModel trap(const TrapLogic& trap, int gold);
    static RingModel site(int cost, int gold, const std::string& action = "", const std::string& title = RUIN_TITLE);

    // The options of every kind of selection, a trap's included.
    // Upgrade to level + 1 for cost; at max_level "★ MAX". confirm: a second tap is needed.
    static RingOption upgrade(int level, int max_level, int cost, int gold, bool confirm = false);
    // Repair for cost when damaged; "🔧 Repariert …" while a repair runs, "🔧 Voll" when unharmed.
    static RingOption repair(bool damaged, bool repairing, int cost, int gold);
    static RingOption sell(int value);
    static RingOption targeting(const std::string& mode);
    static FusionButtonModel fusion(const FusionOffer& offer);
    // The arrow from one screen point toward another (y down), to the nearest of eight directions.
    static const char* arrow(Vec2 from, Vec2 to);
};

}  // namespace eld
