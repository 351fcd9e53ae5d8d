/*
 * Keeps the player's saved progress in one settings file and derives stars, unlocks, wallet and
 * round rewards from it. Reads go through cfg(), which loads the file on first use; set_value()
 * changes the store and calls save(), which writes at once unless a batch is open or the store is
 * memory-only. Unlocks are not stored but worked out from the stars on each question. Star and
 * flawless keys come from stage_key(), which first converts old saves. record_result() ties these
 * together at the end of a round.
 */
#include "src/progression/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/cfg_file.h"
#include "engine/core/user_files.h"
#include "src/progression/game_session.h"
#include "src/progression/progression_text.h"
#include "src/progression/research.h"

namespace eld {
namespace {

using engine::CfgValue;

// The one store of the run.
struct Store {
    engine::CfgFile cfg;
    bool loaded = false;
    // Set by reset_for_tests: nothing reaches the disk any more.
    bool memory_only = false;
    // Where the damaged file was moved; empty when there was none or the move failed.
    std::string kept_aside;
    // Open batches; saving waits until the last one closes.
    int batch_depth = 0;
    // Set when a save was asked for inside a batch, so that closing a batch without changes writes
    // nothing.
    bool batch_dirty = false;
};

Store& store() {
    static Store s;
    return s;
}

// A save killed between writing its temporary file and renaming it leaves "progress.cfg.tmp<pid>";
// nobody else will ever finish it, so it goes at the next start.
void remove_stale_temporaries() {
    const std::string prefix = std::string(Progress::FILE_NAME) + ".tmp";
    for (const std::string& name : engine::UserFiles::list("")) {
        // The length test matters: for the bare prefix the digit check would run over nothing and
        // pass. "progress.cfg.tmp4711" is removed, "progress.cfg.tmp" and "progress.cfg.tmp4a"
        // stay.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool digits =
            std::all_of(name.begin() + long(prefix.size()), name.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits) engine::UserFiles::remove(name);
    }
}

engine::CfgFile& cfg() {
    Store& s = store();
    if (!s.loaded) {
        // Marked first, so the load is tried once per run, whatever its result, until reload().
        s.loaded = true;
        s.kept_aside.clear();
        if (s.memory_only) {
            s.cfg.clear();
        } else {
            remove_stale_temporaries();
            // A damaged file is renamed aside by the load, so the next save starts a new file and the
            // old one stays for recovery.
            if (s.cfg.load(Progress::file_path()) == engine::CfgFile::LoadResult::DAMAGED) {
                s.kept_aside = s.cfg.kept_aside_path();
                // It could not be moved: rather lose this run's changes than write over it.
                if (s.kept_aside.empty()) s.memory_only = true;
            }
        }
    }
    return s.cfg;
}

long long round_half_away(double v) { return std::llround(v); }

}  // namespace

// Factor on the runes of a round; an unknown id pays like "normal".
double Progress::rune_diff(std::string_view diff) {
    if (diff == "easy") return 0.75;
    if (diff == "normal") return 1.0;
    if (diff == "hard") return 1.4;
    if (diff == "extreme") return 2.0;
    return 1.0;
}

// ---- raw store ----

CfgValue Progress::get_value(std::string_view section, std::string_view key, const CfgValue& fallback) {
    const CfgValue& v = cfg().get(section, key);
    return v.is_none() ? fallback : v;
}

int64_t Progress::get_int(std::string_view section, std::string_view key, int64_t fallback) {
    return cfg().get(section, key).as_int(fallback);
}

double Progress::get_real(std::string_view section, std::string_view key, double fallback) {
    return cfg().get(section, key).as_real(fallback);
}

// Reads a whole number and forces it into lo..hi, so a hand-edited file cannot push a value out of
// range. Missing values and non-numbers give the fallback, which is not limited itself. With 0..3,
// a stored 9 reads as 3, 1.5 as 2 and -4 as 0.
int64_t Progress::get_int_in(std::string_view section, std::string_view key, int64_t lo, int64_t hi, int64_t fallback) {
    const CfgValue& v = cfg().get(section, key);
    if (!v.is_number()) return fallback;
    if (v.kind() == CfgValue::Kind::INT) return std::clamp(v.as_int(), lo, hi);
    // Compared as reals before any conversion: a cast of a real outside the integer range is undefined.
    const double d = v.as_real();
    // Tested before the bounds: NaN fails both comparisons and would reach the rounding.
    if (std::isnan(d)) return fallback;
    if (d <= static_cast<double>(lo)) return lo;
    if (d >= static_cast<double>(hi)) return hi;
    // Limited once more, since a large bound may have been rounded when it was turned into a real.
    return std::clamp<int64_t>(std::llround(d), lo, hi);
}

double Progress::get_real_in(std::string_view section, std::string_view key, double lo, double hi, double fallback) {
    const CfgValue& v = cfg().get(section, key);
    if (!v.is_number()) return fallback;
    const double d = v.as_real();
    // An infinite value ends at a bound, but NaN would pass through the clamp unchanged, hence the
    // separate test.
    return std::isnan(d) ? fallback : std::clamp(d, lo, hi);
}

bool Progress::get_bool(std::string_view section, std::string_view key, bool fallback) {
    const CfgValue& v = cfg().get(section, key);
    // A flag written as a number (an older save, a hand edit) still reads: any non-zero is on.
    if (v.is_number()) return v.as_real() != 0.0;
    return v.as_bool(fallback);
}

std::string Progress::get_text(std::string_view section, std::string_view key, std::string fallback) {
    return cfg().get(section, key).as_text(std::move(fallback));
}

std::vector<std::string> Progress::get_texts(std::string_view section, std::string_view key) {
    return cfg().get(section, key).as_text_list();
}

std::vector<std::string> Progress::keys(std::string_view section) { return cfg().keys(section); }

bool Progress::set_value(std::string_view section, std::string_view key, CfgValue value) {
    // A value the store does not accept skips the save and is reported as false.
    if (!cfg().set(section, key, std::move(value))) return false;
    return save();
}

// True does not always mean written: a memory-only store drops the request, and an open batch puts
// it off to end_batch().
bool Progress::save() {
    Store& s = store();
    if (s.memory_only) return true;
    if (s.batch_depth > 0) {
        s.batch_dirty = true;
        return true;
    }
    return cfg().save(file_path());
}

void Progress::begin_batch() { ++store().batch_depth; }

bool Progress::end_batch() {
    Store& s = store();
    // A close without a matching begin is refused, so the depth never falls below 0.
    if (s.batch_depth <= 0) return false;
    // With two batches open, the first close leaves depth 1 and writes nothing; the second writes
    // if anything changed.
    if (--s.batch_depth > 0 || !s.batch_dirty) return true;
    s.batch_dirty = false;
    return save();
}

void Progress::reset_for_tests() {
    Store& s = store();
    s.memory_only = true;
    // Counting as loaded keeps cfg() from reading the player's file into the emptied store.
    s.loaded = true;
    s.batch_depth = 0;
    s.batch_dirty = false;
    s.cfg.clear();
    s.kept_aside.clear();
}

void Progress::reload() {
    Store& s = store();
    s.memory_only = false;
    // The next access reads the file again; changes that were not yet saved are dropped.
    s.loaded = false;
    s.batch_depth = 0;
    s.batch_dirty = false;
    s.cfg.clear();
    s.kept_aside.clear();
}

std::string Progress::file_path() { return engine::UserFiles::full_path(FILE_NAME); }

std::string Progress::kept_aside_path() {
    // Forces the load, because the path is known only after it.
    cfg();
    return store().kept_aside;
}

// ---- recipes and monsters ----

std::vector<std::string> Progress::_list(std::string_view section, std::string_view key) {
    return get_texts(section, key);
}

bool Progress::_discover(std::string_view section, std::string_view key, std::string_view id) {
    std::vector<std::string> list = _list(section, key);
    // True is returned only for a new id, so callers can announce a discovery once. New ids go to
    // the end, which keeps the order of discovery.
    if (id.empty() || std::find(list.begin(), list.end(), id) != list.end()) return false;
    list.emplace_back(id);
    set_value(section, key, CfgValue::text_list(list));
    return true;
}

std::vector<std::string> Progress::recipes() { return _list("recipes", "found"); }
bool Progress::knows_recipe(std::string_view id) {
    auto l = recipes();
    return std::find(l.begin(), l.end(), id) != l.end();
}
bool Progress::discover_recipe(std::string_view id) { return _discover("recipes", "found", id); }
std::vector<std::string> Progress::monsters() { return _list("bestiary", "seen"); }
bool Progress::knows_monster(std::string_view id) {
    auto l = monsters();
    return std::find(l.begin(), l.end(), id) != l.end();
}
bool Progress::discover_monster(std::string_view id) { return _discover("bestiary", "seen", id); }

// ---- stars and wins ----

void Progress::_migrate() {
    // The flag makes this a one-time step. It runs before the first key is handed out, so the
    // copies cannot overwrite results stored under new keys.
    if (get_bool("stars", "_levels")) return;
    engine::CfgFile& c = cfg();
    c.set("stars", "_levels", true);
    // Saves from when each region was a single stage: that stage is today's boss stage.
    for (int map = 1; map <= 5; ++map)
        for (const char* diff : {"easy", "normal", "hard"}) {
            std::string legacy = std::to_string(map) + "_" + diff;
            char key[64];
            // Built by hand, since stage_key() would call back into this function. "3_hard" is
            // copied to "3_5_hard"; the old entry stays.
            std::snprintf(key, sizeof key, "%d_%d_%s", map, GameSession::STAGES, diff);
            if (c.has("stars", legacy)) c.set("stars", key, c.get("stars", legacy));
            if (c.has("flawless", legacy)) c.set("flawless", key, c.get("flawless", legacy));
        }
    // The copies go straight into the store, so the file is written once here and not for each
    // key.
    save();
}

// Builds the key shared by the sections "stars" and "flawless": region 2, stage 5, "hard" gives
// "2_5_hard". Going through here is what ensures that old saves are converted before a lookup.
std::string Progress::stage_key(int map, int stage, std::string_view diff) {
    _migrate();
    return std::to_string(map) + "_" + std::to_string(stage) + "_" + std::string(diff);
}

int Progress::stars(int map, int stage, std::string_view diff) {
    return int(get_int_in("stars", stage_key(map, stage, diff), 0, 3));
}

// Sums over the four difficulties, so a stage gives at most 12 stars, a region 60 and the campaign
// 600.
int Progress::level_stars(int map, int stage) {
    int sum = 0;
    for (const char* d : GameSession::DIFFICULTIES) sum += stars(map, stage, d);
    return sum;
}

int Progress::map_stars(int map) {
    int sum = 0;
    for (int s = 1; s <= GameSession::STAGES; ++s) sum += level_stars(map, s);
    return sum;
}

int Progress::total_stars() {
    int sum = 0;
    for (int m = 1; m <= GameSession::REGIONS; ++m) sum += map_stars(m);
    return sum;
}

// A win is a stored star count above 0. An empty diff asks for a win on any difficulty.
bool Progress::has_won(int map, int stage, std::string_view diff) {
    if (!diff.empty()) return stars(map, stage, diff) > 0;
    for (const char* d : GameSession::DIFFICULTIES)
        if (stars(map, stage, d) > 0) return true;
    return false;
}

bool Progress::map_done(int map) { return has_won(map, GameSession::STAGES); }

// Finds the first gap, not the stage after the latest win: with stages 1 and 3 won it returns 2. A
// finished region returns its boss stage.
int Progress::next_stage(int map) {
    for (int s = 1; s <= GameSession::STAGES; ++s)
        if (!has_won(map, s)) return s;
    return GameSession::STAGES;
}

// ---- unlock rules ----

bool Progress::map_unlocked(int map) {
    if (map <= 1) return true;
    // A region opens with a win on the previous region's boss stage, on any difficulty; the test
    // switch opens all regions.
    return get_bool("test", "all_maps") || map_done(map - 1);
}

bool Progress::level_unlocked(int map, int stage) {
    if (!map_unlocked(map)) return false;
    if (stage <= 1 || get_bool("test", "all_maps")) return true;
    return has_won(map, stage - 1);
}

// Looks at the difficulty alone and not at level_unlocked(). Each step needs a win on the same
// stage one step below: "hard" after "normal", "extreme" after "hard". Everything else is open.
bool Progress::difficulty_unlocked(int map, int stage, std::string_view diff) {
    if (get_bool("test", "all_maps")) return true;
    if (diff == "hard") return has_won(map, stage, "normal");
    if (diff == "extreme") return has_won(map, stage, "hard");
    return true;
}

// ---- wallet ----

namespace {

// Both sides lie within ±WALLET_MAX as long as n does, so the sum cannot overflow.
int64_t wallet_sum(int64_t balance, int64_t n) {
    // n is limited before the addition, because limiting only the sum would come after a possible
    // overflow.
    n = std::clamp(n, -Progress::WALLET_MAX, Progress::WALLET_MAX);
    return std::clamp(balance + n, -Progress::WALLET_MAX, Progress::WALLET_MAX);
}

}  // namespace

int64_t Progress::runes() { return get_int_in("wallet", "runes", -WALLET_MAX, WALLET_MAX); }
int64_t Progress::gems() { return get_int_in("wallet", "gems", -WALLET_MAX, WALLET_MAX); }
// A negative n lowers the balance, below zero too; the floor is -WALLET_MAX.
void Progress::add_runes(int64_t n) { set_value("wallet", "runes", wallet_sum(runes(), n)); }
void Progress::add_gems(int64_t n) { set_value("wallet", "gems", wallet_sum(gems(), n)); }

// ---- endless and extreme ----

int Progress::endless_record(int map) {
    // The upper bound makes the cast to int lossless.
    return int(get_int_in("endless", std::to_string(map), 0, std::numeric_limits<int>::max()));
}

int Progress::extreme_gems(int map, int stage) {
    // Later regions pay more: region 1 adds 0 gems to the base amount, region 10 adds 9.
    return (stage == GameSession::STAGES ? EXTREME_GEMS_BOSS : EXTREME_GEMS) + (map - 1);
}

// ---- result of a round ----

RoundResult Progress::record_result(int map, int stage, std::string_view diff, bool won, int star_count, bool flawless,
                                    int waves_done, bool endless) {
    RoundResult res;
    // While a batch is open, the set_value() calls below only mark the store as changed and do not
    // each write the file.
    Batch batch;
    waves_done = std::max(waves_done, 0);
    star_count = std::clamp(star_count, 0, 3);
    // Lost rounds are paid for their waves too. Region 3 on "hard" gives a factor of 1.5 × 1.4 =
    // 2.1 on the wave runes.
    double base = waves_done * RUNES_PER_WAVE * (1.0 + 0.25 * (map - 1)) * rune_diff(diff);
    if (flawless && won) {
        base *= 1.5;
        res.lines.push_back(ProgressionText::t("Makellos: +50 % Runen"));
    }
    double rb = Research::bonus("rune_bonus");
    if (rb > 0.0) {
        // The bonuses multiply: a flawless win with a research bonus of 0.1 pays 1.5 × 1.1 = 1.65
        // times the base.
        base *= 1.0 + rb;
        res.lines.push_back(ProgressionText::fill("Forschung Runenkunde: +%d %%", round_half_away(rb * 100.0)));
    }
    // Rounded once, after all factors, so that fractions are not lost on the way.
    long long r = round_half_away(base);

    // Endless rounds can set a record and earn runes, but no stars and no gems. Equalling the
    // record does not count.
    if (endless) {
        if (waves_done > endless_record(map)) {
            set_value("endless", std::to_string(map), int64_t(waves_done));
            res.new_record = true;
            res.lines.push_back(ProgressionText::fill("Neuer Endlos-Rekord: Welle %d!", waves_done));
        }
    } else if (won) {
        // Read before the new stars are stored; the gem rewards below compare against this earlier
        // result.
        int old = stars(map, stage, diff);
        bool boss = stage == GameSession::STAGES;
        // Asks across all difficulties, so the bonus comes once per stage. It must run before the
        // stars are written, or the stage would already count as won.
        if (!has_won(map, stage)) {
            res.first_win = true;
            int bonus = (boss ? FIRST_WIN_RUNES_BOSS : FIRST_WIN_RUNES) * map;
            // Added after rounding, so neither the difficulty nor the other factors change the
            // bonus.
            r += bonus;
            res.lines.push_back(ProgressionText::fill("Erster Sieg in diesem Level: +%d Bonus-Runen", bonus));
            // The last region's boss opens no further map and gets no such line.
            if (boss && map < GameSession::REGIONS)
                res.lines.push_back(ProgressionText::t("🗺 Neue Karte frei!"));
            else if (!boss)
                res.lines.push_back(ProgressionText::fill("🔓 Level %d frei!", stage + 1));
        }
        // Only a better result is stored; two stars after three leave the three.
        if (star_count > old) set_value("stars", stage_key(map, stage, diff), int64_t(star_count));
        int g = 0;
        // Gems add up within one round. A first win on "extreme" at region 2's boss, flawless and
        // with 3 stars, gives EXTREME_GEMS_BOSS + 1, then 15, then 3.
        if (diff == "extreme" && old == 0) {
            int eg = extreme_gems(map, stage);
            g += eg;
            res.lines.push_back(ProgressionText::fill("💎 Extrem geschafft: +%d Edelsteine!", eg));
        }
        if (star_count == 3 && old < 3) {
            int sg = diff == "hard" ? 10 : diff == "extreme" ? 15 : 5;
            g += sg;
            res.lines.push_back(ProgressionText::fill("Zum ersten Mal 3 Sterne: +%d 💎", sg));
        }
        std::string fkey = stage_key(map, stage, diff);
        // Remembered apart from the stars and per difficulty, so it can still be earned on a stage
        // that already has 3 stars.
        if (flawless && !get_bool("flawless", fkey)) {
            set_value("flawless", fkey, true);
            g += 3;
            res.lines.push_back(ProgressionText::t("Zum ersten Mal makellos: +3 💎"));
        }
        if (g > 0) add_gems(g);
        res.gems = g;
    }
    // Outside the branches, so wins, losses and endless rounds all book their runes here.
    add_runes(int(r));
    res.runes = int(r);
    return res;
}

}  // namespace eld
