/*
 * Turns a MapGrid into scene nodes under one root: ground, water, roads, obstacles, portals,
 * terrain features, grass and a grid overlay that starts hidden. build() picks the theme's colours
 * and runs one step for each of these; the other calls have nothing to act on before it. follow()
 * then listens to the grid's occupancy changes and updates two things per cell, the overlay's
 * colour and a mask texture for the grass shader with one texel per cell. Obstacles and overlay
 * cells are instances stored in a fixed order, which is how later calls find them by index.
 */
#include "src/map/presentation/map_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>

#include "engine/core/random.h"
#include "engine/render/custom_shader.h"
#include "engine/render/mesh_node.h"
#include "engine/render/texture.h"
#include "src/map/map_grid.h"
#include "src/progression/settings.h"
#include "src/sound/asset_paths.h"

namespace eld {

using namespace engine;

namespace {

constexpr float PI = 3.14159265f;
// Overlay cells: free to build on, or taken (path, water, obstacles, towers, ruins).
constexpr Color OVERLAY_FREE{0.2f, 1.0f, 0.3f, 0.35f};
// Denser than the free green: at 0.35 the red all but vanishes on a pale sand road.
constexpr Color OVERLAY_TAKEN{1.0f, 0.2f, 0.2f, 0.55f};

Color rgb(float r, float g, float b) { return Color(r, g, b, 1.0f); }

// Built once, on first use. Rows are filled by position, so a new member of ThemeColors needs its
// value at the same place in every row. The meadow row has to stay, because theme_colors() falls
// back to it with at(), which throws for a missing key.
const std::map<std::string, ThemeColors>& themes() {
    static const std::map<std::string, ThemeColors> t = {
        {"meadow",
         {rgb(0.42f, 0.68f, 0.3f),
          rgb(0.33f, 0.55f, 0.26f),
          rgb(0.86f, 0.74f, 0.5f),
          rgb(0.55f, 0.4f, 0.24f),
          rgb(0.25f, 0.6f, 0.95f),
          {rgb(0.2f, 0.55f, 0.2f), rgb(0.3f, 0.65f, 0.25f), rgb(0.16f, 0.45f, 0.22f), rgb(0.4f, 0.7f, 0.28f)},
          rgb(0.58f, 0.58f, 0.6f),
          true,
          false}},
        {"forest",
         {rgb(0.26f, 0.48f, 0.24f),
          rgb(0.2f, 0.38f, 0.2f),
          rgb(0.55f, 0.4f, 0.26f),
          rgb(0.36f, 0.25f, 0.15f),
          rgb(0.2f, 0.55f, 0.55f),
          {rgb(0.12f, 0.36f, 0.16f), rgb(0.18f, 0.42f, 0.2f), rgb(0.45f, 0.3f, 0.55f), rgb(0.1f, 0.3f, 0.14f)},
          rgb(0.55f, 0.3f, 0.25f),
          true,
          false}},
        {"snow",
         {rgb(0.92f, 0.94f, 0.97f),
          rgb(0.85f, 0.88f, 0.93f),
          // A trodden path, darker than the snow around it so it reads at a glance.
          rgb(0.5f, 0.52f, 0.6f),
          rgb(0.34f, 0.35f, 0.42f),
          rgb(0.6f, 0.8f, 0.95f),
          {rgb(0.12f, 0.35f, 0.25f), rgb(0.95f, 0.97f, 1.0f), rgb(0.15f, 0.4f, 0.28f), rgb(0.1f, 0.3f, 0.22f)},
          rgb(0.55f, 0.6f, 0.7f),
          false,
          false}},
        {"desert",
         {rgb(0.88f, 0.76f, 0.5f),
          rgb(0.8f, 0.68f, 0.44f),
          rgb(0.62f, 0.45f, 0.28f),
          rgb(0.45f, 0.32f, 0.2f),
          rgb(0.2f, 0.75f, 0.75f),
          {rgb(0.35f, 0.55f, 0.2f), rgb(0.4f, 0.6f, 0.25f), rgb(0.3f, 0.5f, 0.18f), rgb(0.45f, 0.62f, 0.22f)},
          rgb(0.78f, 0.66f, 0.45f),
          false,
          false}},
        {"volcano",
         {rgb(0.3f, 0.25f, 0.22f),
          rgb(0.22f, 0.18f, 0.16f),
          rgb(0.45f, 0.32f, 0.22f),
          rgb(0.25f, 0.16f, 0.1f),
          rgb(1.0f, 0.42f, 0.08f),
          {rgb(0.3f, 0.2f, 0.12f), rgb(0.25f, 0.16f, 0.1f), rgb(0.35f, 0.22f, 0.14f), rgb(0.28f, 0.18f, 0.1f)},
          rgb(0.12f, 0.1f, 0.1f),
          false,
          true}},
        {"swamp",
         {rgb(0.4f, 0.45f, 0.22f),
          rgb(0.32f, 0.36f, 0.18f),
          rgb(0.42f, 0.34f, 0.22f),
          rgb(0.28f, 0.22f, 0.14f),
          rgb(0.35f, 0.45f, 0.38f),
          {rgb(0.35f, 0.42f, 0.15f), rgb(0.4f, 0.45f, 0.2f), rgb(0.3f, 0.38f, 0.14f), rgb(0.45f, 0.5f, 0.2f)},
          rgb(0.4f, 0.4f, 0.35f),
          true,
          false}},
        {"coast",
         {rgb(0.85f, 0.9f, 0.95f),
          rgb(0.78f, 0.84f, 0.9f),
          rgb(0.92f, 0.85f, 0.65f),
          rgb(0.7f, 0.6f, 0.42f),
          rgb(0.1f, 0.35f, 0.8f),
          {rgb(0.12f, 0.38f, 0.22f), rgb(0.95f, 0.97f, 1.0f), rgb(0.15f, 0.42f, 0.25f), rgb(0.1f, 0.32f, 0.2f)},
          rgb(0.55f, 0.6f, 0.7f),
          false,
          false}},
        {"sky",
         {rgb(0.6f, 0.85f, 0.5f),
          rgb(0.95f, 0.96f, 0.98f),
          rgb(0.98f, 0.92f, 0.6f),
          rgb(0.8f, 0.7f, 0.4f),
          rgb(0.55f, 0.8f, 1.0f),
          {rgb(0.3f, 0.65f, 0.3f), rgb(0.4f, 0.75f, 0.35f), rgb(1.0f, 0.65f, 0.8f), rgb(0.35f, 0.7f, 0.3f)},
          rgb(0.85f, 0.85f, 0.88f),
          true,
          false}},
        {"shadow",
         {rgb(0.25f, 0.18f, 0.32f),
          rgb(0.18f, 0.12f, 0.24f),
          rgb(0.48f, 0.42f, 0.52f),
          rgb(0.3f, 0.25f, 0.35f),
          rgb(0.45f, 0.25f, 0.65f),
          {rgb(0.35f, 0.2f, 0.5f), rgb(0.4f, 0.25f, 0.55f), rgb(0.3f, 0.18f, 0.45f), rgb(0.45f, 0.3f, 0.6f)},
          rgb(0.15f, 0.12f, 0.18f),
          false,
          false}},
        {"celestial",
         {rgb(0.95f, 0.92f, 0.8f),
          rgb(0.9f, 0.86f, 0.75f),
          // Deep gold, so the path stands out of the pale cloud ground.
          rgb(0.86f, 0.64f, 0.26f),
          rgb(0.62f, 0.44f, 0.16f),
          rgb(1.0f, 0.82f, 0.3f),
          {rgb(1.0f, 0.82f, 0.3f), rgb(0.45f, 0.6f, 1.0f), rgb(1.0f, 1.0f, 1.0f), rgb(0.8f, 0.65f, 1.0f)},
          rgb(0.98f, 0.98f, 0.98f),
          true,
          true}},
    };
    return t;
}

// Takes red, green and blue from the high to the low byte and makes an opaque colour: 0x7ED957
// becomes about (0.49, 0.85, 0.34).
Color hex(uint32_t v) {
    return rgb(float((v >> 16) & 0xff) / 255.0f, float((v >> 8) & 0xff) / 255.0f, float(v & 0xff) / 255.0f);
}

// Being listed here is what makes a theme grow grass; the other themes get a null pointer from
// grass_colors().
const std::map<std::string, GrassColors>& grass_themes() {
    static const std::map<std::string, GrassColors> t = {
        {"meadow", {hex(0x1E6B34), hex(0x7ED957)}},
        {"forest", {hex(0x164F2E), hex(0x5DBB45)}},
        {"swamp", {hex(0x3A5A2A), hex(0xA3B84A)}},
        {"sky", {hex(0x3E9A55), hex(0xC4F07A)}},
    };
    return t;
}

// The grass shader is installed content; without the file the map grows no grass, as on Low quality.
CustomShaderPtr grass_shader() {
    if (auto file = AssetPaths::shader(AssetPaths::GRASS_SHADER)) return CustomShader::load(*file);
    return nullptr;
}

// One clump of `blades` blades; a fine blade is a lower quad and an upper triangle ending in the tip,
// a coarse one a single triangle from its foot to the tip. uv.y is the height level the shader
// colours and bends by. Built from a fixed seed, so every level has the same blades.
MeshPtr make_grass_clump(int blades, bool fine) {
    auto m = std::make_shared<Mesh>();
    Pcg32 rng(7);
    // Corners are not shared between triangles, so each triangle keeps one flat normal. A triangle
    // without area gets a normal pointing straight up, which avoids a division by zero.
    const auto add_tri = [&m](Vec3 a, Vec3 b, Vec3 c, float ua, float ub, float uc) {
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        n = len > 1e-9f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
        // Whatever order the corners come in, the stored normal does not point to the ground.
        if (n.y < 0.0f) n = -n;
        const uint32_t base = uint32_t(m->vertices.size());
        m->vertices.push_back({a, n, Vec2(0.5f, ua)});
        m->vertices.push_back({b, n, Vec2(0.5f, ub)});
        m->vertices.push_back({c, n, Vec2(0.5f, uc)});
        for (uint32_t i = 0; i < 3; ++i) m->indices.push_back(base + i);
    };
    for (int b = 0; b < blades; ++b) {
        // Eight blades stand 0.785 radians apart. The jitter moves each by at most 0.3, so
        // neighbours come as near as 0.185 but do not change places.
        const float angle = 2.0f * PI * float(b) / float(blades) + float(rng.uniform_real(-0.3, 0.3));
        const float start = float(rng.uniform_real(0.0, 0.16));
        const float height = float(rng.uniform_real(0.7, 1.0));
        const float lean = float(rng.uniform_real(0.12, 0.3));
        const Vec2 out(std::cos(angle), std::sin(angle));
        const Vec2 side(-out.y, out.x);
        // A coarse blade is wider at its foot, so fewer blades cover about as much.
        const float width = fine ? 0.065f : 0.065f * 8.0f / float(blades);
        // Gives the point at height share f, with `across` running from -1 at one side to 1 at the
        // other. The lean grows with f * f, so the blade curves outward, while its width shrinks
        // to nothing at the tip: halfway up it has a quarter of its lean and half its width.
        const auto at = [&](float f, float across) {
            const Vec2 p = out * (start + lean * f * f) + side * (width * (1.0f - f) * across);
            return Vec3(p.x, height * f, p.y);
        };
        const Vec3 l0 = at(0.0f, -1.0f), r0 = at(0.0f, 1.0f), tip = at(1.0f, 0.0f);
        if (!fine) {
            add_tri(l0, r0, tip, 0.0f, 0.0f, 1.0f);
            continue;
        }
        const Vec3 l1 = at(0.5f, -1.0f), r1 = at(0.5f, 1.0f);
        add_tri(l0, r0, r1, 0.0f, 0.0f, 0.5f);
        add_tri(l0, r1, l1, 0.0f, 0.5f, 0.5f);
        add_tri(l1, r1, tip, 0.5f, 0.5f, 1.0f);
    }
    return m;
}

// The clump every grass chunk draws: 8 fine blades near the eye, 8 single triangles farther away and
// 4 wide ones far off, where a clump is a few pixels.
MeshPtr grass_clump_mesh() {
    static const MeshPtr mesh = [] {
        MeshPtr fine = make_grass_clump(8, true);
        MeshPtr coarse = make_grass_clump(8, false);
        coarse->lod = make_grass_clump(4, false);
        coarse->lod_pixels = MapView::GRASS_COARSEST_PIXELS;
        // The levels form a chain of 24, 8 and 4 triangles per clump. Each pixel limit is set on
        // the finer mesh of a pair, together with its link to the coarser one.
        fine->lod = coarse;
        fine->lod_pixels = MapView::GRASS_COARSE_PIXELS;
        return fine;
    }();
    return mesh;
}

// FNV-1a, fixed across runs and platforms so a map always grows the same grass.
uint64_t grass_seed(const std::string& theme, int width, int height) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : theme) h = (h ^ c) * 1099511628211ULL;
    // The size is added as one number, computed in 64 bits so that the product cannot overflow an
    // int. Maps of one theme with equal sums share a seed: 20 x 41 and 21 x 10 both add 661.
    return h + uint64_t(int64_t(31) * width + height);
}

