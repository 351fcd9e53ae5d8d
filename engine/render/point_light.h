#pragma once
#include "engine/render/node.h"

namespace eld::engine {

// A light at the node's position that fades out to zero at `range`.
class PointLight : public Node {
public:
    Color color{1.0f};
    float energy = 1.0f;
    float range = 5.0f;
    void collect(RenderQueue& queue, const glm::mat4& world) override;
};

}  // namespace eld::engine
