/*
 * Builds the visible map of a round from a MapGrid and its theme, and keeps the build overlay in
 * step with the grid. build() hangs ground, water, paths, bridges, obstacles, portals, terrain
 * features and a hidden overlay under one root node; follow() then listens for occupancy changes
 * and recolours single overlay cells until unfollow() or the destructor ends it. Later changes
 * find their instance by index: overlay cells lie row by row, trees and rocks in the grid's list
 * order, so the order of creation must be kept. Map points are 2D, and their y becomes the world's
 * z.
 */
#include "src/level/presentation/map_view.h"

#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/random.h"
#include "engine/render/mesh_node.h"
#include "src/core/map_grid.h"

namespace eld {

using namespace engine;

namespace {

constexpr float PI = 3.14159265f;
// Overlay cells: free to build on, or taken (path, water, obstacles, towers, ruins).
constexpr Color OVERLAY_FREE{0.2f, 1.0f, 0.3f, 0.35f};
constexpr Color OVERLAY_TAKEN{1.0f, 0.2f, 0.2f, 0.35f};

Color rgb(float r, float g, float b) { return Color(r, g, b, 1.0f); }

// Built on the first call and then kept, so theme_colors() can hand out references into it. The
// values are positional: swapping two colours in a row still compiles but paints the wrong things.
const std::map<std::string, ThemeColors>& themes() {
    static const std::map<std::string, ThemeColors> t = {
        {"meadow", {rgb(0.42f, 0.68f, 0.3f), rgb(0.33f, 0.55f, 0.26f), rgb(0.86f, 0.74f, 0.5f), rgb(0.55f, 0.4f, 0.24f),
                    rgb(0.25f, 0.6f, 0.95f),
                    {rgb(0.2f, 0.55f, 0.2f), rgb(0.3f, 0.65f, 0.25f), rgb(0.16f, 0.45f, 0.22f), rgb(0.4f, 0.7f, 0.28f)},
                    rgb(0.58f, 0.58f, 0.6f), true, false}},
        {"forest", {rgb(0.26f, 0.48f, 0.24f), rgb(0.2f, 0.38f, 0.2f), rgb(0.55f, 0.4f, 0.26f), rgb(0.36f, 0.25f, 0.15f),
                    rgb(0.2f, 0.55f, 0.55f),
                    {rgb(0.12f, 0.36f, 0.16f), rgb(0.18f, 0.42f, 0.2f), rgb(0.45f, 0.3f, 0.55f), rgb(0.1f, 0.3f, 0.14f)},
                    rgb(0.55f, 0.3f, 0.25f), true, false}},
        {"snow", {rgb(0.92f, 0.94f, 0.97f), rgb(0.85f, 0.88f, 0.93f), rgb(0.62f, 0.62f, 0.66f), rgb(0.45f, 0.45f, 0.5f),
                  rgb(0.6f, 0.8f, 0.95f),
                  {rgb(0.12f, 0.35f, 0.25f), rgb(0.95f, 0.97f, 1.0f), rgb(0.15f, 0.4f, 0.28f), rgb(0.1f, 0.3f, 0.22f)},
                  rgb(0.55f, 0.6f, 0.7f), false, false}},
        {"desert", {rgb(0.88f, 0.76f, 0.5f), rgb(0.8f, 0.68f, 0.44f), rgb(0.62f, 0.45f, 0.28f), rgb(0.45f, 0.32f, 0.2f),
                    rgb(0.2f, 0.75f, 0.75f),
                    {rgb(0.35f, 0.55f, 0.2f), rgb(0.4f, 0.6f, 0.25f), rgb(0.3f, 0.5f, 0.18f), rgb(0.45f, 0.62f, 0.22f)},
                    rgb(0.78f, 0.66f, 0.45f), false, false}},
        {"volcano", {rgb(0.3f, 0.25f, 0.22f), rgb(0.22f, 0.18f, 0.16f), rgb(0.45f, 0.32f, 0.22f), rgb(0.25f, 0.16f, 0.1f),
                     rgb(1.0f, 0.42f, 0.08f),
                     {rgb(0.3f, 0.2f, 0.12f), rgb(0.25f, 0.16f, 0.1f), rgb(0.35f, 0.22f, 0.14f), rgb(0.28f, 0.18f, 0.1f)},
                     rgb(0.12f, 0.1f, 0.1f), false, true}},
        {"swamp", {rgb(0.4f, 0.45f, 0.22f), rgb(0.32f, 0.36f, 0.18f), rgb(0.42f, 0.34f, 0.22f), rgb(0.28f, 0.22f, 0.14f),
                   rgb(0.35f, 0.45f, 0.38f),
                   {rgb(0.35f, 0.42f, 0.15f), rgb(0.4f, 0.45f, 0.2f), rgb(0.3f, 0.38f, 0.14f), rgb(0.45f, 0.5f, 0.2f)},
                   rgb(0.4f, 0.4f, 0.35f), true, false}},
        {"coast", {rgb(0.85f, 0.9f, 0.95f), rgb(0.78f, 0.84f, 0.9f), rgb(0.92f, 0.85f, 0.65f), rgb(0.7f, 0.6f, 0.42f),
                   rgb(0.1f, 0.35f, 0.8f),
                   {rgb(0.12f, 0.38f, 0.22f), rgb(0.95f, 0.97f, 1.0f), rgb(0.15f, 0.42f, 0.25f), rgb(0.1f, 0.32f, 0.2f)},
                   rgb(0.55f, 0.6f, 0.7f), false, false}},
        {"sky", {rgb(0.6f, 0.85f, 0.5f), rgb(0.95f, 0.96f, 0.98f), rgb(0.98f, 0.92f, 0.6f), rgb(0.8f, 0.7f, 0.4f),
                 rgb(0.55f, 0.8f, 1.0f),
                 {rgb(0.3f, 0.65f, 0.3f), rgb(0.4f, 0.75f, 0.35f), rgb(1.0f, 0.65f, 0.8f), rgb(0.35f, 0.7f, 0.3f)},
                 rgb(0.85f, 0.85f, 0.88f), true, false}},
        {"shadow", {rgb(0.25f, 0.18f, 0.32f), rgb(0.18f, 0.12f, 0.24f), rgb(0.48f, 0.42f, 0.52f), rgb(0.3f, 0.25f, 0.35f),
                    rgb(0.45f, 0.25f, 0.65f),
                    {rgb(0.35f, 0.2f, 0.5f), rgb(0.4f, 0.25f, 0.55f), rgb(0.3f, 0.18f, 0.45f), rgb(0.45f, 0.3f, 0.6f)},
                    rgb(0.15f, 0.12f, 0.18f), false, false}},
        {"celestial", {rgb(0.95f, 0.92f, 0.8f), rgb(0.9f, 0.86f, 0.75f), rgb(0.95f, 0.85f, 0.5f), rgb(0.8f, 0.65f, 0.3f),
                       rgb(1.0f, 0.82f, 0.3f),
                       {rgb(1.0f, 0.82f, 0.3f), rgb(0.45f, 0.6f, 1.0f), rgb(1.0f, 1.0f, 1.0f), rgb(0.8f, 0.65f, 1.0f)},
                       rgb(0.98f, 0.98f, 0.98f), true, true}},
    };
    return t;
}

// Turns triangles so that their front faces up.
void face_up(std::vector<Vec3>& tris) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        // The cross product is the triangle's normal; a negative y means it faces down, and
        // swapping two corners reverses it. Corners (0,0,0), (1,0,0), (0,0,1) give the normal
        // (0,-1,0), so they are swapped.
        const Vec3 n = glm::cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
        if (n.y < 0.0f) std::swap(tris[i + 1], tris[i + 2]);
    }
}

