#pragma once
// Index: DotEntry / DotTick (damage over time) · EnemyLogic: fields (core, status, ability state,
// fusion effects), queries, operations.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "src/enemies/enemy_data.h"
#include "src/enemies/route_cursor.h"
#include "src/map/path_line.h"

namespace eld::engine {
class StateHasher;
class StateWriter;
class StateReader;
}  // namespace eld::engine

namespace eld {

class TowerLogic;

// One running damage-over-time effect on a monster ("burn", "poison" ...).
struct DotEntry {
    std::string kind;
    // Damage per second (burn already multiplied by the monster's fire_taken).
    float dps = 0.0f;
    // Seconds left.
    float time = 0.0f;
    // Damage type (Damage::Type as an integer).
    int type = 0;
};

// The raw damage one entry dealt in one tick; the round applies resistances to it.
struct DotTick {
    float amount = 0.0f;
    int type = 0;
};

// One monster in a running round: walks its route by arc length, stops before the citadel wall and
// strikes it, carries its status effects and takes damage. No presentation; views read it.
// Fields other round parts write are public; all timers count seconds down to 0.
class EnemyLogic {
public:
    enum State { WALKING = 0, ATTACKING = 1, DEAD = 2 };
    static constexpr float FREE = std::numeric_limits<float>::infinity();
    // Highest fraction of speed a slow can take.
    static constexpr float MAX_SLOW = 0.95f;
    // Room kept for damage-over-time kinds ("burn", "poison", one more from a definition) and hit
    // counters ("snakebite", "torpor", "prism"); more still fit, they only allocate.
    static constexpr size_t DOT_KINDS = 3;
    static constexpr size_t HIT_COUNTERS = 3;

    // A null definition gives a default monster; a null route an empty one (it never moves).
    EnemyLogic(std::shared_ptr<const EnemyData> definition, std::shared_ptr<const PathLine> route, Vec2 citadel_centre,
               float citadel_radius, float hp_factor = 1.0f, float lateral = 0.0f);

    // --- core
    std::shared_ptr<const EnemyData> data;
    std::shared_ptr<const PathLine> path;
    float max_hp = 0.0f;
    float hp = 0.0f;
    // Distance travelled along path (0 at the portal).
    float distance = 0.0f;
    // Sideways offset from the route's centre line, along the normal of position().
    float lateral = 0.0f;
    State state = WALKING;
    // Wave the monster came with (gold reward).
    int wave = 0;

    // --- status effects
    // Fraction of speed lost, 0..0.95.
    float slow = 0.0f;
    float slow_timer = 0.0f;
    float stun_timer = 0.0f;
    // A flyer held on the ground.
    float grounded_timer = 0.0f;
    float freeze_timer = 0.0f;
    // Farthest distance it may walk to now (stone guardian); FREE when unblocked.
    float block_at = FREE;
    float armor_shred = 0.0f;
    float shred_timer = 0.0f;
    // Magic resistance lowered; shares shred_timer.
    float mr_shred = 0.0f;
    float plague_timer = 0.0f;
    float plague_dps = 0.0f;
    float mark_timer = 0.0f;
    // Extra damage taken from everything while marked; only ever raised.
    float mark_bonus = 0.0f;
    // Extra damage taken while vulnerable.
    float vuln = 0.0f;
    float vuln_timer = 0.0f;
    // Charges that explode together when the fuse runs out.
    float sticky_damage = 0.0f;
    float sticky_timer = 0.0f;
    int frost_stacks = 0;
    int charge_hits = 0;
    float frog_timer = 0.0f;
    // Magic damage of the explosion around it when it dies while burning; 0 = none. Only ever raised.
    float death_blast = 0.0f;

    // --- ability state
    bool can_fly = false;
    float speed_mult = 1.0f;
    // Speed factor of the ground under it, set each frame by the map mechanics.
    float terrain_mult = 1.0f;
    // Factor on its damage to the citadel and to towers.
    float dmg_mult = 1.0f;
    float haste_timer = 0.0f;
    float shield = 0.0f;
    float shield_max = 0.0f;
    float burrow_timer = 0.0f;
    bool stealthed = false;
    bool revealed = false;
    float ability_timer = 0.0f;
    float tower_cd = 0.0f;
    // Stands still briefly (attacking a tower, an ice block).
    float pause_timer = 0.0f;
    bool revived = false;
    int phase = 0;
    int ability_count = 0;
    // Living minions it summoned.
    int minions = 0;
    // Who summoned it; null for none. Not owning: the round owns every monster.
    EnemyLogic* summoner = nullptr;
    bool elite = false;
    std::string elite_trait;
    // Added to armour (elite "armored"; lowered by acid).
    float armor_bonus = 0.0f;
    // Another figure model; empty for none.
    std::string model_override;

