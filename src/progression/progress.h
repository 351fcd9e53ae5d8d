#pragma once
// Index: raw store · recipes and monsters · stars and wins · unlock rules · wallet · endless and
// extreme · result of a round.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cfg_value.h"
#include "src/progression/round_result.h"

namespace eld {

// The player's permanent state: one progress.cfg in the user-data folder, held in memory for the
// whole run and written whole and atomically at every change, plus the campaign rules built on it.
class Progress {
public:
    static constexpr const char* FILE_NAME = "progress.cfg";
    static constexpr double RUNES_PER_WAVE = 2.0;
    static constexpr int FIRST_WIN_RUNES = 15;
    static constexpr int FIRST_WIN_RUNES_BOSS = 40;
    static constexpr int EXTREME_GEMS = 10;
    static constexpr int EXTREME_GEMS_BOSS = 25;
    // Rune factor per difficulty; any other id counts 1.0.
    static double rune_diff(std::string_view diff);

    // Raw store. The first call of any operation loads the file.
    static engine::CfgValue get_value(std::string_view section, std::string_view key,
                                      const engine::CfgValue& fallback = {});
    // Typed reads: a value of another type reads as the default (integers and reals convert).
    static int64_t get_int(std::string_view section, std::string_view key, int64_t fallback = 0);
    // A stored number read into lo..hi: past a bound it reads as that bound, a real rounds to the
    // nearest integer; anything else (another type, not a number) reads as the fallback.
    static int64_t get_int_in(std::string_view section, std::string_view key, int64_t lo, int64_t hi,
                              int64_t fallback = 0);
    // The same for reals; not a number reads as the fallback.
    static double get_real_in(std::string_view section, std::string_view key, double lo, double hi,
                              double fallback = 0.0);
    static double get_real(std::string_view section, std::string_view key, double fallback = 0.0);
    static bool get_bool(std::string_view section, std::string_view key, bool fallback = false);
    static std::string get_text(std::string_view section, std::string_view key, std::string fallback = "");
    static std::vector<std::string> get_texts(std::string_view section, std::string_view key);
    static std::vector<std::string> keys(std::string_view section);
    // Stores the value and writes the whole file at once. False when the name cannot be stored or
    // the file could not be written (the value is kept in memory then).
    static bool set_value(std::string_view section, std::string_view key, engine::CfgValue value);
    static bool save();
    // Changes made between begin_batch and the matching end_batch reach the disk in one write, so a
    // crash never keeps half of an operation (runes taken but the research not started).
    static void begin_batch();
    static bool end_batch();
    // Scoped batch.
    struct Batch {
        Batch() { begin_batch(); }
        ~Batch() { end_batch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
    // From here on the store is a fresh empty one in memory only; the file on disk stays unchanged.
    static void reset_for_tests();
    // Forgets the in-memory store (and the in-memory mode); the next operation reads the file anew
    // from the current user-data folder.
    static void reload();
    static std::string file_path();
    // Where a damaged progress.cfg was put aside at the last load, empty when none.
    static std::string kept_aside_path();

    // Fusion recipes and monsters met.
    static std::vector<std::string> recipes();
    static bool knows_recipe(std::string_view id);
    static bool discover_recipe(std::string_view id);
    static std::vector<std::string> monsters();
    static bool knows_monster(std::string_view id);
    static bool discover_monster(std::string_view id);

    // Stars and wins.
    static std::string stage_key(int map, int stage, std::string_view diff);
    static int stars(int map, int stage, std::string_view diff);
    static int level_stars(int map, int stage);
    static int map_stars(int map);
    static int total_stars();
    // With an empty difficulty: won on any difficulty.
    static bool has_won(int map, int stage, std::string_view diff = "");
    static bool map_done(int map);
    static int next_stage(int map);

    // Unlock rules.
    static bool map_unlocked(int map);
    static bool level_unlocked(int map, int stage);
    static bool difficulty_unlocked(int map, int stage, std::string_view diff);

    // Wallet; no lower bound, callers check before spending. A balance stays within ±WALLET_MAX:
    // exact as a real, and no gain can overflow it; a stored value past it reads as the bound.
    static constexpr int64_t WALLET_MAX = 1'000'000'000'000'000;
    static int64_t runes();
    static int64_t gems();
    static void add_runes(int64_t n);
    static void add_gems(int64_t n);

    static int endless_record(int map);
    static int extreme_gems(int map, int stage);

    // Books a finished round: stars, flawless marks, records, runes and gems.
    static RoundResult record_result(int map, int stage, std::string_view diff, bool won, int star_count, bool flawless,
                                     int waves_done, bool endless = false);

private:
    static void _migrate();
    static std::vector<std::string> _list(std::string_view section, std::string_view key);
    static bool _discover(std::string_view section, std::string_view key, std::string_view id);
};

}  // namespace eld