// Solves a + r*t = c + s*u; the segments meet when t and u both lie in 0..1, end points included.
// From (0,0) to (4,0) against (2,-1) to (2,1): den is 8, t and u are 0.5, and the point is (2,0).
// It is written only when the result is true.
bool segments_cross(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2* at) {
    const Vec2 r = b - a, s = d - c;
    const float den = r.x * s.y - r.y * s.x;
    // Parallel segments have no single crossing point, so they count as not crossing, even when
    // they overlap; this also keeps the divisions below away from zero.
    if (std::abs(den) < 1e-6f) return false;
    const float t = ((c.x - a.x) * s.y - (c.y - a.y) * s.x) / den;
    const float u = ((c.x - a.x) * r.y - (c.y - a.y) * r.x) / den;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
    *at = a + r * t;
    return true;
}

// Each step multiplies on the right, so a point is scaled first, then turned about the vertical
// axis, then moved. In another order the offset would be scaled or turned as well.
glm::mat4 trs(Vec3 pos, float yaw, Vec3 size) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pos);
    m = glm::rotate(m, yaw, Vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, size);
}

}  // namespace

const ThemeColors& MapView::theme_colors(const std::string& theme) {
    const auto& t = themes();
    auto it = t.find(theme);
    // An unknown theme name falls back to the meadow. at() throws when its key is missing, so that
    // entry must stay in the table.
    return it != t.end() ? it->second : t.at("meadow");
}

