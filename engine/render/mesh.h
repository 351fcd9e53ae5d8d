#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace eld::engine {

// An axis-aligned box; empty until a point is added.
struct Aabb {
    Vec3 min{1e30f};
    Vec3 max{-1e30f};
    bool empty() const { return min.x > max.x; }
    void add(Vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void add(const Aabb& b) {
        if (b.empty()) return;
        add(b.min);
        add(b.max);
    }
    // Larger by d on every side (an empty box stays empty).
    void grow(float d) {
        if (empty()) return;
        min -= Vec3(d);
        max += Vec3(d);
    }
    bool contains(const Aabb& b) const {
        return !empty() && !b.empty() && glm::all(glm::lessThanEqual(min, b.min)) &&
               glm::all(glm::lessThanEqual(b.max, max));
    }
    // The axis-aligned box around this box moved by an affine transform.
    Aabb transformed(const glm::mat4& m) const;
};

// Triangle geometry kept on the CPU (for bounds and for rebuilding after a lost GL context) and
// uploaded to the GPU on first draw.
class Mesh {
public:
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    // A coarser version drawn while the mesh covers fewer than lod_pixels on the screen (measured
    // by its box); none draws this mesh at every size.
    std::shared_ptr<Mesh> lod;
    float lod_pixels = 40.0f;

    Aabb bounds() const;
    // bounds(), kept until mark_dirty(); bounds_version() changes with it so users of the box know
    // when to measure again.
    const Aabb& cached_bounds();
    uint32_t bounds_version() const { return _bounds_version; }
    // Makes GPU buffers (again when the context generation changed); false without a context.
    bool upload(uint32_t context_generation);
    void release_gpu();
    uint32_t vao() const { return _vao; }
    int index_count() const { return static_cast<int>(indices.size()); }
    // Set after changing vertices or indices, so the next draw uploads them.
    void mark_dirty() {
        _generation = 0;
        _bounds_valid = false;
        ++_bounds_version;
    }

    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

private:
    uint32_t _vao = 0, _vbo = 0, _ibo = 0;
    uint32_t _generation = 0;
    Aabb _bounds;
    bool _bounds_valid = false;
    uint32_t _bounds_version = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Meshes built in code. Sizes are full extents; every shape sits centred on the origin unless said.
namespace shapes {
MeshPtr box(Vec3 size);
// Along the y axis, centred; `sides` around.
MeshPtr cylinder(float radius, float height, int sides = 16);
// Tip up; the top radius may be above 0 (a truncated cone).
MeshPtr cone(float bottom_radius, float height, int sides = 16, float top_radius = 0.0f);
MeshPtr sphere(float radius, int rings = 12, int segments = 16);
// Lying in the x-z plane: ring radius and tube radius.
MeshPtr torus(float ring_radius, float tube_radius, int ring_segments = 24, int tube_segments = 10);
// Horizontal, facing +y, size.x by size.y, subdivided for nicer per-vertex lighting.
MeshPtr plane(Vec2 size, int subdivisions = 1);
// Upright, facing +z, size.x by size.y (billboards, labels, bars).
MeshPtr quad(Vec2 size);
// A vertical prism over a convex or concave polygon given counter-clockwise in x-z (seen from above),
// from y = 0 to y = height.
MeshPtr prism(const std::vector<Vec2>& outline, float height);
// Any triangle list (three points per triangle, counter-clockwise = front); flat normals.
MeshPtr triangles(const std::vector<Vec3>& points);
}  // namespace shapes

}  // namespace eld::engine