// Turns triangles so that their front faces up.
void face_up(std::vector<Vec3>& tris) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec3 n = glm::cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
        // Swapping two corners reverses the winding. _strip_triangles() needs this, as its quads
        // face up but its round fans face down.
        if (n.y < 0.0f) std::swap(tris[i + 1], tris[i + 2]);
    }
}

// Solves a + r * t = c + s * u with cross products; a hit needs both t and u in 0..1, end points
// included. For (0,0)-(4,0) and (1,-1)-(1,1), den is 8, t 0.25 and u 0.5, so they meet at (1,0).
// Parallel segments and those without length count as not crossing, and `at` is written only on a
// hit.
bool segments_cross(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2* at) {
    const Vec2 r = b - a, s = d - c;
    const float den = r.x * s.y - r.y * s.x;
    if (std::abs(den) < 1e-6f) return false;
    const float t = ((c.x - a.x) * s.y - (c.y - a.y) * s.x) / den;
    const float u = ((c.x - a.x) * r.y - (c.y - a.y) * r.x) / den;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
    *at = a + r * t;
    return true;
}

// Each glm call multiplies on the right, so a point is scaled first, then turned about the
// vertical axis by yaw radians, and moved last.
glm::mat4 trs(Vec3 pos, float yaw, Vec3 size) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pos);
    m = glm::rotate(m, yaw, Vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, size);
}

}  // namespace

