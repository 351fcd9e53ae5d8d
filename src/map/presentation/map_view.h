#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/instanced_group.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/node.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/map/map_data.h"

namespace eld {

class MapGrid;

// The colours of one map theme.
struct ThemeColors {
    Color grass, outer, path, edge, water;
    Color trees[4];
    Color rock;
    bool flowers = true;
    bool lava = false;
};

// Blade foot and tip colours of a theme that grows 3D grass.
struct GrassColors {
    Color base, tip;
};

// The static 3D scene of a map built from its cell grid: ground, water, paths with borders,
// bridges, trees, rocks, flowers, portals, hills, crystals, ice and quicksand, and the overlay of
// buildable cells shown while building, and 3D grass whose density follows the graphics quality.
// Trees, rocks, flowers, the overlay and each grass chunk are instanced groups.
class MapView {
public:
    static constexpr Color COLOR_WOOD{0.62f, 0.40f, 0.22f, 1.0f};
    static constexpr Color COLOR_PORTAL{0.65f, 0.20f, 0.95f, 1.0f};
    // Grass clumps per cell for the quality levels Low, Medium, High.
    static constexpr int GRASS_PER_CELL[3] = {0, 17, 42};
    static constexpr float GRASS_HEIGHT_MIN = 0.3f;
    static constexpr float GRASS_HEIGHT_MAX = 0.46f;
    // Cells per side of one grass chunk (one draw each).
    static constexpr int GRASS_CHUNK = 8;
    // A clump covering fewer pixels than these draws its single-triangle blades, then four wide ones.
    static constexpr float GRASS_COARSE_PIXELS = 150.0f;
    static constexpr float GRASS_COARSEST_PIXELS = 45.0f;
    // Chunks farther than this from the eye draw a falling share of their clumps, at least the minimum.
    static constexpr float GRASS_THIN_NEAR = 12.0f;
    static constexpr float GRASS_THIN_MIN = 0.3f;
    // Culling grows each grass chunk's bounds by this (world units), well beyond the furthest the
    // wind carries a tip (about 0.06), so chunks at the screen edge never pop out while tips show.
    static constexpr float GRASS_CULL_MARGIN = 0.5f;

    // The theme's colour set; an unknown id gets the meadow.
    static const ThemeColors& theme_colors(const std::string& theme);
    // The theme's grass colours; none for a theme without grass.
    static const GrassColors* grass_colors(const std::string& theme);
    // A flat band of the width along a polyline at height y, with rounded joins and ends.
    // With clip, the band is cut to the rectangle from (0, 0) to clip.
    static engine::MeshPtr make_strip_mesh(const std::vector<Vec2>& points, float width, float y,
                                           std::optional<Vec2> clip = std::nullopt);
    // Triangles (three points each, on the ground plane x/z) cut to the rectangle lo..hi.
    static std::vector<Vec3> clip_to_rect(const std::vector<Vec3>& tris, Vec2 lo, Vec2 hi);
    // The brown border drawn inside the road's edge.
    static constexpr float EDGE_WIDTH = 0.35f;
    // The drawn road's whole width, border included: the width that makes a cell road.
    static float road_width(const MapData& d) { return d.path_width; }

    MapView(ShapeKit& kit, engine::Node& parent) : _kit(kit), _parent(parent) {}
    ~MapView();
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;
    // With the graphics quality of the settings.
    void build(const MapGrid& grid);
    void build(const MapGrid& grid, int quality);
    // Recolours overlay cells and flattens grass as towers and ruins take and free cells; the grid must outlive the
    // view or be let go with unfollow() first.
    void follow(MapGrid& grid);
    void unfollow();

    void set_grid_overlay_visible(bool value);
    bool is_grid_overlay_visible() const { return _overlay && _overlay->visible; }
    // The overlay colour of a cell; transparent outside the grid or before build().
    Color overlay_color(Cell cell) const;
    // Hides a cleared tree (kind "tree") or rock; indices beyond the groups are ignored.
    void hide_obstacle(const std::string& kind, int index);

    engine::Node* root() const { return _root; }
    int tree_count() const { return _trunks ? _trunks->count() : 0; }
    int flower_count() const { return _flowers ? _flowers->count() : 0; }
    int bridge_count() const { return _bridges; }
    bool has_water() const { return _water; }
    // One instanced group per grass chunk that holds clumps, in chunk order.
    const std::vector<engine::InstancedGroup*>& grass_chunks() const { return _grass_chunks; }
    int grass_clump_count() const;
    // The grass mask pixel of a cell: 255 where grass stands, 0 where it lies flat; -1 outside or without grass.
    int grass_mask_pixel(Cell cell) const;
    const engine::MaterialPtr& grass_material() const { return _grass_material; }

private:
    ShapeKit& _kit;
    engine::Node& _parent;
    engine::Node* _root = nullptr;
    engine::InstancedGroup* _trunks = nullptr;
    engine::InstancedGroup* _crowns = nullptr;
    engine::InstancedGroup* _rocks = nullptr;
    engine::InstancedGroup* _flowers = nullptr;
    engine::InstancedGroup* _overlay = nullptr;
    int _bridges = 0;
    bool _water = false;
    // Overlay columns (one instance per cell, row by row); the followed grid and its listener.
    int _overlay_width = 0;
    MapGrid* _followed = nullptr;
    int _listener = 0;
    // Grass: the shared material (its texture is the mask), one grey byte per cell, the chunk groups.
    engine::MaterialPtr _grass_material;
    std::vector<uint8_t> _grass_mask;
    int _mask_width = 0, _mask_height = 0;
    std::vector<engine::InstancedGroup*> _grass_chunks;

    void _ground(const MapGrid& grid, const ThemeColors& t, int quality);
    void _water_and_paths(const MapGrid& grid, const ThemeColors& t);
    void _obstacles(const MapGrid& grid, const ThemeColors& t);
    void _portals(const MapGrid& grid);
    void _features(const MapGrid& grid, const ThemeColors& t);
    void _grass(const MapGrid& grid, int quality);
    void _upload_mask();
    void _mask_cell(const MapGrid& grid, Cell cell);
    void _grid_overlay(const MapGrid& grid);
    void _color_cell(const MapGrid& grid, Cell cell);
    static engine::MeshPtr _strips(const std::vector<std::vector<Vec2>>& lines, float width, float y);
    static void _strip_triangles(const std::vector<Vec2>& points, float width, float y, std::vector<Vec3>& tris);
};

}  // namespace eld
