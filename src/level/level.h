#pragma once
// Index: LevelSetup (round inputs) · RoundStats · Level: constants, round state, set-up, frame, building,
// hits and deaths (level_hits.cpp), towers struck and ruins, citadel, end of round.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "src/citadel/citadel_state.h"
#include "src/core/difficulty_data.h"
#include "src/core/economy.h"
#include "src/enemies/enemy_abilities.h"
#include "src/enemies/enemy_logic.h"
#include "src/enemies/route_chooser.h"
#include "src/level/ally.h"
#include "src/level/ground_zone.h"
#include "src/level/replay.h"
#include "src/map/map_data.h"
#include "src/map/map_grid.h"
#include "src/map/path_line.h"
#include "src/progression/progress.h"
#include "src/projectiles/projectile.h"
#include "src/spells/spell_book.h"
#include "src/spells/spell_data.h"
#include "src/spells/stone_guardian.h"
#include "src/towers/fusion_book.h"
#include "src/towers/hit_result.h"
#include "src/towers/target_index.h"
#include "src/towers/tower_logic.h"
#include "src/traps/trap_data.h"
#include "src/traps/trap_logic.h"
#include "src/waves/wave_runner.h"

namespace eld {

class LevelPresenter;
class MapMechanics;
namespace engine {
class StateHasher;
}

// What a round plays when no game session says otherwise; every path is a content record path.
struct LevelSetup {
    std::string map = "data/levels/map_01_sonnental";
    // A difficulty id; its file is data/difficulty/<id>.
    std::string difficulty = "normal";
    std::string citadel = "data/citadel/citadel";
    // Played when the map names no wave set (or its set cannot be loaded).
    std::string wave_set = "data/waves/map_01_waves";
    std::vector<std::string> towers{
        "data/towers/archer", "data/towers/cannon",   "data/towers/frost",  "data/towers/fire", "data/towers/lightning",
        "data/towers/poison", "data/towers/catapult", "data/towers/arcane", "data/towers/wind", "data/towers/light"};
    bool endless = false;
    // Plays only the first waves of the set (0 = all), for short simulations.
    int max_waves = 0;
    // Every random draw of the round comes from generators seeded from this.
    uint64_t seed = 1;
    // An active game session overrides map, difficulty, the endless flag and this.
    bool from_session = true;
    // Restore the saved round (round.cfg) instead of starting fresh.
    bool resume = false;
    // A fresh round that leaves the saved one in place until its first wave (the screen offers it).
    bool keep_save = false;
};

// Where the end panel's next-stage button leads.
struct NextStage {
    int map = 1;
    int stage = 1;
    // "▶ Nächstes Level" within the region, "🗺 Nächste Karte" to the next region.
    std::string label;
};

// Counts kept for the simulator and tests.
struct RoundStats {
    int spawned = 0;
    int killed = 0;
    // Monsters that reached the citadel wall (each time one starts striking it).
    int reached = 0;
};

// A destroyed tower's remains: blocks its cell until cleared for cost gold.
struct Ruin {
    Cell cell{0, 0};
    int cost = 20;
};

// The round controller: owns every object of one round, drives it frame by frame in a fixed order,
// turns the logic objects' results into damage, deaths, gold and effects, and books the result.
// It shows and plays everything through its LevelPresenter. Hits, deaths, towers struck and the
// citadel's attack live in level_hits.cpp.
class Level {
public:
    static constexpr float ELITE_CHANCE = 0.08f;
    static constexpr std::array<const char*, 5> ELITE_TRAITS = {"fast", "armored", "regen", "shield", "breaker"};
    static constexpr int RUIN_CLEAR_COST = 20;
    // Gold to remove a small tree or rock, which makes its cell buildable.
    static constexpr int OBSTACLE_COST = 15;
    // One simulation step of game time; faster speeds run more steps per frame.
    static constexpr float STEP = 1.0f / 60.0f;
    static constexpr int MAX_SPEED = 3;
    static constexpr int MAX_STEPS_PER_FRAME = 12;
    static constexpr const char* DEFAULT_INFO =
        "Turm/Falle aus der Leiste ziehen · antippen = Menü · gedrückt halten = versetzen";