    // --- damage over time, in insertion order
    std::vector<DotEntry> dots;

    // --- effects of fusion towers
    float silence_timer = 0.0f;
    float blind_timer = 0.0f;
    float miss_timer = 0.0f;
    float curse_timer = 0.0f;
    float curse_gold = 0.0f;
    // Cannot be healed; its shield does not recharge.
    float purge_timer = 0.0f;
    float contagion_timer = 0.0f;
    float swamp_timer = 0.0f;
    float mana_timer = 0.0f;
    float mana_gift = 0.0f;
    float servant_timer = 0.0f;
    // Tower that makes it a zombie; not owning.
    TowerLogic* servant_tower = nullptr;
    // Hit counts per effect key.
    std::vector<std::pair<std::string, int>> counters;

    // --- queries
    bool is_alive() const { return state != DEAD; }
    bool is_boss() const { return data->rank >= 1; }
    bool is_targetable() const { return !is_burrowed() && (!stealthed || revealed); }
    bool is_burrowed() const { return burrow_timer > 0.0f; }
    bool is_frozen() const { return freeze_timer > 0.0f && is_alive(); }
    bool is_stunned() const { return stun_timer > 0.0f; }
    bool is_flying() const { return can_fly && grounded_timer <= 0.0f; }
    bool can_heal() const { return purge_timer <= 0.0f; }

    float armor() const;
    float magic_resist() const;
    // Cells per second before slow (terrain, speed factors, sprint).
    float current_speed() const;
    float damage_taken_mult() const;
    float type_mult(int type) const;

    Vec2 position() const;
    Vec2 direction() const;
    // Route length minus distance.
    float remaining() const;
    // Share of the route walked, 0..1 (0 for an empty route).
    float progress() const;
    // Distance along another route, or -1000 when it is not on that route.
    float distance_on(const PathLine* route) const;
    float distance_on(const std::shared_ptr<const PathLine>& route) const { return distance_on(route.get()); }
    const std::string& model() const;
    // Hit points left as a fraction of the maximum.
    float hp_ratio() const { return max_hp > 0.0f ? hp / max_hp : 0.0f; }
    float speed() const { return data->speed; }
    const Vec2& citadel_centre() const { return _citadel; }

    // --- operations
    // Moves or strikes; returns the damage dealt to the citadel in this step.
    float update(float delta);
    // True when this damage kills it.
    bool take_damage(float amount);
    // An outright kill: no shield, damage reduction or sprint gets in the way. True when it was alive.
    bool kill();
    void apply_slow(float amount, float seconds);
    void apply_stun(float seconds);
    void apply_freeze(float seconds);
    void ground(float seconds);
    void apply_shred(float amount, float seconds);
    void apply_plague(float dps, float seconds);
    void apply_vuln(float amount, float seconds);
    void apply_dot(std::string_view kind, float dps, float seconds, int type);
    void add_sticky(float amount, float fuse);
    void purge(float seconds);
    void knock_back(float amount);
    void make_elite(const std::string& trait);
    // Appends one tick per entry to out (no allocation once out has room).
    void tick_dots(float delta, std::vector<DotTick>& out);
    std::vector<DotTick> tick_dots(float delta);
    float tick_sticky(float delta);
    bool try_revive(float roll);
    int count_hit(std::string_view key);
    // Folds every value of the monster that a later step reads into the hash (pointers to other
    // objects are the round's to hash: it knows their places).
    void hash_state(engine::StateHasher& hash) const;
    // Every state field but the definition, route and links, which the round writes itself.
    void save_state(engine::StateWriter& out) const;
    // False when the text was not written by save_state.
    bool load_state(engine::StateReader& in);

private:
    Vec2 _citadel{0.0f};
    // Citadel radius + attack_range.
    float _stop_distance = 0.0f;
    // Time to the next blow at the citadel.
    float _blow_timer = 0.0f;
    // Time before the shield recharges again after absorbing.
    float _shield_pause = 0.0f;
    bool _sprint_used = false;
    // Ability id read once, so the hot paths compare integers.
    enum Ability { NO_ABILITY, SPRINT, SHIELD, LICH, REVIVE, REASSEMBLE, OTHER_ABILITY };
    Ability _ability = NO_ABILITY;
    // The route point and heading at distance, asked many times per frame: kept for the
    // distance and route they were found for.
    mutable RouteCursor _cursor;
    mutable const PathLine* _at_path = nullptr;
    mutable float _at_distance = 0.0f;
    mutable float _at_length = -1.0f;
    mutable Vec2 _at_point{0.0f};
    mutable Vec2 _at_dir{1.0f, 0.0f};

    void _locate() const;
    // One list of state fields for the hash, the save and the load.
    template <class Self, class Fields>
    static void _visit(Self& self, Fields& fields);
};

}  // namespace eld
