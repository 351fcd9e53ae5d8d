#include "engine/render/frustum.h"

#include <algorithm>
#include <cmath>

#include "engine/render/custom_shader.h"
#include "engine/render/material.h"

namespace eld::engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the clip matrix: clip = m * p; inside means -w <= x, y, z <= w.
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    _planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Frustum::outside(const Aabb& box) const {
    if (box.empty()) return false;
    for (const Vec4& p : _planes) {
        // The corner furthest along the plane's normal.
        const Vec3 far(p.x >= 0.0f ? box.max.x : box.min.x, p.y >= 0.0f ? box.max.y : box.min.y,
                       p.z >= 0.0f ? box.max.z : box.min.z);
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return true;
    }
    return false;
}

Aabb placed_bounds(const Aabb& local, bool billboard, const glm::mat4& transform) {
    if (local.empty()) return local;
    if (!billboard) return local.transformed(transform);
    // The shader spans the quad along the camera's right and up by the x and y scale of the
    // transform, around the transformed origin.
    const Vec3 corner = glm::max(glm::abs(local.min), glm::abs(local.max));
    const float scale = std::max(glm::length(Vec3(transform[0])), glm::length(Vec3(transform[1])));
    const float r = glm::length(corner) * scale;
    Aabb out;
    out.add(Vec3(transform[3]) - Vec3(r));
    out.add(Vec3(transform[3]) + Vec3(r));
    return out;
}

float cull_margin(const Material* material) {
    if (!material) return 0.0f;
    const bool moves_vertices = material->shader && material->shader->has_vertex();
    if (moves_vertices) return material->vertex_reach;
    return std::max(material->vertex_reach, 0.0f);
}

Aabb draw_bounds(Mesh& mesh, const Material* material, const glm::mat4& world) {
    const float margin = cull_margin(material);
    if (margin < 0.0f) return {};
    Aabb b = placed_bounds(mesh.cached_bounds(), material && material->billboard, world);
    b.grow(margin);
    return b;
}

}  // namespace eld::engine
