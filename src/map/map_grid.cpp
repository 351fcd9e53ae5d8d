#include "src/map/map_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "engine/core/random.h"

namespace eld {

namespace {

float distance(Vec2 a, Vec2 b) { return glm::length(a - b); }

// What the classification needs to know about a cell, one bit each.
enum Near : unsigned char {
    IN_CITADEL = 1,
    IN_PORTAL = 2,
    ON_ROUTE = 4,
    ON_CRYSTAL = 8,
    ON_WATER = 16,
    // Closer to a route than a tree or rock may stand.
    CLOSE_TO_ROUTE = 32,
};

// Calls visit(cell) for every cell whose centre may lie within reach of the segment a-b: a band
// around the segment, row by row, a cell wider on each side than it needs to be, so that rounding
// never loses a cell. The caller makes the exact test. Values no box can be made from (not finite,
// a cell size of 0) visit every cell, which is always enough.
template <class Visit>
void for_cells_near(Vec2 a, Vec2 b, float reach, int width, int height, float cell, Visit&& visit) {
    if (width <= 0 || height <= 0) return;
    const bool finite = std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) &&
                        std::isfinite(reach) && std::isfinite(cell) && cell > 0.0f;
    if (finite && reach < 0.0f) return;
    // First and last cell whose centre lies between lo and hi (one more on each side), held
    // inside the grid before the cast.
    auto span = [cell](double lo, double hi, int cells) {
        const double first = std::floor(lo / cell - 0.5) - 1.0, last = std::ceil(hi / cell - 0.5) + 1.0;
        const double top = static_cast<double>(cells - 1);
        return std::pair<int, int>{static_cast<int>(std::clamp(first, 0.0, top)),
                                   static_cast<int>(std::clamp(last, 0.0, top))};
    };
    auto [row_lo, row_hi] = finite
                                ? span(double(std::min(a.y, b.y)) - reach, double(std::max(a.y, b.y)) + reach, height)
                                : std::pair<int, int>{0, height - 1};
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    // A cell more than needed across the row, so that the row's centre line may be off a little.
    const double band = double(reach) + cell;
    for (int row = row_lo; row <= row_hi; ++row) {
        int col_lo = 0, col_hi = width - 1;
        if (finite) {
            // The part of the segment within the band of this row, widened by reach on both ends.
            double t0 = 0.0, t1 = 1.0;
            const double y = (row + 0.5) * cell;
            if (dy != 0.0) {
                t0 = std::clamp((y - band - a.y) / dy, 0.0, 1.0);
                t1 = std::clamp((y + band - a.y) / dy, 0.0, 1.0);
            }
            const double x0 = a.x + dx * t0, x1 = a.x + dx * t1;
            std::tie(col_lo, col_hi) = span(std::min(x0, x1) - reach, std::max(x0, x1) + reach, width);
        }
        for (int col = col_lo; col <= col_hi; ++col) visit(eld::Cell{col, row});
    }
}

}  // namespace

MapGrid::MapGrid(std::shared_ptr<const MapData> data)
    : _data(data ? std::move(data) : std::make_shared<const MapData>()) {
    const MapData& d = *_data;
    // A definition built in code may carry sizes no content file would pass; never build a grid
    // from them.
    bool sane = d.size.x > 0 && d.size.y > 0 && d.size.x <= MapData::MAX_SIDE && d.size.y <= MapData::MAX_SIDE;
    _width = sane ? d.size.x : 0;
    _height = sane ? d.size.y : 0;
    _routes = d.all_routes();
    _cells.assign(static_cast<size_t>(_width) * _height, FREE);
    _occupied.assign(_cells.size(), 0);
    _classify_all();

    engine::Pcg32 rng(static_cast<uint64_t>(static_cast<int64_t>(d.obstacle_seed)));
    _scatter(rng, d.tree_count, 0.8, 1.4, _trees);
    _scatter(rng, d.rock_count, 0.6, 1.2, _rocks);
    // Only the scatter asks it.
    _near = {};
}

