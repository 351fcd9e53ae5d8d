#pragma once
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace eld {

class Level;
class TowerData;
class TowerLogic;

// A simple greedy player for the headless simulator: it builds the best-value tower it can afford
// on the free cell that covers most route length, upgrades when it cannot build, and starts the
// first wave. It plays through the round's public operations only, like a player would.
class BuildBot {
public:
    // Seconds of game time between two decisions.
    static constexpr float THINK_INTERVAL = 0.25f;
    // Route samples are this far apart.
    static constexpr float SAMPLE_STEP = 0.25f;
    // A cell must see at least this much route length to be worth a tower.
    static constexpr float MIN_COVERAGE = 1.5f;
    // One trap for every this many towers built, laid where the route is closest to the citadel.
    static constexpr int TOWERS_PER_TRAP = 3;

    explicit BuildBot(Level& level);

    // Called once per step before the round's update; acts every THINK_INTERVAL.
    void think(float delta);
    int built() const { return _built; }
    int upgraded() const { return _upgraded; }
    int cast() const { return _cast; }
    int traps_laid() const { return _traps; }
    // Seconds to the next decision; with set_state a bot picks up where a saved one stopped.
    float timer() const { return _timer; }
    void set_state(float timer, int built, int upgraded) {
        _timer = timer;
        _built = built;
        _upgraded = upgraded;
    }

    // Damage per second a tower definition promises at a level, splash and chains valued extra.
    static float value_dps(const TowerData& data, int level);

private:
    Level& _level;
    float _timer = 0.0f;
    int _built = 0;
    int _upgraded = 0;
    int _cast = 0;
    int _traps = 0;
    // Route sample points of every route.
    std::vector<Vec2> _samples;
    // Per available tower (build-bar order), the route length each cell's tower would cover.
    std::vector<std::vector<float>> _cell_cover;

    // Route length within range of a point.
    float _coverage(Vec2 p, float range) const;
    bool _try_build();
    bool _try_upgrade();
    // Spells: the meteor where most monsters crowd, lightning on the one nearest the citadel, the
    // emergency spell when the citadel is low. Nothing is cast without a monster to hit.
    bool _try_cast();
    bool _try_trap();
};

}  // namespace eld