    // Builds the round. Content that is missing or broken is reported (ContentProblems) and replaced by
    // defaults; the presenter must outlive the round.
    Level(LevelPresenter& presenter, LevelSetup setup = {});
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // --- round state (read by views, map mechanics and the round save)
    LevelSetup setup;
    std::shared_ptr<const MapData> map_data;
    std::shared_ptr<const DifficultyData> difficulty;
    std::string difficulty_id;
    std::unique_ptr<MapGrid> grid;
    // Route 0 first; each ends at the citadel centre.
    std::vector<std::shared_ptr<const PathLine>> routes;
    int map_index = 1;
    int stage = 1;
    bool endless = false;
    std::unique_ptr<CitadelState> citadel;
    Economy economy;
    std::unique_ptr<WaveRunner> waves;
    // Fog, sandstorm, lava and the ground's pull on monsters.
    std::unique_ptr<MapMechanics> mechanics;
    // Living monsters in spawn order.
    std::vector<EnemyLogic*> enemies;
    // In build order; shared because a shot in flight keeps its tower's values.
    std::vector<std::shared_ptr<TowerLogic>> towers;
    std::vector<std::unique_ptr<Projectile>> projectiles;
    std::vector<Ruin> ruins;
    // Small obstacles the player removed, in the order removed.
    std::vector<Cell> cleared_obstacles;

    // --- traps (level_traps.cpp)
    // A trap snaps onto a route this close to its centre line, and lies no nearer its portal.
    static constexpr float TRAP_SNAP = 0.9f;
    static constexpr float TRAP_START = 1.0f;
    static constexpr std::array<const char*, 7> TRAP_PATHS = {
        "data/traps/spikes",     "data/traps/tar",         "data/traps/bear_trap", "data/traps/fire_rune",
        "data/traps/blast_rune", "data/traps/spring_trap", "data/traps/net_trap"};
    static constexpr const char* TRAP_OFF_ROUTE = "Fallen nur auf den Weg legen";
    static constexpr const char* TRAP_TOO_CLOSE = "Zu nah an einer anderen Falle";
    static constexpr const char* TRAP_NO_GOLD = "Zu wenig Gold!";
    // Unlocked trap definitions, in trap-bar order.
    std::vector<std::shared_ptr<const TrapData>> traps_available;
    // In build order.
    std::vector<std::unique_ptr<TrapLogic>> traps;
    // The nearest route to a ground point: its index, the distance along it and the distance off it.
    struct RouteSpot {
        int route = 0;
        float distance = 0.0f;
        float off = 0.0f;
    };
    RouteSpot closest_route(Vec2 point) const;
    // Far enough from the portal and short of the citadel.
    bool trap_spot_ok(float distance, int route) const;
    // No other trap (but ignore) within MIN_GAP of the point.
    bool trap_gap_ok(Vec2 point, const TrapLogic* ignore = nullptr) const;
    // Why a new trap (or the moved one, moving) cannot go there, first reason first; empty when it
    // can. The spot is snapped: off the route by more than TRAP_SNAP is refused.
    std::string trap_refusal(const TrapData& data, RouteSpot spot, bool moving = false) const;
    // Pays and lays a trap; null (and nothing paid) when the spot, the spacing or the gold refuse it.
    TrapLogic* build_trap(const std::shared_ptr<const TrapData>& data, float distance, int route = 0);
    bool upgrade_trap(TrapLogic& trap);
    // Credits the sale value and removes the trap; false for one not in the round.
    bool sell_trap(TrapLogic& trap);
    // Pays the repair: full durability again. False when it needs none or the gold is short.
    bool repair_trap(TrapLogic& trap);
    // Picks a laid trap up to move it (free); it does not work until put down.
    bool pick_up_trap(TrapLogic& trap);
    // Lays the moved trap at the spot when allowed (true), else back where it was.
    bool put_down_trap(float distance, int route);
    void cancel_trap_move();
    TrapLogic* moving_trap() const { return _moving_trap; }
    // The place of a trap in the trap list, -1 when not in it.
    int trap_index(const TrapLogic& trap) const;
    // A sandworm mother's meal: every trap within radius of pos leaves the round (a moved one is put
    // back first), with a sand-coloured burst and a banner each.
    void eat_traps(Vec2 pos, float radius);

