#include "src/enemies/enemy_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/record_reader.h"
#include "engine/core/translation.h"

namespace eld {

namespace {

// Every ability id some rule of the game acts on.
constexpr std::array<std::string_view, 21> KNOWN_ABILITIES = {
    "sprint", "shield", "stealth", "revive", "reassemble", "lich",        "heal",
    "regen",  "burrow", "curse",   "summon", "split_boss", "burrow_jump", "lava_trail",
    "grak",   "ogre",   "worm",    "dragon", "sting",      "split",       "lava_death"};

std::string file_stem(const std::string& file) {
    size_t slash = file.find_last_of('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    return name;
}

// Reads a real that must lie in lo..hi; outside it (or not a number) is reported and clamped.
float ranged(engine::RecordReader& r, std::string_view key, float fallback, float lo, float hi, const char* what) {
    float v = r.real(key, fallback);
    if (std::isnan(v)) {
        r.problem(key, std::string("must be ") + what);
        return fallback;
    }
    if (v < lo || v > hi) {
        r.problem(key, std::string("must be ") + what);
        v = std::clamp(v, lo, hi);
    }
    return v;
}

bool needs_spawn(const std::string& ability) {
    return ability == "summon" || ability == "split" || ability == "split_boss" || ability == "lich" ||
           ability == "grak";
}

}  // namespace

bool EnemyData::known_ability(const std::string& ability) {
    return std::find(KNOWN_ABILITIES.begin(), KNOWN_ABILITIES.end(), ability) != KNOWN_ABILITIES.end();
}

void EnemyData::load(engine::RecordReader& r) {
    constexpr float BIG = 1.0e9f;
    id = r.text("id", file_stem(r.file()));
    path = r.file();
    display_name = r.text("display_name", display_name);
    max_hp = ranged(r, "max_hp", max_hp, 1.0f, BIG, "at least 1");
    // A negative speed would walk it back out of its portal: it stands still instead.
    speed = ranged(r, "speed", speed, 0.0f, BIG, "0 or more");
    armor = ranged(r, "armor", armor, 0.0f, 1.0f, "between 0 and 1");
    magic_resist = ranged(r, "magic_resist", magic_resist, 0.0f, 1.0f, "between 0 and 1");
    gold = ranged(r, "gold", gold, 0.0f, BIG, "0 or more");
    citadel_damage = ranged(r, "citadel_damage", citadel_damage, 0.0f, BIG, "0 or more");
    attack_interval = r.real("attack_interval", attack_interval);
    if (!(attack_interval > 0.0f)) {
        // Zero would strike without end in one step.
        r.problem("attack_interval", "must be greater than 0");
        attack_interval = 1.0f;
    }
    attack_range = ranged(r, "attack_range", attack_range, 0.0f, BIG, "0 or more");
    flying = r.boolean("flying", flying);
    heavy = r.boolean("heavy", heavy);
    undead = r.boolean("undead", undead);
    immune_slow = r.boolean("immune_slow", immune_slow);
    immune_fire = r.boolean("immune_fire", immune_fire);
    model_scale = ranged(r, "model_scale", model_scale, 0.05f, 100.0f, "between 0.05 and 100");
    body_color = r.color("body_color", body_color);
    model = r.text("model", model);
    rank = r.integer("rank", rank);
    if (rank < 0 || rank > 2) {
        r.problem("rank", "must be 0 (normal), 1 (mini-boss) or 2 (boss)");
        rank = std::clamp(rank, 0, 2);
    }
    icon = r.text("icon", icon);
    tip = r.text("tip", tip);
    map = r.integer("map", map);
    if (map < 1) {
        r.problem("map", "must be 1 or more");
        map = 1;
    }
    description = r.text("description", description);
    tower_attack = r.integer("tower_attack", tower_attack);
    if (tower_attack < ATTACK_NONE || tower_attack > ATTACK_SWOOP) {
        r.problem("tower_attack", "unknown attack type (0 none, 1 melee, 2 ranged, 3 swoop)");
        tower_attack = ATTACK_NONE;
    }
    tower_damage = ranged(r, "tower_damage", tower_damage, 0.0f, BIG, "0 or more");
    tower_range = ranged(r, "tower_range", tower_range, 0.0f, BIG, "0 or more");
    tower_interval = r.real("tower_interval", tower_interval);
    if (!(tower_interval > 0.0f)) {
        r.problem("tower_interval", "must be greater than 0");
        tower_interval = 4.0f;
    }
    ability = r.text("ability", ability);
    if (!ability.empty() && !known_ability(ability)) {
        r.problem("ability", "unknown ability \"" + ability + "\"");
        ability.clear();
    }
    ability_power = r.real("ability_power", ability_power);
    ability_period = r.real("ability_period", ability_period);
    if (!(ability_period > 0.0f)) {
        r.problem("ability_period", "must be greater than 0");
        ability_period = 5.0f;
    }
    spawn = r.ref<EnemyData>("spawn");
    // A spawn that leads back to a monster still being read (itself, or one whose spawn chain
    // brought us here) would spawn without end and hold itself alive for good: cut it.
    if (engine::record_loading(spawn.get())) {
        r.problem("spawn", "\"" + spawn->id + "\" leads back to this monster: it would spawn itself without end");
        spawn = nullptr;
    }
    // Abilities that bring other monsters need one to bring: without it (or when the file names one
    // that cannot be found) the ability is skipped.
    if (needs_spawn(ability) && !spawn) {
        // A spawn named but unresolved or cut is reported above already.
        if (!r.has("spawn"))
            r.problem("spawn", "ability \"" + ability + "\" needs a monster to summon: the ability is skipped");
        ability.clear();
    }
    spawn_count = r.integer("spawn_count", spawn_count);
    if (spawn_count < 0 || spawn_count > 100) {
        r.problem("spawn_count", "must be between 0 and 100");
        spawn_count = std::clamp(spawn_count, 0, 100);
    }
    physical_taken = ranged(r, "physical_taken", physical_taken, 0.0f, 10.0f, "between 0 and 10");
    fire_taken = ranged(r, "fire_taken", fire_taken, 0.0f, 10.0f, "between 0 and 10");
    fly_height = r.real("fly_height", fly_height);
}

void EnemyData::visit_texts(engine::TextFields& fields) {
    fields.text(display_name);
    fields.text(tip);
    fields.text(description);
}

}  // namespace eld
