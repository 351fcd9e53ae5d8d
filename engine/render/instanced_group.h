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
    // Far from the eye the group may draw only the first share of its instances, which the owner
    // keeps in random order so that the share thins evenly: all of them within thin_near (world
    // units from the eye to the nearest point of the group's box), thin_near / distance beyond it,
    // never less than thin_min. 0: every instance at any distance.
    float thin_near = 0.0f;
    float thin_min = 0.25f;

    // Returns the new instance's index.
    int add_instance(const glm::mat4& transform, Color color = Color(1.0f), Vec4 param = Vec4(0.0f));
    void set_instance(int index, const Instance& instance);
    const std::vector<Instance>& instances() const { return _instances; }
    void clear();
    int count() const { return static_cast<int>(_instances.size()); }

    void collect(RenderQueue& queue, const glm::mat4& world) override;

    // The box (group space) around every instance, kept up to date as instances come and change;
    // for a billboard material the box of the instance origins (see world_bounds).
    const Aabb& local_bounds();
    // The world box the group covers under its world transform, grown by the material's
    // vertex_reach; empty when it cannot be known (the group is then never culled). Measured again
    // only after instances, the mesh or the transform changed.
    Aabb world_bounds(const glm::mat4& world);
    // How often the local box was measured from all instances (for tests and figures).
    int bounds_rebuilds() const { return _rebuilds; }

    // GPU buffer of the instances, refreshed after changes; used by the renderer.
    uint32_t instance_buffer(uint32_t context_generation);

private:
    std::vector<Instance> _instances;
    uint32_t _buffer = 0;
    uint32_t _generation = 0;
    bool _dirty = true;

    void _grow_bounds(const Instance& instance);
    void _rebuild_bounds();
    bool _bounds_current() const;

    Aabb _local;
    // Largest distance a billboard quad reaches from its instance origin (group units).
    float _reach = 0.0f;
    // What _local was measured with; a change of any of them measures again.
    const Mesh* _bounds_mesh = nullptr;
    uint32_t _bounds_mesh_version = 0;
    bool _bounds_billboard = false;
    bool _bounds_valid = false;
    // set_instance calls since the last full measure: each only widens the box, so after about as
    // many as there are instances the box is measured afresh to become tight again.
    int _loose = 0;
    int _rebuilds = 0;
    // The last world transform and the world box (without margin) it gave.
    glm::mat4 _world_key{0.0f};
    Aabb _world_box;
    bool _world_valid = false;
};

}  // namespace eld::engine