    // --- spells and stone guardians (level_spells.cpp)
    // Every spell a round may hold, in spell-bar order; research decides which the book gets.
    static constexpr std::array<const char*, 9> SPELL_PATHS = {
        "data/spells/lightning",   "data/spells/meteor",         "data/spells/frost_nova",
        "data/spells/repair_rain", "data/spells/shockwave",      "data/spells/war_cry",
        "data/spells/time_warp",   "data/spells/stone_guardian", "data/spells/wrath"};
    // A stone guardian snaps onto a route this close to its centre line.
    static constexpr float GUARDIAN_SNAP = 0.9f;
    // No guardian closer than this to its route's start (the portal).
    static constexpr float GUARDIAN_START = 1.0f;
    std::unique_ptr<SpellBook> spellbook;
    // Standing stone guardians; each keeps its address while it stands (its figure reads it).
    std::vector<std::unique_ptr<StoneGuardian>> guardians;
    // The book's definition with this id; null when the round does not hold it.
    std::shared_ptr<const SpellData> spell(std::string_view id) const;
    // Casts a spell of the book at a ground point (the stone guardian at a distance along a route).
    // False, with the reason in a banner and nothing spent, when it cannot be cast or finds no target.
    bool cast_spell(const std::shared_ptr<const SpellData>& spell, Vec2 point = Vec2(0.0f), float distance = 0.0f,
                    int route = 0);
    // Where a stone guardian dropped at the ground point would stand: the nearest route, the distance
    // on it and the snapped point. False when the point is off the path or too near either end.
    bool guardian_spot(Vec2 point, Vec2& snapped, float& distance, int& route) const;
    float war_cry_left() const { return _war_cry_timer; }
    float war_cry_range() const { return _war_cry_range; }
    float time_warp_left() const { return _time_warp_timer; }
    int meteors_falling() const { return static_cast<int>(_meteors.size()); }
    int craters_burning() const { return static_cast<int>(_craters.size()); }

    // --- fusion and tower effects (level_towers.cpp)
    // What the tower can fuse with: one entry per neighbouring base tower, in build order, with the
    // result (or the pair's label), the price, and whether it can be done now (else the German
    // reason). Empty for a fusion or master tower and for a tower not in the round.
    std::vector<FusionOption> fusion_options(const TowerLogic& tower) const;
    // The one entry for the pair keep and other (partner = other), whether or not they can pair.
    FusionOption fusion_option(const TowerLogic& keep, const TowerLogic& other) const;
    // Pays and fuses two neighbouring base towers at their top level into the pair's fusion or master
    // tower, on keep's cell and in keep's place; other's cell is freed. Returns the new tower, or null
    // with the German reason in `reason` (when given): then nothing is spent and both towers stay.
    TowerLogic* fuse_towers(TowerLogic& keep, TowerLogic& other, std::string* reason = nullptr);
    // One line per tower of this round, sold and destroyed ones included, the most damage first (ties
    // in build order): its name, level, damage dealt and kills.
    std::vector<std::string> tower_summary() const;

    // --- monster abilities (level_abilities.cpp)
    // Summoned and split monsters join only while the round holds fewer than this many monsters, so
    // that no chain of summoners fills the map without end.
    static constexpr int MAX_MONSTERS = 300;

