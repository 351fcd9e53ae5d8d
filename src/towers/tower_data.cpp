/*
 * Turns one content record into a checked tower definition and answers lookups on it. load() reads
 * costs before the other lists, because their count fixes the number of levels to which the five
 * main stat lists are then fitted. Problems go to the record reader and loading carries on, mostly
 * with a substitute value in place. The effect id is resolved against a table at the end of that
 * path, so later code can compare enum values instead of strings.
 */
#include "src/towers/tower_data.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/record_reader.h"
#include "engine/core/translation.h"

namespace eld {

namespace {

using E = TowerData::Effect;

// Searched from top to bottom by effect_from_id(). An enumerator without a row here cannot be
// reached from content: its id would load as UNKNOWN. NONE and UNKNOWN themselves have no row
// because the lookup returns them directly.
constexpr std::pair<std::string_view, E> EFFECT_IDS[] = {
    {"hunter", E::HUNTER},
    {"ban_bolt", E::BAN_BOLT},
    {"storm_cloud", E::STORM_CLOUD},
    {"fire_shield", E::FIRE_SHIELD},
    {"long_shot", E::LONG_SHOT},
    {"snakebite", E::SNAKEBITE},
    {"elf", E::ELF},
    {"shatter", E::SHATTER},
    {"banish", E::BANISH},
    {"cathedral", E::CATHEDRAL},
    {"overload", E::OVERLOAD},
    {"sticky", E::STICKY},
    {"pierce_frost", E::PIERCE_FROST},
    {"flame_trail", E::FLAME_TRAIL},
    {"lava", E::LAVA},
    {"charge", E::CHARGE},
    {"quake_stun", E::QUAKE_STUN},
    {"weakspot", E::WEAKSPOT},
    {"inferno", E::INFERNO},
    {"tailwind", E::TAILWIND},
    {"acid", E::ACID},
    {"blind", E::BLIND},
    {"torpor", E::TORPOR},
    {"prism_freeze", E::PRISM_FREEZE},
    {"whiteout", E::WHITEOUT},
    {"contagion", E::CONTAGION},
    {"purge", E::PURGE},
    {"manaflow", E::MANAFLOW},
    {"plague_servant", E::PLAGUE_SERVANT},
    {"curse", E::CURSE},
    {"lifedrain", E::LIFEDRAIN},
    {"levitate", E::LEVITATE},
    {"prism3", E::PRISM3},
    {"pin", E::PIN},
    {"fortress", E::FORTRESS},
    {"bounce", E::BOUNCE},
    {"ice_block", E::ICE_BLOCK},
    {"crater", E::CRATER},
    {"swamp", E::SWAMP},
    {"rod", E::ROD},
    {"wandering_cloud", E::WANDERING_CLOUD},
    {"recall_rune", E::RECALL_RUNE},
    {"starfield", E::STARFIELD},
    {"mines", E::MINES},
    {"suction", E::SUCTION},
    {"crystal_chain", E::CRYSTAL_CHAIN},
    {"steam", E::STEAM},
    {"frost_blessing", E::FROST_BLESSING},
    {"glacier", E::GLACIER},
    {"world_storm", E::WORLD_STORM},
    {"frog", E::FROG},
    {"judgment", E::JUDGMENT},
    {"shield_wind", E::SHIELD_WIND},
    {"phoenix", E::PHOENIX},
    {"avalanche", E::AVALANCHE},
};

// Reads an enumeration stored as an integer; a value outside 0..count-1 is reported and gives the default.
template <class Enum>
Enum read_enum(engine::RecordReader& r, std::string_view key, Enum fallback, int count) {
    int v = r.integer(key, static_cast<int>(fallback));
    if (v < 0 || v >= count) {
        r.problem(key, "unknown value " + std::to_string(v));
        return fallback;
    }
    // The cast is only reached for 0..count-1, so an enumeration read this way must be numbered
    // from 0 without gaps. A tier, read with count 3, accepts 0, 1 and 2.
    return static_cast<Enum>(v);
}

// Reads a per-level list; absent keeps the default. Negative entries are reported and clamped to 0.
void read_list(engine::RecordReader& r, std::string_view key, std::vector<float>& list) {
    if (!r.has(key)) {
        r.ignore(key);
        return;
    }
    list = r.reals(key);
    // One flag serves the whole list, so several bad entries give a single report: {-1, 4, -3}
    // becomes {0, 4, 0} with one problem.
    bool negative = false;
    for (float& v : list) {
        if (!(v >= 0.0f)) {  // also catches NaN
            negative = true;
            v = 0.0f;
        }
    }
    if (negative) r.problem(key, "negative values are not allowed (taken as 0)");
}

// A main stat list must cover every level: a short list is reported and repeats its last entry
// (an empty one takes the built-in defaults), a long one is reported and cut.
void fit_main_list(engine::RecordReader& r, std::string_view key, std::vector<float>& list,
                   const std::vector<float>& defaults, int levels) {
    // A negative count is raised to 0 before the cast, as it would otherwise wrap to a huge size.
    size_t n = static_cast<size_t>(std::max(levels, 0));
    if (list.size() == n) return;
    r.problem(key, "has " + std::to_string(list.size()) + " entries for " + std::to_string(n) + " levels");
    std::vector<float> fitted;
    fitted.reserve(n);
    // The source may be the list itself, so the result is built in a separate vector and moved
    // over only at the end.
    const std::vector<float>& source = list.empty() ? defaults : list;
    // at() clamps the index, which does the repeating: {10, 15} for four levels becomes {10, 15,
    // 15, 15}. A long list simply stops at n.
    for (size_t i = 0; i < n; ++i) fitted.push_back(TowerData::at(source, static_cast<int>(i) + 1));
    list = std::move(fitted);
}

}  // namespace

TowerData::Effect TowerData::effect_from_id(std::string_view id) {
    // An empty id is a valid "no effect", unlike an id that matches no row, which load() reports.
    if (id.empty()) return Effect::NONE;
    for (const auto& [name, e] : EFFECT_IDS)
        if (name == id) return e;
    return Effect::UNKNOWN;
}

// The -1 also reaches callers through build_cost() when there are no costs, so it must not be
// added to a sum unchecked; the TowerLogic constructor raises it to 0.
int TowerData::cost_of_level(int level) const {
    if (level < 1 || level > max_level()) return -1;
    return static_cast<int>(std::lround(costs[static_cast<size_t>(level - 1)]));
}

float TowerData::at(const std::vector<float>& list, int level) {
    if (list.empty()) return 0.0f;
    // The empty case has to be gone by now, since clamp needs a lower bound that is not above the
    // upper one. In a list of five, level 7 reads index 4 and level 0 reads index 0.
    int i = std::clamp(level - 1, 0, static_cast<int>(list.size()) - 1);
    return list[static_cast<size_t>(i)];
}

// A base tower is judged by its own kind and its recipe is ignored; for a fusion or master tower
// it is the other way round.
bool TowerData::has_kind(int k) const {
    if (tier == BASE) return kind == k;
    return std::find(recipe.begin(), recipe.end(), k) != recipe.end();
}

void TowerData::load(engine::RecordReader& r) {
    // A fresh instance still holds the built-in stat lists, which the members may have lost by the
    // time fit_main_list() needs them.
    const TowerData defaults;
    path = r.file();
    // Drops the five characters of the extension, so "data/towers/archer.json" is kept as
    // "data/towers/archer".
    if (path.ends_with(".json")) path.resize(path.size() - 5);
    id = r.text("id", id);
    kind = read_enum(r, "kind", kind, KIND_COUNT);
    display_name = r.text("display_name", display_name);
    short_name = r.text("short_name", short_name);
    icon = r.text("icon", icon);
    description = r.text("description", description);
    damage_type = r.integer("damage_type", damage_type);
    if (damage_type < 0 || damage_type > 2) {
        r.problem("damage_type", "unknown damage type " + std::to_string(damage_type));
        damage_type = 0;
    }
    hits_flyers = r.boolean("hits_flyers", hits_flyers);
    shot = read_enum(r, "shot", shot, 7);
    projectile_color = r.color("projectile_color", projectile_color);

    read_list(r, "costs", costs);
    if (costs.empty()) r.problem("costs", "a tower needs at least a build price; it cannot be built");
    // Must follow the reading of costs. With no costs this is 0 and the main lists below are cut
    // to nothing.
    int levels = max_level();
    // A list absent from the record still has its five built-in entries and goes through the same
    // fitting. A tower with three costs and no damage list ends up with 10, 15, 22 and a report
    // about the length.
    read_list(r, "damage", damage);
    read_list(r, "attack_range", attack_range);
    read_list(r, "fire_rate", fire_rate);
    read_list(r, "splash_radius", splash_radius);
    read_list(r, "max_hp", max_hp);
    fit_main_list(r, "damage", damage, defaults.damage, levels);
    fit_main_list(r, "attack_range", attack_range, defaults.attack_range, levels);
    fit_main_list(r, "fire_rate", fire_rate, defaults.fire_rate, levels);
    fit_main_list(r, "splash_radius", splash_radius, defaults.splash_radius, levels);
    fit_main_list(r, "max_hp", max_hp, defaults.max_hp, levels);
    // Only reported, the value stays 0: TowerLogic::update() checks the rate before _fired()
    // divides by it.
    if (std::any_of(fire_rate.begin(), fire_rate.end(), [](float f) { return f <= 0.0f; }))
        r.problem("fire_rate", "a tower with a fire rate of 0 never shoots");
    if (std::any_of(max_hp.begin(), max_hp.end(), [](float hp) { return hp <= 0.0f; })) {
        r.problem("max_hp", "hit points must be above 0 (taken as 1)");
        for (float& hp : max_hp) hp = std::max(hp, 1.0f);
    }

    // The effect lists are not fitted to the level count, because an empty one has a meaning of
    // its own. A short one is stretched when read through at(): {0.2} gives 0.2 at every level.
    read_list(r, "slow", slow);
    // A negative time becomes 0 without a report, unlike a negative list entry.
    slow_time = std::max(r.real("slow_time", slow_time), 0.0f);
    read_list(r, "dot_dps", dot_dps);
    dot_time = std::max(r.real("dot_time", dot_time), 0.0f);
    read_list(r, "chain", chain);
    read_list(r, "armor_shred", armor_shred);
    read_list(r, "knockback", knockback);
    read_list(r, "aura", aura);
    undead_mult = r.real("undead_mult", undead_mult);
    dot_kind = r.text("dot_kind", dot_kind);
    if (dot_kind != "burn" && dot_kind != "poison") {
        r.problem("dot_kind", "must be \"burn\" or \"poison\" (taken as \"burn\")");
        dot_kind = "burn";
    }
    multi_target = r.integer("multi_target", multi_target);
    if (multi_target < 1) {
        r.problem("multi_target", "must be at least 1");
        multi_target = 1;
    }
    default_targeting = r.integer("default_targeting", default_targeting);
    if (default_targeting < 0 || default_targeting > 4) {
        r.problem("default_targeting",
                  "unknown targeting mode " + std::to_string(default_targeting) + " (taken as 0, first)");
        default_targeting = 0;
    }
    tier = read_enum(r, "tier", tier, 3);
    recipe = r.integers("recipe");
    // Unknown kinds are reported but stay in the recipe. Code that uses an entry as an array index
    // has to check its range first, as TowerResearch::for_tower() does.
    for (int k : recipe)
        if (k < 0 || k >= KIND_COUNT) r.problem("recipe", "unknown tower kind " + std::to_string(k));
    effect = r.text("effect", effect);
    // Derived from the text just read; code that changes effect later must set effect_id again or
    // the two disagree.
    effect_id = effect_from_id(effect);
    if (effect_id == Effect::UNKNOWN) r.problem("effect", "unknown effect \"" + effect + "\"");
    read_list(r, "effect_power", effect_power);
    read_list(r, "effect_period", effect_period);
    effect_text = r.text("effect_text", effect_text);
    second_color = r.color("second_color", second_color);
    charge_per_shot = std::max(r.real("charge_per_shot", charge_per_shot), 0.0f);
    super_name = r.text("super_name", super_name);
    super_description = r.text("super_description", super_description);
    read_list(r, "super_power", super_power);
    main_color = r.color("main_color", main_color);
    roof_color = r.color("roof_color", roof_color);
    sound_shoot = r.text("sound_shoot", sound_shoot);
    sound_hit = r.text("sound_hit", sound_hit);
    sound_build = r.text("sound_build", sound_build);
    sound_upgrade = r.text("sound_upgrade", sound_upgrade);
    sound_special = r.text("sound_special", sound_special);
}

// Ids, dot_kind and sound names are not passed on, only wording. A new translatable text has to be
// added here as well, or the visitor never sees it.
void TowerData::visit_texts(engine::TextFields& fields) {
    fields.text(display_name);
    fields.text(short_name);
    fields.text(description);
    fields.text(effect_text);
    fields.text(super_name);
    fields.text(super_description);
}

}  // namespace eld
