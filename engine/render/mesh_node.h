#pragma once
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/node.h"

namespace eld::engine {

// One mesh with one material at the node's transform. Nodes sharing mesh and material are drawn
// together in one instanced draw.
class MeshNode : public Node {
public:
    MeshNode() = default;
    MeshNode(MeshPtr mesh_, MaterialPtr material_) : mesh(std::move(mesh_)), material(std::move(material_)) {}

    MeshPtr mesh;
    MaterialPtr material;
    // Multiplied with the material's albedo (per-object colour without a material of its own).
    Color tint{1.0f};
    // Per-object parameter handed to custom shaders as v_param.
    Vec4 param{0.0f};
    bool cast_shadow = true;

    void collect(RenderQueue& queue, const glm::mat4& world) override;
};

}  // namespace eld::engine