    // --- allies, zombies and zones (level_allies.cpp)
    // The most allies one tower may have when a new zombie is to rise.
    static constexpr int MAX_ZOMBIES = 4;
    // Phoenixes, boulders and zombies in creation order. Gone ones wait in a pool for the next.
    std::vector<std::unique_ptr<Ally>> allies;
    // Ground zones in the order they were laid.
    std::vector<GroundZone> zones;
    // Lays a zone from a hit result. A mine needs its tower and is dropped (false) when the tower
    // already has MAX_MINES lying.
    bool add_zone(const ZoneRecord& zone, TowerLogic* tower = nullptr);
    // A master tower's ally ("phoenix" or "boulder") at the citadel end of route 0; null for another
    // kind or a tower not in the round.
    Ally* spawn_ally(std::string_view kind, TowerLogic& tower);
    // Mines lying that the tower laid.
    int mine_count(const TowerLogic& tower) const;
    // Allies of any kind the tower owns.
    int allies_of(const TowerLogic& tower) const;

    // Unlocked tower definitions, in build-bar order.
    std::vector<std::shared_ptr<const TowerData>> towers_available;
    // 1, 2 or 3 steps per frame of STEP seconds.
    int speed = 1;
    RoundStats stats;

    const PathLine& path() const { return *routes.front(); }
    bool is_over() const { return _game_over; }
    bool is_won() const { return _won; }
    bool is_flawless() const { return _flawless; }
    int stars() const { return _stars; }
    const RoundResult& last_reward() const { return _last_reward; }
    // Seconds of game time simulated so far.
    double game_time() const { return _time; }
    const EnemyData* last_attacker() const { return _last_attacker.get(); }
    // The resume asked for at set-up: whether it restored the round, and why not (German, for the
    // player) when a save was there but refused.
    bool resumed() const { return _resumed; }
    const std::string& resume_refusal() const { return _resume_refusal; }

    // --- end of round (level_end.cpp)
    // The one continue of a round: only after a defeat outside endless mode, once per round.
    bool can_continue() const;
    // Run after a successful rewarded video: the citadel rises with a quarter of its hit points, the
    // monsters at its walls are thrown back, the defeat's runes are taken back. False when not possible.
    bool continue_after_defeat();
    bool has_continued() const { return _continued; }
    // The pause panel's give-up: books a defeat with the waves done so far (once); the screen leaves.
    void give_up();
    // The stage a won round leads to, when it is open; none otherwise.
    std::optional<NextStage> next_stage() const;
    // The stage after the given one when it is open and its map is in the content; none otherwise.
    static std::optional<NextStage> stage_after(int map, int stage);
    // Starts the game session on the next stage (difficulty kept when open there, else "normal");
    // the screen then reloads. False without a next stage.
    bool start_next_stage();
    // After a successful rewarded video: the won round's runes once more. False when already doubled,
    // nothing to double or the round not won.
    bool double_runes();
    bool runes_doubled() const { return _runes_doubled; }

    // Steps of the round run so far (each of STEP seconds when the screen or a tool drives it).
    int64_t steps() const { return _steps; }
    // A hash of the bits of every value the rest of the round depends on: monsters, towers, shots,
    // citadel, gold, waves, timers and the random generators (level_state_hash.cpp).
    uint64_t state_hash() const;

    // --- frame
    // One real frame of the given length: game time advances by it times speed, in whole steps of
    // STEP (a remainder waits for the next frame; a long stall runs at most MAX_STEPS_PER_FRAME).
    void advance(float frame_seconds);
    // One frame at 60 frames per second: exactly speed steps.
    void advance_frame() { advance(STEP); }
    // One step of the round in the fixed order; delta in game seconds.
    void update(float delta);
    // The wave button.
    bool start_next_wave();
    // The speed button (1 to 3 steps per frame) and the pause; a paused round advances no step.
    void set_speed(int value);
    void set_paused(bool value);
    bool is_paused() const { return _paused; }

    // --- replay: every input above that the round took, with its step, and the wave hashes
    const Replay& recording() const { return _replay; }
    // The round so far as a whole replay, ending at this step.
    Replay replay() const;

