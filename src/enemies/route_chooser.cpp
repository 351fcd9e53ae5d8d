/*
 * Scores every candidate route for one monster and returns the number of the best. The monster's
 * definition picks the formula in choose(): tower attackers count the towers beside a route, fast
 * monsters look at length alone, and the rest weigh danger() against a small cost for length.
 * Nothing is kept between calls; the passed generator is what changes.
 */
#include "src/enemies/route_chooser.h"

#include "src/enemies/enemy_data.h"
#include "src/map/path_line.h"

namespace eld {

namespace {

// A trap without a route (single-route map) counts for a route it lies on.
constexpr float TRAP_ON_ROUTE = 0.5f;

// Out-of-range numbers and null entries give 0, so choose() can pass candidate numbers unchecked.
float route_length(const RouteChooser::Routes& routes, int route) {
    if (route < 0 || route >= static_cast<int>(routes.size()) || !routes[static_cast<size_t>(route)]) return 0.0f;
    return routes[static_cast<size_t>(route)]->length();
}

}  // namespace

float RouteChooser::danger(int route, const Routes& routes, const Towers& towers, std::span<const RouteTrap> traps) {
    if (route < 0 || route >= static_cast<int>(routes.size()) || !routes[static_cast<size_t>(route)]) return 0.0f;
    const PathLine& line = *routes[static_cast<size_t>(route)];
    float sum = 0.0f;
    for (const auto& tower : towers) {
        // A tower counts once in full, however long the route stays within its reach.
        if (tower.standing && line.closest(tower.pos).y <= tower.reach) sum += tower.damage_per_second;
    }
    for (const RouteTrap& trap : traps) {
        // A numbered trap is matched by number alone; its position matters only when the number is
        // negative.
        const bool on_route = trap.route >= 0 ? trap.route == route : line.closest(trap.pos).y < TRAP_ON_ROUTE;
        if (on_route) sum += TRAP_DANGER;
    }
    return sum;
}

int RouteChooser::adjacent_towers(const PathLine& route, const Towers& towers) {
    int count = 0;
    for (const auto& tower : towers)
        if (tower.standing && route.closest(tower.pos).y <= ADJACENT) ++count;
    return count;
}

int RouteChooser::choose(const EnemyData& definition, std::span<const int> candidates, const Routes& routes,
                         const Towers& towers, std::span<const RouteTrap> traps, engine::Pcg32& generator) {
    if (candidates.empty()) return 0;
    // Returns before any draw, so a lone candidate leaves the generator where it was.
    if (candidates.size() == 1) return candidates.front();
    if (generator.next_unit() < RANDOM_CHANCE) return candidates[generator.next_u32() % candidates.size()];

    int best = candidates.front();
    double best_score = 0.0;
    bool first = true;
    for (int route : candidates) {
        const double length = route_length(routes, route);
        double score = 0.0;
        if (definition.tower_attack > 0) {
            const bool known =
                route >= 0 && route < static_cast<int>(routes.size()) && routes[static_cast<size_t>(route)];
            const int beside = known ? adjacent_towers(*routes[static_cast<size_t>(route)], towers) : 0;
            // One tower outweighs 100 of length: two towers on a route of 40 give 20 - 4 = 16, one
            // on a route of 20 gives 10 - 2 = 8.
            score = beside * 10.0 - length * 0.1;
        } else if (definition.speed >= FAST) {
            score = -length;
        } else {
            // One trap (8) costs as much as 160 of length.
            score = -danger(route, routes, towers, traps) - length * 0.05;
        }
        // The noise stays within half a point, so it only reorders routes whose scores are that
        // close.
        score += generator.uniform_real(0.0, 0.5);
        // Strictly greater: on an exact tie the earlier candidate stays.
        if (first || score > best_score) {
            best = route;
            best_score = score;
            first = false;
        }
    }
    return best;
}

}  // namespace eld