// Null means that the theme grows no grass; _ground() and _grass() both test for it.
const GrassColors* MapView::grass_colors(const std::string& theme) {
    const auto& t = grass_themes();
    auto it = t.find(theme);
    return it != t.end() ? &it->second : nullptr;
}

const ThemeColors& MapView::theme_colors(const std::string& theme) {
    const auto& t = themes();
    auto it = t.find(theme);
    return it != t.end() ? it->second : t.at("meadow");
}

// Makes a flat ribbon at height y. Its round ends reach half the width beyond the first and last
// point, so a line that runs to the map's edge needs the clip, a rectangle from the origin to the
// given corner.
MeshPtr MapView::make_strip_mesh(const std::vector<Vec2>& points, float width, float y, std::optional<Vec2> clip) {
    std::vector<Vec3> tris;
    _strip_triangles(points, width, y, tris);
    if (clip) tris = clip_to_rect(tris, Vec2(0.0f), *clip);
    face_up(tris);
    return shapes::triangles(tris);
}

// Does the same for many lines in a single mesh, but without a clip, so roads may reach past the
// map's edge.
MeshPtr MapView::_strips(const std::vector<std::vector<Vec2>>& lines, float width, float y) {
    std::vector<Vec3> tris;
    for (const auto& l : lines) _strip_triangles(l, width, y, tris);
    face_up(tris);
    return shapes::triangles(tris);
}

