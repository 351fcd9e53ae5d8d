/*
 * Fills the citadel's record from its data file and looks up values by level. load() replaces just
 * the lists the file names, then checks the outcome, where the length of the cost list sets how
 * many levels the other lists should cover. Problems go to the reader, and the record stays usable
 * because an empty cost list, bad rates and out-of-range armour are replaced.
 */
#include "src/citadel/citadel_data.h"

#include <algorithm>
#include <cmath>

#include "engine/core/record_reader.h"
#include "engine/core/translation.h"

namespace eld {

namespace {

// level_text() returns a reference, so its empty result needs an object that outlives the call.
const std::string NO_TEXT;

// With five entries, level 7 gives index 4 and level 0 gives index 0. The empty case must leave
// first, since the upper bound would be -1, below the lower one.
template <class T>
T entry(const std::vector<T>& list, int level, T absent) {
    if (list.empty()) return absent;
    size_t i = static_cast<size_t>(std::clamp(level - 1, 0, static_cast<int>(list.size()) - 1));
    return list[i];
}

}  // namespace

float CitadelData::at_level(const std::vector<float>& list, int level, float absent) {
    return entry(list, level, absent);
}

int CitadelData::at_level(const std::vector<int>& list, int level, int absent) { return entry(list, level, absent); }

// Unlike the number tables this does not clamp: level 6 of five texts gives the empty string, not
// the fifth text again.
const std::string& CitadelData::level_text(int level) const {
    if (level < 1 || level > static_cast<int>(level_texts.size())) return NO_TEXT;
    return level_texts[static_cast<size_t>(level - 1)];
}

void CitadelData::load(engine::RecordReader& r) {
    auto reals = [&r](const char* key, std::vector<float>& field) {
        if (r.has(key)) field = r.reals(key);
    };
    auto ints = [&r](const char* key, std::vector<int>& field) {
        if (r.has(key)) field = r.integers(key);
    };
    reals("costs", costs);
    base_damage = r.real("base_damage", base_damage);
    fire_rate = r.real("fire_rate", fire_rate);
    reals("damage_mult", damage_mult);
    reals("attack_range", attack_range);
    reals("max_hp_mult", max_hp_mult);
    ints("targets", targets);
    reals("armor", armor);
    reals("mana_regen_mult", mana_regen_mult);
    reals("shield", shield);
    shield_interval = r.real("shield_interval", shield_interval);
    power_per_shot = r.real("power_per_shot", power_per_shot);
    rain_damage = r.real("rain_damage", rain_damage);
    ints("rain_hits", rain_hits);
    if (r.has("level_texts")) level_texts = r.texts("level_texts");

    if (costs.empty()) {
        r.problem("costs", "needs at least one level");
        costs = {0.0f};
    }
    // Written as a negated comparison so that NaN is caught as well as 0 and negative values.
    if (!(fire_rate > 0.0f)) {
        r.problem("fire_rate", "must be above 0");
        fire_rate = 1.0f;
    }
    if (!(shield_interval > 0.0f)) {
        r.problem("shield_interval", "must be above 0");
        shield_interval = 30.0f;
    }
    // A short list would silently repeat its last entry for the higher levels.
    const size_t levels = costs.size();
    // Lists the file left out are checked too: seven costs without an "armor" key report the five
    // built-in entries. Empty lists pass as absent, and longer ones are accepted.
    auto check = [&](const char* key, size_t n) {
        if (n != 0 && n < levels)
            r.problem(key, "has " + std::to_string(n) + " entries for " + std::to_string(levels) + " levels");
    };
    check("damage_mult", damage_mult.size());
    check("attack_range", attack_range.size());
    check("max_hp_mult", max_hp_mult.size());
    check("targets", targets.size());
    check("armor", armor.size());
    check("mana_regen_mult", mana_regen_mult.size());
    check("shield", shield.size());
    check("rain_hits", rain_hits.size());
    check("level_texts", level_texts.size());
    // Damage is multiplied by 1 - armour, so an entry of 1.2 would turn a blow negative; it is
    // reported and held at 1.
    for (float& a : armor) {
        if (a < 0.0f || a > 1.0f) r.problem("armor", "entries must lie between 0 and 1");
        a = std::clamp(a, 0.0f, 1.0f);
    }
}

void CitadelData::visit_texts(engine::TextFields& fields) { fields.lines(level_texts); }

}  // namespace eld
