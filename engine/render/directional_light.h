#pragma once
#include "engine/render/node.h"

namespace eld::engine {

// Sun light from a direction; the first one with shadows on casts the shadow map.
class DirectionalLight : public Node {
public:
    // The direction the light travels (from the sun towards the ground).
    Vec3 direction{-0.4f, -1.0f, -0.3f};
    Color color{1.0f};
    float energy = 1.0f;
    bool shadows = true;
    void collect(RenderQueue& queue, const glm::mat4& world) override;
};

}  // namespace eld::engine