    // --- building (the drag and the ring menu are the screen's)
    // Pays and places a tower on a free buildable cell; null when the cell or the gold does not allow it.
    TowerLogic* build_tower(const std::shared_ptr<const TowerData>& data, Cell cell);
    bool upgrade_tower(TowerLogic& tower);
    // Credits the sale value, frees the cell and removes the tower; false for a tower not in the round.
    bool sell_tower(TowerLogic& tower);
    // Pays and starts a repair; false while repairing, when undamaged or when the gold is short.
    bool repair_tower(TowerLogic& tower);
    // Switches to the tower's next targeting mode; false for a tower not in the round.
    bool cycle_targeting(TowerLogic& tower);
    // Picks a placed tower up to move it for free: its cell is released and it holds fire until put
    // down. False when the round is over, the tower is not in it or another move is running.
    bool pick_up_tower(TowerLogic& tower);
    // Puts the moved tower on the cell when that cell is buildable (true), else back on its own cell.
    bool put_down_tower(Cell cell);
    // Puts the moved tower back on its own cell.
    void cancel_move();
    // A projectile to launch: a landed one from the round's pool, else a new one. Shots added to
    // `projectiles` return to the pool when they land, so a steady round allocates none.
    std::unique_ptr<Projectile> take_projectile();
    TowerLogic* moving_tower() const { return _moving.get(); }

    // --- citadel, ruins and small obstacles (the ring menu's other actions)
    // Pays the next level and raises the citadel: upgrade sound, new hit points on the HUD, the level
    // banner, a vibration. False at the maximum level, when the gold is short or the round is over.
    bool upgrade_citadel();
    // The ruin standing on the cell, or null (never built there, or cleared already).
    const Ruin* ruin_at(Cell cell) const;
    // Pays the ruin's cost, takes it off the list and frees its cell; false when no ruin stands on the
    // cell any more or the gold is short.
    bool clear_ruin(Cell cell);
    // Pays OBSTACLE_COST and removes the small tree or rock on the cell, which is buildable from then
    // on; false for a cell without one (or cleared already) or when the gold is short.
    bool clear_obstacle(Cell cell);

    // --- monsters
    // Puts a monster into the round (what the waves, summoners and splitting do).
    EnemyLogic* spawn(std::shared_ptr<const EnemyData> data, float at_distance = 0.0f, EnemyLogic* summoner = nullptr,
                      int route = -1, int portal = 0);
    // The one entry for typed damage to a monster: resistances and the monster's factors apply.
    void hit_enemy(EnemyLogic& monster, float amount, int type, bool flash = true);
    // Damage already final; runs the death sequence when it kills.
    void damage_enemy(EnemyLogic& monster, float amount, bool flash = true);
    // Kills outright, through any shield or reduction, then runs the same death sequence.
    void kill_enemy(EnemyLogic& monster);

    // --- towers and messages
    void damage_tower(TowerLogic& tower, float damage, Vec2 from, const std::string& style);
    void banner(const std::string& text, float seconds = 2.0f);

private:
    friend class RoundSave;
    LevelPresenter& _presenter;
    // Elites, lateral offsets, revivals, crystal rain: the round's own draws.
    engine::Pcg32 _rng;
    // Route choice has a generator of its own.
    engine::Pcg32 _route_rng;
    std::vector<int> _route_candidates;     // reused per spawn
    std::vector<RouteTower> _route_towers;  // reused per spawn
    bool _game_over = false;
    bool _won = false;
    bool _flawless = true;
    int _stars = 0;
    bool _boss_story_done = false;
    bool _continued = false;
    // The result of the current ending is booked; a continue opens the round for one more booking.
    bool _booked = false;
    bool _runes_doubled = false;
    bool _resumed = false;
    // Within a step's wave release: a wave beginning now is saved part-way through the step.
    bool _in_step = false;
    // The resumed save was written part-way through a step; its wave start finishes that step.
    bool _resume_mid_step = false;
    std::string _resume_refusal;
    bool _boss_story_pending = false;
    bool _boss_shown = false;
    // Research bonus on kill gold, read once at set-up.
    double _gold_bonus = 0.0;
    double _time = 0.0;
    int64_t _steps = 0;
    bool _paused = false;
    Replay _replay;
    // The wave whose start the replay has checked last.
    int _checked_wave = 0;
    // Game time owed to the simulation, below one step.
    double _step_debt = 0.0;
    RoundResult _last_reward;
    std::shared_ptr<const EnemyData> _last_attacker;
    // Definitions announced in wave banners, and definitions spawned this round.
    std::vector<const EnemyData*> _seen;
    std::vector<const EnemyData*> _seen_all;
    float _war_cry_timer = 0.0f;
    float _war_cry_range = 1.0f;
    float _time_warp_timer = 0.0f;
    float _sandstorm_timer = 0.0f;
    float _menu_timer = 0.0f;
    float _contagion_timer = 0.25f;
    // The tower being moved; held so that its cell can be taken back even after it left the round.
    std::shared_ptr<TowerLogic> _moving;
    // What the wave button shows; the text is rebuilt only when one of these changes.
    int _button_state = -1, _button_wave = -1, _button_seconds = -1;

