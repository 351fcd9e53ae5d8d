// Monsters walking under slows and damage over time, and the wave runner over a whole set.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/content_overlay.h"
#include "engine/core/random.h"
#include "engine/core/record_reader.h"
#include "src/core/damage.h"
#include "src/enemies/enemy_abilities.h"
#include "src/enemies/enemy_logic.h"
#include "src/waves/wave_runner.h"

using namespace eld;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The route is shared and const, so the whole herd walks one copy of it.
std::shared_ptr<const PathLine> winding_route(int points) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points; ++i) pts.emplace_back(i * 1.0f, 14.0f + 4.0f * std::sin(i * 0.45f));
    return std::make_shared<PathLine>(std::move(pts));
}

// Re-applies effects as towers would: every monster carries some mix of slow, burn and poison.
void hit_with_effects(EnemyLogic& e, int i) {
    // The pattern repeats every 12 indexes: 0 gets a slow of 0.3 and burn, 2 a slow of 0.5, 9 burn
    // and poison, 7 nothing. Slow needs an even index and poison an odd one, so those two never
    // meet.
    if (i % 2 == 0) e.apply_slow(0.3f + 0.1f * (i % 3), 1.8f);
    if (i % 3 == 0) e.apply_dot("burn", 6.0f, 3.0f, Damage::MAGIC);
    if (i % 4 == 1) e.apply_dot("poison", 4.0f, 4.0f, Damage::PHYSICAL);
}

void BM_EnemyFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto route = winding_route(40);
    Vec2 citadel = route->points().back();
    auto goblin = std::make_shared<EnemyData>();
    goblin->max_hp = 1.0e9f;  // nobody dies: the herd stays the same size
    goblin->speed = 1.6f;
    // A fixed seed gives the same herd in every run, so results can be compared.
    engine::Pcg32 rng(11);
    std::vector<EnemyLogic> enemies;
    enemies.reserve(count);
    for (int i = 0; i < count; ++i) {
        enemies.emplace_back(goblin, route, citadel, 2.6f, 1.0f, static_cast<float>(rng.uniform_real(-0.55, 0.55)));
        // Starts are spread along the route but keep out of its last 4 units, so the herd does not
        // begin at the citadel.
        enemies.back().distance = static_cast<float>(rng.uniform_real(0.0, route->length() - 4.0));
        hit_with_effects(enemies.back(), i);
    }
    std::vector<DotTick> ticks;
    ticks.reserve(4);
    int frame = 0;
    float citadel_damage = 0.0f;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < count; ++i) {
            EnemyLogic& e = enemies[i];
            citadel_damage += e.update(FRAME);
            // One list serves all monsters. Clearing it keeps its memory, so the loop does not
            // allocate a new list for each monster.
            ticks.clear();
            e.tick_dots(FRAME, ticks);
            // The ticks carry only an amount and a type. The damage is dealt here, after
            // resistance and both of the monster's multipliers.
            for (const DotTick& t : ticks)
                e.take_damage(Damage::after_resist(t.amount, t.type, e.armor(), e.magic_resist()) *
                              e.damage_taken_mult() * e.type_mult(t.type));
            // Sending arrivals back by their whole distance keeps the herd walking instead of
            // gathering at the citadel.
            if (e.state == EnemyLogic::ATTACKING) e.knock_back(e.distance);  // back to the portal
            // Adding the index spreads the hits out: each monster is hit once in 60 frames, so of
            // 500 only 8 or 9 are hit in any one frame.
            if ((frame + i) % 60 == 0) hit_with_effects(e, i);
        }
        // Using the sum keeps the compiler from dropping the updates that feed it.
        benchmark::DoNotOptimize(citadel_damage);
    }
    // Counts monster updates, not frames: 1000 frames of 500 monsters in 0.05 s come out as 100
    // ns.
    state.counters["ns_per_monster"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnemyFrame)->Arg(500);

