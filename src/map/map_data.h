#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eld {

namespace engine {
class RecordReader;
class TextFields;
}  // namespace engine

// One content mistake in a map definition: the field it concerns and what is wrong with it.
struct MapProblem {
    std::string key;
    std::string message;
};

// One playable map (a stage of a region), loaded from "data/levels/...": its size, routes from the
// portals to the citadel, water, terrain features and the texts shown on the world map.
class MapData {
public:
    // How far beyond the citadel wall a route may end; the round walks the rest in a straight line.
    static constexpr float ROUTE_END_REACH = 3.0f;
    // The largest grid we build; larger sizes in a file are content mistakes.
    static constexpr int MAX_SIDE = 512;
    // Bounds on what a map file may list, far above any real map; more is a content mistake and is
    // cut to the bound, so that building the grid and the round stays quick.
    // Points of one route and of the water line.
    static constexpr int MAX_LINE_POINTS = 128;
    // Widths of the route and the water, and the obstacles' margin from the route.
    static constexpr float MAX_WIDTH = 8.0f;
    // Routes in all, route 0 included, and portals in all, portal 0 included.
    static constexpr int MAX_ROUTES = 16;
    static constexpr int MAX_PORTALS = 16;
    // Hills, crystals, ice and quicksand zones, lava spots: each list.
    static constexpr int MAX_FEATURES = 64;
    // Trees, and rocks, to scatter.
    static constexpr int MAX_OBSTACLES = 2048;
    // The landscapes of the ten regions, and the special rules a map may declare.
    static constexpr std::array<const char*, 10> THEMES = {"meadow", "forest", "snow", "desert", "volcano",
                                                           "swamp",  "coast",  "sky",  "shadow", "celestial"};
    static constexpr std::array<const char*, 4> MECHANICS = {"fog", "crystals", "sandstorm", "lava"};

    std::string map_name;
    // Start gold on Normal; the difficulty multiplies it.
    float start_gold = 200.0f;
    // Columns, rows.
    Cell size{48, 28};
    float cell_size = 1.0f;
    // Route 0, from its portal to just before the citadel.
    std::vector<Vec2> path_points;
    float path_width = 2.2f;
    // Centre line of the water (one polyline).
    std::vector<Vec2> water_points;
    float water_width = 1.6f;
    // Portal 0.
    Vec2 portal_pos{0.0f, 0.0f};
    // Radius of every portal's area.
    float portal_radius = 2.0f;
    Vec2 citadel_pos{0.0f, 0.0f};
    float citadel_radius = 2.6f;
    // Seed of the tree and rock scatter (the map mechanics seed their own generator with it too).
    int obstacle_seed = 1;
    int tree_count = 70;
    int rock_count = 20;
    // Least distance of an obstacle from a route's edge.
    float obstacle_path_margin = 1.5f;
    // Region number: gold level factor, unlocking, elite monsters.
    int map_index = 1;
    // Stage within the region, 1..5; 5 is the boss stage.
    int stage = 5;
    // Extra hit point factor for every monster of this map.
    float enemy_hp_mult = 1.0f;
    std::string storm_name = "Sandsturm";
    std::string hazard_name = "Lava";
    std::string description;
    std::string mechanic_text;
    // One of THEMES; another id is a content mistake, drawn like the meadow.
    std::string theme = "meadow";
    // One of MECHANICS or empty; another id is a content mistake and plays as none.
    std::string mechanic;
    // Path of the stage's wave set; the round loads it, as waves lie above the map.
    std::string wave_set;
    // Further routes, each from a portal to just before the citadel.
    std::vector<std::vector<Vec2>> extra_routes;
    // Further portals; portal 0 is portal_pos.
    std::vector<Vec2> extra_portals;
    // Portal index of each extra route, in the order of extra_routes.
    std::vector<int> extra_route_portals;
    // (centre x, radius, centre y).
    std::vector<Vec3> hills;
    std::vector<Vec2> crystals;
    // Ice patches: (centre x, centre y, radius).
    std::vector<Vec3> fast_zones;
    // Quicksand: (centre x, centre y, radius).
    std::vector<Vec3> slow_zones;
    std::vector<Vec2> lava_spots;

    // Route 0 followed by the extra routes.
    std::vector<std::vector<Vec2>> all_routes() const;
    // Portal 0 followed by the extra portals.
    std::vector<Vec2> all_portals() const;
    int route_count() const { return 1 + static_cast<int>(extra_routes.size()); }
    int portal_count() const { return 1 + static_cast<int>(extra_portals.size()); }
    // The points of one route (route 0 is path_points); empty for an unknown route.
    const std::vector<Vec2>& route_points(int route) const;
    // The portal a route starts at; 0 for route 0, for a missing entry and for an index that names
    // no portal, so the answer is always a valid portal.
    int route_portal(int route) const;

    // Everything about the routes and the grid that would make the map unplayable: empty routes,
    // routes that start outside their portal, leave the map or end far from the citadel, portals
    // without a route, a size or cell size that cannot make a grid, lists or counts past their
    // bounds. Empty for a sound map.
    std::vector<MapProblem> problems() const;

    // Reads the fields from a content file, reports the problems above and replaces what cannot
    // be played with safe values (see _make_safe).
    void load(engine::RecordReader& r);
    // Shows the translated texts to the language's visitor.
    void visit_texts(engine::TextFields& fields);

private:
    // A broken size or cell size takes the default; lists and counts past their bounds are cut to
    // them; an empty route becomes the straight line from its portal to the citadel; negative
    // obstacle counts become 0.
    void _make_safe();
};

}  // namespace eld