// Appends one quad per segment and a 16-sided disc around every point. The discs fill the wedge
// that two quads leave open on the outside of a bend and round off the ends. The winding is mixed,
// so callers run face_up() afterwards.
void MapView::_strip_triangles(const std::vector<Vec2>& points, float width, float y, std::vector<Vec3>& tris) {
    const float h = width * 0.5f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 a = points[i], b = points[i + 1];
        const Vec2 d = b - a;
        // Two equal points in a row have no direction, and the next line would divide by zero.
        // Their discs are still drawn.
        if (glm::length(d) < 1e-6f) continue;
        // Perpendicular to the segment and half the width long: a step of (3, 4) with width 2
        // gives (-0.8, 0.6).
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

// Cuts each triangle against the four edges in turn and splits what is left into triangles again.
// lo and hi are map coordinates, so their y is compared with the world's z. A triangle fully
// outside disappears, and one fully inside comes out unchanged.
std::vector<Vec3> MapView::clip_to_rect(const std::vector<Vec3>& tris, Vec2 lo, Vec2 hi) {
    std::vector<Vec3> out;
    out.reserve(tris.size());
    std::vector<Vec3> poly, next;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        poly.assign(tris.begin() + std::ptrdiff_t(t), tris.begin() + std::ptrdiff_t(t + 3));
        // One edge of the rectangle at a time: keep the side where sign * (coord - limit) <= 0.
        for (int e = 0; e < 4 && !poly.empty(); ++e) {
            // e = 0 to 3 stands for low x, low z, high x and high z; axis 2 is the z of a Vec3.
            const int axis = e % 2 == 0 ? 0 : 2;
            const float limit = e < 2 ? (axis == 0 ? lo.x : lo.y) : (axis == 0 ? hi.x : hi.y);
            const float sign = e < 2 ? -1.0f : 1.0f;
            next.clear();
            for (size_t i = 0; i < poly.size(); ++i) {
                const Vec3 a = poly[i], b = poly[(i + 1) % poly.size()];
                // The sign makes inside negative for low and high edges alike: with a low limit of
                // 0, a corner at 3 gives -3.
                const float da = sign * (a[axis] - limit), db = sign * (b[axis] - limit);
                if (da <= 0.0f) next.push_back(a);
                // Both comparisons are strict, so a corner lying exactly on the edge is kept once
                // by the line above and adds no second point here.
                if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
                    // The signs differ, so the divisor cannot be zero. With da = 1 and db = -3 the
                    // cut lies a quarter of the way from a to b.
                    Vec3 cut = glm::mix(a, b, da / (da - db));
                    cut[axis] = limit;  // exactly on the edge, whatever the rounding
                    next.push_back(cut);
                }
            }
            poly.swap(next);
        }
        // A triangle cut by straight edges stays convex, so a fan from corner 0 covers it exactly:
        // 5 corners give 3 triangles, and fewer than 3 give none.
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            out.push_back(poly[0]);
            out.push_back(poly[i]);
            out.push_back(poly[i + 1]);
        }
    }
    return out;
}

void MapView::build(const MapGrid& grid) { build(grid, Settings::quality()); }

// The quality reaches only the grass and the colour of the ground below it; all other parts look
// the same on every level.
void MapView::build(const MapGrid& grid, int quality) {
    _root = _parent.add<Node>();
    _root->name = "map";
    const ThemeColors& t = theme_colors(grid.data().theme);
    _ground(grid, t, quality);
    _water_and_paths(grid, t);
    _obstacles(grid, t);
    _portals(grid);
    _features(grid, t);
    _grass(grid, quality);
    _grid_overlay(grid);
}

// Values outside 0 to 2 are clamped, so the lookup stays within the three quality levels.
static int grass_per_cell(int quality) { return MapView::GRASS_PER_CELL[std::clamp(quality, 0, 2)]; }

void MapView::_ground(const MapGrid& grid, const ThemeColors& t, int quality) {
    const float cs = grid.data().cell_size;
    const float w = float(grid.width()) * cs, h = float(grid.height()) * cs;
    Color ground_color = t.grass;
    // Under grass the ground takes the blades' colour, so gaps between clumps do not show as a seam.
    const GrassColors* g = grass_colors(grid.data().theme);
    // A fifth of the way from the blades' foot colour to their tip colour. On a level without
    // clumps the theme's own ground colour stays.
    if (g && grass_per_cell(quality) > 0) ground_color = glm::mix(g->base, g->tip, 0.2f);
    auto* ground = _root->add<MeshNode>(shapes::plane({w, h}, 8), make_material(ground_color, 0.95f));
    ground->position = Vec3(w * 0.5f, 0.0f, h * 0.5f);
    ground->cast_shadow = false;
    // Shares the map's centre but is four times as wide and deep. Lying 0.02 lower keeps it from
    // flickering through the ground, so it shows only around the map.
    auto* outer = _root->add<MeshNode>(shapes::plane({4.0f * w, 4.0f * h}, 4), make_material(t.outer, 0.95f));
    outer->position = Vec3(w * 0.5f, -0.02f, h * 0.5f);
    outer->cast_shadow = false;
}

void MapView::_water_and_paths(const MapGrid& grid, const ThemeColors& t) {
    const MapData& d = grid.data();
    if (d.water_points.size() >= 2) {
        // Read again further down, where a map without water skips the bridges.
        _water = true;
        MaterialPtr m = t.lava ? make_glow_material(t.water, 1.6f) : make_material(t.water, 0.1f);
        m->roughness = 0.1f;
        m->double_sided = true;
        // The river ends at the map's edge, like the ground it runs through.
        const Vec2 size = Vec2(float(grid.width()), float(grid.height())) * d.cell_size;
        auto* water = _root->add<MeshNode>(make_strip_mesh(d.water_points, d.water_width, 0.02f, size), m);
        water->cast_shadow = false;
    }
    const auto routes = d.all_routes();
    MaterialPtr edge = make_material(t.edge, 0.95f);
    MaterialPtr path = make_material(t.path, 0.95f);
    edge->double_sided = path->double_sided = true;
    // All borders form one mesh and all paths another: two draws however many routes there are.
    // A cell is road when its centre lies within half the path width of a route: the drawn road,
    // border included, keeps to that width, so no free cell looks like road.
    _root->add<MeshNode>(_strips(routes, road_width(d), 0.03f), edge)->cast_shadow = false;
    // Narrower than the border and 0.01 above it, which leaves half of EDGE_WIDTH visible on
    // either side. Water at 0.02, border at 0.03 and path at 0.04 must keep this order to cover
    // each other properly.
    _root->add<MeshNode>(_strips(routes, road_width(d) - EDGE_WIDTH, 0.04f), path)->cast_shadow = false;
    if (!_water) return;
    // Wooden bridges where a route crosses the water.
    for (const auto& r : routes) {
        // Tests every route segment against every water segment, so a route that crosses the river
        // twice gets two bridges.
        for (size_t i = 0; i + 1 < r.size(); ++i) {
            for (size_t j = 0; j + 1 < d.water_points.size(); ++j) {
                Vec2 at;
                if (!segments_cross(r[i], r[i + 1], d.water_points[j], d.water_points[j + 1], &at)) continue;
                const Vec2 dir = r[i + 1] - r[i];
                auto* bridge = _kit.part(_root, ShapeKit::BOX, Vec3(at.x, 0.12f, at.y),
                                         Vec3(d.path_width + 0.5f, 0.25f, d.water_width + 1.4f), COLOR_WOOD);
                // The span of the bridge is the box's z axis, and this angle turns z onto the
                // route: a route along +x gives a quarter turn. The span is 1.4 more than the
                // water's width, so at a square crossing it reaches 0.7 onto each bank.
                bridge->rotation = glm::angleAxis(std::atan2(dir.x, dir.y), Vec3(0.0f, 1.0f, 0.0f));
                ++_bridges;
            }
        }
    }
}

