/*
 * Fills a trap definition from a data record and answers questions about its per-level lists. Bad
 * values do not stop a load: each kind of mistake is reported to the reader and replaced by a
 * usable value. The order in load matters, because the prices are settled first, the level count
 * is taken next, and the other lists are then fitted to that count before their ranges are
 * checked.
 */
#include "src/traps/trap_data.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/record_reader.h"
#include "engine/core/translation.h"

namespace eld {

namespace {

// Reads a per-level list; absent keeps the default. Negative entries are reported and taken as 0.
void read_list(engine::RecordReader& r, std::string_view key, std::vector<float>& list) {
    if (!r.has(key)) {
        r.ignore(key);
        return;
    }
    list = r.reals(key);
    bool negative = false;
    for (float& v : list) {
        if (!(v >= 0.0f)) {  // also catches NaN
            negative = true;
            v = 0.0f;
        }
    }
    // Reported once per list, however many entries were bad.
    if (negative) r.problem(key, "negative values are not allowed (taken as 0)");
}

// A list must cover every level: a short one is reported and repeats its last entry (an empty one
// takes the built-in defaults), a long one is reported and cut.
template <class T>
void fit(engine::RecordReader& r, std::string_view key, std::vector<T>& list, const std::vector<T>& defaults,
         int levels) {
    // A negative count would turn into a huge size in the cast, so it is raised to 0 first.
    const size_t n = static_cast<size_t>(std::max(levels, 0));
    if (list.size() == n) return;
    r.problem(key, "has " + std::to_string(list.size()) + " entries for " + std::to_string(n) + " levels");
    // source may refer to list itself, so the result is built in a separate vector and moved in at
    // the end.
    const std::vector<T>& source = list.empty() ? defaults : list;
    std::vector<T> fitted;
    fitted.reserve(n);
    // For 4 levels {10, 14} becomes {10, 14, 14, 14}; for 2 levels {1, 2, 3} becomes {1, 2}. If
    // the defaults are empty too, the entries are zeros or empty strings.
    for (size_t i = 0; i < n; ++i) fitted.push_back(source.empty() ? T{} : source[std::min(i, source.size() - 1)]);
    list = std::move(fitted);
}

}  // namespace

// Levels count from 1, so level 1 reads costs[0]. A level outside the range gives -1, which
// callers must not take for a price. Halves round away from zero: 52.5 becomes 53.
int TrapData::cost_of_level(int level) const {
    if (level < 1 || level > max_level()) return -1;
    return static_cast<int>(std::lround(costs[static_cast<size_t>(level - 1)]));
}

// Unlike cost_of_level, this clamps instead of refusing: with three entries, level 5 reads the
// third and level 0 the first. An empty list gives 0.
float TrapData::at(const std::vector<float>& list, int level) {
    if (list.empty()) return 0.0f;
    const int i = std::clamp(level - 1, 0, static_cast<int>(list.size()) - 1);
    return list[static_cast<size_t>(i)];
}

void TrapData::load(engine::RecordReader& r) {
    // A fresh object supplies the built-in lists, since this one's own lists are overwritten as
    // the record is read.
    const TrapData defaults;
    path = r.file();
    if (path.ends_with(".json")) path.resize(path.size() - 5);
    // Without an id the file names the trap ("data/traps/spikes.json" is "spikes").
    std::string stem = path.substr(path.find_last_of('/') + 1);
    // A path without a slash works too: npos + 1 wraps to 0, so the stem is the whole path. An id
    // that is already set comes before the stem as the fallback.
    id = r.text("id", id.empty() ? stem : id);
    const int k = r.integer("kind", kind);
    // Checked as an integer before the cast, so kind never holds a value outside the enum's range.
    if (k < 0 || k >= KIND_COUNT) {
        r.problem("kind", "unknown trap kind " + std::to_string(k) + " (taken as 0, spikes)");
        kind = SPIKES;
    } else {
        kind = static_cast<Kind>(k);
    }
    display_name = r.text("display_name", display_name);
    short_name = r.text("short_name", short_name);
    icon = r.text("icon", icon);
    color = r.color("color", color);
    unlocked_at_start = r.boolean("unlocked_at_start", unlocked_at_start);

    read_list(r, "costs", costs);
    if (costs.empty()) {
        r.problem("costs", "a trap needs at least a price (taken as the built-in prices)");
        costs = defaults.costs;
    }
    // Taken only after an empty price list has been replaced, because every list below is fitted
    // to this number.
    const int levels = max_level();
    read_list(r, "durability", durability);
    read_list(r, "power", power);
    read_list(r, "targets", targets);
    read_list(r, "radius", radius);
    read_list(r, "dot_dps", dot_dps);
    read_list(r, "recharge", recharge);
    fit(r, "durability", durability, defaults.durability, levels);
    fit(r, "power", power, defaults.power, levels);
    fit(r, "targets", targets, defaults.targets, levels);
    fit(r, "radius", radius, defaults.radius, levels);
    fit(r, "dot_dps", dot_dps, defaults.dot_dps, levels);
    fit(r, "recharge", recharge, defaults.recharge, levels);
    // Runs after fit so that repeated entries are checked too: {5, 0} for three levels is first
    // {5, 0, 0} and then {5, 1, 1}.
    if (std::any_of(durability.begin(), durability.end(), [](float d) { return d <= 0.0f; })) {
        r.problem("durability", "must be above 0 (taken as 1)");
        for (float& d : durability) d = std::max(d, 1.0f);
    }
    if (std::any_of(targets.begin(), targets.end(), [](float t) { return t < 1.0f; })) {
        r.problem("targets", "a trap catches at least one monster (taken as 1)");
        for (float& t : targets) t = std::max(t, 1.0f);
    }
    dot_seconds = r.real("dot_seconds", dot_seconds);
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up as
    // 0.
    if (!(dot_seconds >= 0.0f)) {
        r.problem("dot_seconds", "must not be negative (taken as 0)");
        dot_seconds = 0.0f;
    }
    damage_type = r.integer("damage_type", damage_type);
    if (damage_type < 0 || damage_type > 2) {
        r.problem("damage_type", "unknown damage type " + std::to_string(damage_type) + " (taken as 0, physical)");
        damage_type = 0;
    }
    if (r.has("level_texts")) {
        level_texts = r.texts("level_texts");
        fit(r, "level_texts", level_texts, defaults.level_texts, levels);
    } else {
        r.ignore("level_texts");
        // Missing texts are allowed, so the blanks are filled in here without the report that fit
        // would make.
        level_texts.assign(static_cast<size_t>(levels), std::string());
    }
}

// Hands over the texts meant for display; id, path and icon are left out because they are
// identifiers, not wording. A new display text has to be added here to be visited.
void TrapData::visit_texts(engine::TextFields& fields) {
    fields.text(display_name);
    fields.text(short_name);
    fields.lines(level_texts);
}

}  // namespace eld
