// Index: firing and shots · applying a hit result · damage to monsters and the death sequence ·
// towers struck and ruins · the citadel's attack · end of round.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/translation.h"
#include "src/core/damage.h"
#include "src/level/level.h"
#include "src/level/level_presenter.h"
#include "src/level/round_save.h"
#include "src/progression/game_session.h"
#include "src/towers/tower_attack.h"

namespace eld {

namespace {

constexpr Color CANNON_ORANGE{1.0f, 0.6f, 0.15f, 1.0f};
constexpr Color CHAIN_BLUE{0.7f, 0.85f, 1.0f, 1.0f};
constexpr Color SKY_BOLT{0.75f, 0.85f, 1.0f, 1.0f};
constexpr Color RAIN_CYAN{0.7f, 1.0f, 1.0f, 1.0f};
constexpr Color PLAGUE_GREEN{0.35f, 0.85f, 0.3f, 1.0f};
constexpr Color LAVA_RED{1.0f, 0.35f, 0.05f, 1.0f};
constexpr Color RUBBLE{0.6f, 0.55f, 0.5f, 1.0f};
constexpr Color SUPER_ORANGE{1.0f, 0.55f, 0.15f, 1.0f};

// A banner template is translated before the name goes in.
std::string fill(const char* pattern, const std::string& text) {
    // Text beyond 255 bytes is cut, not overrun. The translated pattern must keep the single %s
    // for the name.
    char buf[256];
    std::snprintf(buf, sizeof buf, engine::Translation::t(pattern).c_str(), text.c_str());
    return buf;
}

float dist(Vec2 a, Vec2 b) { return glm::length(a - b); }

bool has_dot(const EnemyLogic& m, std::string_view kind) {
    for (const DotEntry& d : m.dots)
        if (d.kind == kind) return true;
    return false;
}

// A hit record borrowed for one shot. The records are reused from shot to shot, one per nesting
// depth, so that a shot allocates nothing once their lists have grown.
class HitLease {
public:
    // Takes the record at the current depth and makes a new one only when nesting goes deeper than
    // before. The pool holds pointers, so its growth moves no record that an outer lease still
    // uses: with one lease held, a second gets record 1 while record 0 stays put.
    HitLease() {
        if (_depth == _pool.size()) _pool.push_back(std::make_unique<HitResult>());
        _record = _pool[_depth++].get();
    }
    // Leases must end in the reverse order of their start, which local variables ensure. Copies
    // are forbidden because each would lower the depth once more.
    ~HitLease() { --_depth; }
    HitLease(const HitLease&) = delete;
    HitLease& operator=(const HitLease&) = delete;

