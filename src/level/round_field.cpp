// The field of a saved round: monsters walking and shots flying when the wave began, the ruins and
// cleared obstacles, the towers' and citadel's timers and the round's own. Each object writes its
// state fields bit for bit (the same list its state hash reads), so the resumed round plays on
// exactly as the uninterrupted one would have.
#include <algorithm>

#include "engine/core/cfg_file.h"
#include "engine/core/record_reader.h"
#include "engine/core/state_fields.h"
#include "src/level/level.h"
#include "src/level/level_presenter.h"
#include "src/level/map_mechanics.h"
#include "src/level/round_save.h"

namespace eld {

using engine::CfgValue;

namespace {

// All keys of the field share this one section of the save, so the put helper below and every read
// must use the same name.
constexpr const char* SECTION = "round";
// A save is never trusted to ask for more than a late endless wave can hold.
constexpr size_t MAX_MONSTERS = 20000;
constexpr size_t MAX_SHOTS = 20000;

// Turns a pointer into its position in a list, which is how links between objects are kept in the
// save. Objects are compared by address, not by value. &*list[i] works for raw and smart pointers
// alike. The third entry gives 2; null or an object no longer in the list gives -1.
template <class List, class T>
int64_t place(const List& list, const T* object) {
    if (!object) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (&*list[i] == object) return static_cast<int64_t>(i);
    return -1;
}

// Lets callers loop without asking whether the key holds a list. The result refers into v or to
// the static empty list, so v must outlive its use.
const CfgValue::List& items(const CfgValue& v) {
    static const CfgValue::List none;
    const CfgValue::List* list = v.as_list();
    return list ? *list : none;
}

// The fallback of -1 is also what place gives for no link, so an absent link field reads as null.
int64_t int_field(const CfgValue& record, const char* key, int64_t fallback = -1) {
    const CfgValue& v = record.field(key);
    return v.is_none() ? fallback : v.as_int(fallback);
}

// Data without a path of its own gets one built from its id: "wolf" becomes data/enemies/wolf. The
// result has to be something load_record can find again.
std::string enemy_path(const EnemyData& data) { return data.path.empty() ? "data/enemies/" + data.id : data.path; }

// The round's own values that a later step reads.
struct RoundValues {
    double time = 0.0;
    int64_t steps = 0;
    double step_debt = 0.0;
    double gold = 0.0;
    // The meaning of each slot is set by the order in which _save_field fills them, and
    // _restore_field must list its pointers in that same order.
    float timers[6] = {};
    RoundStats stats;
    bool story_done = false;
    bool boss_shown = false;

