#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "src/waves/wave_set.h"

namespace eld {

// The waves of a region's endless mode, made on demand: the region's monsters and all earlier ones,
// more and more of them, a mini-boss every fifth wave and a boss every tenth. The same region and
// wave number always give the same wave, so a resumed endless round can regenerate its waves.
class EndlessWaves {
public:
    static constexpr float HP_PER_WAVE = 0.07f;

    // A set holding wave 1 only; the runner asks for the rest as the round goes on.
    static std::shared_ptr<WaveSet> make_set(int map, int portals = 1);
    // Wave `number` of region `map`, its groups spread over `portals` portals.
    static WaveData make_wave(int map, int number, int64_t seed_base = 0, int portals = 1);
    // Every monster met by region `map` of the given rank, in bestiary order, without the monsters
    // that only arise from others.
    static std::vector<std::shared_ptr<EnemyData>> _pool(int map, int rank);
};

}  // namespace eld
