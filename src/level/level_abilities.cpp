// Monster abilities and their attacks on towers in the round.
#include <algorithm>

#include "src/core/damage.h"
#include "src/level/level.h"
#include "src/level/level_presenter.h"

namespace eld {

namespace {

constexpr Color HEAL_GREEN{0.4f, 1.0f, 0.45f, 1.0f};
constexpr Color SAND{0.8f, 0.68f, 0.45f, 1.0f};
constexpr Color LAVA_RED{1.0f, 0.35f, 0.05f, 1.0f};
constexpr Color SHIELD_FIRE{1.0f, 0.45f, 0.1f, 1.0f};

}  // namespace

// Lets the living monsters act in turn. One monster's events are carried out before the next is
// asked, so a later monster no longer sees a tower that an earlier one felled as standing.
void Level::_update_abilities(float delta) {
    // Room taken once, so that a steady frame allocates nothing.
    if (_ability_events.capacity() < 32) _ability_events.reserve(32);
    // The towers as the monsters see them; each held alive for the step even if it falls.
    _ability_keep.assign(towers.begin(), towers.end());
    // Entry i here and entry i of _ability_keep are the same tower. An event's tower number relies
    // on that for the whole step, so both lists must keep the same order and length.
    _ability_towers.clear();
    for (const auto& t : _ability_keep)
        _ability_towers.push_back({t->pos, !t->is_destroyed(), t->shrouded, t->data->has_kind(TowerData::LIGHT),
                                   t->has_effect(TowerData::Effect::FORTRESS)});
    _ability_walk.assign(enemies.begin(), enemies.end());
    for (EnemyLogic* m : _ability_walk) {
        // Leaves by break, not return, so that the lists are still emptied below and _ability_keep
        // lets go of its towers.
        if (_game_over) break;
        if (!m->is_alive()) continue;
        _ability_events.clear();
        EnemyAbilities::update(*m, delta, _alive, _ability_towers, _ability_events);
        for (const AbilityEvent& e : _ability_events) {
            if (_game_over) break;
            _on_enemy_event(*m, e);
        }
    }
    _ability_events.clear();
    _ability_walk.clear();
    _ability_keep.clear();
}

// Turns an event's tower number into the tower, or nullptr when the number is out of range, the
// tower has left the round or it is destroyed. The number counts in _ability_keep because towers
// shrinks: if the first of three falls, number 2 still means the third tower, while towers would
// end at index 1.
TowerLogic* Level::_event_tower(const AbilityEvent& e) {
    if (e.tower < 0 || e.tower >= static_cast<int>(_ability_keep.size())) return nullptr;
    TowerLogic* t = _ability_keep[static_cast<size_t>(e.tower)].get();
    const bool in_round = std::any_of(towers.begin(), towers.end(), [&](const auto& p) { return p.get() == t; });
    return in_round && !t->is_destroyed() ? t : nullptr;
}

// Compares by address, not by shape. A path found in no route counts as route 0.
int Level::_route_of(const PathLine* path) const {
    for (size_t r = 0; r < routes.size(); ++r)
        if (routes[r].get() == path) return static_cast<int>(r);
    return 0;
}

void Level::_on_enemy_event(EnemyLogic& m, const AbilityEvent& e) {
    switch (e.kind) {
        case AbilityEvent::SPAWN: {
            if (!e.data) break;
            const int route = _route_of(e.path.get());
            // Never more at once than the round still has room for.
            const int room = MAX_MONSTERS - static_cast<int>(enemies.size() + _pending_spawns.size());
            for (int i = 0; i < std::min(e.count, room); ++i) {
                // Scatters the group along the path but not before its start: 0.2 with a draw of
                // -0.4 becomes 0.
                const float at = std::max(e.distance + static_cast<float>(_rng.uniform_real(-0.4, 0.4)), 0.0f);
                _pending_spawns.push_back(PendingSpawn{e.data, at, route, e.summoner});
            }
            break;
        }
        case AbilityEvent::TOWER_HIT: {
            TowerLogic* t = _event_tower(e);
            if (!t) break;
            // Read before the blow, so that even a tower felled by it still burns its attacker.
            const float shield_fire = t->fire_shield;
            _tower_hit(*t, e.damage, e.from, AbilityEvent::style_name(e.style));
            // A fire shield burns melee attackers and throws them back.
            if (shield_fire > 0.0f && e.style == AbilityEvent::MELEE && m.is_alive()) {
                m.apply_dot("burn", shield_fire, 3.0f, Damage::MAGIC);
                // A boss is thrown back a third as far as the others.
                m.knock_back(m.is_boss() ? 0.4f : 1.2f);
                _presenter.explosion(_at(m.position(), 0.3f), 0.6f, SHIELD_FIRE);
            }
            break;
        }
        case AbilityEvent::HEAL:
            _presenter.rain(_at(e.pos, 0.0f), 2.2f, HEAL_GREEN);
            break;
        case AbilityEvent::BURROW:
        case AbilityEvent::SURFACE:
            _presenter.explosion(_at(e.pos, 0.0f), 0.8f, SAND);
            break;
        case AbilityEvent::STOMP:
            _presenter.explosion(_at(e.pos, 0.0f), 2.6f, std::nullopt);
            _presenter.vibrate(40);
            break;
        case AbilityEvent::LAVA:
            _presenter.explosion(_at(e.pos, 0.0f), 0.6f, LAVA_RED);
            break;
        case AbilityEvent::EAT_TRAPS:
            _presenter.explosion(_at(e.pos, 0.0f), e.radius, SAND);
            eat_traps(e.pos, e.radius);
            break;
        case AbilityEvent::SANDSTORM:
            // Set, not added: a second storm restarts the time instead of lengthening it.
            _sandstorm_timer = e.time;
            banner("🌪 Sandsturm! Türme −25 % Reichweite", 2.0f);
            break;
        case AbilityEvent::BANNER:
            banner(e.text, 2.0f);
            break;
        case AbilityEvent::TOWER_CURSE:
            // The longer time wins: with 2 s left, a new curse of 1.5 s changes nothing. The stun
            // below follows the same rule.
            if (TowerLogic* t = _event_tower(e)) t->curse_timer = std::max(t->curse_timer, e.time);
            break;
        case AbilityEvent::TOWER_STUN:
            if (TowerLogic* t = _event_tower(e)) t->stun_timer = std::max(t->stun_timer, e.time);
            break;
        case AbilityEvent::TOWER_STING:
            if (TowerLogic* t = _event_tower(e)) {
                // Unlike curse and stun, the newest sting replaces the old one, even if it is
                // weaker or shorter.
                t->sting_timer = e.time;
                t->sting_dps = e.damage;
            }
            break;
        case AbilityEvent::TOWER_DRAIN:
            if (TowerLogic* t = _event_tower(e))
                if (t->take_damage(e.damage)) _destroy_tower(*t);
            break;
        default:
            break;
    }
    // A tower that fell is no target for the monsters after this one.
    if (e.tower >= 0 && e.tower < static_cast<int>(_ability_towers.size()) && !_event_tower(e))
        _ability_towers[static_cast<size_t>(e.tower)].standing = false;
}

}  // namespace eld
