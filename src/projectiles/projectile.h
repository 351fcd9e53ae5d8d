#pragma once
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "src/towers/tower_data.h"

namespace eld::engine {
class StateHasher;
class StateWriter;
class StateReader;
}  // namespace eld::engine

namespace eld {

class EnemyLogic;
class TowerLogic;

// The flight of one tower shot. Arrows and orbs home in on their target and vanish when it dies on
// the way; cannonballs and lobbed shots fly an arc to a landing point chosen at launch (leading a
// walking target) and always land. Headless: a projectile view reads position() and heading().
// 3D points are (x, height, y) over the ground plane.
class Projectile {
public:
    static constexpr float ARROW_SPEED = 16.0f;
    // All homing shots other than arrows.
    static constexpr float ORB_SPEED = 11.0f;
    // Lobbed shots.
    static constexpr float BALL_SPEED = 9.0f;
    // Height of the aiming point above a monster's ground position.
    static constexpr float HIT_HEIGHT = 0.5f;
    // Height of a lobbed shot's landing point.
    static constexpr float LAND_HEIGHT = 0.1f;

    enum class Status { FLYING, ARRIVED, VANISHED };

    TowerData::Shot kind = TowerData::ARROW;
    // Kept alive by the projectile: a shot lands with its tower's values even after a sale.
    std::shared_ptr<TowerLogic> tower;
    // Not owning; the round calls drop_target when the monster leaves the round.
    EnemyLogic* target = nullptr;
    // The tower's splash radius at launch (sizes the landing explosion).
    float splash = 0.0f;
    Vec3 land_point{0.0f};
    // Called once when the shot arrives (also reported by update's result).
    std::function<void(Projectile&)> arrived;

    // Starts the flight from the 3D point from (the tower's muzzle).
    void launch(Vec3 from, EnemyLogic* aimed_at, std::shared_ptr<TowerLogic> shooter);
    bool is_lobbed() const { return kind == TowerData::CANNONBALL || kind == TowerData::LOB; }
    // Advances the flight; ARRIVED exactly once when it strikes, VANISHED when a homing shot's
    // target is gone; both end the flight (later calls return the same and do nothing).
    Status update(float delta);
    bool is_done() const { return _status != Status::FLYING; }
    Status status() const { return _status; }
    // The round forgets a monster: a homing shot at it will vanish, a lobbed shot still lands.
    void drop_target(const EnemyLogic* gone);
    // Folds every value that a later step reads into the hash (the round hashes the pointers).
    void hash_state(engine::StateHasher& hash) const;
    // The flight's fields; the tower, target and arrival are the round's to set.
    void save_state(engine::StateWriter& out) const;
    bool load_state(engine::StateReader& in);

    Vec3 position() const { return _pos; }
    // Unit direction of flight (for the view to face it).
    Vec3 heading() const { return _heading; }
    // Ground point of the hit: the landing point for lobbed shots, the target's position otherwise.
    Vec2 hit_centre() const;
    float duration() const { return _duration; }
    float elapsed() const { return _elapsed; }

private:
    Vec3 _start{0.0f};
    Vec3 _pos{0.0f};
    Vec3 _aim{0.0f};
    Vec3 _heading{1.0f, 0.0f, 0.0f};
    float _elapsed = 0.0f;
    float _duration = 0.0f;
    Status _status = Status::FLYING;

    bool _target_alive() const;
    Status _finish(Status status);
    template <class Self, class Fields>
    static void _visit(Self& self, Fields& fields);
};

}  // namespace eld