MeshPtr MapView::make_strip_mesh(const std::vector<Vec2>& points, float width, float y) {
    std::vector<Vec3> tris;
    _strip_triangles(points, width, y, tris);
    face_up(tris);
    return shapes::triangles(tris);
}

// Collects the triangles of several lines in one list, so they share one mesh; no lines simply
// give an empty list.
MeshPtr MapView::_strips(const std::vector<std::vector<Vec2>>& lines, float width, float y) {
    std::vector<Vec3> tris;
    for (const auto& l : lines) _strip_triangles(l, width, y, tris);
    face_up(tris);
    return shapes::triangles(tris);
}

// Appends one quad per segment plus a 16-sided disc at each point. The discs fill the wedge left
// open at bends and round off the ends. The quads already wind upwards but the discs wind
// downwards, which is why callers run face_up() afterwards.
void MapView::_strip_triangles(const std::vector<Vec2>& points, float width, float y, std::vector<Vec3>& tris) {
    const float h = width * 0.5f;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list. A single point
    // makes no quad, just its disc.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 a = points[i], b = points[i + 1];
        const Vec2 d = b - a;
        // Two equal points have no direction, and dividing by their distance would spoil the
        // vertices.
        if (glm::length(d) < 1e-6f) continue;
        // Perpendicular to the segment and half the width long. From (0,0) to (4,0) with width 2
        // it is (0,1), so the quad reaches from z = -1 to z = 1.
        const Vec2 n = Vec2(-d.y, d.x) / glm::length(d) * h;
        const Vec3 a0(a.x + n.x, y, a.y + n.y), a1(a.x - n.x, y, a.y - n.y);
        const Vec3 b0(b.x + n.x, y, b.y + n.y), b1(b.x - n.x, y, b.y - n.y);
        for (Vec3 v : {a0, b0, a1, a1, b0, b1}) tris.push_back(v);
    }
    for (const Vec2& p : points) {
        for (int k = 0; k < 16; ++k) {
            const float a0 = float(k) * 2.0f * PI / 16.0f, a1 = float(k + 1) * 2.0f * PI / 16.0f;
            tris.push_back(Vec3(p.x, y, p.y));
            tris.push_back(Vec3(p.x + std::cos(a0) * h, y, p.y + std::sin(a0) * h));
            tris.push_back(Vec3(p.x + std::cos(a1) * h, y, p.y + std::sin(a1) * h));
        }
    }
}

// Meant to run once per view, before follow(): each call adds a new root under the parent and
// points the members at the new parts. The root must come first, since the steps below attach to
// it.
void MapView::build(const MapGrid& grid) {
    _root = _parent.add<Node>();
    _root->name = "map";
    const ThemeColors& t = theme_colors(grid.data().theme);
    _ground(grid, t);
    _water_and_paths(grid, t);
    _obstacles(grid, t);
    _portals(grid);
    _features(grid, t);
    _grid_overlay(grid);
}