void MapView::_obstacles(const MapGrid& grid, const ThemeColors& t) {
    // Trunks narrow from 0.18 at the foot to 0.12 at the top.
    static const MeshPtr trunk = shapes::cone(0.18f, 1.0f, 10, 0.12f);
    _trunks = _root->add<InstancedGroup>(trunk, _kit.lit());
    // One group spans the whole map and so is always near the eye: it never steps down to a coarser
    // shape by itself. Crowns and rocks read well in the middle detail, at a third of the triangles.
    const MeshPtr& fine = _kit.mesh(ShapeKit::SPHERE);
    const MeshPtr round = fine->lod ? fine->lod : fine;
    _crowns = _root->add<InstancedGroup>(round, _kit.lit());
    _rocks = _root->add<InstancedGroup>(round, make_material(Color(1.0f), 0.9f));
    const auto& trees = grid.trees();
    // One trunk and one crown per tree, added in the grid's order, so that a tree's index in the
    // grid addresses both groups in hide_obstacle().
    for (size_t i = 0; i < trees.size(); ++i) {
        const Obstacle& o = trees[i];
        // An obstacle's y holds its size, not a height; x and z are its place on the ground.
        const float s = o.y;
        // The trunk mesh is 1 tall and is raised by half its scaled height, so its foot rests on
        // the ground.
        _trunks->add_instance(trs(Vec3(o.x, 0.5f * s, o.z), 0.0f, Vec3(s)), COLOR_WOOD);
        _crowns->add_instance(trs(Vec3(o.x, 1.45f * s, o.z), 0.0f, Vec3(1.5f * s, 1.3f * s, 1.5f * s)), t.trees[i % 4]);
    }
    for (const Obstacle& o : grid.rocks()) {
        const float s = o.y;
        // The shade comes from the rock's place instead of a random draw, so a rock looks the same
        // each time the map is built: z = 10 gives 3.7, so 0.7 of the way to the lighter colour.
        // The turn below depends on x in the same way.
        const float k = 0.37f * o.z - std::floor(0.37f * o.z);
        const Color c = Color(glm::mix(Vec3(t.rock), Vec3(lighter(t.rock, 0.2f)), k), 1.0f);
        _rocks->add_instance(trs(Vec3(o.x, 0.18f * s, o.z), 1.7f * o.x, Vec3(1.1f * s, 0.8f * s * 0.6f, 0.9f * s)), c);
    }
    if (!t.flowers) return;
    // A few pixels across: the coarsest round shape is enough.
    _flowers = _root->add<InstancedGroup>(shapes::sphere(0.5f, 2, 4), make_material(Color(1.0f), 0.8f));
    _flowers->cast_shadow = false;
    const Color colours[5] = {rgb(1.0f, 0.35f, 0.4f), rgb(1.0f, 0.85f, 0.2f), rgb(1.0f, 1.0f, 1.0f),
                              rgb(1.0f, 0.55f, 0.85f), rgb(0.6f, 0.5f, 1.0f)};
    // Seeded from the map's own obstacle seed, not from the time, so the flowers belong to the
    // map.
    Pcg32 rng(static_cast<uint64_t>(grid.data().obstacle_seed + 99));
    const float cs = grid.data().cell_size;
    // Stops at 300 flowers or after 3000 tries. The second limit ends the loop on maps with few or
    // no free cells, which then get fewer flowers.
    for (int attempt = 0; attempt < 3000 && _flowers->count() < 300; ++attempt) {
        const Cell c(rng.uniform_int(0, grid.width() - 1), rng.uniform_int(0, grid.height() - 1));
        if (grid.get_cell(c) != MapGrid::FREE) continue;
        // At most 0.45 of a cell from the centre on each axis, so a flower stays inside the free
        // cell that was checked.
        const Vec2 p =
            grid.cell_center(c) + Vec2(float(rng.uniform_real(-0.45, 0.45)), float(rng.uniform_real(-0.45, 0.45))) * cs;
        // Above the ground where it stands, so that flowers on a hill are not buried in it.
        _flowers->add_instance(trs(Vec3(p.x, grid.ground_height(p) + 0.07f, p.y), 0.0f, Vec3(0.18f, 0.14f, 0.18f)),
                               colours[rng.uniform_int(0, 4)]);
    }
}

