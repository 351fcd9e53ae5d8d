/*
 * Holds the unit meshes and shared materials from which figures and effects are built. The
 * constructor makes the meshes with their coarser versions and the basic materials; glows, bars
 * and overlay mixes are made on request and, apart from fading glows, kept for reuse. A part
 * differs from others of its shape through position, scale and tint, so changing a shared material
 * changes every part that uses it.
 */
#include "src/effects/presentation/shape_kit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/custom_shader.h"
#include "src/sound/asset_paths.h"

namespace eld {

using namespace engine;

namespace {

// Gives a round shape coarser versions for when it covers fewer than 40, 14 and 6 pixels: at the start
// view a monster is a dozen pixels tall, where fine spheres and rings only cost triangles.
void with_detail_levels(const MeshPtr& fine, MeshPtr middle, MeshPtr coarse, MeshPtr tiny = nullptr) {
    // Links are set from the coarse end upward, because each pointer is moved into the next finer
    // mesh and is null afterwards.
    if (tiny) {
        coarse->lod = std::move(tiny);
        coarse->lod_pixels = 6.0f;
    }
    middle->lod = std::move(coarse);
    middle->lod_pixels = 14.0f;
    fine->lod = std::move(middle);
    fine->lod_pixels = 40.0f;
}

}  // namespace

ShapeKit::ShapeKit() {
    _meshes[BOX] = shapes::box(Vec3(1.0f));
    _meshes[SPHERE] = shapes::sphere(0.5f, 10, 14);
    _meshes[CYLINDER] = shapes::cylinder(0.5f, 1.0f, 14);
    _meshes[CONE] = shapes::cone(0.5f, 1.0f, 14);
    _meshes[TORUS] = shapes::torus(0.5f, 0.12f, 24, 8);
    _meshes[QUAD] = shapes::quad(Vec2(1.0f));
    _meshes[DISC] = shapes::cylinder(0.5f, 1.0f, 40);
    _meshes[OCTAGON] = shapes::cylinder(0.5f, 1.0f, 8);
    _meshes[RING] = shapes::torus(0.5f, 0.04f, 28, 6);
    _meshes[HEXAGON] = shapes::cylinder(0.5f, 1.0f, 6);
    // Each coarser version keeps the radius and height of its fine mesh, so only the roundness
    // changes at a switch. The box, quad, octagon and hexagon have so few faces that they get
    // none.
    with_detail_levels(_meshes[SPHERE], shapes::sphere(0.5f, 6, 8), shapes::sphere(0.5f, 4, 5),
                       shapes::sphere(0.5f, 2, 4));
    with_detail_levels(_meshes[CYLINDER], shapes::cylinder(0.5f, 1.0f, 8), shapes::cylinder(0.5f, 1.0f, 5));
    with_detail_levels(_meshes[CONE], shapes::cone(0.5f, 1.0f, 8), shapes::cone(0.5f, 1.0f, 5));
    with_detail_levels(_meshes[TORUS], shapes::torus(0.5f, 0.12f, 12, 5), shapes::torus(0.5f, 0.12f, 8, 3));
    with_detail_levels(_meshes[DISC], shapes::cylinder(0.5f, 1.0f, 16), shapes::cylinder(0.5f, 1.0f, 8));
    with_detail_levels(_meshes[RING], shapes::torus(0.5f, 0.04f, 14, 4), shapes::torus(0.5f, 0.04f, 8, 3));
    _lit = make_material(Color(1.0f), 0.85f);
    _glossy = make_material(Color(1.0f), 0.35f);
    _clear = make_material(Color(1.0f), 0.9f);
    _clear->transparent = true;
    _clear->unshaded = true;
    _clear->receive_shadows = false;
    // Unlike the clear material, this one stays shaded, so lights still model its form.
    _ghost = make_material(Color(1.0f), 0.6f);
    _ghost->transparent = true;
    _ghost->receive_shadows = false;
    _flat = make_material(Color(1.0f), 1.0f);
    _flat->unshaded = true;
    _flat->receive_shadows = false;
    _billboard = make_material(Color(1.0f), 1.0f);
    _billboard->unshaded = true;
    _billboard->billboard = true;
    _billboard->receive_shadows = false;
    _billboard->double_sided = true;
}

// Colours and energy are rounded to steps of 1/50, and near equals share the material made first.
// Alpha enters the key only as below 0.99 or not: energy 3 gives 150 * 4 = 600, or 601 when
// translucent. The factor 4 keeps that flag apart from the energy.
MaterialPtr ShapeKit::glow(Color color, float energy) {
    const auto q = [](float v) { return static_cast<int>(std::lround(v * 50.0f)); };
    auto key = std::make_tuple(q(color.r), q(color.g), q(color.b), q(energy) * 4 + (color.a < 0.99f ? 1 : 0));
    auto it = _glows.find(key);
    if (it != _glows.end()) return it->second;
    MaterialPtr m = make_glow_material(color, energy);
    if (color.a < 0.99f) m->transparent = true;
    _glows.emplace(key, m);
    return m;
}

// Makes a new material on each call, so a caller can fade it without touching other parts.
MaterialPtr ShapeKit::fading_glow(Color color, float energy) {
    MaterialPtr m = make_glow_material(color, energy);
    m->transparent = true;
    m->receive_shadows = false;
    return m;
}

namespace {

MaterialPtr bar_material(std::string_view path) {
    MaterialPtr m = make_material(Color(1.0f), 1.0f);
    m->unshaded = true;
    m->billboard = true;
    m->receive_shadows = false;
    m->double_sided = true;
    const std::string file = AssetPaths::shader(path).value_or(std::string(path) + ".glsl");
    m->shader = CustomShader::load(file);
    return m;
}

}  // namespace

// Built on first request, which puts off loading the shader until a bar is needed; later calls
// return the same material.
const MaterialPtr& ShapeKit::health_bar() {
    if (!_health_bar) _health_bar = bar_material(AssetPaths::HEALTH_BAR_SHADER);
    return _health_bar;
}

const MaterialPtr& ShapeKit::power_bar() {
    if (!_power_bar) _power_bar = bar_material(AssetPaths::POWER_BAR_SHADER);
    return _power_bar;
}

MaterialPtr ShapeKit::overlaid(const MaterialPtr& base, const Overlay& overlay) {
    const MaterialPtr& from = base ? base : _lit;
    // The key is the two addresses, not their contents. Base and overlay must therefore stay in
    // place and unchanged, since a later call returns the mix made first.
    const auto key = std::make_pair(from.get(), static_cast<const void*>(&overlay));
    auto it = _overlaid.find(key);
    if (it != _overlaid.end()) return it->second;
    auto m = std::make_shared<Material>(*from);
    // The renderer glows with linear(colour) x energy: keep the part's own glow under the overlay's
    // share and fold both back into one colour and energy.
    const auto to_linear = [](Vec3 c) { return glm::pow(glm::max(c, Vec3(0.0f)), Vec3(2.2f)); };
    const Vec3 sum = to_linear(Vec3(from->emission)) * from->emission_energy * (1.0f - overlay.alpha) +
                     to_linear(Vec3(overlay.glow)) * overlay.energy * overlay.alpha;
    // The strongest channel becomes the energy, which keeps the colour within 0 to 1. A base
    // without glow under a pure red overlay of energy 2 and alpha 0.25 sums to (0.5, 0, 0): energy
    // 0.5, colour red. A zero sum takes black, avoiding a division by zero.
    const float energy = std::max(std::max(sum.r, sum.g), sum.b);
    m->emission_energy = energy;
    m->emission =
        energy > 0.0f ? Color(glm::pow(sum / energy, Vec3(1.0f / 2.2f)), 1.0f) : Color(0.0f, 0.0f, 0.0f, 1.0f);
    _overlaid.emplace(key, m);
    return m;
}

// Does the surface colour's half of an overlay, as the shared material from overlaid mixes only
// the glow. With alpha 0.5, a channel of 0.2 under 1.0 becomes 0.6; the part keeps its own alpha.
Color ShapeKit::overlay_tint(Color own, const Overlay& overlay) {
    return Color(glm::mix(Vec3(own), Vec3(overlay.color), overlay.alpha), own.a);
}

MeshNode* ShapeKit::part(Node* parent, Shape shape, Vec3 pos, Vec3 size, Color tint,
                         const MaterialPtr& material) const {
    auto* n = parent->add<MeshNode>(_meshes[shape], material ? material : _lit);
    n->position = pos;
    n->scale = size;
    n->tint = tint;
    return n;
}

Color darker(Color c, float amount) { return Color(Vec3(c) * (1.0f - amount), c.a); }
Color lighter(Color c, float amount) { return Color(glm::mix(Vec3(c), Vec3(1.0f), amount), c.a); }
Color with_alpha(Color c, float alpha) { return Color(c.r, c.g, c.b, alpha); }

// Both vectors must have length 1, or the dot product is not the cosine that the formula relies
// on.
glm::quat turn_between(Vec3 from, Vec3 to) {
    const float d = glm::dot(from, to);
    // For opposite vectors both 1 + d and the cross product approach zero, leaving nothing to
    // normalize. Any axis square to from gives the half turn; y serves when from lies along x.
    if (d < -0.9999f) {
        Vec3 axis = glm::cross(Vec3(1.0f, 0.0f, 0.0f), from);
        if (glm::length(axis) < 1e-4f) axis = glm::cross(Vec3(0.0f, 1.0f, 0.0f), from);
        return glm::angleAxis(3.14159265f, glm::normalize(axis));
    }
    const Vec3 c = glm::cross(from, to);
    // Adding 1 to the cosine halves the angle, as a quaternion needs. Turning y onto x gives d = 0
    // and (1, 0, 0, -1), which normalizes to 90 degrees about -z.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

}  // namespace eld
