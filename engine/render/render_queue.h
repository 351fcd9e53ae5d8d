#pragma once
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eld::engine {

class InstancedGroup;
class GpuParticles;

// The plain draw records of one frame, gathered from the scene tree. Reused between frames so a
// frame allocates nothing once the vectors have grown.
class RenderQueue {
public:
    struct Item {
        Mesh* mesh = nullptr;
        Material* material = nullptr;
        glm::mat4 world{1.0f};
        Color color{1.0f};
        Vec4 param{0.0f};
        // Set for a whole instanced group (world is then the group's transform).
        InstancedGroup* group = nullptr;
        bool cast_shadow = true;
        // Distance to the eye, for sorting blended items.
        float depth = 0.0f;
        // World box for culling; empty = not known, never culled.
        Aabb bounds;
    };
    struct Point {
        Vec3 position;
        Color color;
        float energy;
        float range;
    };
    struct Sun {
        Vec3 direction;
        Color color;
        float energy;
        bool shadows;
    };
    struct Particles {
        GpuParticles* node;
        glm::mat4 world;
        // World box for culling; empty = not known, never culled.
        Aabb bounds;
    };

    void clear();
    void add_item(const Item& item) { items.push_back(item); }
    void add_point_light(const Point& p) { point_lights.push_back(p); }
    void add_sun(const Sun& s) { suns.push_back(s); }
    void add_particles(const Particles& p) { particles.push_back(p); }

    // Walks the visible part of a tree, adding every node's records.
    void gather(class Node& root);

    std::vector<Item> items;
    std::vector<Point> point_lights;
    std::vector<Sun> suns;
    std::vector<Particles> particles;
};

}  // namespace eld::engine
