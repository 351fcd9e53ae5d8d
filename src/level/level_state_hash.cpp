// The round's state hash: everything a later step reads, by its bits, in a fixed order.
#include <algorithm>

#include "engine/core/state_hasher.h"
#include "src/level/level.h"
#include "src/level/map_mechanics.h"

namespace eld {

namespace {

// A pointer goes in as the place of its object in the round's list (-1 for none or not found), so
// the hash does not depend on where the objects happen to live in memory.
template <class List, class T>
int64_t place(const List& list, const T* object) {
    if (!object) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (&*list[i] == object) return static_cast<int64_t>(i);
    return -2;
}

void add_generator(engine::StateHasher& h, const engine::Pcg32& g) {
    h.add(g.state());
    h.add(g.increment());
}

}  // namespace

uint64_t Level::state_hash() const {
    engine::StateHasher h;
    h.add(_steps);
    h.add(_time);
    h.add(_step_debt);
    h.add(speed);
    h.add(economy.gold);
    citadel->hash_state(h);
    waves->hash_state(h);
    mechanics->hash_state(h);
    add_generator(h, _rng);
    add_generator(h, _route_rng);
    add_generator(h, engine::global_random());

    h.add(enemies.size());
    for (const EnemyLogic* m : enemies) {
        m->hash_state(h);
        h.add(place(enemies, m->summoner));
        h.add(place(towers, m->servant_tower));
        h.add(place(routes, m->path.get()));
    }
    h.add(towers.size());
    for (const auto& t : towers) {
        t->hash_state(h);
        h.add(place(enemies, t->beam_target));
    }
    h.add(traps.size());
    for (const auto& t : traps) {
        t->hash_state(h);
        h.add(place(routes, t->path.get()));
    }
    h.add(place(traps, _moving_trap));
    h.add(place(towers, _moving.get()));
    if (_moving) h.add(_moving->cell);
    h.add(projectiles.size());
    for (const auto& p : projectiles) {
        p->hash_state(h);
        h.add(place(towers, p->tower.get()));
        h.add(place(enemies, p->target));
    }
    // The grid: cleared obstacles and occupied cells.
    for (int c : grid->cells()) h.add(c);
    for (int y = 0; y < grid->height(); ++y)
        for (int x = 0; x < grid->width(); ++x) h.add(grid->is_occupied({x, y}));
    h.add(ruins.size());
    for (const Ruin& r : ruins) {
        h.add(r.cell);
        h.add(r.cost);
    }
    for (float v : {_war_cry_timer, _war_cry_range, _time_warp_timer, _sandstorm_timer, _menu_timer, _contagion_timer})
        h.add(v);
    for (bool v : {_game_over, _won, _flawless, _boss_story_done, _boss_story_pending, _boss_shown}) h.add(v);
    h.add(_stars);
    h.add(_gold_bonus);
    h.add(stats.spawned);
    h.add(stats.killed);
    h.add(stats.reached);
    // Left out: the monsters announced and discovered, which only banners and the bestiary read (a
    // resumed round announces its monsters again).
    h.add(_pending_spawns.size());
    h.add(_pending_areas.size());
    _hash_spells(h);
    // Allies and zones while any exist, so that a round without them hashes as it always did.
    if (!allies.empty() || !zones.empty()) {
        h.add(allies.size());
        for (const auto& a : allies) {
            h.add(static_cast<int>(a->kind));
            h.add(place(towers, a->tower.get()));
            h.add(place(routes, a->path.get()));
            for (float v : {a->dist, a->start_dist, a->life, a->cd}) h.add(v);
            h.add(a->hit.size());
            for (const EnemyLogic* m : a->hit) h.add(place(enemies, m));
        }
        h.add(zones.size());
        for (const GroundZone& z : zones) {
            h.add(z.zone.pos);
            for (float v : {z.zone.radius, z.zone.time, z.zone.dps, z.tick}) h.add(v);
            h.add(static_cast<int>(z.zone.kind));
            h.add(z.zone.air);
            h.add(place(enemies, z.zone.follow));
            h.add(place(towers, z.owner.get()));
        }
    }
    return h.value();
}

}  // namespace eld
