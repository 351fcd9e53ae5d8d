#pragma once
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_node.h"
#include "engine/render/node.h"

namespace eld {

// The parts every figure of the round is built from: unit meshes and a few materials shared by all
// views, so that equal parts of hundreds of monsters and towers draw in one instanced call. Colours
// ride on the nodes' tints; only glowing and see-through looks need materials of their own, and
// those are cached by colour.
class ShapeKit {
public:
    enum Shape { BOX, SPHERE, CYLINDER, CONE, TORUS, QUAD, DISC, OCTAGON, RING, HEXAGON, SHAPE_COUNT };

    ShapeKit();

    const engine::MeshPtr& mesh(Shape shape) const { return _meshes[shape]; }
    // The white lit material (tinted per node).
    const engine::MaterialPtr& lit() const { return _lit; }
    // A glossier twin for metal and water.
    const engine::MaterialPtr& glossy() const { return _glossy; }
    // White, unlit and see-through: ghosts, overlays, range discs (tint carries colour and alpha).
    const engine::MaterialPtr& clear() const { return _clear; }
    // White, lit and see-through: a figure's ghost keeps its shading, so it reads on any ground.
    const engine::MaterialPtr& ghost() const { return _ghost; }
    // Unlit and opaque, for bars.
    const engine::MaterialPtr& flat() const { return _flat; }
    // Unlit camera-facing quads (bars, popups).
    const engine::MaterialPtr& billboard() const { return _billboard; }
    // A glowing material of that colour and energy, shared by every caller asking the same.
    engine::MaterialPtr glow(Color color, float energy);
    // A fresh (unshared) glowing, see-through material for effects that fade on their own.
    static engine::MaterialPtr fading_glow(Color color, float energy);
    // Camera-facing bar materials drawn by the bar shaders; the fill rides on each node's param.x,
    // so every bar of a kind shares one material and one draw.
    const engine::MaterialPtr& health_bar();
    const engine::MaterialPtr& power_bar();

    // A coloured skin laid over a part: colour mixed in at alpha, glowing at energy.
    struct Overlay {
        Color color;
        float alpha;
        Color glow;
        float energy;
    };
    // The part's material with the overlay folded in (its extra glow), shared by every part with the
    // same base and overlay, so an elite or frozen crowd stays opaque and instanced. The overlay's
    // colour share goes into the part's tint (overlay_tint).
    engine::MaterialPtr overlaid(const engine::MaterialPtr& base, const Overlay& overlay);
    static Color overlay_tint(Color own, const Overlay& overlay);

    // Adds a part: a unit shape scaled to size at pos (parent space), tinted.
    engine::MeshNode* part(engine::Node* parent, Shape shape, Vec3 pos, Vec3 size, Color tint,
                           const engine::MaterialPtr& material = nullptr) const;

private:
    engine::MeshPtr _meshes[SHAPE_COUNT];
    engine::MaterialPtr _lit, _glossy, _clear, _ghost, _flat, _billboard;
    std::map<std::tuple<int, int, int, int>, engine::MaterialPtr> _glows;
    engine::MaterialPtr _health_bar, _power_bar;
    std::map<std::pair<const engine::Material*, const void*>, engine::MaterialPtr> _overlaid;
};

// Colour helpers for the figures.
Color darker(Color c, float amount);
Color lighter(Color c, float amount);
Color with_alpha(Color c, float alpha);
// The shortest turn taking unit vector from onto unit vector to (any axis when they are opposite).
glm::quat turn_between(Vec3 from, Vec3 to);

}  // namespace eld
