// Index: set-up · frame · frame steps · building · spawning and route choice · waves and wave texts.
#include "src/level/level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "engine/core/translation.h"
#include "engine/core/tuple_hash.h"
#include "src/core/damage.h"
#include "src/enemies/route_chooser.h"
#include "src/level/level_presenter.h"
#include "src/level/map_mechanics.h"
#include "src/level/round_save.h"
#include "src/progression/game_session.h"
#include "src/progression/research.h"
#include "src/waves/endless_waves.h"
#include "src/waves/wave_set.h"

namespace eld {

namespace {

std::string format(const char* pattern, int a, int b = 0) {
    // snprintf cuts a longer text to 159 bytes plus the terminator. A pattern with a single %d
    // simply ignores b.
    char buf[160];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// A text the player sees: its template is translated before the numbers go in.
std::string shown(const char* pattern, int a, int b = 0) {
    return format(engine::Translation::t(pattern).c_str(), a, b);
}

}  // namespace

// ---- set-up ----

Level::Level(LevelPresenter& presenter, LevelSetup round_setup) : setup(std::move(round_setup)), _presenter(presenter) {
    speed = 1;
    // The session's choices replace the given ones only when the setup asks for it, so a caller
    // that leaves from_session off gets exactly the map and difficulty it passed.
    if (setup.from_session && GameSession::active) {
        setup.map = GameSession::level_path(GameSession::map_index, GameSession::stage);
        setup.difficulty = GameSession::difficulty;
        setup.endless = GameSession::endless;
        // One-shot: cleared whether or not the restore succeeds.
        setup.resume = setup.resume || GameSession::resume;
        GameSession::resume = false;
    }
    endless = setup.endless;
    // One seed drives the round: its own draws, route choice, and the process-wide source that the
    // logic objects draw from.
    _rng.seed(engine::hash_tuple({static_cast<int64_t>(setup.seed), 1}));
    // The second number keeps the three streams apart: an additional draw for a route does not
    // shift the elite or sideways draws taken from _rng.
    _route_rng.seed(engine::hash_tuple({static_cast<int64_t>(setup.seed), 2}));
    engine::global_random().seed(engine::hash_tuple({static_cast<int64_t>(setup.seed), 3}));

    // The order matters: routes, citadel and economy all read map_data or difficulty, which are
    // set here, and _connect needs the citadel and the wave runner to exist.
    _load_content();
    _build_routes();
    _build_citadel();
    economy = Economy(map_data->start_gold * difficulty->start_gold_mult * Research::mult("start_gold"));
    _gold_bonus = Research::bonus("gold_kill");
    _connect();
    _build_spellbook();
    mechanics = std::make_unique<MapMechanics>();
    mechanics->setup(*this, _presenter);
    // Copies the setup after the session's values have gone in, so the replay names the map and
    // difficulty really played.
    _start_replay();
    Progress::set_value("maps", "last", map_index);

    _presenter.set_citadel_hp(citadel->hp(), citadel->max_hp());
    _presenter.set_gold(economy.display_gold());
    _presenter.set_info(DEFAULT_INFO);
    _resume_or_clear();
    _update_wave_ui();
    // Stories belong to the first stage of a map: map 1 offers "intro" and then "map1_start", map
    // 2 only "map2_start".
    if (!endless && stage == 1) {
        if (map_index == 1) _presenter.offer_story("intro");
        _presenter.offer_story(format("map%d_start", map_index));
    }
}

// Defined here, where MapMechanics is a complete type, because the unique_ptr holding it needs
// that to delete it.
Level::~Level() = default;

// A missing map, difficulty or wave set is reported and replaced by an empty or default one, so
// map_data and difficulty are never null afterwards and the rest of the class uses them without a
// test.
void Level::_load_content() {
    map_data = engine::load_record<MapData>(setup.map);
    if (!map_data) {
        engine::ContentProblems::report(engine::record_file(setup.map), "",
                                        "map missing: playing an empty default map");
        map_data = std::make_shared<MapData>();
    }
    map_index = map_data->map_index;
    stage = map_data->stage;

    difficulty_id = setup.difficulty;
    // An id that the session does not know is not even loaded; it ends in the reported fallback
    // below.
    if (GameSession::difficulty_index(difficulty_id) >= 0) difficulty = GameSession::load_difficulty(difficulty_id);
    if (!difficulty) {
        engine::ContentProblems::report(engine::record_file(GameSession::difficulty_path(difficulty_id)), "",
                                        "difficulty missing: using the Normal defaults");
        difficulty = std::make_shared<DifficultyData>();
    }

    std::shared_ptr<WaveSet> set;
    // The map's own wave set comes first; the one from the setup is used when the map names none
    // or its record cannot be loaded.
    if (!map_data->wave_set.empty()) set = engine::load_record<WaveSet>(map_data->wave_set);
    if (!set) set = engine::load_record<WaveSet>(setup.wave_set);
    if (!set) {
        engine::ContentProblems::report(engine::record_file(setup.wave_set), "",
                                        "wave set missing: the round has no waves");
        set = std::make_shared<WaveSet>();
    }
    // The runner may append endless waves: it plays a copy, never the shared record. Endless mode
    // plays generated waves instead of the stage's own.
    const int portals = map_data->portal_count();
    auto played = endless ? EndlessWaves::make_set(map_index, portals) : std::make_shared<WaveSet>(*set);
    // Zero means no limit. With max_waves 5, a set of 20 waves keeps its first five; only the copy
    // is cut.
    if (setup.max_waves > 0 && static_cast<int>(played->waves.size()) > setup.max_waves)
        played->waves.resize(static_cast<size_t>(setup.max_waves));
    waves = std::make_unique<WaveRunner>(played);
    if (endless) {
        waves->endless_map = map_index;
        // portals is captured by value because the runner keeps this function long after
        // _load_content has returned.
        waves->make_endless_wave = [portals](int map, int number) {
            return EndlessWaves::make_wave(map, number, 0, portals);
        };
    }

    for (const std::string& path : setup.towers) {
        auto d = engine::load_record<TowerData>(path);
        if (!d) {
            engine::ContentProblems::report(engine::record_file(path), "", "tower missing: left out of the build bar");
            continue;
        }
        // The build bar keeps the order of setup.towers, with missing, unbuildable and locked
        // towers left out.
        if (d->can_build() && Research::tower_unlocked(*d)) towers_available.push_back(d);
    }
    _load_traps();
}

void Level::_build_routes() {
    grid = std::make_unique<MapGrid>(map_data);
    // The map's routes stop short of the citadel, so its position is added to a copy of each. The
    // order must stay that of all_routes(): _choose_route passes an index into routes to
    // route_portal().
    for (const auto& points : map_data->all_routes()) {
        std::vector<Vec2> line = points;
        line.push_back(map_data->citadel_pos);
        routes.push_back(std::make_shared<const PathLine>(std::move(line)));
    }
    // At least one route must exist, because _spawn indexes routes without testing for an empty
    // list.
    if (routes.empty()) routes.push_back(std::make_shared<const PathLine>(std::vector<Vec2>{map_data->citadel_pos}));
}

void Level::_build_citadel() {
    auto data = engine::load_record<CitadelData>(setup.citadel);
    if (!data)
        engine::ContentProblems::report(engine::record_file(setup.citadel), "", "citadel missing: built-in values");
    citadel =
        std::make_unique<CitadelState>(static_cast<float>(difficulty->citadel_hp * Research::mult("citadel_hp")), data);
    citadel->res_damage = static_cast<float>(Research::mult("citadel_damage"));
    citadel->res_range = static_cast<float>(Research::mult("citadel_range"));
    citadel->res_charge = static_cast<float>(Research::mult("citadel_charge"));
    // Research grants these levels without spending gold. Level 1 is the start, so a start level
    // of 3 means two upgrades.
    for (int i = 1; i < Research::citadel_start_level(); ++i) citadel->upgrade();
}

// The callbacks hold this, so the Level must stay at the same address while the economy, citadel
// and wave runner can still call them.
void Level::_connect() {
    economy.on_changed([this](int gold) { _presenter.set_gold(gold); });
    citadel->on_damaged([this](float amount) { _on_citadel_damaged(amount); });
    citadel->on_destroyed([this] { _on_defeat(); });
    waves->wave_started = [this](int number) { _on_wave_started(number); };
}

// ---- frame ----

void Level::advance(float frame_seconds) {
    // Written as a negated comparison so that a NaN frame time is refused along with zero and
    // negative ones.
    if (_paused || !(frame_seconds > 0.0f)) return;
    // Game time not yet played is collected here and paid off in whole steps of fixed length, so
    // the result of a round does not depend on the frame rate. At speed 3 a frame owes three times
    // its length.
    _step_debt += static_cast<double>(frame_seconds) * std::clamp(speed, 1, MAX_SPEED);
    // A hair of tolerance, so that a 1/60 s frame at speed n is exactly n steps despite rounding.
    int steps = static_cast<int>(_step_debt / STEP + 1e-6);
    // The part of a step left over is carried to the next frame. The tolerance above can round up
    // to a step not quite owed, which would leave a tiny negative debt; max removes it.
    _step_debt = std::max(_step_debt - steps * static_cast<double>(STEP), 0.0);
    // After a long hitch the excess time is forgiven, so the game falls behind the clock for a
    // moment instead of running at the cap for many frames.
    if (steps > MAX_STEPS_PER_FRAME) {
        steps = MAX_STEPS_PER_FRAME;
        _step_debt = 0.0;
    }
    for (int i = 0; i < steps && !_game_over; ++i) update(STEP);
}

void Level::update(float delta) {
    if (_game_over || !(delta > 0.0f)) return;
    _step(delta);
    // A wave began in this step or through the button before it: the replay notes the state.
    if (waves->current != _checked_wave) {
        // Remembering the number gives one check for each change of wave. The hash is taken after
        // the whole step, so it includes the monsters released in it.
        _checked_wave = waves->current;
        _replay.checks.push_back({_steps, _checked_wave, state_hash(), 0});
    }
}

void Level::_step(float delta) {
    // Monsters that died in the last step are no longer referred to by anything.
    for (auto& m : _dying) _free_enemies.push_back(std::move(m));
    // The objects are now in the pool that _spawn takes from, so a monster pointer kept beyond
    // this point may soon stand for a different monster. Within the step a monster dies in, its
    // pointer stays valid.
    _dying.clear();
    _time += delta;
    ++_steps;

    // A wave that begins here is saved as the step stands: a resume plays the rest of it.
    _in_step = true;
    // Waves come after the clock has moved on: a wave starting here sees _time and _steps already
    // counting this step.
    _release_waves(delta);
    _in_step = false;
    _rest_of_step(delta);
}

// Kept apart from _step because start_next_wave also enters here when a resumed round has to
// complete a step; the clock and step count are not advanced a second time. _finish_step runs
// between the stages so that explosions and new monsters from one stage are settled before the
// next begins.
void Level::_rest_of_step(float delta) {
    _finish_step();
    _update_spellbook(delta);
    _hold_guardians(delta);
    _update_tower_modifiers(delta);
    _update_map_mechanics(delta);
    // Must follow the map mechanics, since it reads the sandstorm and fog they have just updated,
    // and come before the towers act, which use the ranges.
    _update_tower_ranges();
    // False means that a blow ended the round, and nothing more of this step is played.
    if (!_move_monsters(delta)) return;
    _update_abilities(delta);
    _finish_step();
    _update_traps(delta);
    _finish_step();
    _update_zones(delta);
    _finish_step();
    _update_aim_markers(delta);
    _update_masters_and_allies(delta);
    _finish_step();
    _spread_contagion(delta);
    _tick_dots(delta);
    _finish_step();
    // Settling deaths and explosions can end the round, so the flag is tested again before the
    // later stages.
    if (_game_over) return;
    _update_boss_bar();
    _update_citadel(delta);
    _finish_step();
    if (_game_over) return;
    _test_long_press(delta);
    _refresh_ring_menu(delta);
    _follow_selection();
    _towers_act(delta);
    _finish_step();
    if (_game_over) return;
    // Shots in flight move after the towers have fired, so a shot fired now starts moving at once.
    _fly_projectiles(delta);
    _finish_step();
}

// Runs what had to wait for the end of a step: chain explosions, split pieces, the boss story.
void Level::_finish_step() {
    // Chain explosions can set off further ones; each round of them is a step of its own.
    for (int guard = 0; guard < 64 && !_pending_areas.empty(); ++guard) {
        // _area_damage can add new entries to _pending_areas, which would upset a loop running
        // over it. Swapping first leaves the list empty for the next round of explosions.
        std::vector<PendingArea> now;
        now.swap(_pending_areas);
        for (const PendingArea& a : now) _area_damage(a.centre, a.radius, a.amount, Damage::MAGIC);
    }
    // Explosions still waiting after 64 rounds are dropped, which puts a limit on the longest
    // chain.
    _pending_areas.clear();
    if (!_pending_spawns.empty()) {
        std::vector<PendingSpawn> now;
        now.swap(_pending_spawns);
        for (const PendingSpawn& s : now) {
            // At the monster limit the remaining pieces are lost, not postponed, as the list has
            // already been taken out of _pending_spawns.
            if (_game_over || enemies.size() >= static_cast<size_t>(MAX_MONSTERS)) break;
            // The summoner may have died since it asked. The new monster then appears without one,
            // and no minion is counted for the dead.
            EnemyLogic* summoner = s.summoner && s.summoner->is_alive() ? s.summoner : nullptr;
            _spawn(s.data, s.distance, summoner, s.route, 0);
        }
    }
    if (_boss_story_pending) {
        _boss_story_pending = false;
        _presenter.offer_story(format("map%d_boss", map_index));
    }
}

// ---- frame steps ----

void Level::_release_waves(float delta) {
    WaveRunner::State before = waves->state;
    int wave_before = waves->current;
    const auto& released = waves->update(delta);
    for (size_t i = 0; i < released.size(); ++i) {
        // A monster without an entry in last_portals comes from portal 0. Route -1 in the call
        // below lets _spawn pick the route.
        int portal = i < waves->last_portals.size() ? waves->last_portals[i] : 0;
        _spawn(released[i], 0.0f, nullptr, -1, portal);
    }
    // The counter and preview change only with the state; the countdown button every second.
    if (waves->state != before || waves->current != wave_before)
        _update_wave_ui();
    else if (waves->state == WaveRunner::COUNTDOWN)
        _update_wave_button();
    // A last wave that brought no monster (its definitions missing from the content) leaves no death
    // to test for victory: the round would never end.
    if (before != WaveRunner::FINISHED && waves->state == WaveRunner::FINISHED) _check_victory();
}

void Level::_update_map_mechanics(float delta) {
    _sandstorm_timer = std::max(_sandstorm_timer - delta, 0.0f);
    mechanics->update(delta);
}

void Level::_update_tower_ranges() {
    // A monster's sandstorm and the map's do not add up.
    const float storm = _sandstorm_timer > 0.0f || mechanics->sandstorm_active() ? 0.75f : 1.0f;
    const float cry = _war_cry_timer > 0.0f ? _war_cry_range : 1.0f;
    // The factor is worked out afresh each step and never multiplied onto the old one, so an
    // effect that ends leaves no trace. In a storm, a tower on a cell with bonus 1.2 and no fog or
    // cry gets 0.75 * 1.2 = 0.9.
    for (const auto& t : towers) t->range_mult = storm * mechanics->fog_mult(t->pos) * grid->range_bonus(t->pos) * cry;
}

bool Level::_move_monsters(float delta) {
    _alive.clear();
    for (size_t i = 0; i < enemies.size(); ++i) {
        EnemyLogic* m = enemies[i];
        // The state before the move is needed to count a monster once, on the step when it begins
        // to attack, and not on each step it goes on attacking.
        bool was_attacking = m->state == EnemyLogic::ATTACKING;
        float blow = m->update(delta);
        if (!was_attacking && m->state == EnemyLogic::ATTACKING) ++stats.reached;
        // The list is complete at this point; monsters killed by later stages stay in it until
        // _towers_act removes them.
        _alive.push_back(m);
        if (blow > 0.0f) {
            // Noted before the damage, because take_damage can call the defeat handler at once and
            // the attacker has to be known by then.
            _last_attacker = m->data;
            citadel->take_damage(blow);
            if (_game_over) return false;
        }
    }
    return true;
}

// Self-aiming towers' markers join the round with the selection.
void Level::_update_aim_markers(float) {}

void Level::_update_boss_bar() {
    const EnemyLogic* boss = nullptr;
    // The highest rank wins. Among equals the strict comparison keeps the first in the list, so
    // the bar does not jump between two bosses of the same rank.
    for (const EnemyLogic* m : enemies)
        if (m->data->rank >= 1 && (!boss || m->data->rank > boss->data->rank)) boss = m;
    if (boss) {
        _presenter.show_boss(boss->data->display_name, boss->hp_ratio());
        _boss_shown = true;
    } else if (_boss_shown) {
        _presenter.hide_boss();
        _boss_shown = false;
    }
}

void Level::_towers_act(float delta) {
    // Only the monsters still alive count; deaths earlier in the frame are left out.
    std::erase_if(_alive, [](const EnemyLogic* m) { return !m->is_alive(); });
    _index.rebuild(_alive);
    // The walk uses a copy that shares ownership: a tower that collapses can be removed from the
    // round without breaking the loop or being freed while still in use.
    _tower_walk.assign(towers.begin(), towers.end());
    for (const auto& t : _tower_walk) {
        if (_game_over) break;
        // A tower in the player's hand holds fire.
        if (t == _moving) continue;
        EnemyLogic* target = t->update(delta, _index);
        // Worn down by a sting in this frame: it collapses and fires no more.
        if (t->is_destroyed()) {
            _destroy_tower(*t);
            continue;
        }
        if (target) _fire(t, target);
    }
    // Gives up the shared ownership, so a removed tower is not kept alive by this scratch list.
    _tower_walk.clear();
}

void Level::_fly_projectiles(float delta) {
    for (size_t i = 0; i < projectiles.size() && !_game_over; ++i) {
        // Refers to the object and not to its place in the vector, so it stays valid if an arrival
        // adds to the list.
        Projectile& p = *projectiles[i];
        if (p.update(delta) == Projectile::Status::ARRIVED) _on_projectile_arrived(p);
    }
    // Closes the gaps in one pass and keeps the order: of A (done), B, C (done), D, the kept ones
    // B and D move to places 0 and 1.
    size_t kept = 0;
    for (size_t i = 0; i < projectiles.size(); ++i) {
        if (projectiles[i]->is_done()) {
            _presenter.projectile_removed(*projectiles[i]);
            // A pooled shot must not keep a sold or destroyed tower alive, nor point to a monster
            // whose object will be used again.
            projectiles[i]->tower.reset();
            projectiles[i]->target = nullptr;
            _free_projectiles.push_back(std::move(projectiles[i]));
        } else {
            if (kept != i) projectiles[kept] = std::move(projectiles[i]);
            ++kept;
        }
    }
    projectiles.resize(kept);
}

// ---- building ----

TowerLogic* Level::build_tower(const std::shared_ptr<const TowerData>& data, Cell cell) {
    if (_game_over || !data || !data->can_build() || !grid->is_buildable(cell)) return nullptr;
    // Spending comes after all other tests, so a refused build never costs gold. The other
    // purchases keep the same order.
    if (!economy.spend(data->build_cost())) return nullptr;
    TowerResearch research;
    research.damage = static_cast<float>(Research::tower_mult(*data, "damage"));
    research.range = static_cast<float>(Research::tower_mult(*data, "range"));
    research.rate = static_cast<float>(Research::tower_mult(*data, "rate"));
    research.hp = static_cast<float>(Research::tower_mult(*data, "hp"));
    research.sell_value = static_cast<float>(Research::mult("sell_value"));
    research.repair_cost = static_cast<float>(Research::mult("repair_cost"));
    auto tower = std::make_shared<TowerLogic>(data, cell, grid->cell_center(cell), research);
    // The replay gets only actions that went through. The new tower has no place in the list yet,
    // hence -1; the cell and the record's path identify it instead.
    _record(ReplayAction::BUILD, -1, cell, _path_of(*data));
    grid->occupy(cell);
    towers.push_back(tower);
    _presenter.tower_added(*tower);
    _presenter.tower_sound(*tower, "build");
    return tower.get();
}

bool Level::upgrade_tower(TowerLogic& tower) {
    if (_game_over || tower.is_max_level()) return false;
    if (!economy.spend(tower.upgrade_cost())) return false;
    // Noted after the gold is spent and before the tower changes. The tower is named by its place
    // in the list at this moment.
    _record(ReplayAction::UPGRADE, _place_of(tower));
    tower.upgrade();
    _presenter.tower_sound(tower, "upgrade");
    return true;
}

bool Level::sell_tower(TowerLogic& tower) {
    auto it = std::find_if(towers.begin(), towers.end(), [&](const auto& t) { return t.get() == &tower; });
    if (_game_over || it == towers.end()) return false;
    // Keeps the tower alive past the erase below; the parameter is only a reference, and the
    // presenter still needs it afterwards.
    std::shared_ptr<TowerLogic> keep = *it;
    // Has to come before the erase, after which the tower has no place to record.
    _record(ReplayAction::SELL, _place_of(tower));
    // A tower sold from the hand: its cell is already free.
    if (_moving == keep) _moving.reset();
    const double value = tower.sell_value();
    economy.earn(value);
    // The tolerance stops a rounding error from costing a coin on screen: a value a hair under 38
    // shows as 38, not 37.
    _presenter.coin_popup({tower.pos.x, 0.0f, tower.pos.y}, static_cast<int>(std::floor(value + Economy::TOLERANCE)));
    grid->release(tower.cell);
    _remember_gone(tower);
    towers.erase(it);
    _presenter.tower_removed(tower);
    _presenter.sound("sell", -6.0f);
    return true;
}

bool Level::repair_tower(TowerLogic& tower) {
    if (_game_over || tower.is_repairing() || !tower.is_damaged() || tower.is_destroyed()) return false;
    if (!economy.spend(tower.repair_cost())) return false;
    _record(ReplayAction::REPAIR, _place_of(tower));
    tower.start_repair();
    _presenter.sparkle({tower.pos.x, 0.3f, tower.pos.y});
    _presenter.vibrate(25);
    return true;
}

bool Level::cycle_targeting(TowerLogic& tower) {
    // A tower no longer in the round has no place in the list, and the replay could not name it.
    const bool in_round = std::any_of(towers.begin(), towers.end(), [&](const auto& t) { return t.get() == &tower; });
    if (_game_over || !in_round) return false;
    _record(ReplayAction::TARGETING, _place_of(tower));
    tower.cycle_targeting();
    return true;
}

bool Level::pick_up_tower(TowerLogic& tower) {
    auto it = std::find_if(towers.begin(), towers.end(), [&](const auto& t) { return t.get() == &tower; });
    if (_game_over || _moving || it == towers.end()) return false;
    _record(ReplayAction::PICK_UP, _place_of(tower));
    // The tower stays in towers while it is carried; only its cell is freed, so the cell it came
    // from also counts as a free place to put it down.
    _moving = *it;
    grid->release(tower.cell);
    return true;
}

bool Level::put_down_tower(Cell cell) {
    if (!_moving) return false;
    // Recorded even if the cell turns out to be refused, because the hand is emptied either way.
    _record(ReplayAction::PUT_DOWN, -1, cell);
    std::shared_ptr<TowerLogic> tower = std::move(_moving);
    _moving.reset();
    const bool in_round = std::find(towers.begin(), towers.end(), tower) != towers.end();
    const bool placed = in_round && !_game_over && grid->is_buildable(cell);
    if (placed) {
        tower->cell = cell;
        tower->pos = grid->cell_center(cell);
    }
    // tower->cell is the new cell if the move worked. After a refused cell it is still the old
    // one, so the tower goes back to where it stood.
    grid->occupy(tower->cell);
    return placed;
}

void Level::cancel_move() {
    // Putting the tower down on its own cell undoes the move, and the replay needs no separate
    // action for it.
    if (_moving) put_down_tower(_moving->cell);
}

// ---- citadel, ruins and small obstacles ----

bool Level::upgrade_citadel() {
    if (_game_over || citadel->is_max_level()) return false;
    if (!economy.spend(citadel->upgrade_cost())) return false;
    _record(ReplayAction::CITADEL);
    citadel->upgrade();
    _presenter.sound("upgrade", 0.0f);
    _presenter.set_citadel_hp(citadel->hp(), citadel->max_hp());
    const int level = citadel->level();
    const auto& texts = citadel->data().level_texts;
    // Levels count from 1 and the texts from 0: level 2 reads texts[1]. A level without a text
    // gives an empty second line.
    const std::string text = level >= 1 && size_t(level) <= texts.size() ? texts[size_t(level - 1)] : std::string();
    banner(engine::Translation::fill("Zitadelle Stufe %d!\n%s", {std::to_string(level), text}), 2.5f);
    _presenter.vibrate(40);
    return true;
}

const Ruin* Level::ruin_at(Cell cell) const {
    auto it = std::find_if(ruins.begin(), ruins.end(), [&](const Ruin& r) { return r.cell == cell; });
    // Points into the ruins vector, so it must not be kept beyond a call that adds or clears a
    // ruin.
    return it != ruins.end() ? &*it : nullptr;
}

bool Level::clear_ruin(Cell cell) {
    auto it = std::find_if(ruins.begin(), ruins.end(), [&](const Ruin& r) { return r.cell == cell; });
    if (_game_over || it == ruins.end()) return false;
    if (!economy.spend(it->cost)) return false;
    _record(ReplayAction::CLEAR_RUIN, -1, cell);
    ruins.erase(it);
    grid->release(cell);
    _presenter.sparkle(_at(grid->cell_center(cell), 0.3f));
    _presenter.ruin_removed(cell);
    return true;
}

bool Level::clear_obstacle(Cell cell) {
    // Copied before the removal, as the presenter needs its kind and index after the grid has
    // dropped it.
    const SmallObstacle obstacle = grid->small_obstacle_at(cell);
    if (_game_over || !obstacle.found()) return false;
    if (!economy.spend(OBSTACLE_COST)) return false;
    _record(ReplayAction::CLEAR_OBSTACLE, -1, cell);
    grid->remove_obstacle(cell);
    cleared_obstacles.push_back(cell);
    _presenter.sparkle(_at(grid->cell_center(cell), 0.4f));
    _presenter.obstacle_removed(obstacle.kind, obstacle.index);
    return true;
}

// ---- spawning and route choice ----

EnemyLogic* Level::spawn(std::shared_ptr<const EnemyData> data, float at_distance, EnemyLogic* summoner, int route,
                         int portal) {
    // For callers outside a step: whatever the spawn left pending is settled before returning.
    // _finish_step itself must use _spawn, or the two would call each other.
    EnemyLogic* m = _spawn(std::move(data), at_distance, summoner, route, portal);
    _finish_step();
    return m;
}

EnemyLogic* Level::_spawn(std::shared_ptr<const EnemyData> data, float at_distance, EnemyLogic* summoner, int route,
                          int portal) {
    // A null definition gives a default monster, so data can be read freely from here on.
    if (!data) data = std::make_shared<const EnemyData>();
    if (route < 0 || route >= static_cast<int>(routes.size())) route = _choose_route(*data, portal);
    // Before the first wave the number can be below 1. The monster keeps it as it is, while its
    // health is reckoned with wave 1.
    const int wave = waves->current;
    float hp_factor =
        static_cast<float>(difficulty->enemy_hp_mult * map_data->enemy_hp_mult) * waves->hp_factor(std::max(wave, 1));
    // The draws from _rng come in a fixed order: sideways offset, elite chance, trait. Reordering
    // them would change the monsters that a given seed produces.
    float lateral = static_cast<float>(_rng.uniform_real(-0.55, 0.55));

    std::unique_ptr<EnemyLogic> slot;
    if (!_free_enemies.empty()) {
        // A used object is overwritten whole by a newly constructed monster, so nothing of its
        // former life remains.
        slot = std::move(_free_enemies.back());
        _free_enemies.pop_back();
        *slot = EnemyLogic(data, routes[static_cast<size_t>(route)], map_data->citadel_pos, map_data->citadel_radius,
                           hp_factor, lateral);
    } else {
        slot = std::make_unique<EnemyLogic>(data, routes[static_cast<size_t>(route)], map_data->citadel_pos,
                                            map_data->citadel_radius, hp_factor, lateral);
    }
    EnemyLogic* m = slot.get();
    m->wave = wave;
    m->speed_mult *= static_cast<float>(difficulty->enemy_speed_mult);
    m->distance = at_distance;

    if (data->rank >= 2 && !summoner) {
        _presenter.sound("boss", -4.0f);
        _presenter.music("boss");
        if (!endless && !_boss_story_done) {
            _boss_story_done = true;
            _boss_story_pending = true;
        }
    }
    if (summoner) {
        m->summoner = summoner;
        // Counted on the summoner at once, so its tally includes this monster before it first
        // moves.
        summoner->minions += 1;
    } else if (data->rank == 0 && at_distance == 0.0f) {
        // Only ordinary monsters starting at the portal can become elite, not summoned ones or
        // pieces split off along the way. On map 1 with no bonus the chance is 0, and no number is
        // drawn.
        double chance = (map_index >= 2 ? ELITE_CHANCE : 0.0) + difficulty->elite_bonus;
        if (chance > 0.0 && _rng.chance(chance)) {
            auto trait = ELITE_TRAITS[static_cast<size_t>(_rng.uniform_int(0, ELITE_TRAITS.size() - 1))];
            m->make_elite(trait);
        }
    }
    // Compares definitions by address, so the progress is told of a kind once a round. _seen is a
    // separate list, for kinds already announced by a wave.
    if (std::find(_seen_all.begin(), _seen_all.end(), data.get()) == _seen_all.end()) {
        _seen_all.push_back(data.get());
        Progress::discover_monster(data->id);
    }
    // _owned holds the object itself; enemies is the list of plain pointers that the frame steps
    // walk.
    _owned.push_back(std::move(slot));
    enemies.push_back(m);
    ++stats.spawned;
    _presenter.monster_added(*m);
    return m;
}

int Level::_choose_route(const EnemyData& data, int portal) {
    if (routes.size() <= 1) return 0;
    _route_candidates.clear();
    for (int r = 0; r < static_cast<int>(routes.size()); ++r)
        if (map_data->route_portal(r) == portal) _route_candidates.push_back(r);
    // Flyers skip the weighing of towers and traps and take the first route of their portal, or
    // route 0 if the portal has none.
    if (data.flying) return _route_candidates.empty() ? 0 : _route_candidates.front();
    _route_towers.clear();
    // A tower's threat is its damage per second: 20 damage at 1.5 shots a second counts as 30.
    // Destroyed towers are passed along but marked.
    for (const auto& tower : towers)
        if (tower)
            _route_towers.push_back(
                {tower->pos, tower->attack_range(), tower->damage() * tower->fire_rate(), !tower->is_destroyed()});
    return RouteChooser::choose(data, _route_candidates, routes, _route_towers, _traps_for_routes(), _route_rng);
}

// ---- waves and wave texts ----

bool Level::start_next_wave() {
    if (_game_over) return false;
    // Every press is kept, taken or not: a refused press can still extend an endless set.
    _record(ReplayAction::WAVE);
    if (!waves->start_next()) return false;
    // The saved wave had begun within a step; the rest of that step follows its start again.
    if (_resume_mid_step) {
        // Cleared first, so that only this one start plays the rest of a saved step.
        _resume_mid_step = false;
        _rest_of_step(STEP);
    }
    return true;
}

void Level::_on_wave_started(int number) {
    // Before any monster of the wave appears: a resume starts the wave again from here.
    RoundSave::save_level(*this);
    mechanics->on_wave_started(number);
    _presenter.sound("wave", -6.0f);
    std::string fresh;
    std::string tip;
    bool any = false;
    if (const WaveData* wave = waves->current_wave()) {
        for (const WaveSummaryEntry& e : wave->summary()) {
            // Lists each kind once, on the first wave that brings it. With two new kinds both
            // names are joined by a comma, but only the first one's tip is shown.
            if (!e.enemy || std::find(_seen.begin(), _seen.end(), e.enemy.get()) != _seen.end()) continue;
            _seen.push_back(e.enemy.get());
            if (any)
                fresh += ", ";
            else
                tip = e.enemy->tip;
            fresh += e.enemy->icon + " " + e.enemy->display_name;
            any = true;
        }
    }
    if (any)
        banner(engine::Translation::fill("Neu: %s\n%s", {fresh, tip}), 4.5f);
    else if (!endless && number == waves->total())
        banner("Letzte Welle!", 2.5f);
    else
        banner(shown("Welle %d", number), 1.5f);
    _presenter.set_info("");
    // Comes after _seen has grown, so the preview no longer marks this wave's monsters as new.
    _update_wave_ui();
}

void Level::_update_wave_ui() {
    std::string tag;
    // Map 2, stage 3 reads "2-3"; the last stage of a map also gets the crown. Endless rounds have
    // no tag, and -1 stands for their missing total.
    if (!endless)
        tag = stage == GameSession::STAGES ? format("👑 %d-%d · ", map_index, stage)
                                           : format("%d-%d · ", map_index, stage);
    _presenter.set_wave(tag, waves->current, endless ? -1 : waves->total());
    std::vector<WaveSummaryEntry> summary;
    std::vector<std::shared_ptr<EnemyData>> fresh;
    if (const WaveData* next = waves->next_wave()) {
        summary = next->summary();
        for (const auto& e : summary)
            if (e.enemy && std::find(_seen.begin(), _seen.end(), e.enemy.get()) == _seen.end())
                fresh.push_back(e.enemy);
    }
    _presenter.set_preview(summary, fresh);
    // Makes the comparison in _update_wave_button fail, so the button is sent again even if
    // nothing about it changed.
    _button_state = -1;
    _update_wave_button();
}

void Level::_update_wave_button() {
    int state = waves->state;
    int next = waves->current + 1;
    // Rounded up, so 4.2 s left shows 5 and the button does not reach 0 before the time has run
    // out.
    int seconds = state == WaveRunner::COUNTDOWN ? static_cast<int>(std::ceil(std::max(waves->countdown, 0.0f))) : 0;
    // This is called every step of a countdown; the test limits the presenter to one new text per
    // second shown.
    if (state == _button_state && next == _button_wave && seconds == _button_seconds) return;
    _button_state = state;
    _button_wave = next;
    _button_seconds = seconds;
    if (state == WaveRunner::BUILD)
        _presenter.set_wave_button(shown("▶ Welle %d starten", next));
    else if (state == WaveRunner::COUNTDOWN)
        _presenter.set_wave_button(shown("⏩ Welle %d  (%d s)", next, seconds));
    else
        _presenter.set_wave_button("");
}

void Level::banner(const std::string& text, float seconds) { _presenter.banner(text, seconds); }

// ---- replay ----

void Level::set_speed(int value) {
    // Clamped before the comparison, so asking for more than the top speed while already at it
    // adds nothing to the replay.
    value = std::clamp(value, 1, MAX_SPEED);
    if (value == speed) return;
    _record(ReplayAction::SPEED, -1, {0, 0}, {}, value);
    speed = value;
}

void Level::set_paused(bool value) {
    if (value == _paused) return;
    // While paused no steps run, so pausing, building and resuming can all carry the same step
    // number; their order in the list tells them apart.
    _record(ReplayAction::PAUSE, -1, {0, 0}, {}, value ? 1 : 0);
    _paused = value;
}

void Level::_start_replay() {
    _replay.map = setup.map;
    _replay.difficulty = setup.difficulty;
    _replay.citadel = setup.citadel;
    _replay.wave_set = setup.wave_set;
    _replay.towers = setup.towers;
    _replay.seed = setup.seed;
    _replay.endless = setup.endless;
    _replay.max_waves = setup.max_waves;
    // Research changes costs, damage and health, so a replay must carry the levels held at the
    // start. Entries at level 0 are left out.
    for (const auto& entry : Research::entries())
        if (entry && Research::level(entry->id) > 0)
            _replay.research.emplace_back(entry->id, Research::level(entry->id));
}

void Level::_record(ReplayAction::Kind kind, int tower, Cell cell, std::string data, int value) {
    ReplayAction a;
    // Ties the action to the number of steps begun so far, not to clock time, so it does not
    // depend on the frame rate.
    a.step = _steps;
    a.kind = kind;
    a.tower = tower;
    a.cell = cell;
    a.data = std::move(data);
    a.value = value;
    _replay.actions.push_back(std::move(a));
}

int Level::_place_of(const TowerLogic& tower) const {
    // A place holds only until the list changes: once the first of three towers is sold, the
    // second has place 0.
    for (size_t i = 0; i < towers.size(); ++i)
        if (towers[i].get() == &tower) return static_cast<int>(i);
    return -1;
}

std::string Level::_path_of(const TowerData& data) const {
    // Compares addresses, which works because loading a path again yields the same shared record.
    // A definition from outside the setup falls back to a path built from its id.
    for (const std::string& path : setup.towers)
        if (engine::load_record<TowerData>(path).get() == &data) return path;
    return "data/towers/" + data.id;
}

Replay Level::replay() const {
    // The end is written into a copy, so this can be called in the middle of a round while
    // recording goes on.
    Replay r = _replay;
    r.content = content_version();
    r.end_step = _steps;
    r.end_hash = state_hash();
    return r;
}

}  // namespace eld
