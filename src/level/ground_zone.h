#pragma once
// Index: ZoneEvent (what a zone asks of the round) · GroundZone: constants, state, one frame.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "src/towers/hit_result.h"

namespace eld {

class EnemyLogic;
class TowerLogic;

// What a zone needs the round for: damage through the monsters' resistances and the effects shown.
// Slows, burns, poison, stops and throw-backs the zone writes on the monsters itself.
struct ZoneEvent {
    enum Kind {
        // A charged rock's bolt: magic damage without a hit flash, a bolt from the rock to the monster.
        STRIKE,
        // A recall rune threw a monster back: a sparkle at it.
        SPARKLE,
        // A mine went off: an explosion and physical damage to every monster within the radius.
        BLAST,
    };
    Kind kind = STRIKE;
    EnemyLogic* monster = nullptr;
    Vec2 pos{0.0f};
    float radius = 0.0f;
    float amount = 0.0f;
};

// One zone on the ground laid by a tower's shot: it burns, poisons, chills, blocks, zaps, throws back
// or explodes under the monsters inside it until its time runs out (runes and mines when set off).
class GroundZone {
public:
    // Seconds between two strikes of a charged rock.
    static constexpr float ROD_PERIOD = 1.0f;
    // Seconds a burn or poison from the zone lasts after the last frame inside it.
    static constexpr float DOT_TIME = 1.0f;
    static constexpr float ICE_SLOW = 0.4f, ICE_TIME = 0.5f;
    static constexpr float SWAMP_SLOW = 0.2f, SWAMP_TIME = 0.3f;
    // An ice block slows a boss, and stops any other monster for at least this long.
    static constexpr float BLOCK_BOSS_SLOW = 0.5f, BLOCK_BOSS_TIME = 0.3f, BLOCK_PAUSE = 0.15f;
    static constexpr float MINE_RADIUS = 1.2f;
    // The most mines one tower may have lying at once.
    static constexpr int MAX_MINES = 10;

    GroundZone() = default;
    // owner: the tower that laid a mine (none for other kinds).
    explicit GroundZone(const ZoneRecord& record, std::shared_ptr<const TowerLogic> owner = nullptr);

    ZoneRecord zone;
    std::shared_ptr<const TowerLogic> owner;
    // Charged rock: seconds to its next strike (0 at first: it strikes at once).
    float tick = 0.0f;

    // One frame: the time runs, a following zone moves with its monster, and every monster of alive
    // inside is affected by the kind. where holds each monster's position, in alive's order (found
    // once a frame for all zones); a monster thrown back gets its new one. Events the round must
    // carry out are appended to out. False once the zone is over (its time ran out, or a rune or mine
    // was set off).
    bool update(float delta, std::span<EnemyLogic* const> alive, std::span<Vec2> where, std::vector<ZoneEvent>& out);
    bool is_over() const { return _over; }
    // The followed monster died: the zone stays where it is.
    void forget(const EnemyLogic* monster);

private:
    bool _over = false;
};

}  // namespace eld