// Each cell's centre p is tested in this order, the first match wins: citadel, portal, route (the
// route wins over water: a bridge stands there), crystal, water, else free. Every shape marks only
// the cells near it, so the cost grows with the cells and the length of the lines, not with their
// product.
void MapGrid::_classify_all() {
    const MapData& d = *_data;
    _near.assign(_cells.size(), 0);
    auto disc = [&](Vec2 centre, float radius, unsigned char bit) {
        for_cells_near(centre, centre, radius, _width, _height, d.cell_size, [&](eld::Cell c) {
            if (distance(cell_center(c), centre) <= radius) _near[_index(c)] |= bit;
        });
    };
    // Marks bit within reach (at most) and, when far is above 0, far_bit closer than far. A
    // polyline of one point is that point; an empty one is nowhere.
    auto line = [&](const std::vector<Vec2>& points, float reach, unsigned char bit, float far, unsigned char far_bit) {
        const size_t segments = points.size() <= 1 ? points.size() : points.size() - 1;
        const float widest = far > reach ? far : reach;
        for (size_t i = 0; i < segments; ++i) {
            const Vec2 a = points[i], b = points[std::min(i + 1, points.size() - 1)];
            for_cells_near(a, b, widest, _width, _height, d.cell_size, [&](eld::Cell c) {
                const float dd = dist_to_segment(cell_center(c), a, b);
                if (dd <= reach) _near[_index(c)] |= bit;
                if (dd < far) _near[_index(c)] |= far_bit;
            });
        }
    };
    disc(d.citadel_pos, d.citadel_radius, IN_CITADEL);
    disc(d.portal_pos, d.portal_radius, IN_PORTAL);
    for (const Vec2& portal : d.extra_portals) disc(portal, d.portal_radius, IN_PORTAL);
    const float least = d.path_width * 0.5f + d.obstacle_path_margin;
    // Only the scatter asks how close to a route a cell is.
    const float far = d.tree_count > 0 || d.rock_count > 0 ? least : 0.0f;
    for (const auto& route : _routes) line(route, d.path_width * 0.5f, ON_ROUTE, far, CLOSE_TO_ROUTE);
    for (const Vec2& crystal : d.crystals) disc(crystal, 0.75f, ON_CRYSTAL);
    line(d.water_points, d.water_width * 0.5f, ON_WATER, 0.0f, 0);
    for (size_t i = 0; i < _cells.size(); ++i) {
        const unsigned char n = _near[i];
        _cells[i] = n & IN_CITADEL   ? CITADEL
                    : n & IN_PORTAL  ? PORTAL
                    : n & ON_ROUTE   ? PATH
                    : n & ON_CRYSTAL ? OBSTACLE
                    : n & ON_WATER   ? WATER
                                     : FREE;
    }
}

bool MapGrid::_near_feature(Vec2 p) const {
    for (const Vec2& crystal : _data->crystals)
        if (distance(p, crystal) < 2.2f) return true;
    for (const Vec3& hill : _data->hills)
        if (distance(p, {hill.x, hill.z}) < hill.y + 0.5f) return true;
    return false;
}

void MapGrid::_scatter(engine::Pcg32& rng, int count, double min_scale, double max_scale, std::vector<Obstacle>& out) {
    if (_width <= 0 || _height <= 0) return;
    // Far more obstacles than cells can never be placed; the cap bounds the attempts for absurd
    // counts and leaves every sensible one alone.
    count = std::clamp(count, 0, _width * _height * 4);
    int placed = 0;
    for (int attempts = 0; placed < count && attempts < count * 30; ++attempts) {
        int col = static_cast<int>(rng.uniform_int(0, _width - 1));
        int row = static_cast<int>(rng.uniform_int(0, _height - 1));
        eld::Cell cell{col, row};
        if (_cells[_index(cell)] != FREE) continue;
        Vec2 p = cell_center(cell);
        if ((_near[_index(cell)] & CLOSE_TO_ROUTE) || _near_feature(p)) continue;
        _cells[_index(cell)] = OBSTACLE;
        float scale = static_cast<float>(rng.uniform_real(min_scale, max_scale));
        out.emplace_back(p.x, scale, p.y);
        ++placed;
    }
}

bool MapGrid::in_bounds(eld::Cell cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < _width && cell.y < _height;
}

MapGrid::Cell MapGrid::get_cell(eld::Cell cell) const {
    return in_bounds(cell) ? static_cast<Cell>(_cells[_index(cell)]) : OBSTACLE;
}

bool MapGrid::set_cell(eld::Cell cell, Cell kind) {
    if (!in_bounds(cell)) return false;
    _cells[_index(cell)] = kind;
    return true;
}

