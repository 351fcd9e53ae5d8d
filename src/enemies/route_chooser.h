#pragma once
// Which route a monster entering the map takes, when its portal starts several.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace eld {

class EnemyData;
class PathLine;

// A trap as route choice sees it: the route it was placed on (-1 when the map has one route) and where.
struct RouteTrap {
    int route = -1;
    Vec2 pos{0.0f};
};

// A tower as route choice sees it; the round fills these from its towers.
struct RouteTower {
    Vec2 pos{0.0f};
    float reach = 0.0f;
    float damage_per_second = 0.0f;
    // A ruin neither threatens a route nor draws tower breakers.
    bool standing = true;
};

// Most monsters avoid danger, fast ones take the shortest way, tower breakers seek towers, and a share
// walks a random route so that not all walk alike. Stateless.
class RouteChooser {
public:
    using Routes = std::vector<std::shared_ptr<const PathLine>>;
    using Towers = std::vector<RouteTower>;

    static constexpr float FAST = 2.4f;           // definition speed from which a monster counts as fast
    static constexpr float ADJACENT = 1.6f;       // towers this close to a route stand right beside it
    static constexpr double RANDOM_CHANCE = 0.2;  // share of monsters that pick at random
    static constexpr float TRAP_DANGER = 8.0f;    // a trap weighs like a tower of 8 damage per second

    // Damage per second of the standing towers that reach the route, plus the traps on it.
    static float danger(int route, const Routes& routes, const Towers& towers, std::span<const RouteTrap> traps);
    // Standing towers right beside the route.
    static int adjacent_towers(const PathLine& route, const Towers& towers);
    // One of the candidates (route 0 when there are none).
    static int choose(const EnemyData& definition, std::span<const int> candidates, const Routes& routes,
                      const Towers& towers, std::span<const RouteTrap> traps, engine::Pcg32& generator);
};

}  // namespace eld
