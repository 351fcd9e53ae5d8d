#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "src/waves/wave_set.h"

namespace eld::engine {
class StateHasher;
}

namespace eld {

// Plays a wave set through time: a build phase without limit, each wave's groups released over
// time, a fixed countdown to the next wave, and the end once the last wave is released. The round
// calls update every frame and spawns what it returns.
//
// Notification: wave_started(number) is called when a wave begins, after current holds its number
// (from start_next, also when update's countdown starts the next wave, after that update's release
// list was fixed). It may stay empty; a round that polls can compare current between frames instead.
//
// A saved round is restored by setting current to the saved wave - 1 and state to BUILD; the next
// start_next plays the saved wave again from its start.
class WaveRunner {
public:
    enum State { BUILD = 0, SPAWNING = 1, COUNTDOWN = 2, FINISHED = 3 };

    // A null set plays as an empty one (start_next refuses, nothing is released).
    explicit WaveRunner(std::shared_ptr<WaveSet> set);

    // The set being played; in endless mode the runner appends to it.
    std::shared_ptr<WaveSet> waves;
    State state = BUILD;
    // Number of the current wave, counted from 1; 0 = no wave yet.
    int current = 0;
    // Seconds left in COUNTDOWN.
    float countdown = 0.0f;
    // The portal of each monster released by the last update, in release order.
    std::vector<int> last_portals;
    // Region for which endless waves are made; 0 = not endless.
    int endless_map = 0;
    // Makes endless wave `number` of region `map`; wired by the round to the endless generator.
    std::function<WaveData(int map, int number)> make_endless_wave;

    std::function<void(int number)> wave_started;

    int total() const;
    // The wave after the current one, or null.
    const WaveData* next_wave() const;
    // The wave being played, or null before the first.
    const WaveData* current_wave() const;
    float hp_factor(int wave_number) const;
    bool can_start_next() const { return state == BUILD || state == COUNTDOWN; }
    bool start_next();
    bool all_spawned() const { return state == FINISHED; }
    // Returns the definitions released in this step, in release order (portals in last_portals).
    // The returned list is reused by the next call.
    const std::vector<std::shared_ptr<EnemyData>>& update(float delta);
    // Seconds since the current wave started.
    float wave_time() const { return _wave_time; }

    // 3 if flawless or hp_ratio > 0.8; else 2 if hp_ratio > 0.4; else 1.
    static int stars(float hp_ratio, bool flawless);
    // Folds every value that a later step reads into the hash.
    void hash_state(engine::StateHasher& hash) const;

private:
    float _wave_time = 0.0f;
    // Per group of the current wave, how many were released so far.
    std::vector<int> _released;
    std::vector<std::shared_ptr<EnemyData>> _result;
};

}  // namespace eld
