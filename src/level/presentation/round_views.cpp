/*
 * Keeps one view per logic object in maps keyed by the object's address, so a call that names a
 * monster, tower, shot or trap finds its figure by pointer. Adding builds the view under the round
 * node and stores it. Removing first starts the view's own exit and then erases the entry. A call
 * about an object without an entry does nothing, or gives null from the lookups. Since the frame
 * update reads monsters through their keys, a logic object has to stay alive until its entry is
 * gone. Ruins are plain nodes listed by cell, while allies and zones are redrawn from the round's
 * lists.
 */
#include "src/level/presentation/round_views.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/render/node.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/enemies/enemy_logic.h"
#include "src/enemies/presentation/enemy_view.h"
#include "src/map/path_line.h"
#include "src/level/ally.h"
#include "src/level/ground_zone.h"
#include "src/level/presentation/ally_view.h"
#include "src/level/presentation/zone_view.h"
#include "src/projectiles/presentation/projectile_view.h"
#include "src/projectiles/projectile.h"
#include "src/towers/presentation/tower_view.h"
#include "src/towers/tower_logic.h"
#include "src/traps/presentation/trap_view.h"
#include "src/traps/trap_logic.h"

namespace eld {

using namespace engine;

RoundViews::RoundViews(ShapeKit& kit, Node& round)
    : _kit(kit),
      _round(round),
      _allies(std::make_unique<AllyView>(kit, round)),
      _zones(std::make_unique<ZoneView>(kit, round)) {}

// Defaulted here and not in the header, because destroying the unique_ptr members needs the full
// view types, which the header only forward-declares.
RoundViews::~RoundViews() = default;

// Adding the same monster again replaces its entry, and the earlier view is destroyed without
// die().
void RoundViews::add_monster(const EnemyLogic& monster) {
    _enemies[&monster] = std::make_unique<EnemyView>(_kit, _round, monster);
}

void RoundViews::monster_died(const EnemyLogic& monster) {
    auto it = _enemies.find(&monster);
    if (it == _enemies.end()) return;
    // die() has to come first: the erase destroys the view object at once, so whatever the death
    // shows must go on without it.
    it->second->die();
    _enemies.erase(it);
}

void RoundViews::flash_monster(const EnemyLogic& monster) {
    auto it = _enemies.find(&monster);
    if (it != _enemies.end()) it->second->flash();
}

void RoundViews::add_tower(const TowerLogic& tower, float ground_height) {
    auto view = std::make_unique<TowerView>(_kit, _round, &tower, nullptr);
    // Only the height is set here; x and z stay as the view's constructor left them, whereas
    // place_tower sets all three.
    view->root()->position.y = ground_height;
    view->play_build();
    _towers[&tower] = std::move(view);
}

void RoundViews::recoil_tower(const TowerLogic& tower, const EnemyLogic* target) {
    auto it = _towers.find(&tower);
    if (it == _towers.end()) return;
    if (target) {
        const Vec2 p = target->position();
        // Map positions are flat, so their y becomes the world's z. A target at (3, 5) is aimed at
        // as (3, 0, 5).
        it->second->aim_at(Vec3(p.x, 0.0f, p.y));
    }
    it->second->recoil();
}

void RoundViews::remove_tower(const TowerLogic& tower) {
    auto it = _towers.find(&tower);
    if (it == _towers.end()) return;
    it->second->vanish();
    _towers.erase(it);
}

TowerView* RoundViews::tower_view(const TowerLogic& tower) const {
    auto it = _towers.find(&tower);
    return it != _towers.end() ? it->second.get() : nullptr;
}

// Ends a move by undoing what dragging may have changed on the view: tint, visibility and
// position. It reads tower.pos, so the logic must already stand on its new place.
void RoundViews::place_tower(const TowerLogic& tower, float ground_height) {
    TowerView* view = tower_view(tower);
    if (!view) return;
    view->set_ghost_tint(Color(0.0f));
    view->root()->visible = true;
    view->root()->position = Vec3(tower.pos.x, ground_height, tower.pos.y);
}

void RoundViews::add_projectile(const Projectile& shot, Vec3 muzzle) {
    auto view = std::make_unique<ProjectileView>(_kit, _round, shot);
    view->start_from(muzzle);
    _shots[&shot] = std::move(view);
}

// Like the other removals this copes with a shot that has no entry, so a second call for the same
// shot is harmless.
void RoundViews::remove_projectile(const Projectile& shot) {
    auto it = _shots.find(&shot);
    if (it == _shots.end()) return;
    it->second->remove();
    _shots.erase(it);
}

// The node belongs to the round node; the list keeps a bare pointer with the cell so that
// remove_ruin can find it again.
void RoundViews::add_ruin(Cell cell, Vec2 centre, Color main_color) {
    auto* ruin = _round.add<Node>();
    ruin->position = Vec3(centre.x, 0.0f, centre.y);
    _ruins.emplace_back(cell, ruin);
    _kit.part(ruin, ShapeKit::BOX, Vec3(0.0f, 0.08f, 0.0f), Vec3(0.8f, 0.16f, 0.8f), Color(0.4f, 0.38f, 0.36f, 1.0f));
    for (int k = 0; k < 4; ++k) {
        // Steps of 1.7 radians put the four stones at 0, 1.7, 3.4 and 5.1, short of a full turn of
        // about 6.28, so none lands on another and the ring looks uneven. Through k % 2 their
        // heights alternate between 0.3 and 0.4.
        const float a = float(k) * 1.7f;
        _kit.part(ruin, ShapeKit::BOX, Vec3(std::cos(a) * 0.25f, 0.22f, std::sin(a) * 0.25f),
                  Vec3(0.2f, 0.3f + 0.1f * float(k % 2), 0.2f), darker(main_color, 0.4f));
    }
}

void RoundViews::remove_ruin(Cell cell) {
    for (auto it = _ruins.begin(); it != _ruins.end(); ++it) {
        if (it->first != cell) continue;
        it->second->queue_free();
        _ruins.erase(it);
        // The erase invalidates the loop's iterators, so the search must stop here. One call
        // therefore removes one ruin, the first listed for the cell.
        return;
    }
}

void RoundViews::add_trap(const TrapLogic& trap, float ground_height) {
    auto view = std::make_unique<TrapView>(_kit, _round, trap);
    // The bare pointer is taken before the move, which leaves `view` null. The entry must be in
    // the map before place_trap runs, as that looks the view up there.
    TrapView* v = view.get();
    _traps[&trap] = std::move(view);
    place_trap(trap, ground_height);
    v->root()->scale = Vec3(0.2f);
    // The tween writes straight into the root node's scale, hence the node's life is handed over
    // with it. The trap grows from a fifth of its size to full size.
    animator().tween(v->root()->life())->property(&v->root()->scale, Vec3(1.0f), 0.25, Ease::BACK_OUT);
}

void RoundViews::remove_trap(const TrapLogic& trap) {
    auto it = _traps.find(&trap);
    if (it == _traps.end()) return;
    it->second->vanish();
    _traps.erase(it);
}

TrapView* RoundViews::trap_view(const TrapLogic& trap) const {
    auto it = _traps.find(&trap);
    return it != _traps.end() ? it->second.get() : nullptr;
}

void RoundViews::place_trap(const TrapLogic& trap, float ground_height) {
    TrapView* view = trap_view(trap);
    if (!view) return;
    view->clear_ghost_tint();
    // A trap without a path has no route direction to follow and faces along the x axis instead.
    const Vec2 dir = trap.path ? trap.path->direction_at(trap.distance) : Vec2(1.0f, 0.0f);
    view->place(Vec3(trap.pos.x, ground_height, trap.pos.y), dir);
    view->refresh();
}

void RoundViews::refresh_trap(const TrapLogic& trap) {
    if (TrapView* view = trap_view(trap)) view->refresh();
}

void RoundViews::update(float game_dt, const ViewFrame& frame) {
    for (auto& [logic, view] : _enemies) {
        view->update(game_dt, frame);
        // The logic can change its model while the monster lives; comparing every frame swaps the
        // figure without a separate call, and only when the two differ.
        if (view->shown_model() != logic->model()) view->refresh_model();
    }
    for (auto& [logic, view] : _towers) view->update(game_dt, frame);
    // Shots take no time step here, unlike the other views.
    for (auto& [shot, view] : _shots) view->update();
    for (auto& [trap, view] : _traps) view->update(game_dt, frame);
}

// Allies and zones have no add or remove calls: the lists given each frame decide what is shown,
// so an ally or zone missing from them needs no notice.
void RoundViews::show_allies_and_zones(std::span<const std::unique_ptr<Ally>> allies, std::span<const GroundZone> zones,
                                       const MapGrid* grid, float game_dt, const ViewFrame& frame) {
    _allies->update(allies, game_dt, frame);
    _zones->update(zones, grid, game_dt);
}

// Empties everything at once without the die, vanish or remove calls of the single removals. The
// ally and zone views are only emptied, not destroyed, so they can serve again.
void RoundViews::clear() {
    _allies->clear();
    _zones->clear();
    _enemies.clear();
    _towers.clear();
    _shots.clear();
    _traps.clear();
    _ruins.clear();
}

}  // namespace eld
