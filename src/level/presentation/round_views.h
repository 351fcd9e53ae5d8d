#pragma once
// The views of a round's logic objects, each kept under the object it shows.
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "src/effects/presentation/view_frame.h"

namespace eld {

namespace engine {
class Node;
}
class Ally;
class AllyView;
class GroundZone;
class MapGrid;
class ZoneView;
class EnemyLogic;
class EnemyView;
class Projectile;
class ProjectileView;
class ShapeKit;
class TowerLogic;
class TowerView;
class TrapLogic;
class TrapView;

// Monster, tower and shot views and the ruin figures of one round: the round screen creates and drops
// them as the round's presenter calls come in, and moves them every frame.
class RoundViews {
public:
    RoundViews(ShapeKit& kit, engine::Node& round);
    ~RoundViews();

    void add_monster(const EnemyLogic& monster);
    // The view plays its death and removes itself.
    void monster_died(const EnemyLogic& monster);
    void flash_monster(const EnemyLogic& monster);

    // A new tower's view springs up on its ground height.
    void add_tower(const TowerLogic& tower, float ground_height);
    // Turns toward the target (none: recoil only) and recoils.
    void recoil_tower(const TowerLogic& tower, const EnemyLogic* target);
    void remove_tower(const TowerLogic& tower);
    TowerView* tower_view(const TowerLogic& tower) const;
    // Stands the tower's view where the round has put it, untinted (the end of a move).
    void place_tower(const TowerLogic& tower, float ground_height);

    // The figure leaves from `muzzle`, the tower figure's barrel.
    void add_projectile(const Projectile& shot, Vec3 muzzle);
    void remove_projectile(const Projectile& shot);

    // A ruin figure in the destroyed tower's main colour, on the cell whose centre is given.
    void add_ruin(Cell cell, Vec2 centre, Color main_color);
    void remove_ruin(Cell cell);

    // A laid trap's view on the ground height of its place, turned along its route.
    void add_trap(const TrapLogic& trap, float ground_height);
    void remove_trap(const TrapLogic& trap);
    TrapView* trap_view(const TrapLogic& trap) const;
    // Its bar and broken look from the logic, at its (perhaps new) place, untinted.
    void place_trap(const TrapLogic& trap, float ground_height);
    void refresh_trap(const TrapLogic& trap);

    // Moves every monster, tower and shot view one frame.
    void update(float game_dt, const ViewFrame& frame);
    // Lays the allies and the ground zones as the round's lists hold them now (grid: ground heights).
    void show_allies_and_zones(std::span<const std::unique_ptr<Ally>> allies, std::span<const GroundZone> zones,
                               const MapGrid* grid, float game_dt, const ViewFrame& frame);
    void clear();

    int enemies() const { return static_cast<int>(_enemies.size()); }
    int towers() const { return static_cast<int>(_towers.size()); }
    int projectiles() const { return static_cast<int>(_shots.size()); }
    int ruins() const { return static_cast<int>(_ruins.size()); }
    int traps() const { return static_cast<int>(_traps.size()); }
    const AllyView& ally_view() const { return *_allies; }
    const ZoneView& zone_view() const { return *_zones; }

private:
    ShapeKit& _kit;
    engine::Node& _round;
    std::unordered_map<const EnemyLogic*, std::unique_ptr<EnemyView>> _enemies;
    std::unordered_map<const TowerLogic*, std::unique_ptr<TowerView>> _towers;
    std::unordered_map<const Projectile*, std::unique_ptr<ProjectileView>> _shots;
    std::unordered_map<const TrapLogic*, std::unique_ptr<TrapView>> _traps;
    // Ruin figures by the cell they stand on.
    std::vector<std::pair<Cell, engine::Node*>> _ruins;
    std::unique_ptr<AllyView> _allies;
    std::unique_ptr<ZoneView> _zones;
};

}  // namespace eld