void MapView::_ground(const MapGrid& grid, const ThemeColors& t) {
    const float cs = grid.data().cell_size;
    const float w = float(grid.width()) * cs, h = float(grid.height()) * cs;
    auto* ground = _root->add<MeshNode>(shapes::plane({w, h}, 8), make_material(t.grass, 0.95f));
    // The plane is centred on its own origin, so it is shifted by half its size to put the map's
    // corner at (0,0). With 20 by 10 cells of size 2 it measures 40 by 20 and sits at (20, 0, 10).
    ground->position = Vec3(w * 0.5f, 0.0f, h * 0.5f);
    ground->cast_shadow = false;
    auto* outer = _root->add<MeshNode>(shapes::plane({4.0f * w, 4.0f * h}, 4), make_material(t.outer, 0.95f));
    // Slightly lower than the ground, as two planes at the same height would flicker where they
    // overlap. For a map 40 wide it runs from x = -60 to 100.
    outer->position = Vec3(w * 0.5f, -0.02f, h * 0.5f);
    outer->cast_shadow = false;
}

// The flat layers are stacked by small height steps: water 0.02, path border 0.03, path 0.04,
// zones 0.055, overlay 0.09. Keep that order and the gaps, or layers hide one another or flicker.
void MapView::_water_and_paths(const MapGrid& grid, const ThemeColors& t) {
    const MapData& d = grid.data();
    // A strip needs at least one segment. _water also decides below whether bridges are looked
    // for.
    if (d.water_points.size() >= 2) {
        _water = true;
        MaterialPtr m = t.lava ? make_glow_material(t.water, 1.6f) : make_material(t.water, 0.1f);
        m->double_sided = true;
        auto* water = _root->add<MeshNode>(make_strip_mesh(d.water_points, d.water_width, 0.02f), m);
        water->cast_shadow = false;
    }
    const auto routes = d.all_routes();
    MaterialPtr edge = make_material(t.edge, 0.95f);
    MaterialPtr path = make_material(t.path, 0.95f);
    edge->double_sided = path->double_sided = true;
    // All borders form one mesh and all paths another: two draws however many routes there are.
    _root->add<MeshNode>(_strips(routes, d.path_width + 0.35f, 0.03f), edge)->cast_shadow = false;
    // The border beneath is 0.35 wider, so 0.175 of it shows on each side of the path.
    _root->add<MeshNode>(_strips(routes, d.path_width, 0.04f), path)->cast_shadow = false;
    if (!_water) return;
    // Wooden bridges where a route crosses the water.
    for (const auto& r : routes) {
        // Tests each route segment against each water segment and lays one bridge per hit, so a
        // route that crosses a winding river twice gets two.
        for (size_t i = 0; i + 1 < r.size(); ++i) {
            for (size_t j = 0; j + 1 < d.water_points.size(); ++j) {
                Vec2 at;
                if (!segments_cross(r[i], r[i + 1], d.water_points[j], d.water_points[j + 1], &at)) continue;
                const Vec2 dir = r[i + 1] - r[i];
                // The box's x side spans the path and its z side runs along the route. At a
                // right-angled crossing the 1.4 extra gives 0.7 of overlap on each bank.
                auto* bridge = _kit.part(_root, ShapeKit::BOX, Vec3(at.x, 0.12f, at.y),
                                         Vec3(d.path_width + 0.5f, 0.25f, d.water_width + 1.4f), COLOR_WOOD);
                // With the arguments in this order the yaw turns the local z axis onto the route:
                // direction (1,0) gives a quarter turn, (0,1) none.
                bridge->rotation = glm::angleAxis(std::atan2(dir.x, dir.y), Vec3(0.0f, 1.0f, 0.0f));
                ++_bridges;
            }
        }
    }
}

