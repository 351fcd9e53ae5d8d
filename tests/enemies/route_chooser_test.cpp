#include "src/enemies/route_chooser.h"

#include <gtest/gtest.h>

#include "src/enemies/enemy_data.h"
#include "src/map/path_line.h"

using namespace eld;

namespace {

// Route 0 is 30 long along y = 0, route 1 is 40 long along y = 10.
RouteChooser::Routes two_routes() {
    return {std::make_shared<PathLine>(std::vector<Vec2>{{0, 0}, {30, 0}}),
            std::make_shared<PathLine>(std::vector<Vec2>{{0, 10}, {40, 10}})};
}

// A tower of 10 damage per second with reach 3.
RouteTower tower_at(Vec2 pos) { return {pos, 3.0f, 10.0f, true}; }

// Share of 2000 choices that fell on the route, from one seeded generator.
double share_of(int route, const EnemyData& monster, const RouteChooser::Towers& towers) {
    const auto routes = two_routes();
    const int candidates[] = {0, 1};
    engine::Pcg32 rng(11);
    int hits = 0;
    for (int i = 0; i < 2000; ++i)
        hits += RouteChooser::choose(monster, candidates, routes, towers, {}, rng) == route ? 1 : 0;
    return hits / 2000.0;
}

}  // namespace

// The preferred route wins every non-random choice (80 %) and half the random ones (10 %).
TEST(RouteChooserTest, EachKindOfMonsterPrefersItsRoute) {
    EnemyData walker;
    EnemyData fast;
    fast.speed = RouteChooser::FAST;
    EnemyData breaker;
    breaker.tower_attack = EnemyData::ATTACK_MELEE;
    auto ruin = tower_at({15, 1});  // beside and reaching the shorter route
    ruin.standing = false;
    auto far_ruin = tower_at({15, 11});  // beside the longer route
    far_ruin.standing = false;

    struct Case {
        const char* name;
        const EnemyData* monster;
        RouteChooser::Towers towers;
        int preferred;
    };
    const Case cases[] = {
        {"no defences: the shorter", &walker, {}, 0},
        {"a tower on the shorter: the safer", &walker, {tower_at({15, 1})}, 1},
        {"fast ignores the tower: the shorter", &fast, {tower_at({15, 1})}, 0},
        {"breaker seeks two towers beside the longer", &breaker, {tower_at({10, 11}), tower_at({20, 9})}, 1},
        {"a ruin is no danger", &walker, {ruin}, 0},
        {"a ruin is not a target for a breaker", &breaker, {far_ruin}, 0},
    };
    for (const Case& c : cases) {
        const double share = share_of(c.preferred, *c.monster, c.towers);
        EXPECT_GT(share, 0.87) << c.name;
        EXPECT_LT(share, 0.93) << c.name;
    }
}

TEST(RouteChooserTest, DangerCountsReachingTowersAndTrapsOnTheRoute) {
    const auto routes = two_routes();
    const RouteChooser::Towers towers = {tower_at({15, 2.5f}), tower_at({15, 4.0f})};  // reaches / falls short
    EXPECT_FLOAT_EQ(RouteChooser::danger(0, routes, towers, {}), 10.0f);

    const RouteTrap traps[] = {{1, {5, 10}}, {-1, {8, 0.4f}}, {-1, {8, 0.6f}}};
    EXPECT_FLOAT_EQ(RouteChooser::danger(1, routes, {}, traps), 8.0f);  // its own route only
    EXPECT_FLOAT_EQ(RouteChooser::danger(0, routes, {}, traps), 8.0f);  // unrouted and within 0.5
    EXPECT_EQ(RouteChooser::adjacent_towers(*routes[0], towers), 0);
    EXPECT_EQ(RouteChooser::adjacent_towers(*routes[0], {tower_at({3, 1.5f})}), 1);
}

TEST(RouteChooserTest, NoneOrOneCandidate) {
    const auto routes = two_routes();
    EnemyData walker;
    engine::Pcg32 rng(3);
    EXPECT_EQ(RouteChooser::choose(walker, {}, routes, {}, {}, rng), 0);
    const int only[] = {1};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(RouteChooser::choose(walker, only, routes, {}, {}, rng), 1);
}

// How length weighs against danger and against towers to break: a walker gives 0.05 per unit of
// length for 1 damage per second, a tower breaker 0.1 per unit for 10 per tower beside the way.
TEST(RouteChooserTest, LengthWeighsAgainstDangerAndTowersBeside) {
    EnemyData walker;
    EnemyData breaker;
    breaker.tower_attack = EnemyData::ATTACK_RANGED;
    struct Case {
        const char* name;
        const EnemyData* monster;
        float length_a, length_b;
        RouteChooser::Towers towers;  // beside route 0 (y = 0)
        int preferred;
    };
    const RouteChooser::Towers one = {tower_at({5, 1})};
    const RouteChooser::Towers two = {tower_at({5, 1}), tower_at({10, -1})};
    const Case cases[] = {
        {"10 per second outweighs 150 units", &walker, 30, 180, one, 1},
        {"but not 250 units", &walker, 30, 280, one, 0},
        {"two towers beside outweigh 150 units", &breaker, 300, 150, two, 0},
        {"but not 250 units", &breaker, 300, 50, two, 1},
    };
    for (const Case& c : cases) {
        const RouteChooser::Routes routes = {std::make_shared<PathLine>(std::vector<Vec2>{{0, 0}, {c.length_a, 0}}),
                                             std::make_shared<PathLine>(std::vector<Vec2>{{0, 10}, {c.length_b, 10}})};
        const int candidates[] = {0, 1};
        engine::Pcg32 rng(5);
        int hits = 0;
        for (int i = 0; i < 1000; ++i)
            hits += RouteChooser::choose(*c.monster, candidates, routes, c.towers, {}, rng) == c.preferred ? 1 : 0;
        EXPECT_GT(hits, 860) << c.name;  // all but about half of the random tenth
    }
}
