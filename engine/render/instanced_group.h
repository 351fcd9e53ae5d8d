#pragma once
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/node.h"

namespace eld::engine {

// Many copies of one mesh with one material, each with its own transform (relative to the group),
// colour and custom-shader parameter, drawn in one call (grass, trees, rocks, crowds).
class InstancedGroup : public Node {
public:
    struct Instance {
        glm::mat4 transform{1.0f};
        Color color{1.0f};
        Vec4 param{0.0f};
    };

    InstancedGroup() = default;
    InstancedGroup(MeshPtr mesh_, MaterialPtr material_) : mesh(std::move(mesh_)), material(std::move(material_)) {}
    ~InstancedGroup() override;

    MeshPtr mesh;
    MaterialPtr material;
    bool cast_shadow = true;

    // Returns the new instance's index.
    int add_instance(const glm::mat4& transform, Color color = Color(1.0f), Vec4 param = Vec4(0.0f));
    void set_instance(int index, const Instance& instance);
    const std::vector<Instance>& instances() const { return _instances; }
    void clear();
    int count() const { return static_cast<int>(_instances.size()); }

    void collect(RenderQueue& queue, const glm::mat4& world) override;

    // GPU buffer of the instances, refreshed after changes; used by the renderer.
    uint32_t instance_buffer(uint32_t context_generation);

private:
    std::vector<Instance> _instances;
    uint32_t _buffer = 0;
    uint32_t _generation = 0;
    bool _dirty = true;
};

}  // namespace eld::engine
