// collect() of the drawable, light and particle nodes, and the instance buffer of InstancedGroup.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/render/directional_light.h"
#include "engine/render/frustum.h"
#include "engine/render/gl_context.h"
#include "engine/render/gpu_particles.h"
#include "engine/render/instanced_group.h"
#include "engine/render/mesh_node.h"
#include "engine/render/point_light.h"
#include "engine/render/render_queue.h"

namespace eld::engine {

// The item stores raw pointers taken from the node's shared handles, so the node must keep its
// mesh and material alive until the queue has been drawn or cleared.
void MeshNode::collect(RenderQueue& queue, const glm::mat4& world) {
    if (!mesh || mesh->indices.empty()) return;
    RenderQueue::Item item;
    item.mesh = mesh.get();
    item.material = material.get();
    item.world = world;
    item.color = tint;
    item.param = param;
    item.cast_shadow = cast_shadow;
    item.bounds = draw_bounds(*mesh, material.get(), world);
    queue.add_item(item);
}

// The buffer is deleted only in the context that made it; after a context change the same number
// may name another object.
InstancedGroup::~InstancedGroup() {
    if (_buffer && _generation == gl_generation()) glDeleteBuffers(1, &_buffer);
}

int InstancedGroup::add_instance(const glm::mat4& transform, Color color, Vec4 param) {
    _instances.push_back({transform, color, param});
    _dirty = true;
    _grow_bounds(_instances.back());
    return count() - 1;
}

// An index out of range is ignored. The old placement stays inside _local, which can only grow, so
// _loose counts replacements and forces a rebuild once they exceed max(count, 8): with 3
// instances, the ninth call does it.
void InstancedGroup::set_instance(int index, const Instance& instance) {
    if (index < 0 || index >= count()) return;
    _instances[size_t(index)] = instance;
    _dirty = true;
    _grow_bounds(instance);
    if (++_loose > std::max(count(), 8)) _bounds_valid = false;
}

void InstancedGroup::clear() {
    _instances.clear();
    _dirty = true;
    _local = {};
    _reach = 0.0f;
    _loose = 0;
    _world_valid = false;
}

// The cached box depends on which mesh is set, on its bounds version and on the billboard flag, so
// swapping any of them makes it stale without a notification.
bool InstancedGroup::_bounds_current() const {
    return _bounds_valid && mesh && _bounds_mesh == mesh.get() && _bounds_mesh_version == mesh->bounds_version() &&
           _bounds_billboard == (material && material->billboard);
}

// With a stale cache nothing is added; the flag is cleared and the next local_bounds() goes
// through all instances.
void InstancedGroup::_grow_bounds(const Instance& instance) {
    if (!_bounds_current()) {
        _bounds_valid = false;
        return;
    }
    const Aabb& box = mesh->cached_bounds();
    if (box.empty()) return;
    if (_bounds_billboard) {
        const Aabb quad = placed_bounds(box, true, instance.transform);
        // A billboard adds just its origin to _local. Its half width goes to _reach, which
        // world_bounds() applies after the world transform.
        _local.add(Vec3(instance.transform[3]));
        _reach = std::max(_reach, 0.5f * (quad.max.x - quad.min.x));
    } else {
        _local.add(box.transformed(instance.transform));
    }
    _world_valid = false;
}

void InstancedGroup::_rebuild_bounds() {
    _local = {};
    _reach = 0.0f;
    _loose = 0;
    _world_valid = false;
    ++_rebuilds;
    // The flag and the three keys below must be set before the loop, because _grow_bounds() gives
    // up when _bounds_current() is false.
    _bounds_valid = mesh != nullptr;
    if (!mesh) return;
    _bounds_mesh = mesh.get();
    _bounds_mesh_version = mesh->bounds_version();
    _bounds_billboard = material && material->billboard;
    for (const Instance& i : _instances) _grow_bounds(i);
}

const Aabb& InstancedGroup::local_bounds() {
    if (!_bounds_current()) _rebuild_bounds();
    return _local;
}

Aabb InstancedGroup::world_bounds(const glm::mat4& world) {
    const float margin = cull_margin(material.get());
    if (margin < 0.0f) return {};
    // This call must precede the _world_valid test, since a rebuild clears that flag.
    const Aabb& local = local_bounds();
    if (!_world_valid || world != _world_key) {
        _world_box = local.transformed(world);
        if (_reach > 0.0f) {
            // The quads turn with the camera, so any direction may carry the largest scale.
            const float norm =
                std::sqrt(glm::dot(Vec3(world[0]), Vec3(world[0])) + glm::dot(Vec3(world[1]), Vec3(world[1])) +
                          glm::dot(Vec3(world[2]), Vec3(world[2])));
            // norm is the root of the summed squared column lengths, so it is never below the
            // largest stretch: a uniform scale of 2 gives sqrt(12), about 3.46.
            _world_box.grow(_reach * norm);
        }
        _world_key = world;
        _world_valid = true;
    }
    // The margin goes on a copy, so the cached box stays free of it and a changed margin needs no
    // invalidation.
    Aabb out = _world_box;
    out.grow(margin);
    return out;
}

void InstancedGroup::collect(RenderQueue& queue, const glm::mat4& world) {
    if (!mesh || mesh->indices.empty() || _instances.empty()) return;
    RenderQueue::Item item;
    item.mesh = mesh.get();
    item.material = material.get();
    item.world = world;
    item.group = this;
    item.cast_shadow = cast_shadow;
    item.bounds = world_bounds(world);
    queue.add_item(item);
}

// Call with the context current. A new generation drops the old name without deleting it and
// uploads the whole array again.
uint32_t InstancedGroup::instance_buffer(uint32_t context_generation) {
    if (context_generation == 0) return 0;
    if (_generation != context_generation) {
        _buffer = 0;
        _dirty = true;
    }
    if (!_buffer) glGenBuffers(1, &_buffer);
    if (_dirty) {
        glBindBuffer(GL_ARRAY_BUFFER, _buffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instances.size() * sizeof(Instance)), _instances.data(),
                     GL_DYNAMIC_DRAW);
        _dirty = false;
    }
    _generation = context_generation;
    return _buffer;
}

