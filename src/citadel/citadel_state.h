#pragma once
// Index: CitadelStep (result of one update) · CitadelState: state, per-level values, blows and
// upgrades, targeting, the step, notifications.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "src/citadel/citadel_data.h"

namespace eld::engine {
class StateHasher;
class StateWriter;
class StateReader;
}  // namespace eld::engine

namespace eld {

class EnemyLogic;

// What one citadel step asks of the round; all parts empty when nothing happened. The targets view
// the citadel's own buffer and stay valid until its next update.
struct CitadelStep {
    // The crystal shield was refilled in this step.
    bool shield = false;
    // A volley was fired: each listed monster takes one crystal bolt of damage() magic damage.
    std::span<EnemyLogic* const> targets;
    // The power bar filled with this volley: the crystal rain falls on every monster in range.
    bool rain = false;

    bool empty() const { return !shield && targets.empty() && !rain; }
};

// The citadel in a running round: hit points, level, crystal bolts at the nearest monsters, the
// power bar of the crystal rain, armour and the crystal shield. No presentation; the citadel view,
// the HUD and the ring menu read it. It is never repaired, only upgraded.
class CitadelState {
public:
    // max_hp is the level-1 maximum; a null definition uses the built-in one.
    explicit CitadelState(float max_hp, std::shared_ptr<const CitadelData> data = nullptr);

    const CitadelData& data() const { return *_data; }
    float base_hp() const { return _base_hp; }
    float max_hp() const { return _max_hp; }
    float hp() const { return _hp; }
    int level() const { return _level; }
    // Power bar, 0..1.
    float power() const { return _power; }
    // Current crystal shield; absorbs blows before the hit points.
    float shield() const { return _shield; }
    float shield_timer() const { return _shield_timer; }
    // A saved round's meters: the power bar, the shield and the shield's refill time, each limited.
    void restore_meters(float power, float shield, float shield_timer);

    // Research factors on bolt damage, reach and power gain, set by the round after construction.
    float res_damage = 1.0f;
    float res_range = 1.0f;
    float res_charge = 1.0f;

    bool is_destroyed() const { return _hp <= 0.0f; }
    float hp_ratio() const { return _max_hp > 0.0f ? _hp / _max_hp : 0.0f; }

    // --- values of the current level
    float damage() const;
    // Reach beyond the wall.
    float attack_range() const;
    int target_count() const;
    float armor() const;
    float mana_regen_mult() const;
    int rain_hits() const;
    // Full crystal shield at this level; 0 = none.
    float shield_capacity() const;

    bool is_max_level() const { return _level >= _data->max_level(); }
    // Price of the next level rounded to whole gold (halves away from zero); -1 at the maximum.
    int upgrade_cost() const;

    // A monster's blow, through armour and shield.
    void take_damage(float amount);
    // One level up; the round charges the gold. False (and nothing changed) at the maximum level.
    bool upgrade();
    // Restores saved hit points, kept within 0..max_hp.
    void set_hp(float hp);

    // Targetable and within attack_range() of the wall around centre.
    bool in_range(const EnemyLogic& enemy, Vec2 centre, float radius) const;
    // The living monsters in range, those attacking the wall first, each group nearest first; at
    // most target_count() of them.
    std::vector<EnemyLogic*> pick_targets(std::span<EnemyLogic* const> enemies, Vec2 centre, float radius) const;
    // Shield refill and volley for one frame. Centre and radius are the map's citadel position and
    // radius. Allocates nothing once its target buffer has grown.
    CitadelStep update(float delta, std::span<EnemyLogic* const> enemies, Vec2 centre, float radius);

    // --- notifications; each returns an id for remove_listener
    int on_damaged(std::function<void(float amount)> listener);
    int on_destroyed(std::function<void()> listener);
    int on_upgraded(std::function<void(int level)> listener);
    void remove_listener(int id);
    // Folds every value that a later step reads into the hash.
    void hash_state(engine::StateHasher& hash) const;
    void save_state(engine::StateWriter& out) const;
    bool load_state(engine::StateReader& in);

private:
    std::shared_ptr<const CitadelData> _data;
    float _base_hp = 0.0f;
    float _max_hp = 0.0f;
    float _hp = 0.0f;
    int _level = 1;
    float _power = 0.0f;
    float _shield = 0.0f;
    // Seconds to the next volley; at or below 0 the citadel fires as soon as it has a target.
    float _volley_timer = 0.0f;
    // Seconds the shield has been incomplete since its last refill.
    float _shield_timer = 0.0f;
    int _next_listener = 1;
    std::vector<std::pair<int, std::function<void(float)>>> _damaged;
    std::vector<std::pair<int, std::function<void()>>> _destroyed;
    std::vector<std::pair<int, std::function<void(int)>>> _upgraded;
    // Reused copies of the listener lists while they are told, and how deep notifications nest.
    std::vector<std::pair<int, std::function<void(float)>>> _telling_damaged;
    std::vector<std::pair<int, std::function<void()>>> _telling_destroyed;
    std::vector<std::pair<int, std::function<void(int)>>> _telling_upgraded;
    int _telling = 0;
    // Reused by update; the step's targets view it.
    std::vector<EnemyLogic*> _scratch;

    void _collect(std::span<EnemyLogic* const> enemies, Vec2 centre, float radius, std::vector<EnemyLogic*>& out) const;
    template <class Self, class Fields>
    static void _visit(Self& self, Fields& fields);
};

}  // namespace eld