    // Monsters killed this step wait here until the next step, so that pointers held during the step
    // stay valid; then they are reused for new spawns.
    std::vector<std::unique_ptr<EnemyLogic>> _dying;
    std::vector<std::unique_ptr<EnemyLogic>> _free_enemies;
    std::vector<std::unique_ptr<EnemyLogic>> _owned;
    std::vector<std::unique_ptr<Projectile>> _free_projectiles;

    // Split pieces and chain explosions wait until the current step is done.
    struct PendingSpawn {
        std::shared_ptr<const EnemyData> data;
        float distance = 0.0f;
        int route = 0;
        // A lich's minions count towards their summoner (when it still stands at the end of the step).
        EnemyLogic* summoner = nullptr;
    };
    struct PendingArea {
        Vec2 centre{0.0f};
        float radius = 0.0f;
        float amount = 0.0f;
    };
    std::vector<PendingSpawn> _pending_spawns;
    std::vector<PendingArea> _pending_areas;

    // Reused per step so that a steady frame allocates nothing.
    std::vector<EnemyLogic*> _alive;
    std::vector<EnemyLogic*> _walk;
    std::vector<EnemyLogic*> _area_walk;
    std::vector<EnemyLogic*> _extra_targets;
    std::vector<TowerLogic*> _tower_list;
    std::vector<std::shared_ptr<TowerLogic>> _tower_walk;
    std::vector<DotTick> _ticks;
    TargetIndex _index;

    // --- traps on the routes (level_traps.cpp)
    TrapLogic* _moving_trap = nullptr;
    // Reused per trap and frame.
    std::vector<TrapEvent> _trap_events;
    std::vector<RouteTrap> _route_traps;
    // The worn-out banner's text, kept so that writing it allocates nothing.
    std::string _trap_banner;
    void _load_traps();
    TrapResearch _trap_research(const TrapData& data) const;
    // Sets the trap's route, distance and position on that route.
    void _place_trap(TrapLogic& trap, float distance, int route);
    void _trap_fx(TrapLogic& trap, const TrapEvent& event);
    void _record_trap(ReplayAction::Kind kind, int trap, std::string data = {}, int route = 0, float distance = 0.0f);
    void _forget_in_traps(const EnemyLogic& monster);
    // Puts a saved trap back for free (no spot or spacing test).
    TrapLogic* _restore_trap(const std::shared_ptr<const TrapData>& data, float distance, int route, int level,
                             float durability, float invested);
    // The traps as route choice weighs them.
    const std::vector<RouteTrap>& _traps_for_routes();

