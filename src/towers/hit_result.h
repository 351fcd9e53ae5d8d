#pragma once
// Index: HitEntry / PointRadius / PointRadiusAmount / ZoneRecord (the parts) · HitResult (what one
// shot asks of the round) with merge.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eld {

class EnemyLogic;
class TowerLogic;

// One typed hit: a raw amount (armour, resistance and the monster's factors are applied by the round).
struct HitEntry {
    EnemyLogic* enemy = nullptr;
    float amount = 0.0f;
    int type = 0;  // Damage::Type
};

// An extra explosion to draw.
struct PointRadius {
    Vec2 pos{0.0f};
    float radius = 0.0f;
};

// Area damage, area heal or area shield: point, radius and an amount (damage, hit points, fraction).
struct PointRadiusAmount {
    Vec2 pos{0.0f};
    float radius = 0.0f;
    float amount = 0.0f;
};

// A ground zone the round adds (what each kind does is the round's business).
struct ZoneRecord {
    enum Kind { FIRE, POISON, ICE, BLOCK, SWAMP, ROD, RUNE, MINE };
    static constexpr const char* KIND_NAMES[] = {"fire", "poison", "ice", "block", "swamp", "rod", "rune", "mine"};

    Vec2 pos{0.0f};
    float radius = 0.0f;
    // Seconds it lasts.
    float time = 0.0f;
    // Strength per second; meaning per kind.
    float dps = 0.0f;
    Kind kind = FIRE;
    // Also affects flyers.
    bool air = false;
    // A monster the zone moves with (not owning; the round drops the link when the monster goes).
    EnemyLogic* follow = nullptr;

    const char* kind_name() const { return KIND_NAMES[kind]; }
};

// Towers near a point reach farther by a bonus for a few seconds.
struct Starfield {
    Vec2 pos{0.0f};
    float bonus = 0.0f;
};

// What a tower's shot asks of the round: hits through the monsters' damage composition, outright
// kills, zones, heals and so on. Drawn-only parts (chain, blasts, bolts, towers) carry no damage.
struct HitResult {
    std::vector<HitEntry> hits;
    std::vector<EnemyLogic*> kills;
    // Points of a chain lightning or of lightning jumps, in order.
    std::vector<Vec2> chain;
    std::vector<ZoneRecord> zones;
    std::vector<PointRadius> blasts;
    // Single lightning strikes from above.
    std::vector<Vec2> bolts;
    // Towers boosted by a holy aura.
    std::vector<TowerLogic*> towers;
    // Magic damage of the amount to every monster within the radius.
    std::vector<PointRadiusAmount> area;
    // Damaged towers within the radius regain the amount, up to their maximum.
    std::vector<PointRadiusAmount> heal;
    // Towers within the radius get a shield of at least the amount times their maximum hit points.
    std::vector<PointRadiusAmount> shields;
    std::optional<Starfield> starfield;
    // "phoenix" or "boulder": an allied figure for the tower; empty for none.
    std::string ally;

    // Lists of other are appended; single values of other replace ours when present.
    void merge(const HitResult& other);
    void clear();
    bool empty() const;
};

}  // namespace eld