void MapView::_portals(const MapGrid& grid) {
    const MapData& d = grid.data();
    const auto portals = d.all_portals();
    const auto routes = d.all_routes();
    for (size_t p = 0; p < portals.size(); ++p) {
        // A portal is turned along the first segment of the first route assigned to it. The map's
        // main path stands in when no route names this portal.
        const std::vector<Vec2>* route = &d.path_points;
        for (int r = 0; r < d.route_count(); ++r) {
            if (d.route_portal(r) == int(p)) {
                route = &routes[size_t(r)];
                break;
            }
        }
        Vec2 dir(1.0f, 0.0f);
        // Guards normalize() against a segment without length; in that case the direction stays
        // +x.
        if (route->size() >= 2 && glm::length((*route)[1] - (*route)[0]) > 1e-5f)
            dir = glm::normalize((*route)[1] - (*route)[0]);
        auto* g = _root->add<Node>();
        g->position = Vec3(portals[p].x, 0.0f, portals[p].y);
        // The group's x axis runs along the route: the ring's opening faces across it and the
        // pillars stand before and behind the ring.
        g->rotation = glm::angleAxis(std::atan2(-dir.y, dir.x), Vec3(0.0f, 1.0f, 0.0f));
        // Inner radius 1.3, outer 1.7.
        static const MeshPtr ring_mesh = shapes::torus(1.5f, 0.2f, 32, 10);
        auto* ring = g->add<MeshNode>(ring_mesh, _kit.glow(COLOR_PORTAL, 2.5f));
        ring->position = Vec3(0.0f, 1.8f, 0.0f);
        // A quarter turn about x sets the ring upright; the disc below copies it to stay in the
        // ring's plane.
        ring->rotation = glm::angleAxis(PI * 0.5f, Vec3(1.0f, 0.0f, 0.0f));
        // 2.7 across against an opening of 2.6, so the disc reaches slightly into the ring and
        // leaves no gap.
        auto* disc = _kit.part(g, ShapeKit::DISC, Vec3(0.0f, 1.8f, 0.0f), Vec3(2.7f, 0.05f, 2.7f), Color(1.0f),
                               _kit.glow(Color(0.35f, 0.05f, 0.55f, 0.8f), 1.5f));
        disc->rotation = ring->rotation;
        disc->cast_shadow = false;
        for (float side : {-1.0f, 1.0f}) {
            _kit.part(g, ShapeKit::BOX, Vec3(side * 1.9f, 1.9f, 0.0f), Vec3(0.6f, 3.8f, 0.6f),
                      rgb(0.35f, 0.30f, 0.40f));
        }
    }
}

void MapView::_features(const MapGrid& grid, const ThemeColors& t) {
    const MapData& d = grid.data();
    // A hill keeps its radius in y and its centre in x and z, unlike the zones further down. A
    // radius of 3 gives a flat top of radius 3 and a foot of 3.9.
    for (const Vec3& h : d.hills) {
        auto mesh = shapes::cone(h.y + 0.9f, MapGrid::HILL_HEIGHT, 24, h.y);
        auto* hill = _root->add<MeshNode>(mesh, _kit.lit());
        hill->tint = darker(t.grass, 0.08f);
        // Raised by half its height, so that the foot of the hill rests on the ground.
        hill->position = Vec3(h.x, MapGrid::HILL_HEIGHT * 0.5f, h.z);
    }
    // Six-sided crystal cones, unit size, scaled per cone.
    static const MeshPtr crystal_mesh = shapes::cone(0.5f, 1.0f, 6);
    for (const Vec2& c : d.crystals) {
        // Three cones, 1.6, 1.25 and 0.9 high, stand side by side 0.3 apart. The factor k - 1 is
        // -1, 0 and 1: it places them and also tilts the outer two, so that their tips lean
        // towards the middle one.
        for (int k = 0; k < 3; ++k) {
            const Color col = k == 1 ? rgb(0.85f, 0.6f, 1.0f) : rgb(0.55f, 0.85f, 1.0f);
            const float hgt = 1.6f - 0.35f * float(k);
            const float across = (0.28f - 0.05f * float(k)) * 2.0f;
            auto* cone = _root->add<MeshNode>(crystal_mesh, _kit.glow(col, 2.2f));
            cone->position = Vec3(c.x + float(k - 1) * 0.3f, hgt * 0.5f, c.y + float(k % 2) * 0.2f);
            cone->scale = Vec3(across, hgt, across);
            cone->rotation = glm::angleAxis(float(k - 1) * 0.3f, Vec3(0.0f, 0.0f, 1.0f));
        }
    }
    // Lit and see-through: glossy ice, matt quicksand.
    MaterialPtr ice = make_material(Color(0.75f, 0.92f, 1.0f, 0.85f), 0.2f);
    MaterialPtr sand = make_material(Color(0.7f, 0.55f, 0.3f, 0.85f), 0.95f);
    ice->transparent = sand->transparent = true;
    // Lies at 0.055, above the path at 0.04 so that it shows on the road, and below the overlay at
    // 0.09.
    const auto zone = [&](const Vec3& z, const MaterialPtr& m) {
        // Zones are (centre x, centre y, radius).
        auto* disc = _kit.part(_root, ShapeKit::DISC, Vec3(z.x, 0.055f, z.y), Vec3(z.z * 2.0f, 0.02f, z.z * 2.0f),
                               Color(1.0f), m);
        disc->cast_shadow = false;
    };
    for (const Vec3& z : d.fast_zones) zone(z, ice);
    for (const Vec3& z : d.slow_zones) zone(z, sand);
}