void PointLight::collect(RenderQueue& queue, const glm::mat4& world) {
    queue.add_point_light({Vec3(world[3]), color, energy, range});
}

void DirectionalLight::collect(RenderQueue& queue, const glm::mat4& world) {
    Vec3 d = glm::mat3(world) * direction;
    // A zero direction or a collapsed scale cannot be normalized, so lengths under 1e-6 fall back
    // to straight down.
    if (glm::dot(d, d) < 1e-12f) d = Vec3(0.0f, -1.0f, 0.0f);
    queue.add_sun({glm::normalize(d), color, energy, shadows});
}

// PARTICLE_VERTEX divides by the amount and the lifetime, so neither may be zero. With a
// cull_radius of 2 and axis scales 1, 3, 1 the box reaches 6 units each way.
void GpuParticles::collect(RenderQueue& queue, const glm::mat4& world) {
    if (amount <= 0 || lifetime <= 0.0f) return;
    RenderQueue::Particles p{this, world, {}};
    if (cull_radius > 0.0f) {
        const float scale =
            std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
        const Vec3 c(world[3]);
        p.bounds.add(c - Vec3(cull_radius * scale));
        p.bounds.add(c + Vec3(cull_radius * scale));
    }
    queue.add_particles(p);
}

void RenderQueue::clear() {
    items.clear();
    point_lights.clear();
    suns.clear();
    particles.clear();
}

namespace {
// A hidden or dying node takes its whole subtree with it, since the recursion stops here.
void gather_node(RenderQueue& q, Node& n, const glm::mat4& parent) {
    if (!n.visible || n.is_queued_for_free()) return;
    glm::mat4 world = parent * n.local_transform();
    n.collect(q, world);
    for (auto& c : n.children()) gather_node(q, *c, world);
}
}  // namespace

void RenderQueue::gather(Node& root) { gather_node(*this, root, glm::mat4(1.0f)); }

}  // namespace eld::engine