// The same herd with abilities and attacks on towers: healers, regenerators, burrowers, ghosts,
// cursers, summoners, melee and ranged tower breakers, with twenty towers beside the route. The
// events go into one reused list, as in the round.
void BM_EnemyFrameWithAbilities(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto route = winding_route(40);
    Vec2 citadel = route->points().back();
    // Each call makes a separate record, so one kind can be changed below without touching the
    // others.
    auto base = [](const char* ability, int attack) {
        auto d = std::make_shared<EnemyData>();
        d->max_hp = 1.0e9f;
        d->speed = 1.6f;
        d->ability = ability;
        d->ability_power = 5.0f;
        d->ability_period = 3.0f;
        d->tower_attack = attack;
        d->tower_damage = 0.001f;  // towers stand for the whole run
        return d;
    };
    auto grunt = base("", 0);
    std::vector<std::shared_ptr<EnemyData>> kinds = {
        base("", 0),      base("heal", 0),   base("regen", 0), base("burrow", 0), base("stealth", 0),
        base("curse", 0), base("summon", 0), base("sting", 1), base("", 2),       base("", 3)};
    // Index 6 is the "summon" entry of the list above, so this number must follow if the order of
    // the kinds changes.
    kinds[6]->spawn = grunt;
    kinds[6]->spawn_count = 2;
    std::vector<AbilityTower> towers;
    for (int i = 0; i < 20; ++i) {
        // Each tower stands at the middle of one of twenty equal stretches, the first at 2.5% of
        // the route and the last at 97.5%, on alternating sides.
        const Vec2 p = route->position_at(route->length() * (float(i) + 0.5f) / 20.0f);
        towers.push_back({p + Vec2(0.0f, i % 2 ? 1.2f : -1.2f), true, false, i % 5 == 0, i % 7 == 0});
    }
    engine::Pcg32 rng(11);
    std::vector<EnemyLogic> enemies;
    enemies.reserve(count);
    std::vector<EnemyLogic*> others;
    for (int i = 0; i < count; ++i) {
        // Kinds are dealt out in turn, so 500 monsters give 50 of each of the ten.
        enemies.emplace_back(kinds[size_t(i) % kinds.size()], route, citadel, 2.6f, 1.0f,
                             static_cast<float>(rng.uniform_real(-0.55, 0.55)));
        enemies.back().distance = static_cast<float>(rng.uniform_real(0.0, route->length() - 4.0));
        // Random timers within the 3.0 period keep the abilities from all firing in the same
        // frame.
        enemies.back().ability_timer = static_cast<float>(rng.uniform_real(0.0, 3.0));
        hit_with_effects(enemies.back(), i);
    }
    // Pointers are taken only once the vector is full, since growing it would move the monsters
    // and leave them dangling.
    for (auto& e : enemies) others.push_back(&e);
    std::vector<DotTick> ticks;
    ticks.reserve(4);
    std::vector<AbilityEvent> events;
    events.reserve(64);
    int frame = 0;
    float citadel_damage = 0.0f;
    size_t handled = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < count; ++i) {
            EnemyLogic& e = enemies[i];
            citadel_damage += e.update(FRAME);
            events.clear();
            EnemyAbilities::update(e, FRAME, others, towers, events);
            // Events are counted and then dropped. A summon therefore adds no monster here, which
            // keeps the herd's size fixed and the pointers in others valid.
            handled += events.size();
            ticks.clear();
            e.tick_dots(FRAME, ticks);
            for (const DotTick& t : ticks)
                e.take_damage(Damage::after_resist(t.amount, t.type, e.armor(), e.magic_resist()) *
                              e.damage_taken_mult() * e.type_mult(t.type));
            if (e.state == EnemyLogic::ATTACKING) e.knock_back(e.distance);  // back to the portal
            if ((frame + i) % 60 == 0) hit_with_effects(e, i);
        }
        benchmark::DoNotOptimize(citadel_damage);
        benchmark::DoNotOptimize(handled);
    }
    // An average for the whole herd in one frame, not for one monster.
    state.counters["events_per_frame"] = static_cast<double>(handled) / static_cast<double>(state.iterations());
    state.counters["ns_per_monster"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnemyFrameWithAbilities)->Arg(500);

// A whole 15-wave set played at 60 frames per second, the next wave started as soon as allowed.
void BM_WaveRunnerWholeSet(benchmark::State& state) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    auto set = engine::load_record<WaveSet>("data/waves/map_01_waves");
    // Checked before the timed loop, so missing or short data is reported as an error instead of
    // being dereferenced or timed as a smaller set.
    if (!set || set->waves.size() < 15) {
        state.SkipWithError("data/waves/map_01_waves missing");
        return;
    }
    int64_t frames = 0, released = 0;
    for (auto _ : state) {
        // A runner plays its set once, so each pass builds a new one on the shared set, and that
        // cost is timed too.
        WaveRunner runner(set);
        // Called once per pass. From here only update() moves the runner on, until all_spawned()
        // ends the loop.
        runner.start_next();
        while (!runner.all_spawned()) {
            released += static_cast<int64_t>(runner.update(FRAME).size());
            ++frames;
        }
        benchmark::DoNotOptimize(released);
    }
    state.counters["frames_per_set"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    // One iteration is a whole set, so the time is divided by the frames counted over all passes,
    // not by the iterations.
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaveRunnerWholeSet);

}  // namespace
