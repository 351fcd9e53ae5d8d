/*
 * Turns a running round into one config section of keys and builds a round back from it. Saving
 * gathers the level's values, tags them with a version and a content hash, and writes the whole at
 * once. Restoring reads the section, compares map, stage, version and hash, and resolves the
 * towers and traps it names before the level is touched; from then on it applies values in a fixed
 * order that ends with the random generators. In testing mode the same text lives in a static
 * object in memory instead of a file, and that object also remembers where a refused save went.
 */
#include "src/level/round_save.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/cfg_file.h"
#include "engine/core/record_reader.h"
#include "engine/core/state_fields.h"
#include "engine/core/tuple_hash.h"
#include "engine/core/user_files.h"
#include "src/level/level.h"
#include "src/progression/game_session.h"

namespace eld {

using engine::CfgValue;

bool RoundSave::testing = false;

namespace {

constexpr const char* SECTION = "round";

// `text` is the save in testing mode only, with no value meaning no save. `kept_aside` is used in
// both modes.
struct Memory {
    std::optional<std::string> text;
    std::string kept_aside;
};

// A function-local static is built on first use, so static initialisers elsewhere can call in here
// without depending on initialisation order.
Memory& memory() {
    static Memory m;
    return m;
}

std::string full_path() { return engine::UserFiles::full_path(RoundSave::FILE_NAME); }

// The content path of a tower definition, as the loader names it.
std::string tower_path(const TowerData& data) { return data.path.empty() ? "data/towers/" + data.id : data.path; }

// The unsigned 64-bit words are stored as signed integers because the config value holds int64_t.
// The bits survive: a state of all ones is written as -1 and cast back to all ones by
// set_generator.
CfgValue generator(const engine::Pcg32& g) {
    return CfgValue::List{CfgValue(static_cast<int64_t>(g.state())), CfgValue(static_cast<int64_t>(g.increment()))};
}

// Anything but a list of two values leaves the generator as it is, so a missing key simply keeps
// the level's current sequence.
void set_generator(engine::Pcg32& g, const CfgValue& v) {
    const CfgValue::List* list = v.as_list();
    if (!list || list->size() != 2) return;
    g.set_state(static_cast<uint64_t>((*list)[0].as_int()), static_cast<uint64_t>((*list)[1].as_int()));
}

// Replaces NaN and infinity before the callers clamp. std::clamp and std::max compare with `<`,
// which is false for NaN, so a NaN would otherwise pass straight through them.
float finite_or(double v, float fallback) { return std::isfinite(v) ? static_cast<float>(v) : fallback; }

enum class Read { NONE, LOADED, DAMAGED };

// Loads the save into `cfg`. When it answers DAMAGED the save has already been set aside and its
// place recorded, which is why restore refuses that case without calling keep_aside a second time.
Read read(engine::CfgFile& cfg) {
    if (RoundSave::testing) {
        if (!memory().text) return Read::NONE;
        if (cfg.parse(*memory().text)) return Read::LOADED;
        memory().text.reset();
        memory().kept_aside = "memory";
        return Read::DAMAGED;
    }
    switch (cfg.load(full_path())) {
        case engine::CfgFile::LoadResult::LOADED:
            return Read::LOADED;
        case engine::CfgFile::LoadResult::DAMAGED:
            memory().kept_aside = cfg.kept_aside_path();
            return Read::DAMAGED;
        // Every load result other than LOADED and DAMAGED counts as no save, so restore then gives
        // no refusal text.
        default:
            return Read::NONE;
    }
}

// A save that was there but cannot be played: renamed so that it is neither played nor lost.
void keep_aside() {
    if (RoundSave::testing) {
        memory().text.reset();
        memory().kept_aside = "memory";
        return;
    }
    // The longest possible number takes 20 characters, so the name needs at most 35 bytes with its
    // terminator. At time 1000 it reads "round.cfg.bad-1000".
    char name[64];
    std::snprintf(name, sizeof name, "%s.bad-%lld", RoundSave::FILE_NAME, static_cast<long long>(std::time(nullptr)));
    // The recorded place changes only when the rename succeeded.
    if (engine::UserFiles::rename(RoundSave::FILE_NAME, name)) memory().kept_aside = engine::UserFiles::full_path(name);
}

}  // namespace

std::string RoundSave::content_tag(const Level& level) {
    // An endless round appends waves as it goes, so its total at save time would differ from that
    // of a freshly set up level. Counting 0 keeps the tag equal on both sides.
    const int waves = level.endless ? 0 : level.waves->total();
    uint64_t h = engine::hash_tuple(
        level.setup.map, {level.grid->width(), level.grid->height(), static_cast<int64_t>(level.routes.size()), waves});
    char buf[24];
    // Sixteen zero-padded hex digits and the terminator fit the 24 bytes. The padding keeps the
    // length fixed, and restore compares the tag as text.
    std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
    return buf;
}

// The spell book (mana, cooldowns, the emergency spell used), the spells' timers on the towers and
// the stone guardians standing, so that a resumed round casts as the saved one could.
template <class Put>
void RoundSave::save_spells(const Level& level, Put& put) {
    // Without a spell book no spell key is written, guardians and spell timers included;
    // restore_spells leaves under the same condition.
    if (!level.spellbook) return;
    const SpellBook& book = *level.spellbook;
    put("mana", static_cast<double>(book.mana));
    CfgValue::Record cooldowns;
    CfgValue::List used;
    for (const auto& d : book.spells) {
        // Only running cooldowns are stored. A spell missing from the record gets no set_cooldown
        // call on restore.
        if (book.cooldown_left(*d) > 0.0f) cooldowns[d->id] = static_cast<double>(book.cooldown_left(*d));
        if (book.is_used(*d)) used.emplace_back(d->id);
    }
    put("spell_cooldowns", std::move(cooldowns));
    put("spells_used", std::move(used));
    put("war_cry", static_cast<double>(level._war_cry_timer));
    put("war_cry_range", static_cast<double>(level._war_cry_range));
    put("time_warp", static_cast<double>(level._time_warp_timer));
    CfgValue::List guardians;
    for (const auto& g : level.guardians) {
        CfgValue::Record r;
        // The route is stored as its index in level.routes, since the link itself means nothing in
        // another run. A route not found there is written as 0.
        int route = 0;
        for (size_t i = 0; i < level.routes.size(); ++i)
            if (level.routes[i] == g->route) route = static_cast<int>(i);
        r["route"] = route;
        r["distance"] = static_cast<double>(g->distance);
        r["hp"] = static_cast<double>(g->hp);
        r["max_hp"] = static_cast<double>(g->max_hp);
        r["time"] = static_cast<double>(g->time_left);
        guardians.emplace_back(std::move(r));
    }
    put("guardians", std::move(guardians));
}

// Walks the spells of the level's own book and looks each up in the save, so saved ids the book
// does not know have no effect. Numbers are bounded on the way in because the file may hold
// anything.
void RoundSave::restore_spells(Level& level, const engine::CfgFile& cfg) {
    if (!level.spellbook) return;
    SpellBook& book = *level.spellbook;
    book.mana = std::clamp(finite_or(cfg.get_real(SECTION, "mana", book.mana), book.mana), 0.0f, SpellBook::MAX_MANA);
    const CfgValue& cooldowns = cfg.get(SECTION, "spell_cooldowns");
    const CfgValue& used = cfg.get(SECTION, "spells_used");
    for (const auto& d : book.spells) {
        if (const CfgValue::Record* r = cooldowns.as_record()) {
            auto it = r->find(d->id);
            // Never longer than a whole cooldown.
            const float full = d->cooldown * book.cooldown_mult;
            // With a cooldown of 20 and a multiplier of 0.8 the cap is 16, so a saved 50 comes
            // back as 16. A value that is not finite becomes 0.
            if (it != r->end()) book.set_cooldown(*d, std::clamp(finite_or(it->second.as_real(0.0), 0.0f), 0.0f, full));
        }
        if (const CfgValue::List* l = used.as_list())
            for (const CfgValue& id : *l)
                if (id.as_text() == d->id && !book.is_used(*d) && d->once_per_game) book.cast(*d);
    }
    level._war_cry_timer = std::max(finite_or(cfg.get_real(SECTION, "war_cry", 0.0), 0.0f), 0.0f);
    // The range factor stays between 1.0 and 1.2: a saved 3.0 becomes 1.2, and a missing key gives
    // 1.0.
    level._war_cry_range = std::clamp(finite_or(cfg.get_real(SECTION, "war_cry_range", 1.0), 1.0f), 1.0f, 1.2f);
    level._time_warp_timer = std::max(finite_or(cfg.get_real(SECTION, "time_warp", 0.0), 0.0f), 0.0f);
    if (const CfgValue::List* list = cfg.get(SECTION, "guardians").as_list()) {
        for (const CfgValue& item : *list) {
            if (!item.as_record()) continue;
            const float hp = finite_or(item.field("hp").as_real(0.0), 0.0f);
            const float time = finite_or(item.field("time").as_real(0.0), 0.0f);
            // A guardian without hit points or time left is not placed. Missing fields read as 0
            // and are dropped the same way.
            if (!(hp > 0.0f) || !(time > 0.0f)) continue;
            level._place_guardian(finite_or(item.field("distance").as_real(0.0), 0.0f),
                                  static_cast<int>(item.field("route").as_int(0)), hp, time);
            // This relies on _place_guardian having just appended the new guardian to the end of
            // the list.
            StoneGuardian& g = *level.guardians.back();
            // The guardian was placed with its current hp, so the maximum is set afterwards. Saved
            // with 50 of 120 it gets 120; the maximum can never fall below hp, and a missing one
            // equals hp.
            g.max_hp = std::max(finite_or(item.field("max_hp").as_real(hp), hp), hp);
        }
    }
}

// Collects everything in a local CfgFile first and writes it once at the end. A key added here
// needs its counterpart in restore, and a changed meaning needs a new VERSION.
bool RoundSave::save_level(const Level& level) {
    engine::CfgFile cfg;
    auto put = [&](const char* key, CfgValue v) { cfg.set(SECTION, key, std::move(v)); };
    put("map", level.map_index);
    put("stage", level.stage);
    put("difficulty", level.difficulty_id);
    put("endless", level.endless);
    // The number of the current wave, which restore turns back into the build phase before it: 7
    // is restored as `current` 6 in state BUILD.
    put("wave", level.waves->current);
    put("gold", level.economy.gold);
    put("citadel_level", level.citadel->level());
    put("citadel_hp", static_cast<double>(level.citadel->hp()));
    put("flawless", level._flawless);
    CfgValue::List towers;
    for (const auto& t : level.towers) {
        CfgValue::Record r;
        // The definition is stored by its content path, which restore hands to load_record; level,
        // hp and the rest are the tower's own state.
        r["data"] = tower_path(*t->data);
        r["level"] = t->level;
        r["cell"] = glm::ivec2(t->cell.x, t->cell.y);
        r["hp"] = static_cast<double>(t->hp);
        r["invested"] = static_cast<double>(t->invested);
        r["targeting"] = static_cast<int>(t->targeting);
        // Written only when a point was set by hand. On restore a missing key therefore means no
        // manual aim.
        if (t->manual_point) r["aim"] = CfgValue::point(t->manual_point->x, t->manual_point->y);
        // Beside the round's own keys: what the towers carry from wave to wave.
        r["power"] = static_cast<double>(t->power);
        r["shots"] = t->shot_count;
        towers.emplace_back(std::move(r));
    }
    put("towers", std::move(towers));
    CfgValue::List traps;
    for (const auto& t : level.traps) {
        CfgValue::Record r;
        r["data"] = t->data->path.empty() ? "data/traps/" + t->data->id : t->data->path;
        r["level"] = t->level;
        r["distance"] = static_cast<double>(t->distance);
        // A trap without a route has a negative index and is stored as route 0.
        r["route"] = t->route < 0 ? 0 : t->route;
        r["durability"] = static_cast<double>(t->durability);
        r["invested"] = static_cast<double>(t->invested);
        // Beside the round's own keys: a blast rune's small charges carry over too.
        r["mini_charges"] = t->mini_charges;
        traps.emplace_back(std::move(r));
    }
    put("traps", std::move(traps));
    // What a resume needs to play on exactly as the uninterrupted round.
    put("version", VERSION);
    // Computed from the level at save time and again from the new level in restore; the two texts
    // must match exactly.
    put("content", content_tag(level));
    put("rng", generator(level._rng));
    put("route_rng", generator(level._route_rng));
    put("global_rng", generator(engine::global_random()));
    put("citadel_power", static_cast<double>(level.citadel->power()));
    put("citadel_shield", static_cast<double>(level.citadel->shield()));
    put("citadel_shield_timer", static_cast<double>(level.citadel->shield_timer()));
    _save_field(level, cfg);
    save_spells(level, put);
    if (testing) {
        // Testing mode keeps the serialised text rather than the object, so a later restore goes
        // through the real parser as well.
        memory().text = cfg.serialize();
        return true;
    }
    return cfg.save(full_path());
}

// Works in two phases. Up to the end of the trap check each failure returns through `refuse` with
// the level unchanged; after that nothing refuses and the result is true. New checks belong in the
// first phase, new changes in the second.
bool RoundSave::restore(Level& level, std::string* refusal) {
    // `aside` is false only where read has already put the save away.
    auto refuse = [&](const char* why, bool aside) {
        if (refusal) *refusal = why;
        if (aside) keep_aside();
        return false;
    };
    engine::CfgFile cfg;
    const Read got = read(cfg);
    // No save is not a refusal: `refusal` stays untouched, which lets the caller tell the two
    // apart.
    if (got == Read::NONE) return false;
    if (got == Read::DAMAGED) return refuse("Spielstand beschädigt – neue Runde.", false);
    if (!cfg.has(SECTION, "map")) return refuse("Spielstand unvollständig – neue Runde.", true);
    // A save without a stage is taken as the last one, GameSession::STAGES, so it matches only a
    // level of that stage.
    if (cfg.get_int(SECTION, "map", 0) != level.map_index ||
        cfg.get_int(SECTION, "stage", GameSession::STAGES) != level.stage)
        return refuse("Spielstand gehört zu einer anderen Karte – neue Runde.", true);
    // A missing version reads as 0, which differs from VERSION, so such a save is refused too.
    if (cfg.get_int(SECTION, "version", 0) != VERSION || cfg.get_text(SECTION, "content") != content_tag(level))
        return refuse("Spielstand passt nicht zu dieser Spielversion – neue Runde.", true);

    // Every tower must resolve before anything changes: never a round with half its towers.
    struct Saved {
        // The shared pointer holds the definition until the tower is built. `record` points into
        // `cfg`, so `cfg` must stay alive and unchanged while these entries are in use.
        std::shared_ptr<const TowerData> data;
        const CfgValue::Record* record;
    };
    std::vector<Saved> saved;
    // A missing list means a round without towers and is accepted. A value of another kind counts
    // as damage.
    const CfgValue& list = cfg.get(SECTION, "towers");
    if (const CfgValue::List* items = list.as_list()) {
        for (const CfgValue& item : *items) {
            const CfgValue::Record* r = item.as_record();
            if (!r) return refuse("Spielstand beschädigt – neue Runde.", true);
            auto data = engine::load_record<TowerData>(item.field("data").as_text());
            if (!data) return refuse("Spielstand nennt einen unbekannten Turm – neue Runde.", true);
            saved.push_back({data, r});
        }
    } else if (!list.is_none()) {
        return refuse("Spielstand beschädigt – neue Runde.", true);
    }
    if (!_field_ok(cfg, level)) return refuse("Spielstand beschädigt – neue Runde.", true);

    struct SavedTrap {
        std::shared_ptr<const TrapData> data;
        const CfgValue::Record* record;
    };
    std::vector<SavedTrap> saved_traps;
    const CfgValue& trap_list = cfg.get(SECTION, "traps");
    if (const CfgValue::List* items = trap_list.as_list()) {
        for (const CfgValue& item : *items) {
            const CfgValue::Record* r = item.as_record();
            if (!r) return refuse("Spielstand beschädigt – neue Runde.", true);
            auto data = engine::load_record<TrapData>(item.field("data").as_text());
            if (!data) return refuse("Spielstand nennt eine unbekannte Falle – neue Runde.", true);
            saved_traps.push_back({data, r});
        }
    } else if (!trap_list.is_none()) {
        return refuse("Spielstand beschädigt – neue Runde.", true);
    }

    // The upper bound also limits the endless loop further down, which builds one wave per step
    // until the total reaches this number.
    const int wave = static_cast<int>(std::clamp<int64_t>(cfg.get_int(SECTION, "wave", 1), 1, 100000));
    level.economy.gold = std::max(cfg.get_real(SECTION, "gold", level.economy.gold), 0.0);
    level.economy.earn(0.0);
    // The level comes before the hit points because the lines after read hp() and max_hp() of the
    // upgraded citadel. The loop stops at the highest level even if the save asks for more, and
    // never lowers a level.
    const int citadel_level = static_cast<int>(cfg.get_int(SECTION, "citadel_level", 1));
    while (level.citadel->level() < citadel_level && !level.citadel->is_max_level()) level.citadel->upgrade();
    level.citadel->set_hp(
        std::min(finite_or(cfg.get_real(SECTION, "citadel_hp", level.citadel->hp()), level.citadel->hp()),
                 level.citadel->max_hp()));
    level.citadel->restore_meters(static_cast<float>(cfg.get_real(SECTION, "citadel_power", 0.0)),
                                  static_cast<float>(cfg.get_real(SECTION, "citadel_shield", 0.0)),
                                  static_cast<float>(cfg.get_real(SECTION, "citadel_shield_timer", 0.0)));
    level._flawless = cfg.get_bool(SECTION, "flawless", true);

    // Obstacles cleared before the towers: a tower may stand where one was.
    _restore_cleared(level, cfg);
    // Holds one entry for each saved tower, null included, so that an index here equals the place
    // in the saved list. Both tower_states and _restore_field depend on that.
    std::vector<TowerLogic*> restored;
    // A local copy, so the list referred to below lives through the whole loop. If the key is
    // missing or no list, the static empty list stands in and no tower gets a saved state.
    const CfgValue saved_states = cfg.get(SECTION, "tower_states");
    static const CfgValue::List no_states;
    const CfgValue::List& tower_states = saved_states.as_list() ? *saved_states.as_list() : no_states;
    for (const Saved& s : saved) {
        auto get = [&](const char* key) -> CfgValue {
            auto it = s.record->find(key);
            return it != s.record->end() ? it->second : CfgValue();
        };
        // A missing cell becomes (-1, -1) instead of a valid corner such as (0, 0).
        const glm::ivec2 cell = get("cell").as_cell({-1, -1});
        std::optional<Vec2> aim;
        if (get("aim").kind() == CfgValue::Kind::POINT) {
            glm::dvec2 p = get("aim").as_point();
            aim = Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
        }
        TowerLogic* t =
            level._restore_tower(s.data, Cell{cell.x, cell.y}, static_cast<int>(get("level").as_int(1)),
                                 finite_or(get("hp").as_real(1e9), 1e9f), finite_or(get("invested").as_real(0.0), 0.0f),
                                 static_cast<int>(get("targeting").as_int(0)), aim);
        restored.push_back(t);
        // The null has already been pushed, so skipping here does not shift the later towers.
        if (!t) continue;
        // The timers and charges beside the round's keys; the keys themselves stay as just restored.
        const size_t at = restored.size() - 1;
        if (at < tower_states.size()) {
            // load_state may overwrite hit points and investment, so both are put back from a copy
            // taken just before. Power and shot count are set after it for the same reason: the
            // round's own keys win.
            const TowerLogic kept = *t;
            engine::StateReader in(tower_states[at].field("state").as_text());
            t->load_state(in);
            t->hp = kept.hp;
            t->invested = kept.invested;
        }
        t->power = std::clamp(finite_or(get("power").as_real(0.0), 0.0f), 0.0f, 1.0f);
        t->shot_count = static_cast<int>(std::max<int64_t>(get("shots").as_int(0), 0));
    }

    for (const SavedTrap& s : saved_traps) {
        auto get = [&](const char* key) -> CfgValue {
            auto it = s.record->find(key);
            return it != s.record->end() ? it->second : CfgValue();
        };
        const int route = static_cast<int>(std::clamp<int64_t>(get("route").as_int(0), 0, 1000000));
        TrapLogic* t = level._restore_trap(s.data, finite_or(get("distance").as_real(0.0), 0.0f), route,
                                           static_cast<int>(std::clamp<int64_t>(get("level").as_int(1), 1, 1000)),
                                           finite_or(get("durability").as_real(1e9), 1e9f),
                                           finite_or(get("invested").as_real(0.0), 0.0f));
        // Bounded to 0 through 3, so a saved 9 comes back as 3.
        if (t) t->mini_charges = static_cast<int>(std::clamp<int64_t>(get("mini_charges").as_int(0), 0, 3));
    }

    if (level.endless) {
        // Appends the waves the saved round had already reached. With 10 waves present and a save
        // at wave 12, waves 11 and 12 are made; without a maker function empty waves fill the
        // places.
        while (level.waves->total() < wave)
            level.waves->waves->waves.push_back(
                level.waves->make_endless_wave
                    ? level.waves->make_endless_wave(level.map_index, level.waves->total() + 1)
                    : WaveData{});
    }
    // One below the saved wave, so that the saved wave is the one still to come. A number past the
    // end of a fixed set stops at its total: wave 50 of 20 gives 20.
    level.waves->current = std::min(wave - 1, level.waves->total());
    level.waves->state = WaveRunner::BUILD;
    _restore_field(level, cfg, restored);
    restore_spells(level, cfg);
    // Last: making the saved monsters draws from the generators.
    set_generator(level._rng, cfg.get(SECTION, "rng"));
    set_generator(level._route_rng, cfg.get(SECTION, "route_rng"));
    set_generator(engine::global_random(), cfg.get(SECTION, "global_rng"));
    return true;
}

// Parses the text itself instead of calling read, so asking never moves a damaged save aside. True
// means only that a map key is there; restore may still refuse over map, stage, version or
// content.
bool RoundSave::has_save() {
    engine::CfgFile cfg;
    if (testing) return memory().text && cfg.parse(*memory().text) && cfg.has(SECTION, "map");
    auto text = engine::UserFiles::read(FILE_NAME);
    return text && cfg.parse(*text) && cfg.has(SECTION, "map");
}

// Reads the save without setting up a level, and like has_save leaves a damaged one where it is.
// Missing wave, endless and stage keys get the same defaults as a first wave, a normal round and
// the last stage.
CfgValue::Record RoundSave::info() {
    engine::CfgFile cfg;
    std::optional<std::string> text = testing ? memory().text : engine::UserFiles::read(FILE_NAME);
    if (!text || !cfg.parse(*text) || !cfg.has(SECTION, "map")) return {};
    CfgValue::Record r;
    r["map"] = cfg.get_int(SECTION, "map");
    r["difficulty"] = cfg.get_text(SECTION, "difficulty");
    r["wave"] = cfg.get_int(SECTION, "wave", 1);
    r["endless"] = cfg.get_bool(SECTION, "endless", false);
    r["stage"] = cfg.get_int(SECTION, "stage", GameSession::STAGES);
    return r;
}

// Drops the current save only; the recorded place of a refused one stays.
void RoundSave::clear() {
    if (testing) {
        memory().text.reset();
        return;
    }
    if (engine::UserFiles::exists(FILE_NAME)) engine::UserFiles::remove(FILE_NAME);
}

// In testing mode this is the word "memory" after a refusal, not a path.
std::string RoundSave::kept_aside_path() { return memory().kept_aside; }

}  // namespace eld