    // --- spell book and stone guardians (level_spells.cpp)
    // A meteor on its way down; it lands when its time is up.
    struct FallingMeteor {
        std::shared_ptr<const SpellData> spell;
        Vec2 point{0.0f};
        float time_left = 0.0f;
        // Research level of the spell it came from (small meteors have none).
        int level = 0;
    };
    // The burning ground a strong meteor leaves; it burns what stands on it every half second.
    struct BurningCrater {
        int id = 0;
        Vec2 point{0.0f};
        float radius = 0.0f;
        float dps = 0.0f;
        float next_tick = 0.0f;
        int ticks_left = 0;
    };
    std::vector<FallingMeteor> _meteors;
    std::vector<BurningCrater> _craters;
    int _next_crater = 1;
    // Reused per cast and step so that a steady round allocates nothing.
    std::vector<EnemyLogic*> _spell_targets;
    std::vector<EnemyLogic*> _spell_struck;
    std::vector<EnemyLogic*> _spell_walk;
    // Fallen guardians, kept for the next cast.
    std::vector<std::unique_ptr<StoneGuardian>> _free_guardians;
    // Read from research once at set-up (it does not change during a round), per spell of the book:
    // the boosted copy, the research level and the sound's name.
    std::vector<std::shared_ptr<const SpellData>> _spell_boosted;
    std::vector<int> _spell_levels;
    std::vector<std::string> _spell_sounds;
    // The split-off meteors of a strong meteor: no research level, so they neither burn nor split.
    std::shared_ptr<const SpellData> _small_meteor;
    float _mana_research = 1.0f;
    float _shockwave_research = 1.0f;
    void _build_spellbook();
    void _spell_effect(const SpellData& spell, int level, Vec2 point, float distance, int route);
    void _bolt_jumps(EnemyLogic* first, float damage, int type, int jumps);
    void _drop_meteor(const std::shared_ptr<const SpellData>& spell, Vec2 point, int level);
    void _meteor_impact(const FallingMeteor& meteor);
    void _cast_repair(const SpellData& spell, int level, Vec2 point);
    void _cast_guardian(const SpellData& spell, int level, float distance, int route);
    void _place_guardian(float distance, int route, float hp, float seconds);
    void _update_meteors(float delta);
    void _update_craters(float delta);
    void _hash_spells(engine::StateHasher& h) const;
    void _record_spell(const SpellData& spell, Vec2 point, float distance, int route);
    std::shared_ptr<const SpellData> _spell_boosted_of(const SpellData& spell) const;

    // --- fusion, super shots, auras and contagion (level_towers.cpp)
    // The tower whose hit result is being applied: damage and kills it causes are counted for it.
    TowerLogic* _credit = nullptr;
    TowerResearch _research_for(const TowerData& data) const;
    // Counts a monster's lost hit points (and its death) for the tower being credited.
    void _credit_damage(float hp_lost);
    void _credit_kill();
    // Towers sold or destroyed this round keep their line in the end panel's list.
    struct GoneTower {
        std::shared_ptr<const TowerData> data;
        const char* level_name;
        int level;
        float damage;
        int kills;
    };
    std::vector<GoneTower> _gone_towers;
    void _remember_gone(const TowerLogic& tower);

    // --- monster abilities (level_abilities.cpp)
    // Reused every step: the events of one monster, the towers as the monsters see them (in build
    // order, the same order as _ability_keep, which holds each alive through the step) and the walk.
    std::vector<AbilityEvent> _ability_events;
    std::vector<AbilityTower> _ability_towers;
    std::vector<std::shared_ptr<TowerLogic>> _ability_keep;
    std::vector<EnemyLogic*> _ability_walk;
    void _on_enemy_event(EnemyLogic& monster, const AbilityEvent& event);
    // The tower an event names, when it is still in the round; null otherwise.
    TowerLogic* _event_tower(const AbilityEvent& event);
    int _route_of(const PathLine* path) const;

    // --- allies, zombies and ground zones (level_allies.cpp)
    std::vector<std::unique_ptr<Ally>> _free_allies;
    // Reused per step: what the zones and allies ask of the round, and the master towers walked.
    std::vector<ZoneEvent> _zone_events;
    std::vector<AllyEvent> _ally_events;
    std::vector<std::shared_ptr<TowerLogic>> _master_walk;
    // Where each monster of the frame's alive list stands, found once for all zones and allies.
    std::vector<Vec2> _alive_at;
    void _locate_alive();
    Ally& _take_ally();
    std::shared_ptr<TowerLogic> _shared_tower(const TowerLogic* tower) const;
    // A poisoned servant of a plague tower rises as its zombie (while the tower has room).
    void _spawn_zombie(EnemyLogic& dead);
    // A monster left the round: allies and zones let go of it.
    void _forget_monster(const EnemyLogic& dead);
    void _update_masters(float delta);
    void _update_allies(float delta);