    HitResult& record() { return *_record; }

private:
    static thread_local std::vector<std::unique_ptr<HitResult>> _pool;
    static thread_local size_t _depth;
    HitResult* _record = nullptr;
};

thread_local std::vector<std::unique_ptr<HitResult>> HitLease::_pool;
thread_local size_t HitLease::_depth = 0;

}  // namespace

// ---- firing and shots ----

void Level::_fire(const std::shared_ptr<TowerLogic>& tower, EnemyLogic* target) {
    const TowerData& d = *tower->data;
    _presenter.tower_recoiled(*tower, target);
    // A super shot takes the place of the whole volley, extra targets included.
    if (tower->take_super()) {
        _presenter.tower_sound(*tower, "special");
        _super_shot(*tower, target);
        return;
    }
    _presenter.tower_sound(*tower, "shoot");
    _shoot_at(tower, target);
    if (d.multi_target <= 1) return;
    // The extra targets: those farthest along their route, ties to the earlier monster.
    _extra_targets.clear();
    // Gathered after the main shot, so monsters it killed at once are no longer in the list.
    for (EnemyLogic* m : enemies)
        if (m != target && tower->can_hit(*m)) _extra_targets.push_back(m);
    // Starts at 1 because the main target was the first shot: a multi_target of 3 allows two
    // extras, fewer if the list runs out.
    for (int shot = 1; shot < d.multi_target && !_extra_targets.empty(); ++shot) {
        size_t best = 0;
        for (size_t i = 1; i < _extra_targets.size(); ++i)
            if (_extra_targets[i]->distance > _extra_targets[best]->distance) best = i;
        EnemyLogic* extra = _extra_targets[best];
        _extra_targets.erase(_extra_targets.begin() + static_cast<std::ptrdiff_t>(best));
        // An earlier extra shot may have killed this one since the list was made. Its turn is
        // spent all the same.
        if (extra->is_alive()) _shoot_at(tower, extra);
    }
}

// Chain, beam and gust strike within this call; the other kinds send a projectile whose hit is
// worked out in _on_projectile_arrived. The projectile takes the shared pointer, so it can outlive
// the tower's stay in the round.
void Level::_shoot_at(const std::shared_ptr<TowerLogic>& tower, EnemyLogic* target) {
    TowerData::Shot kind = tower->data->shot;
    if (kind == TowerData::CHAIN || kind == TowerData::BEAM || kind == TowerData::GUST) {
        _instant_hit(*tower, target);
        return;
    }
    std::unique_ptr<Projectile> shot = take_projectile();
    // From the round's own point above the tower, never the figure's barrel: the figure turns and
    // recoils with the frames, and the round must play the same whatever is drawn.
    shot->launch({tower->pos.x, LevelPresenter::MUZZLE_HEIGHT, tower->pos.y}, target, tower);
    // Must come before the move below, which leaves shot empty.
    _presenter.projectile_added(*shot);
    projectiles.push_back(std::move(shot));
}

// Prefers a used projectile from the pool, so that steady fire need not allocate. The caller owns
// the result.
std::unique_ptr<Projectile> Level::take_projectile() {
    if (_free_projectiles.empty()) return std::make_unique<Projectile>();
    std::unique_ptr<Projectile> shot = std::move(_free_projectiles.back());
    _free_projectiles.pop_back();
    return shot;
}

// Works out the hit, draws the kind's own picture and leaves the rest to _show_hit_fx, which also
// applies the damage. Without a target the tower's own place is used.
void Level::_instant_hit(TowerLogic& tower, EnemyLogic* target) {
    const TowerData& d = *tower.data;
    // Used for drawing only. The hit itself must not depend on it, as the barrel moves with the
    // frames.
    Vec3 muzzle = _presenter.muzzle_position(tower);
    Vec2 at = target ? target->position() : tower.pos;
    HitLease lease;
    HitResult& result = lease.record();
    TowerAttack::hit(tower, target, at, enemies, result);
    if (d.shot == TowerData::CHAIN) {
        // Each link starts where the last one ended: muzzle to first monster, first to second, and
        // so on.
        Vec3 from = muzzle;
        for (Vec2 p : result.chain) {
            Vec3 to = _at(p, 0.5f);
            _presenter.bolt(from, to, d.projectile_color, 0.07f);
            from = to;
        }
    } else if (d.shot == TowerData::BEAM) {
        // The bolt's last value grows with the stacks: three stacks give 0.09 + 0.06 = 0.15.
        _presenter.bolt(muzzle, _at(at, 0.5f), d.projectile_color,
                        0.09f + 0.02f * static_cast<float>(tower.beam_stacks));
    } else if (d.shot == TowerData::GUST) {
        // A copy, so that the tower's shared data keeps its colour.
        Color faint = d.projectile_color;
        faint.a *= 0.6f;
        _presenter.bolt(muzzle, _at(at, 0.4f), faint, 0.16f);
        _presenter.explosion(_at(at, 0.0f), 0.5f, d.projectile_color);
    }
    _show_hit_fx(result, tower, muzzle);
}

void Level::_on_projectile_arrived(Projectile& shot) {
    // The tower may have been sold or destroyed while the shot flew. The shot's own reference
    // keeps it readable, so the hit still counts.
    if (!shot.tower) return;
    TowerLogic& tower = *shot.tower;
    const TowerData& d = *tower.data;
    Vec2 centre = shot.hit_centre();
    if (shot.is_lobbed()) {
        // The minimum of 0.5 concerns the picture only; the hit does not use it.
        _presenter.explosion(_at(centre, 0.0f), std::max(shot.splash, 0.5f),
                             shot.kind == TowerData::CANNONBALL ? CANNON_ORANGE : d.projectile_color);
        _presenter.sound("explode", -10.0f);
    } else if (shot.kind == TowerData::ORB) {
        _presenter.explosion(_at(centre, 0.0f), 0.35f, d.projectile_color);
    }
    // A target that died on the way counts as gone, so a direct shot at it ends without effect.
    EnemyLogic* target = shot.target && shot.target->is_alive() ? shot.target : nullptr;
    // A lobbed shot lands even when its target is gone; its splash finds who stands there.
    if (!target && !shot.is_lobbed()) return;
    HitLease lease;
    HitResult& result = lease.record();
    TowerAttack::hit(tower, target, centre, enemies, result);
    _show_hit_fx(result, tower, _at(centre, 0.5f));
}

// The power bar's release: the kind's own super shot, drawn by what it did.
void Level::_super_shot(TowerLogic& tower, EnemyLogic* target) {
    // Master towers draw in their second colour with a strong bolt from the muzzle; base towers
    // get the sky bolts and the effects of their kind. The record is worked out first, drawn next
    // and applied last.
    const TowerData& d = *tower.data;
    Color color = d.kind == TowerData::CANNON ? SUPER_ORANGE : d.projectile_color;
    Vec3 muzzle = _presenter.muzzle_position(tower);
    _presenter.sparkle(_at(tower.pos, 1.2f));
    Vec2 at = target ? target->position() : tower.pos;
    // The towers of this moment: a light tower's holy aura reaches those standing now.
    _tower_list.clear();
    // Plain pointers, good for this shot only; the list is filled anew for each super shot.
    for (const auto& t : towers) _tower_list.push_back(t.get());
    HitLease lease;
    HitResult& result = lease.record();
    TowerAttack::super_shot(tower, target, enemies, _tower_list, result);
    if (d.tier != TowerData::BASE) {
        color = d.second_color;
        _presenter.bolt(muzzle, _at(at, 0.5f), d.projectile_color, 0.2f);
    }
    Vec3 from = muzzle;
    for (Vec2 p : result.chain) {
        Vec3 to = _at(p, 0.5f);
        _presenter.bolt(from, to, color, 0.12f);
        if (d.tier == TowerData::BASE) _presenter.bolt(_at(p, 6.0f), to, SKY_BOLT, 0.08f);
        from = to;
    }
    if (d.tier == TowerData::BASE) {
        if (d.kind == TowerData::ARCHER) _presenter.rain(_at(at, 0.0f), 1.6f, Color(0.9f, 0.75f, 0.45f, 1.0f));
        if (d.kind == TowerData::ARCANE) _presenter.bolt(muzzle, _at(at, 0.5f), color, 0.25f);
        // Only drawn here. The zones themselves are laid by add_zone in _apply_attack.
        for (const ZoneRecord& z : result.zones) _presenter.explosion(_at(z.pos, 0.1f), z.radius, LAVA_RED);
    }
    // Blasts are pictures: _apply_attack does not read them, so damage must come through the hits
    // or areas of the record.
    for (const PointRadius& b : result.blasts) _presenter.explosion(_at(b.pos, 0.2f), b.radius, color);
    for (const TowerLogic* t : result.towers)
        if (t) _presenter.sparkle(_at(t->pos, 1.2f));
    // Called directly, not through _show_hit_fx, which would draw a master tower's blasts a second
    // time.
    _apply_attack(result, &tower);
}

void Level::_show_hit_fx(const HitResult& result, TowerLogic& tower, Vec3 from) {
    const TowerData& d = *tower.data;
    if (d.tier != TowerData::BASE) {
        for (const PointRadius& b : result.blasts) _presenter.explosion(_at(b.pos, 0.3f), b.radius, d.second_color);
        // The links of a chain tower were already drawn by _instant_hit. For the other master
        // shots, each bolt runs from the same starting point.
        if (d.shot != TowerData::CHAIN)
            for (Vec2 p : result.chain) _presenter.bolt(from, _at(p, 0.5f), CHAIN_BLUE, 0.06f);
    }
    _apply_attack(result, &tower);
}

// ---- applying a hit result ----

void Level::_apply_attack(const HitResult& result, TowerLogic* tower) {
    // What the hits take and kill is counted for the tower; restored for nested results.
    TowerLogic* const credited_before = _credit;
    // A kill may lead to another result being applied inside this one. That one credits its own
    // tower and then hands the credit back, so every way out of this function must pass the
    // restoring line at the end.
    _credit = tower;
    // The record must not change during these loops, as deaths run inside them. That is why a
    // nested shot borrows a record of its own from HitLease.
    for (const HitEntry& h : result.hits)
        if (h.enemy) hit_enemy(*h.enemy, h.amount, h.type);
    for (EnemyLogic* m : result.kills) {
        // The hits above may have killed it already; a dead monster gets no second sparkle or
        // death.
        if (!m || !m->is_alive()) continue;
        _presenter.sparkle(_at(m->position(), 1.0f));
        kill_enemy(*m);
    }
    // Runs after the single hits and kills, so it reaches those still alive, whatever the tower's
    // own damage type is.
    for (const PointRadiusAmount& a : result.area) _area_damage(a.pos, a.radius, a.amount, Damage::MAGIC);
    for (Vec2 p : result.bolts) _presenter.bolt(_at(p, 6.0f), _at(p, 0.3f), SKY_BOLT, 0.1f);
    // A mine needs the tower that laid it; the tower's cap may drop it.
    for (const ZoneRecord& z : result.zones) add_zone(z, tower);
    if (tower && !result.ally.empty()) spawn_ally(result.ally, *tower);
    // Heals up to the maximum: 90 of 100 plus 30 gives 100. Towers at full strength are passed
    // over.
    for (const PointRadiusAmount& h : result.heal)
        for (const auto& t : towers)
            if (dist(t->pos, h.pos) <= h.radius && t->is_damaged()) t->hp = std::min(t->hp + h.amount, t->max_hp());
    for (const PointRadiusAmount& s : result.shields)
        for (const auto& t : towers)
            if (dist(t->pos, s.pos) <= s.radius) {
                // The amount is a share of the tower's maximum: 0.2 of 200 gives a shield of 40.
                // Shields do not add up; the stronger stays.
                t->shield = std::max(t->shield, t->max_hp() * s.amount);
                _presenter.sparkle(_at(t->pos, 1.2f));
            }
    if (result.starfield) {
        for (const auto& t : towers) {
            // The reach is fixed here and does not come from the record.
            if (dist(t->pos, result.starfield->pos) > 2.5f) continue;
            // A bonus whose time has run out counts as none. While it runs, the larger one stays
            // and the time starts again: 0.3 running against a new 0.2 stays 0.3, but an expired
            // 0.3 gives way to 0.2.
            float kept = t->star_timer > 0.0f ? t->star_bonus : 0.0f;
            t->star_bonus = std::max(kept, result.starfield->bonus);
            t->star_timer = 5.0f;
        }
    }
    _credit = credited_before;
}

void Level::_area_damage(Vec2 centre, float radius, float amount, int type) {
    // Own copy: deaths in the loop change the monster list, and nested area damage is deferred.
    std::vector<EnemyLogic*> walk;
    // Takes the member's storage out for this call. A call nested inside finds the member without
    // it and builds its own list, so neither disturbs the other.
    walk.swap(_area_walk);
    walk.assign(enemies.begin(), enemies.end());
    // Monsters killed during the walk are still in the copy. _remove_enemy moves them to _dying,
    // and the check for life passes over them.
    for (EnemyLogic* m : walk)
        if (m->is_alive() && dist(m->position(), centre) <= radius) hit_enemy(*m, amount, type);
    walk.clear();
    // Gives the storage back, keeping the larger of the two, so that later calls need not
    // allocate.
    if (walk.capacity() > _area_walk.capacity()) walk.swap(_area_walk);
}

// ---- damage to monsters and the death sequence ----

void Level::hit_enemy(EnemyLogic& monster, float amount, int type, bool flash) {
    // The way in for raw damage: resistance first, then the two multipliers. If resistance leaves
    // 70 of 100 and the multipliers are 1.5 and 1, the monster takes 105. A final amount belongs
    // in damage_enemy, or it would be reduced twice.
    if (!monster.is_alive()) return;
    float final_damage = Damage::after_resist(amount, type, monster.armor(), monster.magic_resist()) *
                         monster.damage_taken_mult() * monster.type_mult(type);
    damage_enemy(monster, final_damage, flash);
}

void Level::damage_enemy(EnemyLogic& monster, float amount, bool flash) {
    if (!monster.is_alive()) return;
    const float hp_before = monster.hp;
    const bool died = monster.take_damage(amount);
    // Credits only the hit points really lost: a blow of 100 on a monster with 30 left counts as
    // 30.
    _credit_damage(hp_before - std::max(monster.hp, 0.0f));
    if (!died) {
        // Only survivors flash; a death has its own effects. Damage over time passes false, or the
        // monster would flash with each tick.
        if (flash) _presenter.monster_flashed(monster);
        return;
    }
    _death_sequence(monster);
}

void Level::kill_enemy(EnemyLogic& monster) {
    // Passes over resistance and multipliers and credits no damage, though the kill itself is
    // credited. The monster may still revive in the death sequence.
    if (monster.kill()) _death_sequence(monster);
}

// The order of the steps matters. A revived monster leaves at the first step, so it brings no
// kill, reward or split until it dies for good. One random number is drawn for each death, whether
// or not the monster can revive; drawing it only sometimes would shift all later draws.
void Level::_death_sequence(EnemyLogic& monster) {
    // 1. Revival.
    if (monster.try_revive(static_cast<float>(_rng.next_unit()))) {
        _presenter.sparkle(_at(monster.position(), 1.0f));
        if (monster.data->rank >= 1) banner(fill("%s setzt sich neu zusammen!", monster.data->display_name), 2.0f);
        return;
    }
    _credit_kill();
    // The place of death, kept for the steps that follow.
    Vec2 pos = monster.position();
    // 2. and 3.
    _on_enemy_death(monster);
    // Must follow _on_enemy_death, which needs the summoner to lower its count; this call clears
    // that link. Afterwards enemies no longer holds the dead monster, so the plague below passes
    // it by.
    _remove_enemy(monster);
    // 4. Plague.
    if (monster.plague_timer > 0.0f) {
        for (EnemyLogic* other : enemies) {
            if (dist(other->position(), pos) > 1.5f) continue;
            // The plague is handed on at its full strength. Nothing dies here, since only effects
            // are laid on, so enemies can be walked without a copy.
            other->apply_dot("poison", monster.plague_dps, 4.0f, Damage::MAGIC);
            other->apply_plague(monster.plague_dps, 3.0f);
        }
        _presenter.explosion(_at(pos, 0.0f), 1.5f, PLAGUE_GREEN);
    }
    // 5. Chain explosion.
    float blast = monster.death_blast;
    if (blast > 0.0f && has_dot(monster, "burn")) {
        _presenter.explosion(_at(pos, 0.3f), 1.2f, std::nullopt);
        // Queued, not dealt at once: this death may itself lie inside an area's walk, and burning
        // monsters in a crowd would otherwise nest one blast in the next.
        _pending_areas.push_back(PendingArea{pos, 1.2f, blast});
    }
    // 6. Reward.
    double reward = Economy::kill_reward(monster.data->gold, map_index, monster.wave, _gold_bonus);
    // The factors multiply: a base of 10 becomes 30 for an elite, and 45 with a curse_gold of 0.5.
    if (monster.elite) reward *= 3.0;
    if (monster.curse_timer > 0.0f) reward *= 1.0 + monster.curse_gold;
    // 7. Mana flow.
    if (monster.mana_timer > 0.0f && spellbook) spellbook->add_mana(monster.mana_gift);
    // 8. Plague servant: a poisoned servant rises as its tower's zombie; the reference goes in any
    // case, and allies and zones let go of the monster, whose place may soon hold a new one.
    if (monster.servant_timer > 0.0f && monster.servant_tower && has_dot(monster, "poison")) _spawn_zombie(monster);
    monster.servant_tower = nullptr;
    _forget_monster(monster);
    // 9.
    economy.earn(reward);
    // At the ground: the popup itself starts 1.2 above where it is given.
    _presenter.coin_popup(_at(pos, 0.0f), std::max(static_cast<int>(std::llround(reward)), 1));
    _presenter.sound("death", -8.0f);
    _presenter.sound("ui/coin", -12.0f, 1.0f, "coin");
    _presenter.monster_died(monster);
    ++stats.killed;
    // 10.
    _check_victory();
}

void Level::_on_enemy_death(EnemyLogic& monster) {
    // The summoner may call another once its count falls; it never goes below zero here.
    if (monster.summoner) monster.summoner->minions = std::max(monster.summoner->minions - 1, 0);
    const EnemyData& d = *monster.data;
    // The young start near where the parent died, on its route, but not before the start of the
    // path: at 0.2 a draw of -0.5 gives 0. They are queued, because enemies may be under a walk
    // right now, and the queue holds back the victory until they appear.
    if (d.ability == "split" && d.spawn) {
        int route = 0;
        for (size_t r = 0; r < routes.size(); ++r)
            if (routes[r] == monster.path) route = static_cast<int>(r);
        for (int i = 0; i < d.spawn_count; ++i) {
            float at = std::max(monster.distance + static_cast<float>(_rng.uniform_real(-0.5, 0.3)), 0.0f);
            _pending_spawns.push_back(PendingSpawn{d.spawn, at, route});
        }
    }
    if (d.ability == "lava_death") {
        Vec2 pos = monster.position();
        _presenter.explosion(_at(pos, 0.0f), 1.5f, LAVA_RED);
        // Chosen first: a tower that falls leaves the list. Reused; a tower's fall kills no monster.
        thread_local std::vector<std::shared_ptr<TowerLogic>> near;
        near.clear();
        for (const auto& t : towers)
            if (dist(t->pos, pos) <= 1.5f) near.push_back(t);
        // The copied pointers keep a tower that falls alive until the list is emptied. Each tower
        // in reach takes the full ability_power.
        for (const auto& t : near) _tower_hit(*t, d.ability_power, pos, "lava");
        near.clear();
    }
}

// Takes a monster out of the round and cuts the plain pointers to it held by projectiles, minions,
// beams and traps; allies and zones are told later by _forget_monster. Anything new that keeps
// such a pointer must be cut here or there too.
void Level::_remove_enemy(EnemyLogic& monster) {
    auto it = std::find(enemies.begin(), enemies.end(), &monster);
    if (it != enemies.end()) enemies.erase(it);
    for (auto& p : projectiles)
        if (p) p->drop_target(&monster);
    for (EnemyLogic* other : enemies)
        if (other->summoner == &monster) other->summoner = nullptr;
    for (const auto& t : towers)
        if (t->beam_target == &monster) t->beam_target = nullptr;
    _forget_in_traps(monster);
    monster.summoner = nullptr;
    auto own = std::find_if(_owned.begin(), _owned.end(), [&](const auto& p) { return p.get() == &monster; });
    if (own != _owned.end()) {
        // Moved, not freed: the death sequence and the walks above it still use the monster after
        // this call.
        _dying.push_back(std::move(*own));
        _owned.erase(own);
    }
}

// Two passes: first the damage over time for the whole crowd, then the sticky charges of those who
// survived it. Both use a copy of the list, as deaths change enemies.
void Level::_tick_dots(float delta) {
    _walk.assign(enemies.begin(), enemies.end());
    for (EnemyLogic* m : _walk) {
        if (!m->is_alive() || m->dots.empty()) continue;
        _ticks.clear();
        m->tick_dots(delta, _ticks);
        // The ticks were gathered beforehand, so a death in between cannot disturb them; hit_enemy
        // ignores those left over for a dead monster.
        for (const DotTick& t : _ticks) hit_enemy(*m, t.amount, t.type, false);
    }
    for (EnemyLogic* m : _walk) {
        if (!m->is_alive()) continue;
        // Above zero only when a charge goes off. The blast is centred on its bearer, which is hit
        // along with its neighbours.
        float amount = m->tick_sticky(delta);
        if (amount <= 0.0f) continue;
        Vec2 pos = m->position();
        _presenter.explosion(_at(pos, 0.3f), 1.0f, std::nullopt);
        _area_damage(pos, 1.0f, amount, Damage::PHYSICAL);
    }
    _walk.clear();
}

// ---- towers struck and ruins ----

void Level::damage_tower(TowerLogic& tower, float damage, Vec2 from, const std::string& style) {
    _tower_hit(tower, damage, from, style);
}

void Level::_tower_hit(TowerLogic& tower, float damage, Vec2 from, const std::string& style) {
    // A tower that has left the round is ignored, so a caller working from an older list may pass
    // it without harm.
    auto it = std::find_if(towers.begin(), towers.end(), [&](const auto& t) { return t.get() == &tower; });
    if (it == towers.end()) return;
    Vec3 at = _at(tower.pos, 0.6f);
    // The style chooses the picture only. An unlisted one such as "lava" draws no strike, yet
    // recoil and damage follow as usual.
    if (style == "ranged") {
        _presenter.bolt(_at(from, 0.7f), at, Color(0.55f, 0.45f, 0.35f, 1.0f), 0.1f);
        _presenter.explosion(at, 0.4f, std::nullopt);
    } else if (style == "fire") {
        _presenter.bolt(_at(from, 1.2f), at, Color(1.0f, 0.45f, 0.1f, 1.0f), 0.2f);
        _presenter.explosion(at, 0.6f, std::nullopt);
    } else if (style == "swoop" || style == "melee") {
        _presenter.explosion(at, 0.3f, std::nullopt);
    }
    _presenter.tower_recoiled(tower, nullptr);
    if (tower.take_damage(damage)) _destroy_tower(tower);
}

void Level::_destroy_tower(TowerLogic& tower) {
    // Swaps a tower for its ruin. The search makes a second call for the same tower do nothing, so
    // there is one ruin for each fall.
    auto it = std::find_if(towers.begin(), towers.end(), [&](const auto& t) { return t.get() == &tower; });
    if (it == towers.end()) return;
    // A tower destroyed in the player's hand goes back to its own cell first: its ruin keeps that cell.
    if (_moving.get() == &tower) cancel_move();
    // Kept alive to the end of this call; shots in flight hold their own reference.
    std::shared_ptr<TowerLogic> keep = *it;
    // Called while the tower is still in the list.
    _remember_gone(tower);
    towers.erase(it);
    _presenter.explosion(_at(tower.pos, 0.3f), 1.0f, RUBBLE);
    banner(fill("%s wurde zerstört! Ruine antippen zum Aufräumen", tower.data->display_name), 2.0f);
    _presenter.vibrate(60);
    _presenter.ruin_added(tower.cell, tower.data->main_color);
    ruins.push_back(Ruin{tower.cell, RUIN_CLEAR_COST});
    _presenter.tower_removed(tower);
}

// ---- the citadel's attack ----

void Level::_update_citadel(float delta) {
    // Monsters killed earlier in the frame are dropped first, so that the citadel does not choose
    // a dead one.
    std::erase_if(_alive, [](const EnemyLogic* m) { return !m->is_alive(); });
    CitadelStep step = citadel->update(delta, _alive, map_data->citadel_pos, map_data->citadel_radius);
    if (!step.targets.empty()) {
        _presenter.citadel_flashed();
        const Vec3 crystal = _presenter.crystal_position(map_data->citadel_pos);
        for (EnemyLogic* target : step.targets) {
            if (!target || !target->is_alive()) continue;
            _presenter.bolt(crystal, _at(target->position(), 0.6f), std::nullopt, 0.1f);
            hit_enemy(*target, citadel->damage(), Damage::MAGIC);
        }
    }
    if (step.rain) _crystal_rain();
    _presenter.set_citadel_info(citadel->level(), citadel->power(), citadel->shield());
}

void Level::_crystal_rain() {
    // Built once: the text is longer than a string holds without the heap.
    static const std::string RAIN_TEXT = "✦ Kristallregen! ✦";
    banner(RAIN_TEXT, 1.2f);
    const float damage = citadel->data().rain_damage;
    // Each round of the rain takes the list anew and strikes everyone in range, so three rounds of
    // 20 deal up to 60 before resistance.
    for (int n = 0; n < citadel->rain_hits(); ++n) {
        _walk.assign(enemies.begin(), enemies.end());
        for (EnemyLogic* m : _walk) {
            if (!m->is_alive() || !citadel->in_range(*m, map_data->citadel_pos, map_data->citadel_radius)) continue;
            Vec2 p = m->position();
            // Both draws come from the round's own generator although they serve the picture only.
            // Leaving them out would change every random result after them.
            Vec3 sky{p.x + static_cast<float>(_rng.uniform_real(-1.0, 1.0)), 9.0f,
                     p.y + static_cast<float>(_rng.uniform_real(-1.0, 1.0))};
            _presenter.bolt(sky, _at(p, 0.5f), RAIN_CYAN, 0.18f);
            hit_enemy(*m, damage, Damage::MAGIC);
        }
    }
    _walk.clear();
}

void Level::_on_citadel_damaged(float) {
    // Any damage costs the flawless mark, and continuing after a defeat does not bring it back.
    _flawless = false;
    _presenter.sound("citadel_hit", -6.0f);
    _presenter.set_citadel_hp(citadel->hp(), citadel->max_hp());
    _presenter.citadel_alarm();
}

// ---- end of round ----

void Level::_check_victory() {
    // Won only when the waves are over, no monster stands and none is queued. The queue matters:
    // the last monster may have split a moment ago. Asked at the end of each death.
    if (_game_over || waves->state != WaveRunner::FINISHED || !enemies.empty() || !_pending_spawns.empty()) return;
    _game_over = true;
    // Must be set before _finish_round, which asks next_stage(), and that refuses a round not won.
    _won = true;
    speed = 1;
    _presenter.set_wave_button("");
    _presenter.hide_boss();
    _stars = WaveRunner::stars(citadel->hp_ratio(), _flawless);
    _presenter.show_victory(_stars, _flawless, citadel->hp(), citadel->max_hp());
    _presenter.music("");
    _presenter.sound("victory", -4.0f);
    _finish_round(true, _stars, waves->total());
    // The last stage of a map offers its story: map 3 gives "map3_win".
    if (!endless && stage == GameSession::STAGES) {
        char id[32];
        std::snprintf(id, sizeof id, "map%d_win", map_index);
        _presenter.offer_story(id);
        if (map_index == 5) _presenter.offer_story("outro");
    }
}

void Level::_on_defeat() {
    if (_game_over) return;
    // Set first, so that a second blow to the fallen citadel cannot book another defeat.
    _game_over = true;
    speed = 1;
    _presenter.citadel_shattered();
    _presenter.hide_boss();
    _presenter.set_wave_button("");
    // The wave that broke the citadel does not count: falling in wave 7 gives 6, falling in the
    // first gives 0.
    int done = std::max(waves->current - 1, 0);
    if (endless) {
        // Booked before the record is read, so that the panel is drawn from the state after this
        // round.
        _finish_round(false, 0, done);
        _presenter.show_endless_end(done, Progress::endless_record(map_index));
        _presenter.show_rewards(_last_reward.runes, 0, _last_reward.lines);
        return;
    }
    // The panel comes before _finish_round, which adds the rewards and buttons to it.
    _presenter.show_defeat(done, waves->total(), _defeat_tip());
    _presenter.music("");
    _presenter.sound("defeat", -4.0f);
    _finish_round(false, 0, done);
    if (!_continued) _presenter.add_end_button("continue", "📺 Weiterspielen (einmal)");
}

void Level::_finish_round(bool won, int star_count, int waves_done) {
    // One booking per ending, however the player leaves the panel.
    if (_booked) return;
    _booked = true;
    RoundSave::clear();
    // A lost round is never booked as flawless, even if the citadel took no damage before the
    // player gave up.
    _last_reward = Progress::record_result(map_index, stage, difficulty_id, won, star_count, _flawless && won,
                                           waves_done, endless);
    // Endless rounds have no stars, summary or next stage; _on_defeat shows their rewards itself.
    if (endless) return;
    _presenter.show_rewards(_last_reward.runes, _last_reward.gems, _last_reward.lines);
    _presenter.show_tower_summary(tower_summary());
    if (!won) return;
    if (const auto next = next_stage()) _presenter.add_end_button("next_stage", next->label);
    // Offered under the same condition that double_runes() checks, so the button is not shown when
    // there is nothing to double.
    if (_last_reward.runes > 0) _presenter.add_end_button("double_runes", "📺 Runen verdoppeln");
}

std::string Level::_defeat_tip() const {
    // The end panel sets the tip into its own sentence, so it leaves here translated.
    const std::string id = _last_attacker ? _last_attacker->id : std::string();
    const char* tip = "Stelle auch Türme direkt an die Zitadelle – Monster dort greifen sonst immer weiter an.";
    if (id == "wolf_rider")
        tip = "Wolfsreiter sind schnell – Bogenschützen schießen schnell genug!";
    else if (id == "orc")
        tip = "Ork-Krieger sind gepanzert – werte deine Türme auf!";
    else if (id == "goblin_chief" || id == "grak")
        tip = "Gegen Bosse: viele Türme an eine Stelle des Weges bauen.";
    return engine::Translation::t(tip);
}

}  // namespace eld
