// Ground zones, master towers' timers, allies and zombies in the round.
#include <algorithm>

#include "src/core/damage.h"
#include "src/level/level.h"
#include "src/level/level_presenter.h"
#include "src/towers/tower_attack.h"

namespace eld {

namespace {

constexpr Color ROD_BOLT{0.7f, 0.85f, 1.0f, 1.0f};
constexpr Color MINE_FIRE{1.0f, 0.55f, 0.15f, 1.0f};
constexpr Color ZOMBIE_GREEN{0.45f, 0.95f, 0.3f, 1.0f};
// A glacier chills everything within its range, every frame.
constexpr float GLACIER_SLOW = 0.5f, GLACIER_TIME = 0.25f;
// A phoenix tower whose phoenix still flies looks again after this long.
constexpr float PHOENIX_RETRY = 1.0f;

}  // namespace

// ---- zones ----

bool Level::add_zone(const ZoneRecord& zone, TowerLogic* tower) {
    std::shared_ptr<TowerLogic> owner;
    if (zone.kind == ZoneRecord::MINE) {
        if (!tower || mine_count(*tower) >= GroundZone::MAX_MINES) return false;
        // A shot that lands after its tower was sold still lays its mine, without an owner to count.
        owner = _shared_tower(tower);
    }
    zones.emplace_back(zone, std::move(owner));
    return true;
}

int Level::mine_count(const TowerLogic& tower) const {
    int n = 0;
    for (const GroundZone& z : zones)
        if (!z.is_over() && z.owner.get() == &tower) ++n;
    return n;
}

void Level::_locate_alive() {
    _alive_at.resize(_alive.size());
    for (size_t i = 0; i < _alive.size(); ++i) _alive_at[i] = _alive[i]->position();
}

void Level::_update_zones(float delta) {
    if (zones.empty()) return;
    _locate_alive();
    // A zone may ask something for every monster; the room grows only with the crowd.
    _zone_events.reserve(_alive.size());
    // By index over the zones there were: a zone laid meanwhile waits for the next frame, and the
    // list may grow (and move) while events are carried out.
    const size_t count = zones.size();
    for (size_t i = 0; i < count; ++i) {
        _zone_events.clear();
        zones[i].update(delta, _alive, _alive_at, _zone_events);
        const Vec2 centre = zones[i].zone.pos;
        for (const ZoneEvent& e : _zone_events) {
            switch (e.kind) {
                case ZoneEvent::STRIKE:
                    if (!e.monster->is_alive()) break;
                    _presenter.bolt(_at(centre, 0.6f), _at(e.monster->position(), 0.5f), ROD_BOLT, 0.06f);
                    hit_enemy(*e.monster, e.amount, Damage::MAGIC, false);
                    break;
                case ZoneEvent::SPARKLE:
                    _presenter.sparkle(_at(e.pos, 0.5f));
                    break;
                case ZoneEvent::BLAST:
                    _presenter.explosion(_at(e.pos, 0.2f), e.radius, MINE_FIRE);
                    _area_damage(e.pos, e.radius, e.amount, Damage::PHYSICAL);
                    break;
            }
        }
    }
    _zone_events.clear();
    std::erase_if(zones, [](const GroundZone& z) { return z.is_over(); });
}

// ---- master towers ----

void Level::_update_masters_and_allies(float delta) {
    _update_masters(delta);
    _update_allies(delta);
}

void Level::_update_masters(float delta) {
    // Over a copy: an effect may bring down a tower (a lava death beside it).
    _master_walk.clear();
    for (const auto& t : towers)
        if (t->data->tier != TowerData::BASE) _master_walk.push_back(t);
    for (const auto& t : _master_walk) {
        if (_game_over) break;
        TowerLogic& tower = *t;
        if (tower.has_effect(TowerData::Effect::GLACIER)) {
            const float range = tower.attack_range();
            for (EnemyLogic* m : _alive)
                if (m->is_alive() && glm::length(m->position() - tower.pos) <= range)
                    m->apply_slow(GLACIER_SLOW, GLACIER_TIME);
        }
        if (tower.period() <= 0.0f) continue;
        tower.special_timer -= delta;
        if (tower.special_timer > 0.0f) continue;
        // A new phoenix only after the old one is gone.
        if (tower.has_effect(TowerData::Effect::PHOENIX) && allies_of(tower) > 0) {
            tower.special_timer = PHOENIX_RETRY;
            continue;
        }
        tower.special_timer = tower.period();
        thread_local HitResult record;
        record.clear();
        TowerAttack::periodic(tower, _alive, record);
        for (const PointRadius& b : record.blasts)
            _presenter.explosion(_at(b.pos, 0.2f), b.radius, tower.data->projectile_color);
        _apply_attack(record, &tower);
    }
    _master_walk.clear();
}

// ---- allies and zombies ----

Ally* Level::spawn_ally(std::string_view kind, TowerLogic& tower) {
    Ally::Kind what;
    if (kind == Ally::KIND_NAMES[Ally::PHOENIX])
        what = Ally::PHOENIX;
    else if (kind == Ally::KIND_NAMES[Ally::BOULDER])
        what = Ally::BOULDER;
    else
        return nullptr;
    std::shared_ptr<TowerLogic> owner = _shared_tower(&tower);
    if (!owner) return nullptr;
    const auto& route = routes.front();
    Ally& ally = _take_ally();
    ally.start(what, std::move(owner), route, route->length() - Ally::START_BEFORE_END);
    // It may strike every monster of the round once: its list never grows on the way.
    ally.hit.reserve(enemies.size());
    return &ally;
}

int Level::allies_of(const TowerLogic& tower) const {
    int n = 0;
    for (const auto& a : allies)
        if (!a->is_gone() && a->tower.get() == &tower) ++n;
    return n;
}

Ally& Level::_take_ally() {
    std::unique_ptr<Ally> ally;
    if (_free_allies.empty()) {
        ally = std::make_unique<Ally>();
    } else {
        ally = std::move(_free_allies.back());
        _free_allies.pop_back();
    }
    allies.push_back(std::move(ally));
    return *allies.back();
}

std::shared_ptr<TowerLogic> Level::_shared_tower(const TowerLogic* tower) const {
    if (!tower) return nullptr;
    for (const auto& t : towers)
        if (t.get() == tower) return t;
    return nullptr;
}

void Level::_spawn_zombie(EnemyLogic& dead) {
    // Only compared, never followed: a servant's tower may have left the round since it was struck.
    std::shared_ptr<TowerLogic> owner = _shared_tower(dead.servant_tower);
    if (!owner || allies_of(*owner) >= MAX_ZOMBIES) return;
    _take_ally().start(Ally::ZOMBIE, std::move(owner), dead.path, dead.distance);
}

void Level::_forget_monster(const EnemyLogic& dead) {
    for (const auto& a : allies) a->forget(&dead);
    for (GroundZone& z : zones) z.forget(&dead);
}

void Level::_update_allies(float delta) {
    if (allies.empty()) return;
    _locate_alive();
    _ally_events.reserve(_alive.size());
    // By index over the allies there were: a zombie rising meanwhile starts next frame.
    const size_t count = allies.size();
    for (size_t i = 0; i < count && !_game_over; ++i) {
        Ally& ally = *allies[i];
        const bool in_round = ally.kind == Ally::ZOMBIE || _shared_tower(ally.tower.get()) != nullptr;
        _ally_events.clear();
        ally.update(delta, _alive, _alive_at, in_round, _ally_events);
        for (const AllyEvent& e : _ally_events) {
            if (e.kind == AllyEvent::COLLAPSE)
                _presenter.explosion(_at(e.pos, 0.35f), 0.4f, ZOMBIE_GREEN);
            else if (e.monster)
                hit_enemy(*e.monster, e.amount, Damage::PHYSICAL);
        }
    }
    _ally_events.clear();
    // Gone allies go back to the pool, letting go of their tower and route.
    size_t kept = 0;
    for (size_t i = 0; i < allies.size(); ++i) {
        if (allies[i]->is_gone()) {
            allies[i]->tower.reset();
            allies[i]->path.reset();
            allies[i]->hit.clear();
            _free_allies.push_back(std::move(allies[i]));
        } else {
            if (kept != i) allies[kept] = std::move(allies[i]);
            ++kept;
        }
    }
    allies.resize(kept);
}

}  // namespace eld