// Leaves early when the theme has no grass, the quality asks for none, the grid is empty or the
// shader is not there. Mask and material then stay unset, and the mask functions check for that
// before they do anything.
void MapView::_grass(const MapGrid& grid, int quality) {
    const GrassColors* colors = grass_colors(grid.data().theme);
    const int per_cell = grass_per_cell(quality);
    if (!colors || per_cell <= 0 || grid.width() <= 0 || grid.height() <= 0) return;
    CustomShaderPtr shader = grass_shader();
    if (!shader) return;
    const MapData& d = grid.data();
    const float cs = d.cell_size;
    _mask_width = grid.width();
    _mask_height = grid.height();
    // 255 means that the grass stands, 0 that the cell is occupied. All cells start grown;
    // follow() brings in the ones already taken.
    _grass_mask.assign(size_t(_mask_width) * size_t(_mask_height), 255);
    _grass_material = make_material(Color(1.0f), 0.8f);
    _grass_material->double_sided = true;
    _grass_material->shader = std::move(shader);
    _grass_material->set_param("base_color", Vec4(colors->base));
    _grass_material->set_param("tip_color", Vec4(colors->tip));
    _grass_material->set_param("map_size", Vec4(float(_mask_width) * cs, float(_mask_height) * cs, 0.0f, 0.0f));
    _grass_material->set_param("flatten_all", 0.0f);
    _grass_material->vertex_reach = GRASS_CULL_MARGIN;
    _upload_mask();

    Pcg32 rng(grass_seed(d.theme, grid.width(), grid.height()));
    // The least distance from a clump's centre to a route: half the path plus some room for the
    // blades around it. A path 1.2 wide gives 0.72.
    const float margin = d.path_width * 0.5f + 0.12f;
    const MeshPtr clump = grass_clump_mesh();
    // A generator of its own for the order, so the clumps stand where they always stood.
    Pcg32 order(grass_seed(d.theme, grid.width(), grid.height()) ^ 0x9e3779b97f4a7c15ULL);
    std::vector<InstancedGroup::Instance> clumps;
    const auto& cells = grid.cells();
    // Each block of GRASS_CHUNK by GRASS_CHUNK cells becomes a group of its own, so that it can be
    // thinned by its own distance. Blocks at the far edges are cut short by the std::min below.
    for (int cy = 0; cy < grid.height(); cy += GRASS_CHUNK) {
        for (int cx = 0; cx < grid.width(); cx += GRASS_CHUNK) {
            clumps.clear();
            for (int y = cy; y < std::min(cy + GRASS_CHUNK, grid.height()); ++y) {
                for (int x = cx; x < std::min(cx + GRASS_CHUNK, grid.width()); ++x) {
                    const int kind = cells[size_t(y * grid.width() + x)];
                    // Cells with obstacles are planted as well, so grass also grows around trees
                    // and rocks. Every other kind of cell stays bare.
                    if (kind != MapGrid::FREE && kind != MapGrid::OBSTACLE) continue;
                    for (int i = 0; i < per_cell; ++i) {
                        const Vec2 p((float(x) + float(rng.uniform_real(0.0, 1.0))) * cs,
                                     (float(y) + float(rng.uniform_real(0.0, 1.0))) * cs);
                        // A rejected clump has used up its two position draws but not the four
                        // below. Adding, removing or moving a draw shifts all the clumps that come
                        // after it.
                        if (grid.dist_to_routes(p) < margin) continue;
                        const float yaw = float(rng.uniform_real(0.0, 2.0 * PI));
                        const float s = float(rng.uniform_real(GRASS_HEIGHT_MIN, GRASS_HEIGHT_MAX));
                        // v varies the brightness of a whole clump; g shifts only its green, by up
                        // to 5 percent.
                        const float v = float(rng.uniform_real(0.82, 1.12));
                        const float g = float(rng.uniform_real(0.95, 1.05));
                        clumps.push_back({trs(Vec3(p.x, grid.ground_height(p), p.y), yaw, Vec3(s * 0.9f, s, s * 0.9f)),
                                          Color(v, v * g, v, 1.0f)});
                    }
                }
            }
            // Besides sparing an empty group, this protects the shuffle: size() - 1 of an empty
            // list would wrap round to a huge index.
            if (clumps.empty()) continue;
            // In random order, so that the share a far chunk draws thins it evenly.
            for (size_t i = clumps.size() - 1; i > 0; --i)
                std::swap(clumps[i], clumps[size_t(order.next_u32() % uint32_t(i + 1))]);
            auto* chunk = _root->add<InstancedGroup>(clump, _grass_material);
            chunk->name = "grass";
            chunk->cast_shadow = false;
            chunk->thin_near = GRASS_THIN_NEAR;
            chunk->thin_min = GRASS_THIN_MIN;
            for (const InstancedGroup::Instance& c : clumps) chunk->add_instance(c.transform, c.color);
            _grass_chunks.push_back(chunk);
        }
    }
}

void MapView::_upload_mask() {
    if (!_grass_material || _grass_mask.empty()) return;
    std::vector<uint8_t> rgba(_grass_mask.size() * 4);
    for (size_t i = 0; i < _grass_mask.size(); ++i) {
        // The same value goes into red, green and blue, and alpha stays full.
        for (size_t k = 0; k < 3; ++k) rgba[i * 4 + k] = _grass_mask[i];
        rgba[i * 4 + 3] = 255;
    }
    // Read texel by texel in the shader: no filtering, no mipmaps to rebuild on every change.
    _grass_material->texture = Texture::from_pixels(_mask_width, _mask_height, std::move(rgba), false);
}

