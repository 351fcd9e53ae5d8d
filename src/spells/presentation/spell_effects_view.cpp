/*
 * Keeps small lists of running effects and draws them anew each step. The event calls only record
 * a meteor, crater or ring; update moves their times on, drops meteors and rings that have run
 * out, then refills the instance groups, so a new one shows at the next update. Craters have no
 * end time and stay until crater_removed names their id. A guardian gets its own node subtree at
 * once, and update writes its scale and rotation directly.
 */
#include "src/spells/presentation/spell_effects_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"
#include "engine/render/mesh_node.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/spells/stone_guardian.h"

namespace eld {

using namespace engine;

namespace {

constexpr int SEGMENTS = 48;

// A flat ring of outer radius 1 and the given inner radius, its front facing up.
MeshPtr unit_ring(float inner) {
    std::vector<Vec3> tris;
    tris.reserve(size_t(SEGMENTS) * 6);
    const auto at = [](float r, int k) {
        const float a = float(k) * 6.2831853f / float(SEGMENTS);
        return Vec3(std::cos(a) * r, 0.0f, std::sin(a) * r);
    };
    // The last step uses k + 1 = 48, a full turn, which closes the ring. With an inner radius of
    // 0, i0 and i1 fall together in the centre, so the first triangle of each pair has no area and
    // the second ones make a full disc.
    for (int k = 0; k < SEGMENTS; ++k) {
        const Vec3 i0 = at(inner, k), i1 = at(inner, k + 1), o0 = at(1.0f, k), o1 = at(1.0f, k + 1);
        for (Vec3 v : {i0, i1, o1, i0, o1, o0}) tris.push_back(v);
    }
    return shapes::triangles(tris);
}

// Scales first and moves afterwards, so the size does not stretch the position.
glm::mat4 placed(Vec3 at, Vec3 size) { return glm::scale(glm::translate(glm::mat4(1.0f), at), size); }

}  // namespace

SpellEffectsView::SpellEffectsView(ShapeKit& kit, Node& parent) : _kit(kit) {
    _root = parent.add<Node>();
    _root->name = "spell_effects";
    _rocks = _root->add<InstancedGroup>(_kit.mesh(ShapeKit::SPHERE), make_glow_material(ROCK_COLOR, 3.0f));
    _rocks->name = "meteors";
    _rocks->cast_shadow = false;
    MaterialPtr scorch = make_material(Color(1.0f), 1.0f);
    scorch->transparent = true;
    scorch->receive_shadows = false;
    // Round at every detail level: a flat disc of its own rather than the kit's low cylinder.
    MeshPtr disc = unit_ring(0.0f);
    _scorch = _root->add<InstancedGroup>(disc, scorch);
    _scorch->name = "crater_scorch";
    _scorch->cast_shadow = false;
    _embers = _root->add<InstancedGroup>(disc, ShapeKit::fading_glow(CRATER_COLOR, 2.5f));
    _embers->name = "crater_embers";
    _embers->cast_shadow = false;
    MaterialPtr ring = ShapeKit::fading_glow(Color(1.0f), 2.0f);
    ring->unshaded = true;
    ring->double_sided = true;
    _ring_group = _root->add<InstancedGroup>(unit_ring(0.86f), ring);
    _ring_group->name = "spell_rings";
    _ring_group->cast_shadow = false;
    _stone = make_material(STONE_COLOR, 0.95f);
    _eyes = make_glow_material(EYE_COLOR, 3.0f);
    _meteors.reserve(8);
    _craters.reserve(8);
    _rings.reserve(8);
}

SpellEffectsView::~SpellEffectsView() {
    // The groups and figures all hang under _root, so taking it out of the parent removes every
    // effect together.
    if (_root && _root->parent()) _root->parent()->detach_child(_root);
}

void SpellEffectsView::meteor_falling(Vec3 from, Vec3 to, float seconds) {
    // The lower limit keeps the division by m.seconds in _rebuild_instances away from zero.
    _meteors.push_back({from, to, std::max(seconds, 0.01f), 0.0f});
}

Vec3 SpellEffectsView::_on_ground(Vec3 at) const {
    // The ground height is added to the point's own y, not put in its place. Without a
    // ground_height callback the point stays as it came.
    return ground_height ? at + Vec3(0.0f, ground_height(Vec2(at.x, at.z)), 0.0f) : at;
}

void SpellEffectsView::crater_added(int id, Vec3 at, float radius) {
    _craters.push_back({id, _on_ground(at), radius, 0.0f});
}

void SpellEffectsView::crater_removed(int id) {
    std::erase_if(_craters, [id](const Crater& c) { return c.id == id; });
}

void SpellEffectsView::ring(Vec3 at, float radius, Color color) {
    _rings.push_back({_on_ground(at), radius, 0.0f, color});
}

void SpellEffectsView::guardian_added(const StoneGuardian& guardian, Vec2 facing) {
    Node* root = _root->add<Node>();
    root->name = "stone_guardian";
    root->position = _on_ground(Vec3(guardian.pos.x, 0.0f, guardian.pos.y));
    // The model looks along +z, so the arguments are x, then y: a facing of (1, 0) gives a quarter
    // turn towards +x. A facing of almost no length has no direction and gets yaw 0.
    const float yaw = glm::length(facing) > 1e-4f ? std::atan2(facing.x, facing.y) : 0.0f;
    root->rotation = glm::angleAxis(yaw, Vec3(0.0f, 1.0f, 0.0f));
    // A squat golem of rough blocks: legs, body, arms, head and two glowing eyes, facing +z.
    const Color tint(1.0f);
    for (float side : {-1.0f, 1.0f}) {
        _kit.part(root, ShapeKit::BOX, Vec3(0.16f * side, 0.2f, 0.0f), Vec3(0.2f, 0.4f, 0.24f), tint, _stone);
        _kit.part(root, ShapeKit::BOX, Vec3(0.42f * side, 0.62f, 0.04f), Vec3(0.18f, 0.5f, 0.2f), tint, _stone);
        _kit.part(root, ShapeKit::SPHERE, Vec3(0.09f * side, 1.1f, 0.17f), Vec3(0.07f), tint, _eyes)->cast_shadow =
            false;
    }
    _kit.part(root, ShapeKit::BOX, Vec3(0.0f, 0.66f, 0.0f), Vec3(0.62f, 0.56f, 0.4f), tint, _stone);
    _kit.part(root, ShapeKit::BOX, Vec3(0.0f, 1.08f, 0.02f), Vec3(0.34f, 0.28f, 0.3f), tint, _stone);
    // The same height update gives at age 0, so the figure does not flash up at full size before
    // its first step.
    root->scale = Vec3(FIGURE_SCALE, 0.1f * FIGURE_SCALE, FIGURE_SCALE);
    // The phase grows by 1.7 with the number of figures standing (0, 1.7, 3.4), so guardians that
    // arrive one after another do not sway in step.
    _figures.push_back({&guardian, root, 0.0f, static_cast<float>(_figures.size()) * 1.7f, yaw});
}

void SpellEffectsView::guardian_removed(const StoneGuardian& guardian) {
    // Guardians are matched by address, and one without a figure is ignored. The entry goes
    // together with its node, so update no longer reads the guardian or moves the node.
    auto it = std::find_if(_figures.begin(), _figures.end(), [&](const Figure& f) { return f.guardian == &guardian; });
    if (it == _figures.end()) return;
    it->root->queue_free();
    _figures.erase(it);
}

void SpellEffectsView::update(float dt) {
    _time += dt;
    for (Meteor& m : _meteors) m.t += dt;
    // A meteor goes when it lands: the round shows the impact.
    std::erase_if(_meteors, [](const Meteor& m) { return m.t >= m.seconds; });
    for (Crater& c : _craters) c.age += dt;
    for (Ring& r : _rings) r.age += dt;
    std::erase_if(_rings, [](const Ring& r) { return r.age >= RING_SECONDS; });
    for (Figure& f : _figures) {
        f.age += dt;
        const float rise = std::clamp(f.age / RISE_SECONDS, 0.0f, 1.0f);
        // Only the height grows: halfway through the rise it is 0.1 + 0.45 = 0.55 of FIGURE_SCALE.
        f.root->scale = Vec3(FIGURE_SCALE, (0.1f + 0.9f * rise) * FIGURE_SCALE, FIGURE_SCALE);
        // A battered guardian shakes more.
        const float sway =
            0.04f * (1.0f - std::clamp(f.guardian->hp_ratio(), 0.0f, 1.0f)) * std::sin(_time * 9.0f + f.sway_phase);
        // The yaw stands on the left, so the sway turns about the figure's own z axis and it rocks
        // sideways whichever way it faces. At half health the swing reaches 0.02 radians, at full
        // health none.
        f.root->rotation = glm::angleAxis(f.yaw, Vec3(0.0f, 1.0f, 0.0f)) * glm::angleAxis(sway, Vec3(0.0f, 0.0f, 1.0f));
    }
    _rebuild_instances();
}

void SpellEffectsView::_rebuild_instances() {
    _rocks->clear();
    for (const Meteor& m : _meteors) {
        // Speeding up as it falls.
        const float k = std::clamp(m.t / m.seconds, 0.0f, 1.0f);
        const Vec3 at = m.from + (m.to - m.from) * (k * k);
        // Points back along the path for the trail. The two ends must differ, since a path of no
        // length has no direction.
        const Vec3 back = glm::normalize(m.from - m.to);
        _rocks->add_instance(placed(at, Vec3(2.0f * ROCK_RADIUS)));
        for (int i = 1; i <= 3; ++i) {
            // The trail balls shrink to 0.78, 0.56 and 0.34 of the rock's size, each 0.45 further
            // behind it.
            const float s = 2.0f * ROCK_RADIUS * (1.0f - 0.22f * float(i));
            _rocks->add_instance(placed(at + back * (0.45f * float(i)), Vec3(s)), Color(1.0f, 0.8f, 0.4f, 0.8f));
        }
    }
    _scorch->clear();
    _embers->clear();
    for (const Crater& c : _craters) {
        _scorch->add_instance(placed(c.at + Vec3(0.0f, 0.03f, 0.0f), Vec3(c.radius, 1.0f, c.radius)), SCORCH_COLOR);
        // Embers that pulse while the ground burns.
        const float pulse = 0.75f + 0.25f * std::sin(c.age * 7.0f + float(c.id));
        // The embers lie 0.03 above the scorch so the two flat discs do not share a plane and
        // flicker. The pulse runs from 0.5 to 1, giving an alpha of 0.35 to 0.7, and the id shifts
        // its phase between craters.
        _embers->add_instance(placed(c.at + Vec3(0.0f, 0.06f, 0.0f), Vec3(c.radius * 0.85f, 1.0f, c.radius * 0.85f)),
                              Color(1.0f, 1.0f, 1.0f, 0.7f * pulse));
    }
    _ring_group->clear();
    for (const Ring& r : _rings) {
        const float k = std::clamp(r.age / RING_SECONDS, 0.0f, 1.0f);
        // The root makes the ring shoot out and then slow down: it starts at 0.3 of its radius and
        // after a quarter of the time already reaches 0.3 + 0.35 = 0.65.
        const float reach = r.radius * (0.3f + 0.7f * std::sqrt(k));
        Color tint = r.color;
        tint.a = 0.9f * (1.0f - k);
        _ring_group->add_instance(placed(r.at, Vec3(reach, 1.0f, reach)), tint);
    }
}

}  // namespace eld