    // --- set-up (level.cpp)
    void _load_content();
    void _build_routes();
    void _build_citadel();
    void _connect();
    void _start_replay();
    void _record(ReplayAction::Kind kind, int tower = -1, Cell cell = {0, 0}, std::string data = {}, int value = 0);
    int _place_of(const TowerLogic& tower) const;
    // The content path the round loaded a tower definition from.
    std::string _path_of(const TowerData& data) const;
    // One step without the replay's bookkeeping.
    void _step(float delta);
    // What follows the wave release in a step.
    void _rest_of_step(float delta);

    // --- frame steps, in frame order (level.cpp; traps, spells, towers, abilities and allies in their
    // own level_*.cpp)
    void _release_waves(float delta);
    void _update_spellbook(float delta);
    void _hold_guardians(float delta);
    void _update_tower_modifiers(float delta);
    void _update_map_mechanics(float delta);
    void _update_tower_ranges();
    // False when the citadel fell: the frame ends.
    bool _move_monsters(float delta);
    void _update_abilities(float delta);
    void _update_traps(float delta);
    void _update_zones(float delta);
    void _update_aim_markers(float delta);
    void _update_masters_and_allies(float delta);
    void _spread_contagion(float delta);
    void _tick_dots(float delta);
    void _update_boss_bar();
    void _update_citadel(float delta);
    void _test_long_press(float delta);
    void _refresh_ring_menu(float delta);
    void _follow_selection();
    void _towers_act(float delta);
    void _fly_projectiles(float delta);
    void _finish_step();

    // --- spawning and waves (level.cpp)
    EnemyLogic* _spawn(std::shared_ptr<const EnemyData> data, float at_distance, EnemyLogic* summoner, int route,
                       int portal);
    int _choose_route(const EnemyData& data, int portal);
    void _on_wave_started(int number);
    void _update_wave_ui();
    void _update_wave_button();

    // --- shots, hits and deaths (level_hits.cpp)
    void _fire(const std::shared_ptr<TowerLogic>& tower, EnemyLogic* target);
    void _shoot_at(const std::shared_ptr<TowerLogic>& tower, EnemyLogic* target);
    void _instant_hit(TowerLogic& tower, EnemyLogic* target);
    void _on_projectile_arrived(Projectile& shot);
    void _super_shot(TowerLogic& tower, EnemyLogic* target);
    void _show_hit_fx(const HitResult& result, TowerLogic& tower, Vec3 from);
    void _apply_attack(const HitResult& result, TowerLogic* tower);
    void _area_damage(Vec2 centre, float radius, float amount, int type);
    // Revival, after-effects and reward of a monster whose hit points just reached 0.
    void _death_sequence(EnemyLogic& monster);
    void _on_enemy_death(EnemyLogic& monster);
    void _remove_enemy(EnemyLogic& monster);
    void _tower_hit(TowerLogic& tower, float damage, Vec2 from, const std::string& style);
    void _destroy_tower(TowerLogic& tower);
    void _crystal_rain();
    void _on_citadel_damaged(float amount);

    // --- end of round (level_hits.cpp, level_end.cpp)
    void _resume_or_clear();
    // Puts a saved tower back for free; null when its cell cannot take it.
    TowerLogic* _restore_tower(const std::shared_ptr<const TowerData>& data, Cell cell, int level, float hp,
                               float invested, int targeting, std::optional<Vec2> aim);
    void _check_victory();
    void _on_defeat();
    void _finish_round(bool won, int stars, int waves_done);
    std::string _defeat_tip() const;

    Vec3 _at(Vec2 ground, float height) const { return {ground.x, height, ground.y}; }
};

}  // namespace eld
