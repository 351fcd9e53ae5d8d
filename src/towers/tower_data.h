#pragma once
// Index: TowerData (definition of one tower: enumerations, per-level lists, load with range checks)
// · Effect (special effect ids, parsed once at load so the hot paths compare integers).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eld::engine {
class RecordReader;
class TextFields;
}  // namespace eld::engine

namespace eld {

// The definition of one tower (base, fusion or master), loaded from data/towers or data/fusions.
// Per-level lists hold entry level - 1; costs[0] is the build price and the length of costs is the
// number of levels. An empty effect list means the tower lacks that property.
class TowerData {
public:
    // clang-format off
    enum Shot { ARROW = 0, CANNONBALL = 1, ORB = 2, LOB = 3, CHAIN = 4, BEAM = 5, GUST = 6 };
    enum Kind { ARCHER = 0, CANNON = 1, FROST = 2, FIRE = 3, LIGHTNING = 4, POISON = 5, CATAPULT = 6,
                ARCANE = 7, WIND = 8, LIGHT = 9 };
    enum Tier { BASE = 0, FUSION = 1, MASTER = 2 };
    static constexpr int KIND_COUNT = 10;
    static constexpr std::array<const char*, KIND_COUNT> KIND_NAMES = {
        "Bogen", "Kanone", "Frost", "Feuer", "Blitz", "Gift", "Katapult", "Arkan", "Wind", "Licht"};
    // Id of the base tower of each kind (file name, and the stem of its research ids).
    static constexpr std::array<const char*, KIND_COUNT> KIND_IDS = {
        "archer", "cannon", "frost", "fire", "lightning", "poison", "catapult", "arcane", "wind", "light"};

    // Special effects of fusion and master towers (and a few base ones). NONE when the id is empty.
    enum class Effect {
        NONE, UNKNOWN,
        // attack rules
        HUNTER, BAN_BOLT, STORM_CLOUD, FIRE_SHIELD, LONG_SHOT, SNAKEBITE, ELF, SHATTER, BANISH, CATHEDRAL,
        OVERLOAD, STICKY, PIERCE_FROST, FLAME_TRAIL, LAVA, CHARGE, QUAKE_STUN, WEAKSPOT, INFERNO, TAILWIND,
        ACID, BLIND, TORPOR, PRISM_FREEZE, WHITEOUT, CONTAGION, PURGE, MANAFLOW, PLAGUE_SERVANT, CURSE,
        LIFEDRAIN, LEVITATE, PRISM3, PIN, FORTRESS, BOUNCE, ICE_BLOCK, CRATER, SWAMP, ROD, WANDERING_CLOUD,
        RECALL_RUNE, STARFIELD, MINES, SUCTION, CRYSTAL_CHAIN,
        // auras and periodic effects, run by the round
        STEAM, FROST_BLESSING, GLACIER, WORLD_STORM, FROG, JUDGMENT, SHIELD_WIND, PHOENIX, AVALANCHE,
    };
    // clang-format on
    static Effect effect_from_id(std::string_view id);

    std::string id;
    // The content path it was loaded from ("data/towers/archer"); empty for one made in code.
    std::string path;
    Kind kind = ARCHER;
    std::string display_name, short_name, icon, description;
    int damage_type = 0;  // Damage::PHYSICAL
    bool hits_flyers = true;
    Shot shot = ARROW;
    Color projectile_color{1.0f, 0.95f, 0.7f, 1.0f};
    std::vector<float> costs{50, 60, 100, 170, 300};
    std::vector<float> damage{10, 15, 22, 32, 48};
    std::vector<float> attack_range{3.0f, 3.3f, 3.6f, 4.0f, 4.5f};
    // Shots per second.
    std::vector<float> fire_rate{1.0f, 1.2f, 1.4f, 1.7f, 2.0f};
    // Area radius of a hit; 0 = single target.
    std::vector<float> splash_radius{0, 0, 0, 0, 0};
    std::vector<float> max_hp{100, 130, 170, 220, 280};
    // Speed fraction taken per hit, for slow_time seconds.
    std::vector<float> slow;
    float slow_time = 1.5f;
    std::vector<float> dot_dps;
    float dot_time = 3.0f;
    // Jumps of a chain lightning.
    std::vector<float> chain;
    // Armour lowered per hit, for a few seconds.
    std::vector<float> armor_shred;
    // Knock-back in cells.
    std::vector<float> knockback;
    // Damage bonus for towers nearby.
    std::vector<float> aura;
    float undead_mult = 1.0f;
    // "burn" or "poison".
    std::string dot_kind = "burn";
    // Targets shot at at once; the round picks the extra ones.
    int multi_target = 1;
    // A TowerLogic::Targeting value.
    int default_targeting = 0;
    Tier tier = BASE;
    // The two base kinds a fusion or master tower is made from.
    std::vector<int> recipe;
    std::string effect;
    Effect effect_id = Effect::NONE;
    std::vector<float> effect_power;
    // Seconds between two periodic effects per level (0 = none).
    std::vector<float> effect_period;
    std::string effect_text;
    Color second_color{0.5f, 0.5f, 0.5f, 1.0f};
    // Power bar filling per shot (1 = full).
    float charge_per_shot = 0.08f;
    std::string super_name, super_description;
    std::vector<float> super_power{30, 45, 65, 90, 125};
    Color main_color{0.55f, 0.40f, 0.25f, 1.0f};
    Color roof_color{0.2f, 0.6f, 0.25f, 1.0f};
    std::string sound_shoot, sound_hit, sound_build, sound_upgrade, sound_special;

    int max_level() const { return static_cast<int>(costs.size()); }
    // False for a definition without a build price: such a tower is never offered or built.
    bool can_build() const { return !costs.empty(); }
    // Price of level n (1 = build), rounded half away from zero; -1 outside 1..max_level().
    int cost_of_level(int level) const;
    int build_cost() const { return cost_of_level(1); }
    // 0 for an empty list, otherwise the entry at level - 1 clamped into the list.
    static float at(const std::vector<float>& list, int level);
    bool has_kind(int k) const;

    void load(engine::RecordReader& r);
    // Shows the translated texts to the language's visitor.
    void visit_texts(engine::TextFields& fields);
};

}  // namespace eld
