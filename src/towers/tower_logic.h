#pragma once
// Index: TowerResearch (research factors fixed for a round) · TowerLogic: constants, fields, stats,
// targeting (plain list or TargetIndex), per-frame update, power bar, economy, health.
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "src/towers/tower_data.h"

namespace eld::engine {
class StateHasher;
class StateWriter;
class StateReader;
}  // namespace eld::engine

namespace eld {

class EnemyLogic;
class TargetIndex;

// Research factors that apply to one tower, read once when it is built (all 1 without research).
struct TowerResearch {
    float damage = 1.0f;
    float range = 1.0f;
    float rate = 1.0f;
    float hp = 1.0f;
    // Global factors on the sale price and the repair price.
    float sell_value = 1.0f;
    float repair_cost = 1.0f;

    // The factors for a definition from a lookup of research factors by id ("archer_damage",
    // "sell_value" ...). A fusion or master tower averages the factors of its recipe kinds.
    static TowerResearch for_tower(const TowerData& data, const std::function<float(const std::string&)>& factor);
};

// A stat now and at the next level, for the "now → next" line before an upgrade is paid.
struct StatGain {
    float now = 0.0f;
    float next = 0.0f;
};

// What the next level adds (research applied, passing modifiers left out). has_next is false at the
// top level, where next equals now.
struct LevelGain {
    bool has_next = false;
    StatGain damage, range, rate;
};

// One built tower in a round: level and stats with every modifier, targeting, shot timing, the power
// bar, hit points, repair, upgrade and sale. No presentation; the tower view and ring menu read it.
class TowerLogic {
public:
    enum Targeting { FIRST = 0, STRONGEST = 1, NEAREST = 2, WEAKEST = 3, MANUAL = 4 };
    static constexpr std::array<const char*, 5> TARGETING_NAMES = {"Erster", "Stärkster", "Nächster", "Schwächster",
                                                                   "📍 Selbst"};
    // Manual aiming strikes monsters within this radius of the chosen point.
    static constexpr float MANUAL_RADIUS = 2.0f;
    static constexpr float REPAIR_TIME = 3.0f;
    static constexpr float REPAIR_COST_RATIO = 0.35f;
    static constexpr float SELL_RATIO = 0.7f;

    // A null definition is replaced by a default tower so that a bad reference never crashes.
    TowerLogic(std::shared_ptr<const TowerData> definition, Cell cell, Vec2 position,
               const TowerResearch& research = {});

    std::shared_ptr<const TowerData> data;
    int level = 1;
    Cell cell{0, 0};
    Vec2 pos{0.0f};
    float hp = 0.0f;
    // Gold paid so far (build, upgrades, fusion), for selling and repair.
    float invested = 0.0f;
    Targeting targeting = FIRST;
    // The player's aiming point for manual towers; none until set.
    std::optional<Vec2> manual_point;

    // Shot speed factor of the war cry, set every frame by the round.
    float haste = 1.0f;
    // Damage factor from auras.
    float damage_mult = 1.0f;
    // Power bar 0..1; full releases a super shot.
    float power = 0.0f;
    // Power gain factor (time warp research), set every frame by the round.
    float charge_mult = 1.0f;
    float holy_timer = 0.0f;
    // Extra damage fraction while holy_timer runs.
    float holy_bonus = 0.0f;
    // Arcane super shot: seconds left of shooting four times as fast.
    float overcharge = 0.0f;
    // The beam's current target (not owning) and its ramp stacks.
    const EnemyLogic* beam_target = nullptr;
    int beam_stacks = 0;
    // Time to the next periodic effect of fusion and master towers (the round runs it).
    float special_timer = 0.0f;
    // Cooldown of small effects of the attack rules.
    float effect_cooldown = 0.0f;
    // Shot speed factor of a nearby tailwind tower (aura pass).
    float aura_haste = 1.0f;
    // Hidden in steam: monsters cannot attack it.
    bool shrouded = false;
    // Every hit also slows this much (aura pass).
    float frost_touch = 0.0f;
    // Melee attackers burn with this damage per second (aura pass).
    float fire_shield = 0.0f;
    // Range factor of terrain and weather, set every frame by the round.
    float range_mult = 1.0f;
    float star_timer = 0.0f;
    // Extra range fraction while star_timer runs.
    float star_bonus = 0.0f;
    // Shots resolved so far.
    int shot_count = 0;
    float stun_timer = 0.0f;
    // Cursed: shoots at 70 % rate.
    float curse_timer = 0.0f;
    float sting_timer = 0.0f;
    // Hit points lost per second while stung.
    float sting_dps = 0.0f;
    // Seconds of the running repair left (0 = none) and hit points it restores per second.
    float repair_timer = 0.0f;
    float repair_rate = 0.0f;
    // Absorbs damage before hit points.
    float shield = 0.0f;
    float res_damage = 1.0f, res_range = 1.0f, res_rate = 1.0f, res_hp = 1.0f;
    float res_sell = 1.0f, res_repair = 1.0f;
    // What this tower did this round (the end panel lists it): hit points taken from monsters by its
    // hits, and the monsters those hits killed.
    float round_damage = 0.0f;
    int round_kills = 0;

