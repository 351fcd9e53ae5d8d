/*
 * Builds a reach marker from a translucent disc and a glowing rim, the rim being a child of the
 * disc so that hide only has to queue the disc. The radius goes into the vertices instead of a
 * scale, which keeps the rim 0.06 wide at any size.
 */
#include "src/level/presentation/range_disc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/mesh_node.h"
#include "src/effects/presentation/shape_kit.h"

namespace eld {

using namespace engine;

namespace {

constexpr int SEGMENTS = 48;
constexpr float RING_WIDTH = 0.06f;

// A flat disc (outer radius, inner 0) or ring of the radii, in 48 segments, its front facing up.
MeshPtr flat_ring(float outer, float inner) {
    std::vector<Vec3> tris;
    tris.reserve(size_t(SEGMENTS) * 6);
    const auto at = [](float r, int k) {
        const float a = float(k) * 6.2831853f / float(SEGMENTS);
        return Vec3(std::cos(a) * r, 0.0f, std::sin(a) * r);
    };
    for (int k = 0; k < SEGMENTS; ++k) {
        const Vec3 o0 = at(outer, k), o1 = at(outer, k + 1);
        if (inner <= 0.0f) {
            // The order centre, o1, o0 makes the normal point up; swapping the last two would turn
            // the face down.
            for (Vec3 v : {Vec3(0.0f), o1, o0}) tris.push_back(v);
            continue;
        }
        const Vec3 i0 = at(inner, k), i1 = at(inner, k + 1);
        for (Vec3 v : {i0, i1, o1, i0, o1, o0}) tris.push_back(v);
    }
    return shapes::triangles(tris);
}

}  // namespace

void RangeDisc::show(Vec2 at, float radius, Color tint) {
    hide();
    // Unlit and translucent; the disc's tint carries its colour.
    radius = std::max(radius, RING_WIDTH);
    _disc = _parent.add<MeshNode>(flat_ring(radius, 0.0f), _kit.clear());
    _disc->position = Vec3(at.x, 0.06f, at.y);
    _disc->tint = tint;
    _disc->cast_shadow = false;
    // The radius was raised to at least RING_WIDTH, so the inner radius is never negative.
    auto* ring = _disc->add<MeshNode>(flat_ring(radius, radius - RING_WIDTH), _kit.glow(Color(1.0f), 1.5f));
    // Lifted slightly so that the rim and disc do not flicker in the same plane.
    ring->position.y = 0.002f;
    ring->cast_shadow = false;
}

void RangeDisc::hide() {
    if (_disc) _disc->queue_free();
    _disc = nullptr;
}

}  // namespace eld
