// collect() of the drawable, light and particle nodes, and the instance buffer of InstancedGroup.
#include <GLES3/gl3.h>

#include "engine/render/directional_light.h"
#include "engine/render/gl_context.h"
#include "engine/render/gpu_particles.h"
#include "engine/render/instanced_group.h"
#include "engine/render/mesh_node.h"
#include "engine/render/point_light.h"
#include "engine/render/render_queue.h"

namespace eld::engine {

void MeshNode::collect(RenderQueue& queue, const glm::mat4& world) {
    if (!mesh || mesh->indices.empty()) return;
    RenderQueue::Item item;
    item.mesh = mesh.get();
    item.material = material.get();
    item.world = world;
    item.color = tint;
    item.param = param;
    item.cast_shadow = cast_shadow;
    queue.add_item(item);
}

InstancedGroup::~InstancedGroup() {
    if (_buffer && _generation == gl_generation()) glDeleteBuffers(1, &_buffer);
}

int InstancedGroup::add_instance(const glm::mat4& transform, Color color, Vec4 param) {
    _instances.push_back({transform, color, param});
    _dirty = true;
    return count() - 1;
}

void InstancedGroup::set_instance(int index, const Instance& instance) {
    if (index < 0 || index >= count()) return;
    _instances[size_t(index)] = instance;
    _dirty = true;
}

void InstancedGroup::clear() {
    _instances.clear();
    _dirty = true;
}

void InstancedGroup::collect(RenderQueue& queue, const glm::mat4& world) {
    if (!mesh || mesh->indices.empty() || _instances.empty()) return;
    RenderQueue::Item item;
    item.mesh = mesh.get();
    item.material = material.get();
    item.world = world;
    item.group = this;
    item.cast_shadow = cast_shadow;
    queue.add_item(item);
}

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
    if (glm::dot(d, d) < 1e-12f) d = Vec3(0.0f, -1.0f, 0.0f);
    queue.add_sun({glm::normalize(d), color, energy, shadows});
}

void GpuParticles::collect(RenderQueue& queue, const glm::mat4& world) {
    if (amount <= 0 || lifetime <= 0.0f) return;
    queue.add_particles({this, world});
}

void RenderQueue::clear() {
    items.clear();
    point_lights.clear();
    suns.clear();
    particles.clear();
}

namespace {
void gather_node(RenderQueue& q, Node& n, const glm::mat4& parent) {
    if (!n.visible || n.is_queued_for_free()) return;
    glm::mat4 world = parent * n.local_transform();
    n.collect(q, world);
    for (auto& c : n.children()) gather_node(q, *c, world);
}
}  // namespace

void RenderQueue::gather(Node& root) { gather_node(*this, root, glm::mat4(1.0f)); }

}  // namespace eld::engine
