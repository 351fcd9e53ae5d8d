#pragma once
#include <array>
#include <glm/mat4x4.hpp>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace eld::engine {

class Material;

// The six planes of a view volume (perspective or orthographic) taken from its view-projection
// matrix, for throwing out boxes that cannot reach a single pixel of it.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const glm::mat4& view_proj);

    // True when the box lies entirely on the outer side of one plane; an empty box is never outside
    // (it stands for "bounds not known").
    bool outside(const Aabb& box) const;

private:
    // (normal, distance): a point p is inside when dot(normal, p) + distance >= 0 for all six.
    std::array<Vec4, 6> _planes{};
};

// The world box a mesh drawn with a material at world transform covers: the mesh's box moved by
// the transform (a billboard may turn any way around its origin), grown by the material's
// vertex_reach. Empty when it cannot be known (an empty mesh, a custom vertex stage of unknown
// reach), so such an object is never culled.
Aabb draw_bounds(Mesh& mesh, const Material* material, const glm::mat4& world);
// Only the transform part: billboards as a box around the origin that holds every turn.
Aabb placed_bounds(const Aabb& local, bool billboard, const glm::mat4& transform);
// How much a material grows bounds; negative when objects drawn with it must never be culled.
float cull_margin(const Material* material);

}  // namespace eld::engine