Vec2 MapGrid::cell_center(eld::Cell cell) const {
    float s = _data->cell_size;
    return {(static_cast<float>(cell.x) + 0.5f) * s, (static_cast<float>(cell.y) + 0.5f) * s};
}

eld::Cell MapGrid::world_to_cell(Vec3 position) const { return ground_to_cell({position.x, position.z}); }

eld::Cell MapGrid::ground_to_cell(Vec2 point) const {
    float s = _data->cell_size;
    return {static_cast<int>(std::floor(point.x / s)), static_cast<int>(std::floor(point.y / s))};
}

bool MapGrid::is_buildable(eld::Cell cell) const { return get_cell(cell) == FREE && !is_occupied(cell); }

bool MapGrid::is_occupied(eld::Cell cell) const { return in_bounds(cell) && _occupied[_index(cell)] != 0; }

bool MapGrid::occupy(eld::Cell cell) {
    if (!in_bounds(cell)) return false;
    _occupied[_index(cell)] = 1;
    _notify(cell, true);
    return true;
}

bool MapGrid::release(eld::Cell cell) {
    if (!in_bounds(cell)) return false;
    _occupied[_index(cell)] = 0;
    _notify(cell, false);
    return true;
}

int MapGrid::on_occupancy_changed(OccupancyListener listener) {
    int id = _next_listener++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void MapGrid::remove_listener(int id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

void MapGrid::_notify(eld::Cell cell, bool occupied) {
    // A copy, so that a listener may add or remove listeners while being told.
    auto listeners = _listeners;
    for (auto& [id, listener] : listeners)
        if (listener) listener(cell, occupied);
}

float MapGrid::dist_to_routes(Vec2 p) const {
    float best = std::numeric_limits<float>::infinity();
    for (const auto& route : _routes) best = std::min(best, dist_to_polyline(p, route));
    return best;
}

float MapGrid::ground_height(Vec2 p) const {
    for (const Vec3& hill : _data->hills)
        if (distance(p, {hill.x, hill.z}) <= hill.y) return HILL_HEIGHT;
    return 0.0f;
}

float MapGrid::range_bonus(Vec2 p) const {
    float bonus = 1.0f;
    if (ground_height(p) > 0.0f) bonus += 0.10f;
    for (const Vec2& crystal : _data->crystals) {
        if (distance(p, crystal) <= CRYSTAL_REACH) {
            bonus += 0.15f;
            break;
        }
    }
    return bonus;
}

float MapGrid::speed_factor(Vec2 p) const {
    for (const Vec3& zone : _data->fast_zones)
        if (distance(p, {zone.x, zone.y}) <= zone.z) return 1.5f;
    for (const Vec3& zone : _data->slow_zones)
        if (distance(p, {zone.x, zone.y}) <= zone.z) return 0.55f;
    return 1.0f;
}

SmallObstacle MapGrid::small_obstacle_at(eld::Cell cell) const {
    if (get_cell(cell) != OBSTACLE || !in_bounds(cell)) return {};
    Vec2 centre = cell_center(cell);
    auto first_near = [&](const std::vector<Obstacle>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            if (distance({list[i].x, list[i].z}, centre) <= 0.1f) return static_cast<int>(i);
        return -1;
    };
    if (int i = first_near(_trees); i >= 0)
        return _trees[i].y <= SMALL_TREE ? SmallObstacle{"tree", i} : SmallObstacle{};
    if (int i = first_near(_rocks); i >= 0)
        return _rocks[i].y <= SMALL_ROCK ? SmallObstacle{"rock", i} : SmallObstacle{};
    return {};
}

bool MapGrid::remove_obstacle(eld::Cell cell) {
    if (!in_bounds(cell) || _cells[_index(cell)] != OBSTACLE) return false;
    _cells[_index(cell)] = FREE;
    // A cleared cell is free ground now: the listeners (buildable overlay, grass) look at it again.
    _notify(cell, is_occupied(cell));
    return true;
}

float MapGrid::dist_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 <= 0.0f) return distance(p, a);
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return distance(p, a + ab * t);
}

float MapGrid::dist_to_polyline(Vec2 p, const std::vector<Vec2>& points) {
    if (points.empty()) return std::numeric_limits<float>::infinity();
    if (points.size() == 1) return distance(p, points[0]);
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 1 < points.size(); ++i) best = std::min(best, dist_to_segment(p, points[i], points[i + 1]));
    return best;
}

}  // namespace eld
