// The spell book and stone guardians in the round.
// Index: set-up · frame steps (mana, meteors, craters, guardians) · casting · the kinds · guardian
// spots · state hash.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "engine/core/state_hasher.h"
#include "engine/core/translation.h"
#include "src/core/damage.h"
#include "src/level/level.h"
#include "src/level/level_presenter.h"
#include "src/progression/research.h"

namespace eld {

namespace {

constexpr Color BOLT_BLUE{0.75f, 0.9f, 1.0f, 1.0f};
constexpr Color METEOR_ORANGE{1.0f, 0.5f, 0.1f, 1.0f};
constexpr Color FROST_BLUE{0.6f, 0.9f, 1.0f, 1.0f};
constexpr Color REPAIR_GREEN{0.45f, 1.0f, 0.5f, 1.0f};
constexpr Color SHOCK_GOLD{1.0f, 0.85f, 0.45f, 1.0f};
constexpr Color WRATH_LIGHT{1.0f, 0.95f, 0.6f, 1.0f};
constexpr Color STONE_GREY{0.6f, 0.58f, 0.55f, 1.0f};

// Seconds a meteor falls, and its start above and beside its target.
constexpr float METEOR_FALL = 0.6f;
// The crater burns at 0, 0.5 ... 3.5 s after the impact.
constexpr int CRATER_TICKS = 8;
// A tick lays a burn of 1 s, twice this wait, so a monster that stays inside burns without a gap.
// The last tick falls at 3.5 s and its burn can run until 4.5 s.
constexpr float CRATER_WAIT = 0.5f;
// Lightning's jumps reach this far from one monster to the next.
constexpr float JUMP_REACH = 3.0f;

// Banners of the kinds, made once: a cast allocates no text.
const std::string NO_TARGET_LIGHTNING = "⚡ Kein Monster im Kreis – kein Mana verbraucht";
const std::string NO_TARGET_SHOCKWAVE = "💥 Kein Monster an der Zitadelle – kein Mana verbraucht";
const std::string WAR_CRY_BANNER = "📣 Kriegsruf! Alle Türme schießen schneller";
const std::string TIME_WARP_BANNER = "⏳ Zeitkrümmung! Alle Monster sind langsamer";
const std::string WRATH_BANNER = "✦ Zorn des Eldkristalls! ✦";
const std::string NOTHING_REPAIRED = "🔧 Hier war nichts beschädigt";

float dist(Vec2 a, Vec2 b) { return glm::length(a - b); }

// Joins icon, name and reason into one line, as in "icon name: reason". snprintf cuts the text at
// 319 bytes plus the terminator.
std::string refusal(const SpellData& spell, const std::string& reason) {
    char buf[320];
    std::snprintf(buf, sizeof buf, "%s %s: %s", spell.icon.c_str(), spell.display_name.c_str(), reason.c_str());
    return buf;
}

}  // namespace

// ---- set-up ----

void Level::_build_spellbook() {
    // Call this once per Level: _spell_boosted, _spell_levels and _spell_sounds are appended to
    // without being cleared, and cast_spell reads them with the spell's index in the book.
    std::vector<std::shared_ptr<const SpellData>> unlocked;
    for (const char* path : SPELL_PATHS) {
        auto d = engine::load_record<SpellData>(path);
        if (!d) {
            // A record that fails to load costs only its own spell; the others still reach the
            // bar.
            engine::ContentProblems::report(engine::record_file(path), "", "spell missing: left out of the spell bar");
            continue;
        }
        if (Research::spell_unlocked(*d)) unlocked.push_back(d);
    }
    spellbook = std::make_unique<SpellBook>(std::move(unlocked));
    spellbook->cooldown_mult = static_cast<float>(Research::mult("cooldown"));
    _mana_research = static_cast<float>(Research::mult("mana_regen"));
    _shockwave_research = static_cast<float>(Research::mult("spell_shockwave"));
    // Walks the book's own list, because unlocked was moved from above and the three lists must
    // follow the book's order.
    for (const auto& d : spellbook->spells) {
        _spell_boosted.push_back(Research::boosted_spell(d));
        _spell_levels.push_back(Research::spell_level(d->id));
        _spell_sounds.push_back("spells/" + d->id);
        // The small meteor is a copy of the boosted record, so research counts for it too: radius
        // 3 and power 100 become 1.5 and 35. Without a meteor in the book it stays null, and
        // _meteor_impact then drops none.
        if (d->kind == SpellData::METEOR && !_small_meteor) {
            auto small = std::make_shared<SpellData>(*_spell_boosted.back());
            small->id = "meteor_small";
            small->radius *= 0.5f;
            small->power *= 0.35f;
            _small_meteor = small;
        }
    }
    _meteors.reserve(16);
    _craters.reserve(8);
    _spell_targets.reserve(64);
    _spell_struck.reserve(8);
    guardians.reserve(8);
}

// Returns the book's own pointer, which is what cast_spell looks for. Null means that there is no
// book yet or that the id is not among its spells.
std::shared_ptr<const SpellData> Level::spell(std::string_view id) const {
    if (!spellbook) return nullptr;
    for (const auto& d : spellbook->spells)
        if (d->id == id) return d;
    return nullptr;
}

// ---- frame steps ----

void Level::_update_spellbook(float delta) {
    if (!spellbook) return;
    // The two factors multiply: 1.2 from the citadel and 1.5 from research give 1.8.
    spellbook->update(delta, citadel->mana_regen_mult() * _mana_research);
    // Meteors go before craters, so a crater made by an impact burns for the first time in the
    // same step.
    _update_meteors(delta);
    _update_craters(delta);
}

void Level::_update_meteors(float delta) {
    // An impact may drop small meteors at the end of the list; they start falling in the next step.
    size_t falling = _meteors.size();
    // The index moves on only past a meteor still in the air; after an erase the next one has slid
    // into place i. falling shrinks along with the list, so it keeps marking the end of the
    // meteors that were there at the start.
    for (size_t i = 0; i < falling;) {
        _meteors[i].time_left -= delta;
        if (_meteors[i].time_left > 0.0f) {
            ++i;
            continue;
        }
        // Taken out of the list before the impact, since _meteor_impact may push into _meteors,
        // and that can move the elements and leave a reference dangling.
        FallingMeteor landed = std::move(_meteors[i]);
        _meteors.erase(_meteors.begin() + static_cast<std::ptrdiff_t>(i));
        --falling;
        // Once the game is over, a landing meteor just disappears, without damage or crater.
        if (!_game_over) _meteor_impact(landed);
    }
}

void Level::_update_craters(float delta) {
    for (size_t i = 0; i < _craters.size();) {
        BurningCrater& c = _craters[i];
        c.next_tick -= delta;
        // At most one tick falls in a call. Monsters on the ground are burnt if their position
        // lies within the radius, edge included; flyers are spared here, though the impact itself
        // strikes them.
        if (c.next_tick <= 0.0f && !_game_over) {
            for (EnemyLogic* m : enemies)
                if (m->is_alive() && !m->is_flying() && dist(m->position(), c.point) <= c.radius)
                    m->apply_dot("burn", c.dps, 1.0f, Damage::MAGIC);
            // Adding the wait, not setting it, keeps the overshoot: a timer at -0.1 goes to 0.4,
            // so the ticks do not drift with the step length.
            c.next_tick += CRATER_WAIT;
            --c.ticks_left;
        }
        // A crater goes out after its last tick, or at once when the game is over, and the
        // presenter hears its id before the entry is erased.
        if (c.ticks_left <= 0 || _game_over) {
            _presenter.crater_removed(c.id);
            _craters.erase(_craters.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void Level::_hold_guardians(float delta) {
    // This comes before the early return, so the monsters are freed even in the step after the
    // last guardian has gone.
    for (EnemyLogic* m : enemies) m->block_at = EnemyLogic::FREE;
    if (guardians.empty()) return;
    // The game-over test runs again before each guardian, because a hit dealt by the one before
    // may change the state of the round.
    for (size_t i = 0; i < guardians.size() && !_game_over; ++i) {
        StoneGuardian& g = *guardians[i];
        for (const GuardianHit& hit : g.update(delta, enemies))
            hit_enemy(*hit.monster, hit.damage, Damage::PHYSICAL, false);
    }
    // The fallen are removed in a second pass, so the loop above never has its list shortened
    // while it runs.
    for (size_t i = 0; i < guardians.size();) {
        if (guardians[i]->is_alive()) {
            ++i;
            continue;
        }
        _presenter.explosion(_at(guardians[i]->pos, 0.6f), 0.9f, STONE_GREY);
        // The view is told while the guardian is still in place. Only then does the object go to
        // _free_guardians, from where _place_guardian may give the same address to a new figure.
        _presenter.guardian_removed(*guardians[i]);
        _free_guardians.push_back(std::move(guardians[i]));
        guardians.erase(guardians.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// ---- casting ----

bool Level::cast_spell(const std::shared_ptr<const SpellData>& spell, Vec2 point, float distance, int route) {
    // A cast passes its checks first, then is recorded, paid for and carried out, in that order.
    // False means that nothing was recorded or paid. The spell must be the book's own pointer: a
    // copy with the same id is refused.
    if (_game_over || !spell || !spellbook) return false;
    const auto& book = spellbook->spells;
    const auto it = std::find(book.begin(), book.end(), spell);
    if (it == book.end()) return false;
    const size_t index = static_cast<size_t>(it - book.begin());
    const SpellData& base = *spell;
    // Whether the spell can be cast, and its cost, go by the base record; the boosted one serves
    // only for reach and effect.
    if (!spellbook->can_cast(base)) {
        banner(refusal(base, spellbook->reason(base)), 1.5f);
        return false;
    }
    const SpellData& boosted = *_spell_boosted[index];
    const int level = _spell_levels[index];
    _presenter.sound(_spell_sounds[index], 0.0f, 1.0f, "spell");
    // Targets that must be there before any mana is spent.
    if (base.kind == SpellData::LIGHTNING && !SpellBook::closest_enemy(enemies, point, boosted.radius)) {
        banner(NO_TARGET_LIGHTNING, 1.5f);
        return false;
    }
    // The same search runs again in _spell_effect with the same boosted radius, so a cast that
    // passes here finds its targets there.
    if (base.kind == SpellData::SHOCKWAVE) {
        SpellBook::at_citadel(enemies, map_data->citadel_pos, map_data->citadel_radius, boosted.radius, _spell_targets);
        if (_spell_targets.empty()) {
            banner(NO_TARGET_SHOCKWAVE, 1.5f);
            return false;
        }
    }
    // Clamped before recording, so the replay holds the route really used: with two routes, 5
    // becomes 1 and -1 becomes 0. There must be at least one route.
    if (base.kind == SpellData::STONE_GUARDIAN) route = std::clamp(route, 0, static_cast<int>(routes.size()) - 1);
    _record_spell(base, point, distance, route);
    spellbook->cast(base);
    _presenter.citadel_flashed();
    _spell_effect(boosted, level, point, distance, route);
    return true;
}

// ---- the kinds ----

void Level::_spell_effect(const SpellData& spell, int level, Vec2 point, float distance, int route) {
    const Vec2 citadel_pos = map_data->citadel_pos;
    const float citadel_radius = map_data->citadel_radius;
    switch (spell.kind) {
        case SpellData::LIGHTNING: {
            EnemyLogic* target = SpellBook::closest_enemy(enemies, point, spell.radius);
            if (!target) return;
            // The jumps choose among the monsters there were at the cast.
            _spell_walk.assign(enemies.begin(), enemies.end());
            const Vec2 at = target->position();
            _presenter.bolt(_at(at, 9.0f), _at(at, 0.4f), BOLT_BLUE, 0.22f);
            _presenter.explosion(_at(at, 0.4f), 0.6f, BOLT_BLUE);
            hit_enemy(*target, spell.power, spell.damage_type);
            _presenter.vibrate(25);
            // Read after the hit, so a struck monster's object must outlive hit_enemy, even if the
            // blow kills it.
            if (level >= 20 && target->is_alive()) target->apply_stun(2.0f);
            // The jumps follow even if the first target died. With power 100 the chain deals 100,
            // 60 and 60: the share is not reduced again at the second jump.
            if (level >= 10) _bolt_jumps(target, spell.power * 0.6f, spell.damage_type, 2);
            break;
        }
        case SpellData::METEOR:
            // The meteor needs a shared pointer, as its record must last until the impact, while
            // spell is only a reference here.
            _drop_meteor(_spell_boosted_of(spell), point, level);
            break;
        case SpellData::FROST_NOVA:
            _presenter.explosion(_at(point, 0.15f), spell.radius, FROST_BLUE);
            _presenter.spell_ring(_at(point, 0.08f), spell.radius, FROST_BLUE);
            SpellBook::enemies_in(enemies, point, spell.radius, _spell_targets);
            for (EnemyLogic* m : _spell_targets) {
                m->apply_freeze(spell.duration);
                if (level >= 10) m->apply_vuln(0.25f, spell.duration);
                // The ice field outlasts the freeze.
                if (level >= 20) m->apply_slow(0.4f, spell.duration + 3.0f);
            }
            break;
        case SpellData::REPAIR_RAIN:
            _cast_repair(spell, level, point);
            break;
        case SpellData::SHOCKWAVE: {
            // Drawn from the citadel's centre, so its own radius is added: a citadel of 2 and a
            // spell of 3 make a ring of 5.
            _presenter.explosion(_at(citadel_pos, 0.3f), citadel_radius + spell.radius, SHOCK_GOLD);
            _presenter.spell_ring(_at(citadel_pos, 0.08f), citadel_radius + spell.radius, SHOCK_GOLD);
            SpellBook::at_citadel(enemies, citadel_pos, citadel_radius, spell.radius, _spell_targets);
            // Walks a copy, so a change to _spell_targets or enemies during the hits cannot upset
            // the loop.
            _spell_walk.assign(_spell_targets.begin(), _spell_targets.end());
            for (EnemyLogic* m : _spell_walk) {
                m->knock_back(spell.power);
                m->apply_stun(spell.duration);
                // The research factor works on this fixed damage, not on the push or the stun: a
                // factor of 1.5 makes 90.
                if (level >= 20) hit_enemy(*m, 60.0f * _shockwave_research, Damage::MAGIC);
            }
            _presenter.vibrate(40);
            break;
        }
        case SpellData::WAR_CRY:
            // The timer is set, not added to, so a second cast starts the time anew and does not
            // lengthen it.
            _war_cry_timer = spell.duration;
            _war_cry_range = level >= 10 ? 1.2f : 1.0f;
            for (const auto& t : towers) {
                _presenter.sparkle(_at(t->pos, 0.5f));
                // Capped at 1: a tower at 0.5 goes to 0.75, one at 0.9 to 1.
                if (level >= 20) t->power = std::min(t->power + 0.25f, 1.0f);
            }
            banner(WAR_CRY_BANNER, 1.8f);
            break;
        case SpellData::TIME_WARP:
            for (EnemyLogic* m : enemies) {
                if (!m->is_alive()) continue;
                m->apply_slow(spell.power, spell.duration);
                // Time runs back a little for those on the way.
                if (level >= 20 && m->state == EnemyLogic::WALKING) m->knock_back(m->current_speed() * 0.5f);
            }
            if (level >= 10) _time_warp_timer = spell.duration;
            banner(TIME_WARP_BANNER, 1.8f);
            break;
        case SpellData::STONE_GUARDIAN:
            _cast_guardian(spell, level, distance, route);
            break;
        case SpellData::WRATH:
            // The 40 is for show only; the loop below strikes the living monsters wherever they
            // stand.
            _presenter.explosion(_at(citadel_pos, 0.5f), 40.0f, WRATH_LIGHT);
            _presenter.spell_ring(_at(citadel_pos, 0.08f), 40.0f, WRATH_LIGHT);
            banner(WRATH_BANNER, 2.0f);
            _presenter.vibrate(120);
            _spell_walk.assign(enemies.begin(), enemies.end());
            for (EnemyLogic* m : _spell_walk) {
                if (!m->is_alive()) continue;
                // duration serves as the length of the push here, not as a time.
                m->knock_back(spell.duration);
                // Bosses and mini-bosses withstand most of it.
                hit_enemy(*m, m->data->rank >= 1 ? spell.power * 0.3f : spell.power, spell.damage_type);
            }
            break;
    }
}

// Each jump goes to the nearest living, targetable monster not yet struck, measured from the last
// one hit. With monsters at 0, 2 and 4.5 on a line, the bolt goes from 0 to 2 and on to 4.5, which
// was out of reach from 0. The caller must have filled _spell_walk.
void Level::_bolt_jumps(EnemyLogic* first, float damage, int type, int jumps) {
    _spell_struck.clear();
    _spell_struck.push_back(first);
    EnemyLogic* previous = first;
    for (int j = 0; j < jumps; ++j) {
        EnemyLogic* next = nullptr;
        float best = JUMP_REACH;
        const Vec2 from = previous->position();
        for (EnemyLogic* m : _spell_walk) {
            if (!m->is_alive() || !m->is_targetable()) continue;
            if (std::find(_spell_struck.begin(), _spell_struck.end(), m) != _spell_struck.end()) continue;
            const float d = dist(m->position(), from);
            // The strict comparison leaves out a monster exactly JUMP_REACH away, and at equal
            // distance the earlier one in the list wins.
            if (d < best) {
                best = d;
                next = m;
            }
        }
        // A chain with nobody in reach ends early; the jumps left over are lost.
        if (!next) return;
        _presenter.bolt(_at(from, 0.5f), _at(next->position(), 0.5f), BOLT_BLUE, 0.18f);
        _spell_struck.push_back(next);
        hit_enemy(*next, damage, type);
        previous = next;
    }
}

// Finds the owner by address, not by id, so it works only for a reference to one of the level's
// own boosted records or the small meteor. For a copy it returns null, and _drop_meteor then does
// nothing.
std::shared_ptr<const SpellData> Level::_spell_boosted_of(const SpellData& spell) const {
    for (const auto& d : _spell_boosted)
        if (d.get() == &spell) return d;
    if (_small_meteor.get() == &spell) return _small_meteor;
    return nullptr;
}

void Level::_drop_meteor(const std::shared_ptr<const SpellData>& spell, Vec2 point, int level) {
    if (!spell) return;
    _presenter.meteor_falling(Vec3(point.x + 4.0f, 12.0f, point.y - 2.0f), _at(point, 0.3f), METEOR_FALL);
    // The same fall time goes to the view and to the list, so the figure lands when the damage
    // comes.
    _meteors.push_back({spell, point, METEOR_FALL, level});
}

void Level::_meteor_impact(const FallingMeteor& meteor) {
    const SpellData& spell = *meteor.spell;
    _presenter.explosion(_at(meteor.point, 0.3f), spell.radius, METEOR_ORANGE);
    _presenter.vibrate(50);
    // Flyers and burrowed monsters are struck too.
    SpellBook::enemies_in(enemies, meteor.point, spell.radius, _spell_targets);
    // Copied before the hits, for the same reason as with the shockwave.
    _spell_walk.assign(_spell_targets.begin(), _spell_targets.end());
    for (EnemyLogic* m : _spell_walk) hit_enemy(*m, spell.power, spell.damage_type);
    if (meteor.level >= 10 && spell.power > 0.0f) {
        const int id = _next_crater++;
        // The burn per second is 8 percent of the impact: power 100 gives 8. The timer starts at
        // 0, so the first tick comes with the next crater update.
        _craters.push_back({id, meteor.point, spell.radius, spell.power * 0.08f, 0.0f, CRATER_TICKS});
        _presenter.crater_added(id, _at(meteor.point, 0.02f), spell.radius);
    }
    // Small meteors fall with level 0, so they leave no crater and split no further.
    if (meteor.level >= 20 && spell.radius > 1.0f && _small_meteor) {
        for (int i = 0; i < 3; ++i) {
            // The three lie 120 degrees apart, each turned by up to 0.5 radians, at nine tenths of
            // the radius. Every one takes a draw from the global generator, so a change in the
            // number or order of draws shifts what later callers get.
            const float a = glm::radians(120.0f * static_cast<float>(i)) +
                            static_cast<float>(engine::global_random().uniform_real(0.0, 0.5));
            const Vec2 at = meteor.point + Vec2(std::cos(a), std::sin(a)) * spell.radius * 0.9f;
            _drop_meteor(_small_meteor, at, 0);
        }
    }
}

void Level::_cast_repair(const SpellData& spell, int level, Vec2 point) {
    _presenter.explosion(_at(point, 0.2f), spell.radius, REPAIR_GREEN);
    _presenter.rain(_at(point, 0.0f), spell.radius, REPAIR_GREEN);
    int count = 0;
    for (const auto& t : towers) {
        if (dist(t->pos, point) > spell.radius) continue;
        const float max_hp = t->max_hp();
        // Raised to a fifth of full hit points, not added: with 200 the shield becomes at least
        // 40, and one of 60 stays. Undamaged towers in the circle get it too.
        if (level >= 10) t->shield = std::max(t->shield, 0.2f * max_hp);
        if (level >= 20) {
            t->sting_timer = 0.0f;
            t->curse_timer = 0.0f;
        }
        if (t->hp < max_hp) {
            // power is a share of the full hit points: at 0.25 a tower with 100 of 200 goes to
            // 150, and one with 170 stops at 200. Only damaged towers count for the banner.
            t->hp = std::min(t->hp + max_hp * spell.power, max_hp);
            _presenter.sparkle(_at(t->pos, 0.5f));
            ++count;
        }
    }
    if (count > 0) {
        banner(engine::Translation::fill("🔧 %d repariert", {std::to_string(count)}), 1.5f);
    } else {
        banner(NOTHING_REPAIRED, 1.5f);
    }
}

void Level::_cast_guardian(const SpellData& spell, int level, float distance, int route) {
    // At level 20 both guardians get the full hit points and time; nothing is shared out.
    _place_guardian(distance, route, spell.power, spell.duration);
    // A second one a little closer to the portal, never at its very start.
    if (level >= 20)
        _place_guardian(std::max(distance - StoneGuardian::REACH, 0.5f), route, spell.power, spell.duration);
}

void Level::_place_guardian(float distance, int route, float hp, float seconds) {
    // Clamps once more, so route and distance may come in out of range; a distance beyond the end
    // lands on the end of the route.
    route = std::clamp(route, 0, static_cast<int>(routes.size()) - 1);
    const auto& line = routes[static_cast<size_t>(route)];
    distance = std::clamp(distance, 0.0f, line->length());
    const Vec2 pos = line->position_at(distance);
    std::unique_ptr<StoneGuardian> g;
    if (!_free_guardians.empty()) {
        // A fallen one stands up anew; its hit list keeps its room.
        g = std::move(_free_guardians.back());
        _free_guardians.pop_back();
        g->distance = distance;
        g->pos = pos;
        g->max_hp = g->hp = hp;
        g->time_left = seconds;
        // A reused guardian may still hold its former route, and below it gets a new one only if
        // there are several.
        g->route.reset();
    } else {
        g = std::make_unique<StoneGuardian>(distance, pos, hp, seconds);
    }
    // With a single route the pointer stays null, which _hash_spells writes as -1.
    if (routes.size() > 1) g->route = line;
    _presenter.explosion(_at(pos, 0.4f), 0.9f, STONE_GREY);
    // It faces the monsters coming down the route.
    _presenter.guardian_added(*g, -line->direction_at(distance));
    guardians.push_back(std::move(g));
}

// ---- guardian spots ----

bool Level::guardian_spot(Vec2 point, Vec2& snapped, float& distance, int& route) const {
    int best = 0;
    Vec2 closest = routes.front()->closest(point);
    for (size_t r = 1; r < routes.size(); ++r) {
        const Vec2 c = routes[r]->closest(point);
        // Near ties keep the lower route.
        if (c.y < closest.y - 0.01f) {
            closest = c;
            best = static_cast<int>(r);
        }
    }
    const PathLine& line = *routes[static_cast<size_t>(best)];
    route = best;
    distance = closest.x;
    snapped = line.position_at(distance);
    // Keeps the spot clear of the citadel: a route of 30 with a citadel radius of 2 allows
    // distances up to 27.4.
    const float last = line.length() - map_data->citadel_radius - 0.6f;
    return closest.y <= GUARDIAN_SNAP && distance >= GUARDIAN_START && distance <= last;
}

// ---- replay and state hash ----

void Level::_record_spell(const SpellData& spell, Vec2 point, float distance, int route) {
    ReplayAction a;
    a.step = _steps;
    a.kind = ReplayAction::SPELL;
    a.data = spell.id;
    a.point = point;
    a.distance = distance;
    a.value = route;
    _replay.actions.push_back(std::move(a));
}

// The order of the values is part of the result, so a value added, dropped or moved changes the
// hash. List sizes go in before their elements, which keeps an entry of one list from passing for
// one of the next.
void Level::_hash_spells(engine::StateHasher& h) const {
    if (!spellbook) return;
    h.add(spellbook->mana);
    for (const auto& d : spellbook->spells) {
        h.add(spellbook->cooldown_left(*d));
        h.add(spellbook->is_used(*d));
    }
    h.add(guardians.size());
    for (const auto& g : guardians) {
        for (float v : {g->distance, g->pos.x, g->pos.y, g->max_hp, g->hp, g->time_left, g->dps}) h.add(v);
        // The route goes in as its index, since a pointer would differ from run to run.
        int64_t r = -1;
        for (size_t i = 0; i < routes.size(); ++i)
            if (routes[i] == g->route) r = static_cast<int64_t>(i);
        h.add(r);
    }
    h.add(_meteors.size());
    for (const FallingMeteor& m : _meteors) {
        // Power and radius of the record tell a small meteor from a large one.
        for (float v : {m.point.x, m.point.y, m.time_left, m.spell->power, m.spell->radius}) h.add(v);
        h.add(m.level);
    }
    h.add(_craters.size());
    for (const BurningCrater& c : _craters) {
        for (float v : {c.point.x, c.point.y, c.radius, c.dps, c.next_tick}) h.add(v);
        h.add(c.ticks_left);
    }
}

}  // namespace eld