    // --- stats at the current level
    float base_damage() const;
    float damage() const;
    float attack_range() const;
    float fire_rate() const;
    float splash_radius() const;
    float max_hp() const;
    float stat(const std::vector<float>& list) const { return TowerData::at(list, level); }
    float super_power() const { return stat(data->super_power); }
    float effect_power() const { return stat(data->effect_power); }
    float period() const { return stat(data->effect_period); }
    TowerData::Effect effect() const { return data->effect_id; }
    bool has_effect(TowerData::Effect e) const { return data->effect_id == e; }
    // The shot's cooldown now (seconds to the next shot).
    float cooldown() const { return _cooldown; }

    // The gain of the next level: damage, range and shots per second now and after the upgrade.
    LevelGain next_level_gain() const;
    // "22 → 32" (whole numbers) or "3.6 → 4.0" (one decimal), for one stat of a gain.
    static std::string gain_text(const StatGain& gain, int decimals);

    // --- texts (German source texts; the UI translates them)
    const char* level_name() const;
    const char* targeting_name() const;

    // --- targeting
    bool can_hit(const EnemyLogic& enemy) const;
    // The extra targets of a multi-target tower: up to multi_target - 1 other monsters it can hit,
    // farthest along their route first (ties: the earlier in the list). out is cleared first.
    void pick_extra_targets(const TargetIndex& index, const EnemyLogic* primary, std::vector<EnemyLogic*>& out) const;
    // Scans the list in order; ties go to the earlier monster.
    EnemyLogic* pick_target(std::span<EnemyLogic* const> enemies) const;
    // The same choice through the frame's spatial index (what the round uses).
    EnemyLogic* pick_target(const TargetIndex& index) const;
    void cycle_targeting();
    bool can_aim() const { return has_effect(TowerData::Effect::CRATER); }
    bool is_manual() const { return targeting == MANUAL && can_aim(); }

    // --- per frame: runs timers and returns the target to fire at, or null
    EnemyLogic* update(float delta, std::span<EnemyLogic* const> enemies);
    EnemyLogic* update(float delta, const TargetIndex& index);

    // --- power
    bool take_super();

    // --- economy (costs rounded half away from zero)
    bool is_max_level() const { return level >= data->max_level(); }
    int upgrade_cost() const;
    bool upgrade();
    float sell_value() const;
    int repair_cost() const;
    bool start_repair();
    bool is_repairing() const { return repair_timer > 0.0f; }

    // --- health
    bool take_damage(float amount);
    bool is_destroyed() const { return hp <= 0.0f; }
    bool is_damaged() const { return hp < max_hp() - 0.01f; }

    // Score of a monster under the tower's targeting rules (higher is better); for the index query.
    float target_score(const EnemyLogic& enemy, Vec2 enemy_pos) const;
    // Folds every value that a later step reads into the hash (the round hashes the pointers).
    void hash_state(engine::StateHasher& hash) const;
    // The state fields beside the definition, level, cell, targeting and aim, which a save holds
    // in keys of their own.
    void save_state(engine::StateWriter& out) const;
    bool load_state(engine::StateReader& in);

private:
    float _cooldown = 0.0f;

    // Main stat at the current level; safe for definitions whose lists were cut by bad content.
    float _main(const std::vector<float>& list) const { return TowerData::at(list, level); }
    bool _run_timers(float delta);
    void _fired();
    bool _hittable(const EnemyLogic& enemy, Vec2 enemy_pos, float range) const;
    // One list of state fields for the hash, the save and the load.
    template <class Self, class Fields>
    static void _visit(Self& self, Fields& fields);
};

}  // namespace eld