// Adds one trunk and one crown per tree, and one instance per rock, in the order of the grid's
// lists. hide_obstacle() relies on those indices, so no entry may be skipped here.
void MapView::_obstacles(const MapGrid& grid, const ThemeColors& t) {
    _trunks = _root->add<InstancedGroup>(_kit.mesh(ShapeKit::CYLINDER), _kit.lit());
    _crowns = _root->add<InstancedGroup>(_kit.mesh(ShapeKit::SPHERE), _kit.lit());
    _rocks = _root->add<InstancedGroup>(_kit.mesh(ShapeKit::SPHERE), make_material(Color(1.0f), 0.9f));
    const auto& trees = grid.trees();
    for (size_t i = 0; i < trees.size(); ++i) {
        const Obstacle& o = trees[i];
        // An obstacle's y holds its size factor, not a height; x and z are its place on the
        // ground.
        const float s = o.y;
        // The centre sits at half the trunk's height, so the trunk stands on the ground: size 1.2
        // puts it at 0.6 and the crown at 1.74.
        _trunks->add_instance(trs(Vec3(o.x, 0.5f * s, o.z), 0.0f, Vec3(0.32f * s, s, 0.32f * s)), COLOR_WOOD);
        _crowns->add_instance(trs(Vec3(o.x, 1.45f * s, o.z), 0.0f, Vec3(1.5f * s, 1.3f * s, 1.5f * s)), t.trees[i % 4]);
    }
    for (const Obstacle& o : grid.rocks()) {
        const float s = o.y;
        // The fractional part of 0.37 * z serves as a repeatable shade: z = 10 gives 3.7, so k is
        // 0.7. The rock looks the same each time the map is built, with no random numbers drawn.
        const float k = 0.37f * o.z - std::floor(0.37f * o.z);
        const Color c = Color(glm::mix(Vec3(t.rock), Vec3(lighter(t.rock, 0.2f)), k), 1.0f);
        _rocks->add_instance(trs(Vec3(o.x, 0.18f * s, o.z), 1.7f * o.x, Vec3(1.1f * s, 0.8f * s * 0.6f, 0.9f * s)), c);
    }
    if (!t.flowers) return;
    _flowers = _root->add<InstancedGroup>(shapes::sphere(0.5f, 3, 6), make_material(Color(1.0f), 0.8f));
    _flowers->cast_shadow = false;
    const Color colours[5] = {rgb(1.0f, 0.35f, 0.4f), rgb(1.0f, 0.85f, 0.2f), rgb(1.0f, 1.0f, 1.0f), rgb(1.0f, 0.55f, 0.85f),
                              rgb(0.6f, 0.5f, 1.0f)};
    // Seeded from the map, so the same map gets the same flowers again. Adding or reordering draws
    // in the loop changes the whole pattern.
    Pcg32 rng(static_cast<uint64_t>(grid.data().obstacle_seed + 99));
    const float cs = grid.data().cell_size;
    // The limit on attempts ends the loop on maps with few or no free cells, where 300 flowers
    // might never be reached.
    for (int attempt = 0; attempt < 3000 && _flowers->count() < 300; ++attempt) {
        const Cell c(rng.uniform_int(0, grid.width() - 1), rng.uniform_int(0, grid.height() - 1));
        if (grid.get_cell(c) != MapGrid::FREE) continue;
        // The shift stays below half a cell, so a flower remains in the free cell that was tested:
        // with size 2 it moves at most 0.9 per axis, and the cell's edge is at 1.
        const Vec2 p = grid.cell_center(c) +
                       Vec2(float(rng.uniform_real(-0.45, 0.45)), float(rng.uniform_real(-0.45, 0.45))) * cs;
        _flowers->add_instance(trs(Vec3(p.x, 0.07f, p.y), 0.0f, Vec3(0.18f, 0.14f, 0.18f)), colours[rng.uniform_int(0, 4)]);
    }
}

