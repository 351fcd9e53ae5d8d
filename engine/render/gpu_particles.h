#pragma once
#include "engine/render/material.h"
#include "engine/render/node.h"

namespace eld::engine {

// Particles simulated entirely in the vertex shader from each particle's spawn time and seed: the
// CPU only hands over the parameters and the time. Particle i is born at emit_start + i * lifetime /
// amount and reborn every lifetime (with a new random seed) unless one_shot is set.
class GpuParticles : public Node {
public:
    int amount = 64;
    float lifetime = 1.5f;
    bool one_shot = false;
    // Game time (seconds) at which emission starts; see restart().
    double emit_start = 0.0;
    // Spawn volume: a sphere of this radius around the node, or, when any half extent is above 0,
    // the box of these half extents.
    float emission_radius = 0.1f;
    Vec3 emission_box{0.0f};
    // Launch direction (node space) and the cone half-angle around it, in radians.
    Vec3 direction{0.0f, 1.0f, 0.0f};
    float spread = 0.35f;
    float speed_min = 3.0f;
    float speed_max = 5.0f;
    Vec3 gravity{0.0f, -9.8f, 0.0f};
    float size_start = 0.15f;
    float size_end = 0.05f;
    Color color_start{1.0f};
    Color color_end{1.0f, 1.0f, 1.0f, 0.0f};
    // Each particle keeps one colour picked between color_start and color_end, instead of going
    // from the one to the other over its life.
    bool color_per_particle = false;
    // Opacity rises from 0 over the first 15 % of a life and falls back to 0 over the last 15 %.
    bool fade_edges = false;
    // A wandering drift on a smooth noise field: how far it carries (units) and the field's scale.
    float turbulence = 0.0f;
    float turbulence_scale = 3.0f;
    // Colours are multiplied by this before output (above 1 they glow with bloom).
    float energy = 1.0f;
    bool additive = true;
    uint32_t seed = 1;
    // Radius (node units) around the node that every particle stays within over its life, for
    // culling; 0 = not known, never culled. The shader moves particles far from their spawn, so
    // only the owner can say how far.
    float cull_radius = 0.0f;

    // Starts emitting now (for one-shot bursts).
    void restart(double now) { emit_start = now; }
    void collect(RenderQueue& queue, const glm::mat4& world) override;
};

}  // namespace eld::engine
