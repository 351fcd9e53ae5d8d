#pragma once
// Index: SmallObstacle · MapGrid: cell kinds, construction (classification, scatter), cells and
// occupancy, terrain queries, distance helpers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "src/map/map_data.h"

namespace eld {

namespace engine {
class Pcg32;
}

// A tree or rock small enough to be cleared; kind is "tree" or "rock", empty when there is none.
struct SmallObstacle {
    std::string kind;
    // Position in the grid's trees or rocks.
    int index = -1;
    bool found() const { return !kind.empty(); }
};

// A placed tree or rock: (centre x, scale, centre y).
using Obstacle = Vec3;

// The map as a cell grid during a round: kinds of every cell, the scattered trees and rocks, the
// cells taken by towers or ruins, and the terrain questions of the round (height, range bonus,
// monster speed, distance to the routes). No presentation; the map view draws from it.
class MapGrid {
public:
    enum Cell : int { FREE = 0, PATH = 1, WATER = 2, OBSTACLE = 3, CITADEL = 4, PORTAL = 5 };

    // Ground height on a hill.
    static constexpr float HILL_HEIGHT = 0.45f;
    // Towers this close to a crystal get its bonus.
    static constexpr float CRYSTAL_REACH = 1.9f;
    // Trees and rocks up to this scale count as small and can be cleared.
    static constexpr float SMALL_TREE = 1.0f;
    static constexpr float SMALL_ROCK = 0.85f;

    using OccupancyListener = std::function<void(eld::Cell cell, bool occupied)>;

    // Classifies every cell, then scatters trees and rocks. A null definition gives a default map.
    explicit MapGrid(std::shared_ptr<const MapData> data);

    const MapData& data() const { return *_data; }
    const std::shared_ptr<const MapData>& data_ptr() const { return _data; }
    // One kind per cell, row by row (index = row * columns + column).
    const std::vector<int>& cells() const { return _cells; }
    const std::vector<Obstacle>& trees() const { return _trees; }
    const std::vector<Obstacle>& rocks() const { return _rocks; }

    // --- cells
    int width() const { return _width; }
    int height() const { return _height; }
    bool in_bounds(eld::Cell cell) const;
    // Any cell outside the grid reads as OBSTACLE.
    Cell get_cell(eld::Cell cell) const;
    // Inside the grid only; false (and nothing changed) outside.
    bool set_cell(eld::Cell cell, Cell kind);
    Vec2 cell_center(eld::Cell cell) const;
    // From a 3D world position (x, height, depth).
    eld::Cell world_to_cell(Vec3 position) const;
    // From a ground-plane point (x, depth).
    eld::Cell ground_to_cell(Vec2 point) const;

    // --- occupancy by towers and ruins (never changes the cell kind)
    bool is_buildable(eld::Cell cell) const;
    bool is_occupied(eld::Cell cell) const;
    // Both notify every listener, even when nothing changed; false for a cell outside the grid.
    bool occupy(eld::Cell cell);
    bool release(eld::Cell cell);
    // Notification occupancy_changed(cell, occupied); returns an id for removing the listener.
    int on_occupancy_changed(OccupancyListener listener);
    void remove_listener(int id);

    // --- terrain
    float dist_to_routes(Vec2 p) const;
    float ground_height(Vec2 p) const;
    // 1.0, + 0.10 on a hill, + 0.15 near a crystal.
    float range_bonus(Vec2 p) const;
    // 1.5 on ice, else 0.55 in quicksand, else 1.0.
    float speed_factor(Vec2 p) const;
    SmallObstacle small_obstacle_at(eld::Cell cell) const;
    // Clears an obstacle cell to FREE (the tree and rock lists stay, the view hides the figure) and
    // tells the occupancy listeners about the cell; false for any other cell.
    bool remove_obstacle(eld::Cell cell);

    // --- distance helpers
    static float dist_to_segment(Vec2 p, Vec2 a, Vec2 b);
    // +inf for no points, the distance to the point for one point.
    static float dist_to_polyline(Vec2 p, const std::vector<Vec2>& points);

private:
    std::shared_ptr<const MapData> _data;
    int _width = 0;
    int _height = 0;
    std::vector<int> _cells;
    std::vector<Obstacle> _trees;
    std::vector<Obstacle> _rocks;
    std::vector<std::vector<Vec2>> _routes;
    // One flag per cell, same layout as _cells.
    std::vector<unsigned char> _occupied;
    // What each cell lies near (citadel, portal, route, crystal, water), found at construction.
    std::vector<unsigned char> _near;
    std::vector<std::pair<int, OccupancyListener>> _listeners;
    int _next_listener = 1;

    int _index(eld::Cell cell) const { return cell.y * _width + cell.x; }
    void _classify_all();
    void _scatter(engine::Pcg32& rng, int count, double min_scale, double max_scale, std::vector<Obstacle>& out);
    bool _near_feature(Vec2 p) const;
    void _notify(eld::Cell cell, bool occupied);
};

}  // namespace eld