void MapView::_portals(const MapGrid& grid) {
    const MapData& d = grid.data();
    const auto portals = d.all_portals();
    const auto routes = d.all_routes();
    for (size_t p = 0; p < portals.size(); ++p) {
        // The main path is the fallback for a portal that no route names; otherwise the first
        // route starting there sets the direction.
        const std::vector<Vec2>* route = &d.path_points;
        for (int r = 0; r < d.route_count(); ++r) {
            if (d.route_portal(r) == int(p)) {
                route = &routes[size_t(r)];
                break;
            }
        }
        // Facing +x is the default when the route has fewer than two points or its first two
        // coincide, where normalizing would divide by zero.
        Vec2 dir(1.0f, 0.0f);
        if (route->size() >= 2 && glm::length((*route)[1] - (*route)[0]) > 1e-5f) dir = glm::normalize((*route)[1] - (*route)[0]);
        auto* g = _root->add<Node>();
        g->position = Vec3(portals[p].x, 0.0f, portals[p].y);
        // The ring's opening faces along the route, pillars stand to its sides.
        g->rotation = glm::angleAxis(std::atan2(dir.x, dir.y), Vec3(0.0f, 1.0f, 0.0f));
        auto* ring = _kit.part(g, ShapeKit::TORUS, Vec3(0.0f, 1.8f, 0.0f), Vec3(3.0f, 3.0f, 3.0f), Color(1.0f),
                               _kit.glow(COLOR_PORTAL, 2.5f));
        // A quarter turn about x stands the ring upright; the disc inside copies the same rotation
        // so that both share one plane.
        ring->rotation = glm::angleAxis(PI * 0.5f, Vec3(1.0f, 0.0f, 0.0f));
        auto* disc = _kit.part(g, ShapeKit::DISC, Vec3(0.0f, 1.8f, 0.0f), Vec3(2.7f, 0.05f, 2.7f), Color(1.0f),
                               _kit.glow(Color(0.35f, 0.05f, 0.55f, 0.8f), 1.5f));
        disc->rotation = ring->rotation;
        disc->cast_shadow = false;
        for (float side : {-1.0f, 1.0f}) {
            _kit.part(g, ShapeKit::BOX, Vec3(side * 1.9f, 1.9f, 0.0f), Vec3(0.6f, 3.8f, 0.6f), rgb(0.35f, 0.30f, 0.40f));
        }
    }
}

void MapView::_features(const MapGrid& grid, const ThemeColors& t) {
    const MapData& d = grid.data();
    for (const Vec3& h : d.hills) {
        // A hill's y is a radius, not a height. The mesh's two radii are h.y and h.y + 0.9, which
        // gives it sloping sides, and placing it at half HILL_HEIGHT puts its foot on the ground.
        auto mesh = shapes::cone(h.y + 0.9f, MapGrid::HILL_HEIGHT, 24, h.y);
        auto* hill = _root->add<MeshNode>(mesh, _kit.lit());
        hill->tint = darker(t.grass, 0.08f);
        hill->position = Vec3(h.x, MapGrid::HILL_HEIGHT * 0.5f, h.z);
    }
    for (const Vec2& c : d.crystals) {
        for (int k = 0; k < 3; ++k) {
            const Color col = k == 1 ? rgb(0.85f, 0.6f, 1.0f) : rgb(0.55f, 0.85f, 1.0f);
            // The three cones shrink from 1.6 to 1.25 to 0.9 and stand at x offsets -0.3, 0 and
            // 0.3, each centred at half its height.
            const float hgt = 1.6f - 0.35f * float(k);
            auto* cone = _kit.part(_root, ShapeKit::CONE, Vec3(c.x + float(k - 1) * 0.3f, hgt * 0.5f, c.y + float(k % 2) * 0.2f),
                                   Vec3((0.28f - 0.05f * float(k)) * 2.0f, hgt, (0.28f - 0.05f * float(k)) * 2.0f), Color(1.0f),
                                   _kit.glow(col, 2.2f));
            // The outer cones tilt by 0.3 radians in opposite directions, so their tips lean
            // towards the middle one.
            cone->rotation = glm::angleAxis(float(k - 1) * 0.3f, Vec3(0.0f, 0.0f, 1.0f));
        }
    }
    const auto zone = [&](const Vec3& z, Color c) {
        // Zones are (centre x, centre y, radius).
        auto* disc = _kit.part(_root, ShapeKit::DISC, Vec3(z.x, 0.055f, z.y), Vec3(z.z * 2.0f, 0.02f, z.z * 2.0f), c, _kit.clear());
        disc->cast_shadow = false;
    };
    for (const Vec3& z : d.fast_zones) zone(z, Color(0.75f, 0.92f, 1.0f, 0.85f));
    for (const Vec3& z : d.slow_zones) zone(z, Color(0.7f, 0.55f, 0.3f, 0.85f));
}

