/*
 * Keeps running research as records in the Progress store and settles them against the wall clock.
 * Starting takes runes and appends a record, update() turns records whose end has passed into
 * levels, and bonuses are worked out from the stored levels on each call. Running research is read
 * through _records(), which also repairs stored values and may write them back. A finished record
 * holds its slot until update() is called. Operations that change several keys hold a
 * Progress::Batch so that they reach the disk together.
 */
#include "src/progression/research.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/cfg_value.h"
#include "engine/core/clock.h"
#include "engine/core/record_reader.h"
#include "src/progression/progress.h"
#include "src/progression/progression_text.h"
#include "src/progression/research_list.h"

namespace eld {
namespace {

using engine::CfgValue;

constexpr const char* ACTIVE = "research_active";
constexpr const char* LEVELS = "research";
constexpr const char* SPENT = "research_spent";

// The loaded tree, indexed by id.
struct Definitions {
    bool loaded = false;
    std::shared_ptr<ResearchList> list;
    std::vector<std::shared_ptr<ResearchData>> entries;
    // The raw pointers belong to entries, so both must be dropped together. The transparent
    // comparison lets a string_view be looked up without building a string.
    std::map<std::string, const ResearchData*, std::less<>> by_id;
};

Definitions& defs() {
    static Definitions d;
    // A content pack mounted at run time clears the record caches; the index goes with them.
    static const bool hooked = (engine::detail::register_cache_clear([] { d = Definitions{}; }), true);
    (void)hooked;
    if (!d.loaded) {
        // Set before the load, so a list that cannot be loaded gives an empty tree instead of a
        // new attempt at every lookup.
        d.loaded = true;
        d.list = engine::load_record<ResearchList>(Research::LIST_PATH);
        if (d.list) d.entries = d.list->entries;
        for (const auto& e : d.entries) d.by_id.emplace(e->id, e.get());
    }
    return d;
}

double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// The field names must match those _records() reads back.
CfgValue to_value(const ResearchRecord& r) {
    CfgValue::Record rec;
    rec["id"] = r.id;
    rec["start"] = r.start;
    rec["end"] = r.end;
    rec["cost"] = r.cost;
    return rec;
}

// Stored records whose research is gone from the tree (an older or newer content pack). They take
// no slot and are not shown, but stay in the file, so the level resumes if the entry comes back.
std::vector<CfgValue> foreign_records() {
    std::vector<CfgValue> out;
    CfgValue list = Progress::get_value(ACTIVE, "list");
    if (const auto* items = list.as_list())
        for (const CfgValue& item : *items) {
            std::string id = item.field("id").as_text();
            // An item without an id is not kept here and is skipped by _records() too, so the next
            // _store() drops it.
            if (item.as_record() && !id.empty() && !Research::entry(id)) out.push_back(item);
        }
    return out;
}

}  // namespace

// ---- definitions ----

const std::vector<std::shared_ptr<ResearchData>>& Research::entries() { return defs().entries; }

// Null for an unknown id. The pointer holds only until the definitions are dropped, so look it up
// again rather than keep it.
const ResearchData* Research::entry(std::string_view id) {
    auto& d = defs();
    auto it = d.by_id.find(id);
    return it == d.by_id.end() ? nullptr : it->second;
}

void Research::reload_definitions() { defs() = Definitions{}; }

// ---- levels and bonuses ----

int Research::level(std::string_view id) {
    const ResearchData* d = entry(id);
    if (!d) return 0;
    // Bounded by the current tree: a stored level of 25 reads as 20 once max_level is 20.
    return int(Progress::get_int_in(LEVELS, id, 0, d->max_level));
}

// Linear in the level: per_level 0.01 at level 5 gives 0.05, which mult() turns into 1.05.
double Research::bonus(std::string_view id) {
    const ResearchData* d = entry(id);
    return d ? d->per_level * level(id) : 0.0;
}

double Research::mult(std::string_view id) { return 1.0 + bonus(id); }

bool Research::is_maxed(std::string_view id) {
    const ResearchData* d = entry(id);
    return d && level(id) >= d->max_level;
}

// Returns the id of the missing research, or an empty string when nothing is missing. Level 1 of
// the requirement is enough. A requirement absent from the tree reads as level 0 and so stays
// missing.
std::string Research::requirement_missing(std::string_view id) {
    const ResearchData* d = entry(id);
    if (!d || d->requires_id.empty() || level(d->requires_id) >= 1) return "";
    return d->requires_id;
}

// ---- running research ----

double Research::now() { return double(engine::wall_time()); }

// Returns the known records in stored order. A position in this list is the index that undo(),
// finish_with_gems() and speed_up_video() take, so an index is stale once a record before it has
// gone.
std::vector<ResearchRecord> Research::_records() {
    std::vector<ResearchRecord> out;
    CfgValue list = Progress::get_value(ACTIVE, "list");
    const auto* items = list.as_list();
    if (!items) return out;
    double t = now();
    bool moved = false;
    for (const CfgValue& item : *items) {
        if (!item.as_record()) continue;
        ResearchRecord r;
        r.id = item.field("id").as_text();
        if (r.id.empty() || !entry(r.id)) continue;
        r.start = item.field("start").as_real(t);
        // Negated so that a not-a-number start, which fails both comparisons, is replaced as well.
        if (!(r.start >= 0.0 && r.start <= LATEST_START)) r.start = t;
        r.end = finite_or(item.field("end").as_real(r.start), r.start);
        // Needs the settled start. An end before the start becomes the start, which makes the
        // level count as finished.
        r.end = std::clamp(r.end, r.start, r.start + LONGEST_LEVEL_SECONDS);
        r.cost = std::clamp(finite_or(item.field("cost").as_real(0.0), 0.0), 0.0, double(ResearchData::MAX_COST));
        // A value read into its range is stored so, once: a start taken as now must not move on
        // with every read.
        const bool repaired = item.field("start").as_real(-1.0) != r.start ||
                              item.field("end").as_real(-1.0) != r.end || item.field("cost").as_real(-1.0) != r.cost;
        moved = moved || repaired;
        // The device clock went back past the start: keep the level's duration instead of letting
        // it grow by the jump (and keep now - start from going negative).
        if (t < r.start) {
            // With start 1000, end 1300 and the clock at 400, back is 600 and the record becomes
            // 400 to 700: still 300 seconds long.
            double back = r.start - t;
            r.start -= back;
            r.end -= back;
            moved = true;
        }
        out.push_back(std::move(r));
    }
    if (moved) _store(out);
    return out;
}

void Research::_store(const std::vector<ResearchRecord>& records) {
    CfgValue::List list;
    for (const auto& r : records) list.push_back(to_value(r));
    // Read from the list still in the store, so this has to happen before set_value replaces it.
    for (auto& foreign : foreign_records()) list.push_back(std::move(foreign));
    Progress::set_value(ACTIVE, "list", std::move(list));
}

void Research::_set_level(std::string_view id, int lv) { Progress::set_value(LEVELS, id, int64_t(lv)); }

std::vector<ResearchRecord> Research::active() { return _records(); }

bool Research::is_running(std::string_view id) {
    for (const auto& r : _records())
        if (r.id == id) return true;
    return false;
}

// An empty string means the research can start. The checks run in a fixed order and the first that
// applies gives the reason, so a maxed research never reports missing runes.
std::string Research::block_reason(std::string_view id) {
    const ResearchData* d = entry(id);
    if (!d) return ProgressionText::t("Unbekannt");
    int lv = level(id);
    if (lv >= d->max_level) return ProgressionText::t("Fertig erforscht");
    auto records = _records();
    for (const auto& r : records)
        if (r.id == id) return ProgressionText::t("Wird gerade erforscht");
    std::string missing = requirement_missing(id);
    if (!missing.empty()) {
        const ResearchData* req = entry(missing);
        // A requirement missing from the tree has no display name, so its id is shown.
        return ProgressionText::fill("Erst %s erforschen", req ? req->display_name : missing);
    }
    if (int(records.size()) >= SLOTS) return ProgressionText::t("Forschungsplatz belegt");
    if (Progress::runes() < d->cost(lv)) return ProgressionText::t("Zu wenig Runen");
    return "";
}

bool Research::start(std::string_view id) {
    // Also guarantees that the definition exists and a further level is left, which the lines
    // below rely on.
    if (!block_reason(id).empty()) return false;
    const ResearchData* d = entry(id);
    int lv = level(id);
    int cost = d->cost(lv);
    double t = now();
    auto records = _records();
    // End and cost are fixed at the start, so later changes to the tree's prices or durations do
    // not alter a level already running.
    records.push_back({std::string(id), t, t + d->seconds(lv), double(cost)});
    Progress::Batch batch;
    Progress::add_runes(-cost);
    _store(records);
    return true;
}

double Research::remaining(const ResearchRecord& r) { return std::max(r.end - now(), 0.0); }

// The limit is inclusive: exactly 60 seconds after the start still counts.
bool Research::can_undo(const ResearchRecord& r) { return now() - r.start <= UNDO_SECONDS; }

// Gives back the full cost, unlike reset(). False when the index is out of range or the time has
// run out, with no runes moved.
bool Research::undo(int index) {
    auto records = _records();
    if (index < 0 || index >= int(records.size()) || !can_undo(records[size_t(index)])) return false;
    // The record's cost was read into 0..MAX_COST.
    const int64_t refund = std::llround(records[size_t(index)].cost);
    records.erase(records.begin() + index);
    Progress::Batch batch;
    Progress::add_runes(refund);
    _store(records);
    return true;
}

int Research::gem_cost(const ResearchRecord& r) {
    // A record made in code may not be bounded like a stored one: hold it to the longest level.
    const double left = std::clamp(remaining(r), 0.0, LONGEST_LEVEL_SECONDS);
    // Each begun ten minutes costs one gem: 601 seconds left cost 2. The lower bound keeps the
    // price at 1 even when no time is left.
    return std::max(int(std::ceil(left / (GEM_MINUTES * 60.0))), 1);
}

bool Research::finish_with_gems(int index) {
    auto records = _records();
    if (index < 0 || index >= int(records.size())) return false;
    int cost = gem_cost(records[size_t(index)]);
    if (Progress::gems() < cost) return false;
    // Ending the record now leaves it no remaining time, so update() books it like any other
    // finished level. It must be stored first, because update() reads the records from the store.
    records[size_t(index)].end = now();
    Progress::Batch batch;
    Progress::add_gems(-cost);
    _store(records);
    update();
    return true;
}

void Research::speed_up_video(int index) {
    auto records = _records();
    if (index < 0 || index >= int(records.size())) return;
    auto& r = records[size_t(index)];
    // Takes off up to 30 minutes but never moves the end before the start. With 1200 seconds left
    // the end falls in the past and update() books the level straight away.
    r.end = std::max(r.end - VIDEO_SECONDS, r.start);
    Progress::Batch batch;
    _store(records);
    update();
}

// Splits the records into running and finished, then books the finished ones. With none finished
// it returns early and leaves levels and the unseen list alone.
std::vector<std::string> Research::update() {
    std::vector<std::string> finished;
    std::vector<ResearchRecord> running;
    auto records = _records();
    for (const auto& r : records) {
        if (remaining(r) > 0.0) {
            running.push_back(r);
            continue;
        }
        finished.push_back(r.id);
    }
    if (finished.empty()) return finished;
    // Level, runes spent, the slot and the unseen mark change together in one write.
    Progress::Batch batch;
    for (const auto& id : finished) {
        // Not null: _records() passes on only ids found in the tree.
        const ResearchData* d = entry(id);
        int lv = level(id);
        // Keeps the level within the tree if max_level was lowered while the research ran.
        if (lv < d->max_level) _set_level(id, lv + 1);
        double cost = 0.0;
        for (const auto& r : records)
            if (r.id == id) cost = r.cost;
        // Adds up what was really paid, so a refund does not depend on the current prices.
        Progress::set_value(SPENT, id, spent(id) + cost);
    }
    _store(running);
    auto unseen_ids = unseen();
    // Appended to earlier ids, which stay until mark_seen(). An id appears twice if two of its
    // levels finish in between.
    unseen_ids.insert(unseen_ids.end(), finished.begin(), finished.end());
    Progress::set_value(ACTIVE, "unseen", CfgValue::text_list(unseen_ids));
    return finished;
}

bool Research::has_unseen() {
    // Books levels that ran out since the last call, so they are counted too.
    update();
    return !unseen().empty();
}

std::vector<std::string> Research::unseen() { return Progress::get_texts(ACTIVE, "unseen"); }

void Research::mark_seen() { Progress::set_value(ACTIVE, "unseen", CfgValue::List{}); }

// ---- reset ----

double Research::spent(std::string_view id) {
    return Progress::get_real_in(SPENT, id, 0.0, double(Progress::WALLET_MAX));
}

std::string Research::reset_block_reason(std::string_view id) {
    if (level(id) <= 0) return ProgressionText::t("Noch nicht erforscht");
    if (is_running(id)) return ProgressionText::t("Läuft gerade");
    // A dependent research that has levels or is running would otherwise be left without its
    // requirement.
    for (const auto& e : entries())
        if (e->requires_id == id && (level(e->id) > 0 || is_running(e->id)))
            return ProgressionText::fill("%s baut darauf auf", e->display_name);
    return "";
}

// Rounded down to whole runes: 7 spent give 4.2, so 4 come back.
int64_t Research::reset_refund(std::string_view id) { return int64_t(std::floor(spent(id) * RESET_REFUND)); }

bool Research::reset(std::string_view id) {
    if (!reset_block_reason(id).empty()) return false;
    // Worked out before the spent sum is cleared, since it is derived from it.
    const int64_t refund = reset_refund(id);
    Progress::Batch batch;
    Progress::add_runes(refund);
    _set_level(id, 0);
    Progress::set_value(SPENT, id, 0.0);
    return true;
}

// ---- unlocks and game bonuses ----

bool Research::test_all_unlocked() { return Progress::get_bool("test", "all_unlocked"); }

bool Research::tower_unlocked(std::string_view tower_id) {
    if (test_all_unlocked()) return true;
    for (const char* free_id : {"archer", "cannon", "frost", "fire"})
        if (tower_id == free_id) return true;
    // A tower without an unlock entry in the tree reads as level 0 and stays locked.
    return level("unlock_" + std::string(tower_id)) >= 1;
}

bool Research::spell_unlocked(std::string_view spell_id, bool unlocked_at_start) {
    return test_all_unlocked() || unlocked_at_start || level("unlock_spell_" + std::string(spell_id)) >= 1;
}

bool Research::trap_unlocked(std::string_view trap_id, bool unlocked_at_start) {
    return test_all_unlocked() || unlocked_at_start || level("unlock_trap_" + std::string(trap_id)) >= 1;
}

// The kinds index TOWER_IDS, so the order of that array must match the kind numbers. Bonuses of
// 0.10 and 0.20 give 1.15. A kind listed twice weighs twice.
double Research::tower_kinds_mult(const std::vector<int>& kinds, std::string_view stat) {
    double sum = 0.0;
    int n = 0;
    for (int k : kinds) {
        // Unknown kinds are left out of the count as well as the sum, so they do not dilute the
        // mean.
        if (k < 0 || k >= int(TOWER_IDS.size())) continue;
        sum += bonus(std::string(TOWER_IDS[size_t(k)]) + "_" + std::string(stat));
        ++n;
    }
    return n ? 1.0 + sum / n : 1.0;
}

int Research::spell_level(std::string_view spell_id) { return level("spell_" + std::string(spell_id)); }
int Research::trap_level(std::string_view trap_id) { return level("trap_" + std::string(trap_id)); }
int Research::citadel_start_level() { return 1 + level("citadel_start"); }

SpellBoost Research::spell_boost(std::string_view spell_id, int kind, double power, double duration, double radius) {
    double m = mult("spell_" + std::string(spell_id));
    int lv = spell_level(spell_id);
    SpellBoost b{false, power, duration, radius};
    // From level 10 on the work goes ahead even at a multiplier of 1, because the level 10 effects
    // below do not depend on it.
    if (std::fabs(m - 1.0) < 1e-9 && lv < 10) return b;
    b.changed = true;
    // The order is the stored numbering; inserting a name in the middle would shift the kinds
    // after it.
    enum { LIGHTNING, METEOR, FROST_NOVA, REPAIR_RAIN, SHOCKWAVE, WAR_CRY, TIME_WARP, STONE_GUARDIAN, WRATH };
    switch (kind) {
        case LIGHTNING:
        case METEOR:
        case REPAIR_RAIN:
        case WRATH:
            b.power = power * m;
            break;
        case SHOCKWAVE:
            b.power = power * m;
            b.duration = duration * m;
            if (lv >= 10) b.radius = radius * 1.4;
            break;
        case FROST_NOVA:
        case WAR_CRY:
        case TIME_WARP:
            b.duration = duration * m;
            break;
        case STONE_GUARDIAN:
            b.power = power * m;
            // From level 10 a base of 15 replaces the given duration before the multiplier
            // applies: at 1.2 that makes 18.
            b.duration = (lv >= 10 ? 15.0 : duration) * m;
            break;
        default:
            break;
    }
    return b;
}

}  // namespace eld