// Brings one cell of the mask in line with the grid. A cell outside either the grid or the mask is
// ignored, so a grid of another size cannot write past the end.
void MapView::_mask_cell(const MapGrid& grid, Cell cell) {
    if (_grass_mask.empty() || !grid.in_bounds(cell) || cell.x >= _mask_width || cell.y >= _mask_height) return;
    // Goes by occupancy, whereas the overlay's _color_cell() goes by is_buildable().
    const uint8_t want = grid.is_occupied(cell) ? 0 : 255;
    uint8_t& pixel = _grass_mask[size_t(cell.y * _mask_width + cell.x)];
    // Stops here when nothing changed, which keeps follow() cheap, as it visits every cell of the
    // map.
    if (pixel == want) return;
    pixel = want;
    // One texel of the existing texture; the GL copy follows at the next frame.
    const uint8_t rgba[4] = {want, want, want, 255};
    // When there is no texture yet, or it refuses the single texel, the whole mask is uploaded as
    // a new texture.
    if (!_grass_material || !_grass_material->texture ||
        !_grass_material->texture->update_rect(cell.x, cell.y, 1, 1, rgba)) {
        _upload_mask();
    }
}

int MapView::grass_clump_count() const {
    int n = 0;
    for (const InstancedGroup* g : _grass_chunks) n += g->count();
    return n;
}

// Returns 0 or 255, or -1 for a cell outside the mask and when no grass was built.
int MapView::grass_mask_pixel(Cell cell) const {
    if (_grass_mask.empty() || cell.x < 0 || cell.y < 0 || cell.x >= _mask_width || cell.y >= _mask_height) return -1;
    return _grass_mask[size_t(cell.y * _mask_width + cell.x)];
}

// Adds one quad per cell, row by row, so cell (x, y) has index y * width + x: on a map 10 wide,
// (3, 2) is 23. _color_cell() and overlay_color() compute the same index, so the order of these
// loops must not change.
void MapView::_grid_overlay(const MapGrid& grid) {
    auto flat_quad = shapes::plane({1.0f, 1.0f}, 1);
    _overlay = _root->add<InstancedGroup>(flat_quad, _kit.clear());
    _overlay->cast_shadow = false;
    const float cs = grid.data().cell_size;
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            const Cell c(x, y);
            const Vec2 p = grid.cell_center(c);
            // Each quad covers 0.86 of its cell, and the gaps between them show as grid lines.
            _overlay->add_instance(trs(Vec3(p.x, 0.09f, p.y), 0.0f, Vec3(0.86f * cs, 1.0f, 0.86f * cs)),
                                   grid.is_buildable(c) ? OVERLAY_FREE : OVERLAY_TAKEN);
        }
    }
    _overlay_width = grid.width();
    _overlay->visible = false;
}

// The listener captures this view, so it must be removed before the view goes. A grid that is
// still being followed therefore has to outlive the view, or unfollow() must be called earlier.
MapView::~MapView() { unfollow(); }

// Drops an earlier grid first, so the view listens to one at a time. Call it after build(), since
// the first pass over the cells needs the overlay and the mask to be there.
void MapView::follow(MapGrid& grid) {
    unfollow();
    _followed = &grid;
    _listener = grid.on_occupancy_changed([this](Cell cell, bool) {
        _color_cell(*_followed, cell);
        _mask_cell(*_followed, cell);
    });
    // Cells taken before the view started following.
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            _color_cell(grid, Cell(x, y));
            _mask_cell(grid, Cell(x, y));
        }
    }
}

// Does nothing to a grid when none is followed, so it can be called repeatedly.
void MapView::unfollow() {
    if (_followed) _followed->remove_listener(_listener);
    _followed = nullptr;
    _listener = 0;
}

void MapView::_color_cell(const MapGrid& grid, Cell cell) {
    // With another width the index would land on a different cell, so such a grid is ignored.
    if (!_overlay || !grid.in_bounds(cell) || grid.width() != _overlay_width) return;
    const int index = cell.y * _overlay_width + cell.x;
    if (index >= _overlay->count()) return;
    const Color want = grid.is_buildable(cell) ? OVERLAY_FREE : OVERLAY_TAKEN;
    // Works on a copy and hands it back through set_instance(), so the quad keeps its transform
    // and the group is told of the change.
    InstancedGroup::Instance inst = _overlay->instances()[size_t(index)];
    if (inst.color == want) return;
    inst.color = want;
    _overlay->set_instance(index, inst);
}

// Returns all zeros for a cell outside the overlay and before build(). A y beyond the last row is
// caught by the index check.
Color MapView::overlay_color(Cell cell) const {
    if (!_overlay || cell.x < 0 || cell.y < 0 || cell.x >= _overlay_width) return Color(0.0f);
    const int index = cell.y * _overlay_width + cell.x;
    if (index >= _overlay->count()) return Color(0.0f);
    return _overlay->instances()[size_t(index)].color;
}

void MapView::set_grid_overlay_visible(bool value) {
    if (_overlay) _overlay->visible = value;
    // No grass may hide the cells while the player picks one.
    if (_grass_material) _grass_material->set_param("flatten_all", value ? 1.0f : 0.0f);
}

// The instance is put out of sight, not removed, so the indices of the remaining obstacles stay
// valid.
void MapView::hide_obstacle(const std::string& kind, int index) {
    const auto hide = [index](InstancedGroup* g) {
        if (!g || index < 0 || index >= g->count()) return;
        InstancedGroup::Instance inst = g->instances()[size_t(index)];
        // Replaces the whole transform: the shape shrinks to a thousandth of its size and sits 5
        // below the ground. The old place is not kept here.
        inst.transform = glm::scale(glm::translate(glm::mat4(1.0f), Vec3(0.0f, -5.0f, 0.0f)), Vec3(0.001f));
        g->set_instance(index, inst);
    };
    // A tree is two instances with the same index, and both must go. Any other kind is looked up
    // among the rocks.
    if (kind == "tree") {
        hide(_trunks);
        hide(_crowns);
    } else {
        hide(_rocks);
    }
}

}  // namespace eld
