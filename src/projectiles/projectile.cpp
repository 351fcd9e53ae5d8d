/*
 * Advances a shot in time steps until it has arrived or vanished. launch comes first and fixes the
 * kind, the start and, for lobbed shots, the landing point and duration. update then places a
 * lobbed shot by elapsed time along its arc, or moves a homing shot towards an aim point that
 * follows the living target. Hashing, saving and loading share one field list.
 */
#include "src/projectiles/projectile.h"

#include <cmath>
#include <numbers>

#include "engine/core/state_fields.h"
#include "engine/core/state_hasher.h"
#include "src/enemies/enemy_logic.h"
#include "src/towers/tower_logic.h"

namespace eld {

namespace {

Vec3 raised(Vec2 ground, float height) { return {ground.x, height, ground.y}; }

}  // namespace

void Projectile::launch(Vec3 from, EnemyLogic* aimed_at, std::shared_ptr<TowerLogic> shooter) {
    tower = std::move(shooter);
    target = aimed_at;
    // Without a shooter, kind and splash keep the values they had before the call. A shooter must
    // have its data set, as it is read unchecked.
    if (tower) {
        kind = tower->data->shot;
        splash = tower->splash_radius();
    }
    _start = _pos = from;
    _elapsed = 0.0f;
    _status = Status::FLYING;
    // With no target a homing shot aims at its own start, so its first update ends it as VANISHED.
    _aim = target ? raised(target->position(), HIT_HEIGHT) : from;
    if (is_lobbed()) {
        Vec2 lead = target ? target->position() : Vec2(from.x, from.z);
        // Leads a walking monster by the flight time to where it stands now. From 9 units away
        // that is 9 / 9 + 0.15 = 1.15 seconds, so at speed 2 the shot lands 2.3 further along the
        // path. A stunned or halted monster is aimed at directly.
        if (target && target->state == EnemyLogic::WALKING && !target->is_stunned() && target->path) {
            float estimate = glm::length(_aim - from) / BALL_SPEED + 0.15f;
            lead = target->path->position_at(target->distance + target->data->speed * estimate);
        }
        land_point = raised(lead, LAND_HEIGHT);
        // Computed again, as the landing point may be nearer or farther than the estimate assumed.
        // The added 0.15 keeps the duration above zero even at no distance.
        _duration = glm::length(land_point - from) / BALL_SPEED + 0.15f;
    }
    Vec3 d = (is_lobbed() ? land_point : _aim) - from;
    if (glm::length(d) > 1e-6f) _heading = glm::normalize(d);
}

bool Projectile::_target_alive() const { return target && target->is_alive(); }

Projectile::Status Projectile::_finish(Status status) {
    // Set before the callback runs, so that the callback already sees is_done() as true. A
    // vanished shot makes no callback.
    _status = status;
    if (status == Status::ARRIVED && arrived) arrived(*this);
    return status;
}

Projectile::Status Projectile::update(float delta) {
    if (_status != Status::FLYING) return _status;
    delta = std::max(delta, 0.0f);
    if (is_lobbed()) {
        _elapsed += delta;
        // Capped at 1 so that a long step ends at the landing point and not beyond it.
        float k = _duration > 0.0f ? std::min(_elapsed / _duration, 1.0f) : 1.0f;
        Vec3 flat = _start + (land_point - _start) * k;
        // The sine adds nothing at either end and the full peak halfway: over a distance of 10 the
        // arc rises 2.5 above the straight line.
        float peak = 1.0f + 0.15f * glm::length(land_point - _start);
        Vec3 next = flat + Vec3(0.0f, std::sin(k * std::numbers::pi_v<float>) * peak, 0.0f);
        if (glm::length(next - _pos) > 1e-6f) _heading = glm::normalize(next - _pos);
        _pos = next;
        return k >= 1.0f ? _finish(Status::ARRIVED) : Status::FLYING;
    }
    // Once the target is dead or dropped, the aim stays at its last point; the shot flies on to
    // there and then vanishes.
    if (_target_alive()) _aim = raised(target->position(), HIT_HEIGHT);
    float step = (kind == TowerData::ARROW ? ARROW_SPEED : ORB_SPEED) * delta;
    Vec3 to_aim = _aim - _pos;
    float left = glm::length(to_aim);
    // Stops the shot from overshooting, and also catches a distance of 0 before the division
    // below.
    if (left <= step) {
        _pos = _aim;
        return _finish(_target_alive() ? Status::ARRIVED : Status::VANISHED);
    }
    _heading = to_aim / left;
    _pos += _heading * step;
    return Status::FLYING;
}

void Projectile::drop_target(const EnemyLogic* gone) {
    // Compares addresses only and never reads the monster.
    if (gone && target == gone) target = nullptr;
}

Vec2 Projectile::hit_centre() const {
    if (is_lobbed()) return {land_point.x, land_point.z};
    if (target) return target->position();
    return {_aim.x, _aim.z};
}

void Projectile::hash_state(engine::StateHasher& h) const { _visit(*this, h); }

void Projectile::save_state(engine::StateWriter& out) const { _visit(*this, out); }

bool Projectile::load_state(engine::StateReader& in) {
    _visit(*this, in);
    return in.ok();
}

// Self is const for hashing and saving, and mutable for loading. The order here is the order in
// the saved data and the hash, so moving or adding a field changes both.
template <class Self, class Fields>
void Projectile::_visit(Self& s, Fields& f) {
    f.add(s.kind);
    f.add(s.splash);
    f.add(s.land_point);
    f.add(s._start);
    f.add(s._pos);
    f.add(s._aim);
    f.add(s._heading);
    f.add(s._elapsed);
    f.add(s._duration);
    f.add(s._status);
}

}  // namespace eld
