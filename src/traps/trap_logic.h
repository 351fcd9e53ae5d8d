#pragma once
// Index: TrapResearch (what research gives a laid trap) · TrapEvent (what the round carries out)
// · TrapLogic: constants, fields, durability and money, level values, triggering.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "src/traps/trap_data.h"

namespace eld::engine {
class StateHasher;
}

namespace eld {

class EnemyLogic;
class PathLine;

// The research values a trap is laid with; the round reads them (traps know no research).
struct TrapResearch {
    // Factor on power and durability.
    float mult = 1.0f;
    // Research level of this trap kind: bonuses at 10 and 20.
    int milestone = 0;
    float repair_cost = 1.0f;
    float sell_value = 1.0f;
};

// One thing a trap asks the round to do: a damage event (hit set) or an effect to show (fx set).
struct TrapEvent {
    EnemyLogic* hit = nullptr;
    float damage = 0.0f;
    int type = 0;
    // "spikes", "snap", "fire", "blast", "spring", "net" or "tar"; null for a damage event.
    const char* fx = nullptr;
    Vec2 pos{0.0f};
    float radius = 0.0f;
};

// One trap lying on a route: its durability (triggers, or seconds of use for tar), repair, upgrade
// and sale, and the per-frame trigger rules of the seven kinds. Slows, stuns, burns, knock-backs and
// groundings act on the monsters at once; damage and what to show come back as events.
class TrapLogic {
public:
    // Half the trap's length along the route.
    static constexpr float HALF_LENGTH = 0.45f;
    // Least distance between two traps on the ground.
    static constexpr float MIN_GAP = 1.0f;
    // Seconds a bear trap holds a heavy monster.
    static constexpr float HEAVY_HOLD = 0.3f;
    // A monster farther than this from the trap (along the route) may trigger it again.
    static constexpr float FORGET_DISTANCE = 3.0f * HALF_LENGTH;
    static constexpr float NEIGHBOUR = 0.9f;
    static constexpr float NET_REACH = 1.6f;
    static constexpr int MINI_CHARGES = 3;

    // A null definition gives a default spikes trap.
    TrapLogic(std::shared_ptr<const TrapData> definition, float distance, Vec2 position, TrapResearch research = {});

    std::shared_ptr<const TrapData> data;
    int level = 1;
    // Its place along `path`; `route` is the route's index on a map with several, -1 on one.
    float distance = 0.0f;
    std::shared_ptr<const PathLine> path;
    int route = -1;
    Vec2 pos{0.0f};
    float durability = 0.0f;
    float res_mult = 1.0f;
    int milestone = 0;
    float repair_factor = 1.0f;
    float sell_factor = 1.0f;
    int mini_charges = 0;
    float invested = 0.0f;

    // --- durability and money
    float max_durability() const;
    float durability_ratio() const;
    bool is_broken() const { return durability <= 0.0f; }
    bool needs_repair() const { return durability < max_durability(); }
    int repair_cost() const;
    void repair();
    bool is_max_level() const { return level >= data->max_level(); }
    // -1 at the maximum level.
    int upgrade_cost() const;
    void upgrade();
    float sell_value() const;
    bool is_recharging() const { return _cooldown > 0.0f; }
    float cooldown() const { return _cooldown; }
    int held_count() const { return static_cast<int>(_held.size()); }

    // --- level values
    float power() const { return TrapData::at(data->power, level) * res_mult; }
    int targets() const;
    float radius() const { return TrapData::at(data->radius, level); }
    float dot_dps() const { return TrapData::at(data->dot_dps, level); }

    // --- triggering
    bool covers(const EnemyLogic& monster) const;
    bool can_trigger(const EnemyLogic& monster) const;
    // One frame: appends this trap's events to out in the order they happen (no allocation once the
    // lists have grown to the crowd).
    void update(float delta, const std::vector<EnemyLogic*>& enemies, std::vector<TrapEvent>& out);
    std::vector<TrapEvent> update(float delta, const std::vector<EnemyLogic*>& enemies);
    // The monster leaves the round: it is no longer held, and its place may be taken by a new one.
    void forget(const EnemyLogic& monster);
    bool has_triggered(const EnemyLogic& monster) const;
    void hash_state(engine::StateHasher& hash) const;

private:
    float _cooldown = 0.0f;
    std::vector<const EnemyLogic*> _triggered;
    std::vector<std::pair<EnemyLogic*, float>> _held;
    // Reused per frame.
    std::vector<EnemyLogic*> _fresh;

    float _along(const EnemyLogic& monster) const;
    void _mark(const EnemyLogic& monster);
    void _use() { durability = durability > 1.0f ? durability - 1.0f : 0.0f; }
    void _release_rule();
    void _tar(float delta, const std::vector<EnemyLogic*>& enemies, std::vector<TrapEvent>& out);
    void _mini_blast(const std::vector<EnemyLogic*>& enemies, std::vector<TrapEvent>& out);
    void _kind_rule(const std::vector<EnemyLogic*>& enemies, std::vector<TrapEvent>& out);
};

}  // namespace eld