// Each cell gets an instance, taken ones included, row by row. That makes the index y * width + x:
// with width 20, cell (3,2) is instance 43. Leaving out a cell would shift the ones after it.
void MapView::_grid_overlay(const MapGrid& grid) {
    auto flat_quad = shapes::plane({1.0f, 1.0f}, 1);
    _overlay = _root->add<InstancedGroup>(flat_quad, _kit.clear());
    _overlay->cast_shadow = false;
    const float cs = grid.data().cell_size;
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            const Cell c(x, y);
            const Vec2 p = grid.cell_center(c);
            // At 0.86 of the cell size the quads leave gaps, so neighbouring cells stay
            // distinguishable.
            _overlay->add_instance(trs(Vec3(p.x, 0.09f, p.y), 0.0f, Vec3(0.86f * cs, 1.0f, 0.86f * cs)),
                                   grid.is_buildable(c) ? OVERLAY_FREE : OVERLAY_TAKEN);
        }
    }
    _overlay_width = grid.width();
    _overlay->visible = false;
}

// The listener captures this view, so it must be removed before the view is gone.
MapView::~MapView() { unfollow(); }

// Dropping the old subscription first keeps the view on one grid at a time. The grid is held by
// plain pointer, so it has to outlive the view or be unfollowed before it goes. Without an overlay
// from build() the recolouring has no effect.
void MapView::follow(MapGrid& grid) {
    unfollow();
    _followed = &grid;
    // The flag passed along is ignored; _color_cell() asks the grid again, since being buildable
    // is what decides the colour.
    _listener = grid.on_occupancy_changed([this](Cell cell, bool) { _color_cell(*_followed, cell); });
    // Cells taken before the view started following.
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x) _color_cell(grid, Cell(x, y));
}

void MapView::unfollow() {
    // Clearing the pointer afterwards makes a repeated call do nothing, so follow() and the
    // destructor can call this freely.
    if (_followed) _followed->remove_listener(_listener);
    _followed = nullptr;
    _listener = 0;
}

void MapView::_color_cell(const MapGrid& grid, Cell cell) {
    // A grid of another width would map cells to the wrong instances, so it is ignored.
    if (!_overlay || !grid.in_bounds(cell) || grid.width() != _overlay_width) return;
    const int index = cell.y * _overlay_width + cell.x;
    if (index >= _overlay->count()) return;
    const Color want = grid.is_buildable(cell) ? OVERLAY_FREE : OVERLAY_TAKEN;
    // Works on a copy; the change reaches the group through set_instance(). An unchanged colour
    // returns early, so the full pass in follow() writes just the cells that differ.
    InstancedGroup::Instance inst = _overlay->instances()[size_t(index)];
    if (inst.color == want) return;
    inst.color = want;
    _overlay->set_instance(index, inst);
}

Color MapView::overlay_color(Cell cell) const {
    // Fully transparent black stands for "no such cell"; neither overlay colour equals it. A y
    // that is too large is caught by the count below, as its index lies past the last row.
    if (!_overlay || cell.x < 0 || cell.y < 0 || cell.x >= _overlay_width) return Color(0.0f);
    const int index = cell.y * _overlay_width + cell.x;
    if (index >= _overlay->count()) return Color(0.0f);
    return _overlay->instances()[size_t(index)].color;
}

void MapView::set_grid_overlay_visible(bool value) {
    if (_overlay) _overlay->visible = value;
}

// The index counts within the list of its own kind, trees or rocks. Any kind other than "tree" is
// taken as a rock.
void MapView::hide_obstacle(const std::string& kind, int index) {
    const auto hide = [index](InstancedGroup* g) {
        if (!g || index < 0 || index >= g->count()) return;
        InstancedGroup::Instance inst = g->instances()[size_t(index)];
        // The instance is shrunk and sunk below the ground rather than removed, so the indices of
        // the remaining obstacles stay valid. Its colour is kept.
        inst.transform = glm::scale(glm::translate(glm::mat4(1.0f), Vec3(0.0f, -5.0f, 0.0f)), Vec3(0.001f));
        g->set_instance(index, inst);
    };
    if (kind == "tree") {
        // A tree is two instances with the same index, and both have to go.
        hide(_trunks);
        hide(_crowns);
    } else {
        hide(_rocks);
    }
}

}  // namespace eld
