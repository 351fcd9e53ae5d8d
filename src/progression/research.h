#pragma once
// Index: definitions · levels and bonuses · running research · reset · unlocks and game bonuses.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/progression/research_data.h"
#include "src/progression/research_record.h"
#include "src/progression/spell_boost.h"

namespace eld {

// A definition record with an id (TowerData, SpellData, TrapData).
template <class T>
concept ResearchTarget = requires(const T& d) {
    d.id;
};

// The permanent upgrade tree on the wall clock: two slots, levels that cost runes and real time,
// undo within the minute, gem and video speed-ups, resets, and the bonuses the rounds read.

class Research {
public:
    static constexpr double RESET_REFUND = 0.6;
    static constexpr double UNDO_SECONDS = 60.0;
    static constexpr double VIDEO_SECONDS = 1800.0;
    static constexpr double GEM_MINUTES = 10.0;
    static constexpr int SLOTS = 2;
    // Bounds of a stored record: a start before 1970 or after the year 5000 (no clock gives one)
    // reads as now; an end at most this long after its start.
    static constexpr double LATEST_START = 95'617'584'000.0;
    static constexpr double LONGEST_LEVEL_SECONDS = 366.0 * 86400.0;
    static constexpr std::array<const char*, 10> TOWER_IDS = {"archer", "cannon",   "frost",  "fire", "lightning",
                                                              "poison", "catapult", "arcane", "wind", "light"};
    static constexpr const char* LIST_PATH = "data/research/research";

    // Definitions, loaded on first use.
    static const std::vector<std::shared_ptr<ResearchData>>& entries();
    static const ResearchData* entry(std::string_view id);
    // Drops the loaded definitions (tests, a content pack mounted at run time).
    static void reload_definitions();

    // Levels and bonuses; ids without a definition read as level 0, bonus 0.
    static int level(std::string_view id);
    static double bonus(std::string_view id);
    static double mult(std::string_view id);
    static bool is_maxed(std::string_view id);
    static std::string requirement_missing(std::string_view id);

    // Running research.
    static double now();
    static int slots() { return SLOTS; }
    static std::vector<ResearchRecord> active();
    static bool is_running(std::string_view id);
    static std::string block_reason(std::string_view id);
    static bool start(std::string_view id);
    static double remaining(const ResearchRecord& record);
    static bool can_undo(const ResearchRecord& record);
    static bool undo(int index);
    static int gem_cost(const ResearchRecord& record);
    static bool finish_with_gems(int index);
    static void speed_up_video(int index);
    // Books finished levels; returns their ids.
    static std::vector<std::string> update();
    static bool has_unseen();
    static std::vector<std::string> unseen();
    static void mark_seen();

    // Reset of a whole research line for part of its runes.
    static double spent(std::string_view id);
    static std::string reset_block_reason(std::string_view id);
    static int64_t reset_refund(std::string_view id);
    static bool reset(std::string_view id);

    // Unlocks and game bonuses.
    static bool test_all_unlocked();
    // Archer, cannon, frost and fire are free from the start.
    static bool tower_unlocked(std::string_view tower_id);
    static bool spell_unlocked(std::string_view spell_id, bool unlocked_at_start);
    static bool trap_unlocked(std::string_view trap_id, bool unlocked_at_start);
    // 1 + the mean bonus of TOWER_IDS[kind] + "_" + stat over the given tower kinds.
    static double tower_kinds_mult(const std::vector<int>& kinds, std::string_view stat);
    static int spell_level(std::string_view spell_id);
    static int trap_level(std::string_view trap_id);
    static int citadel_start_level();
    // Spell kind numbers as stored in spell definitions.
    static SpellBoost spell_boost(std::string_view spell_id, int kind, double power, double duration, double radius);

    // The same operations on the definition records themselves (TowerData, SpellData, TrapData).
    template <ResearchTarget TowerDef>
    static bool tower_unlocked(const TowerDef& d) {
        return tower_unlocked(std::string_view(d.id));
    }
    template <ResearchTarget SpellDef>
    static bool spell_unlocked(const SpellDef& d) {
        return spell_unlocked(d.id, d.unlocked_at_start);
    }
    template <ResearchTarget TrapDef>
    static bool trap_unlocked(const TrapDef& d) {
        return trap_unlocked(d.id, d.unlocked_at_start);
    }
    // A base tower (or one without a recipe) counts its own kind; fusion and master towers the kinds
    // of their recipe.
    template <ResearchTarget TowerDef>
    static double tower_mult(const TowerDef& d, std::string_view stat) {
        std::vector<int> kinds;
        if (static_cast<int>(d.tier) == 0 || d.recipe.empty())
            kinds.push_back(static_cast<int>(d.kind));
        else
            for (const auto& k : d.recipe) kinds.push_back(static_cast<int>(k));
        return tower_kinds_mult(kinds, stat);
    }
    // The definition itself when research changes nothing, else a changed copy.
    template <ResearchTarget SpellDef>
    static std::shared_ptr<const SpellDef> boosted_spell(const std::shared_ptr<const SpellDef>& d) {
        if (!d) return d;
        SpellBoost b = spell_boost(d->id, static_cast<int>(d->kind), d->power, d->duration, d->radius);
        if (!b.changed) return d;
        auto copy = std::make_shared<SpellDef>(*d);
        copy->power = static_cast<decltype(copy->power)>(b.power);
        copy->duration = static_cast<decltype(copy->duration)>(b.duration);
        copy->radius = static_cast<decltype(copy->radius)>(b.radius);
        return copy;
    }

private:
    static std::vector<ResearchRecord> _records();
    static void _store(const std::vector<ResearchRecord>& records);
    static void _set_level(std::string_view id, int level);
};

}  // namespace eld