    // The writer and the reader both go through this one list, so the order of saving and loading
    // cannot drift apart. Changing the order, adding or removing a field changes the format of
    // round_state.
    template <class Fields>
    void visit(Fields& f) {
        f.add(time);
        f.add(steps);
        f.add(step_debt);
        f.add(gold);
        // By reference, so that a reader can fill the array and not a copy.
        for (float& t : timers) f.add(t);
        f.add(stats.spawned);
        f.add(stats.killed);
        f.add(stats.reached);
        f.add(story_done);
        f.add(boss_shown);
    }
};

template <class T>
std::string state_text(const T& object) {
    engine::StateWriter out;
    object.save_state(out);
    return out.text();
}

// Fills the object from its saved text; false unless the text was written by the same fields.
template <class T>
bool load_text(T& object, const std::string& text) {
    // done() refuses text that goes on after the last field. _restore_field drops this result, so
    // the same cfg must have passed _field_ok first.
    engine::StateReader in(text);
    return object.load_state(in) && in.done();
}

}  // namespace

// Writes objects as state text and the pointers between them as positions. The positions hold only
// for the lists as they stand now, so no list may change while this runs.
void RoundSave::_save_field(const Level& level, engine::CfgFile& cfg) {
    auto put = [&](const char* key, CfgValue v) { cfg.set(SECTION, key, std::move(v)); };
    put("mid_step", level._in_step);
    {
        // Filled by position, so these values must follow the declaration order of RoundValues.
        // Swapping two timers here alone would load each into the other.
        RoundValues v{level._time,
                      level._steps,
                      level._step_debt,
                      level.economy.gold,
                      {level._war_cry_timer, level._war_cry_range, level._time_warp_timer, level._sandstorm_timer,
                       level._menu_timer, level._contagion_timer},
                      level.stats,
                      level._boss_story_done,
                      level._boss_shown};
        engine::StateWriter out;
        v.visit(out);
        put("round_state", out.text());
    }
    put("citadel_state", state_text(*level.citadel));
    put("mechanics_state", state_text(*level.mechanics));

    // Each tower gets a record, with or without a beam, because the record's index is what
    // identifies the tower on loading.
    CfgValue::List tower_states;
    for (const auto& t : level.towers) {
        CfgValue::Record r;
        r["state"] = state_text(*t);
        r["beam"] = place(level.enemies, t->beam_target);
        tower_states.emplace_back(std::move(r));
    }
    put("tower_states", std::move(tower_states));

    CfgValue::List monsters;
    for (const EnemyLogic* m : level.enemies) {
        CfgValue::Record r;
        r["data"] = enemy_path(*m->data);
        // A route that is not found is saved as 0, the first one, as a monster has to be built on
        // some route. The links below keep their -1, which stands for none.
        r["route"] = std::max<int64_t>(place(level.routes, m->path.get()), 0);
        r["summoner"] = place(level.enemies, m->summoner);
        r["servant"] = place(level.towers, m->servant_tower);
        r["state"] = state_text(*m);
        monsters.emplace_back(std::move(r));
    }
    put("monsters", std::move(monsters));

    CfgValue::List shots;
    for (const auto& p : level.projectiles) {
        // A shot of a tower already sold has nothing left to come back to.
        const int64_t tower = place(level.towers, p->tower.get());
        // The skip leaves no gap to mind, as nothing refers to a shot by its position.
        if (tower < 0) continue;
        CfgValue::Record r;
        r["tower"] = tower;
        // A target that is null or no longer among the enemies is saved as -1 and comes back as
        // null.
        r["target"] = place(level.enemies, p->target);
        r["state"] = state_text(*p);
        shots.emplace_back(std::move(r));
    }
    put("shots", std::move(shots));

    CfgValue::List ruins;
    for (const Ruin& r : level.ruins) {
        CfgValue::Record rec;
        rec["cell"] = glm::ivec2(r.cell.x, r.cell.y);
        rec["cost"] = r.cost;
        ruins.emplace_back(std::move(rec));
    }
    put("ruins", std::move(ruins));
    CfgValue::List cleared;
    for (Cell c : level.cleared_obstacles) cleared.emplace_back(glm::ivec2(c.x, c.y));
    put("cleared", std::move(cleared));
}

// Tries the whole field on throwaway objects, so a damaged save can be refused before the level is
// touched. Ruins, cleared cells and links are not judged here; the restoring code skips or limits
// bad ones itself.
bool RoundSave::_field_ok(const engine::CfgFile& cfg, const Level& level) {
    // A save written before the field was kept restores as the round's own keys say.
    if (!cfg.has(SECTION, "round_state")) return true;
    const auto& monsters = items(cfg.get(SECTION, "monsters"));
    const auto& shots = items(cfg.get(SECTION, "shots"));
    // Tested before the loops, so an oversized list is refused without loading a record for each
    // entry.
    if (monsters.size() > MAX_MONSTERS || shots.size() > MAX_SHOTS) return false;
    // The probe below takes routes.front(), and restoring clamps the route to size - 1, which
    // would be -1 for an empty list. A field without monsters needs no route.
    if (!monsters.empty() && level.routes.empty()) return false;
    for (const CfgValue& m : monsters) {
        if (!m.as_record() || !engine::load_record<EnemyData>(m.field("data").as_text())) return false;
        // Blank data is enough for the probe, as it only has to take in the state text and is then
        // dropped.
        EnemyLogic probe(std::make_shared<const EnemyData>(), level.routes.front(), Vec2(0.0f), 1.0f);
        if (!load_text(probe, m.field("state").as_text())) return false;
    }
    for (const CfgValue& s : shots) {
        Projectile probe;
        if (!s.as_record() || !load_text(probe, s.field("state").as_text())) return false;
    }
    for (const CfgValue& t : items(cfg.get(SECTION, "tower_states"))) {
        TowerLogic probe(std::make_shared<const TowerData>(), Cell{0, 0}, Vec2(0.0f));
        if (!t.as_record() || !load_text(probe, t.field("state").as_text())) return false;
    }
    // The citadel and the mechanics are probed on copies of the level's own objects, so the
    // originals keep their state whatever the text holds.
    CitadelState citadel_probe = *level.citadel;
    if (!load_text(citadel_probe, cfg.get_text(SECTION, "citadel_state"))) return false;
    MapMechanics mechanics_probe = *level.mechanics;
    if (!load_text(mechanics_probe, cfg.get_text(SECTION, "mechanics_state"))) return false;
    // The values are read only to see that the text ends where the field list does; they are not
    // kept.
    engine::StateReader round(cfg.get_text(SECTION, "round_state"));
    RoundValues values;
    values.visit(round);
    return round.done();
}

// Removes the obstacles that had been cleared before the save and records them again, so a later
// save of this round lists them too.
void RoundSave::_restore_cleared(Level& level, const engine::CfgFile& cfg) {
    for (const CfgValue& c : items(cfg.get(SECTION, "cleared"))) {
        const glm::ivec2 at = c.as_cell({-1, -1});
        const Cell cell{at.x, at.y};
        // Looked up before the removal, because the presenter needs the kind and index of the
        // obstacle that is about to go.
        const SmallObstacle obstacle = level.grid->small_obstacle_at(cell);
        // A cell with no obstacle, or one the grid will not clear, is skipped without failing the
        // load.
        if (!obstacle.found() || !level.grid->remove_obstacle(cell)) continue;
        level.cleared_obstacles.push_back(cell);
        level._presenter.obstacle_removed(obstacle.kind, obstacle.index);
    }
}

// Rebuilds the field in order of dependence: round values, citadel and mechanics, ruins, monsters,
// links between them, then shots. towers holds the rebuilt towers by their saved position, with
// null for one that is not there. Of the tower states only the beam link is read here.
void RoundSave::_restore_field(Level& level, const engine::CfgFile& cfg, const std::vector<TowerLogic*>& towers) {
    if (!cfg.has(SECTION, "round_state")) return;
    level._resume_mid_step = cfg.get_bool(SECTION, "mid_step", false);
    {
        engine::StateReader in(cfg.get_text(SECTION, "round_state"));
        RoundValues v;
        v.visit(in);
        level._time = v.time;
        level._steps = v.steps;
        level._step_debt = v.step_debt;
        level.economy.gold = v.gold;
        // Same order as the timers in _save_field: slot 0 is the war cry timer, slot 2 the time
        // warp.
        float* timers[6] = {&level._war_cry_timer,   &level._war_cry_range, &level._time_warp_timer,
                            &level._sandstorm_timer, &level._menu_timer,    &level._contagion_timer};
        for (int i = 0; i < 6; ++i) *timers[i] = v.timers[i];
        level.stats = v.stats;
        level._boss_story_done = v.story_done;
        level._boss_shown = v.boss_shown;
        level.economy.earn(0.0);
    }
    load_text(*level.citadel, cfg.get_text(SECTION, "citadel_state"));
    load_text(*level.mechanics, cfg.get_text(SECTION, "mechanics_state"));

    for (const CfgValue& r : items(cfg.get(SECTION, "ruins"))) {
        const glm::ivec2 c = r.field("cell").as_cell({-1, -1});
        const Cell cell{c.x, c.y};
        // A ruin must stand on a free, buildable cell inside the map; any other entry is dropped.
        // This also drops a second ruin on the same cell, once the first has occupied it.
        if (!level.grid->in_bounds(cell) || level.grid->is_occupied(cell) || !level.grid->is_buildable(cell)) continue;
        level.grid->occupy(cell);
        // An absent cost becomes 20 and a negative one 0.
        level.ruins.push_back(Ruin{cell, static_cast<int>(std::max<int64_t>(int_field(r, "cost", 20), 0))});
        // The save keeps no colour for a ruin, so each restored one is shown in this fixed grey.
        level._presenter.ruin_added(cell, Color(0.45f, 0.4f, 0.36f, 1.0f));
    }

    // Monsters first, then their links: a summoner may come after its minion in the list.
    std::vector<EnemyLogic*> monsters;
    const auto& saved_monsters = items(cfg.get(SECTION, "monsters"));
    for (const CfgValue& r : saved_monsters) {
        auto data = engine::load_record<EnemyData>(r.field("data").as_text());
        // Forces the saved number into the list: with two routes, 5 becomes 1 and -1 becomes 0.
        const auto route = static_cast<size_t>(
            std::clamp<int64_t>(int_field(r, "route", 0), 0, static_cast<int64_t>(level.routes.size()) - 1));
        std::unique_ptr<EnemyLogic> slot;
        // Takes a retired monster from the pool when there is one. Assigning a whole new
        // EnemyLogic replaces what its earlier use left behind.
        if (!level._free_enemies.empty()) {
            slot = std::move(level._free_enemies.back());
            level._free_enemies.pop_back();
            *slot = EnemyLogic(data, level.routes[route], level.map_data->citadel_pos, level.map_data->citadel_radius);
        } else {
            slot = std::make_unique<EnemyLogic>(data, level.routes[route], level.map_data->citadel_pos,
                                                level.map_data->citadel_radius);
        }
        // Comes after construction, so the saved values replace the starting ones.
        load_text(*slot, r.field("state").as_text());
        // monsters keeps the saved order for resolving links, enemies is the level's working list
        // and _owned holds the ownership. Moving the unique_ptr does not move the monster, so the
        // raw pointers taken before it stay valid.
        monsters.push_back(slot.get());
        level.enemies.push_back(slot.get());
        level._owned.push_back(std::move(slot));
    }
    // Turns a saved position back into a pointer. -1 and anything past the end give null, so a bad
    // link becomes no link.
    auto monster_at = [&](int64_t i) -> EnemyLogic* {
        return i >= 0 && i < static_cast<int64_t>(monsters.size()) ? monsters[static_cast<size_t>(i)] : nullptr;
    };
    auto tower_at = [&](int64_t i) -> TowerLogic* {
        return i >= 0 && i < static_cast<int64_t>(towers.size()) ? towers[static_cast<size_t>(i)] : nullptr;
    };
    // The presenter hears of a monster only once its summoner and tower are set.
    for (size_t i = 0; i < monsters.size(); ++i) {
        monsters[i]->summoner = monster_at(int_field(saved_monsters[i], "summoner"));
        monsters[i]->servant_tower = tower_at(int_field(saved_monsters[i], "servant"));
        level._presenter.monster_added(*monsters[i]);
    }

    const auto& states = items(cfg.get(SECTION, "tower_states"));
    // Stops at the shorter of the two lists and passes over towers that were not put back.
    for (size_t i = 0; i < states.size() && i < towers.size(); ++i)
        if (towers[i]) towers[i]->beam_target = monster_at(int_field(states[i], "beam"));

    for (const CfgValue& r : items(cfg.get(SECTION, "shots"))) {
        TowerLogic* tower = tower_at(int_field(r, "tower"));
        // A shot whose tower was not put back is dropped, as a sold tower's shot is on saving.
        if (!tower) continue;
        // The shot needs the smart pointer the level itself holds, not the raw one, so each
        // non-null entry of towers must also be in level.towers.
        auto it =
            std::find_if(level.towers.begin(), level.towers.end(), [&](const auto& t) { return t.get() == tower; });
        std::unique_ptr<Projectile> shot = level.take_projectile();
        *shot = Projectile();
        // Loaded into a freshly reset projectile, since take_projectile may hand back a used one.
        // The tower and target are set afterwards from their saved positions.
        load_text(*shot, r.field("state").as_text());
        shot->tower = *it;
        shot->target = monster_at(int_field(r, "target"));
        level._presenter.projectile_added(*shot);
        level.projectiles.push_back(std::move(shot));
    }
    // Needs the citadel state loaded above, otherwise the hit points shown would be those from
    // before the restore.
    level._presenter.set_citadel_hp(level.citadel->hp(), level.citadel->max_hp());
}

}  // namespace eld
