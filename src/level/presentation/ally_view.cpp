#include "src/level/presentation/ally_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "src/effects/presentation/shape_kit.h"
#include "src/level/ally.h"

namespace eld {

using namespace engine;

namespace {

InstancedGroup* group(Node* root, MeshPtr mesh, MaterialPtr material) {
    auto* g = root->add<InstancedGroup>(std::move(mesh), std::move(material));
    g->cast_shadow = false;
    return g;
}

// A part of a figure: the figure's frame, then the part's offset, turn and size in it.
glm::mat4 part(const glm::mat4& frame, Vec3 offset, Vec3 size, float tilt_x = 0.0f, float tilt_z = 0.0f) {
    glm::mat4 m = glm::translate(frame, offset);
    if (tilt_x != 0.0f) m = glm::rotate(m, tilt_x, Vec3(1.0f, 0.0f, 0.0f));
    if (tilt_z != 0.0f) m = glm::rotate(m, tilt_z, Vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(m, size);
}

}  // namespace

AllyView::AllyView(ShapeKit& kit, Node& parent) {
    _root = parent.add<Node>();
    _root->name = "allies";
    _phoenix = group(_root, kit.mesh(ShapeKit::SPHERE), make_glow_material(PHOENIX_COLOR, 2.0f));
    _wings = group(_root, kit.mesh(ShapeKit::BOX), make_glow_material(WING_COLOR, 1.5f));
    // Coarse facets show the boulder turning as it rolls.
    _boulders = group(_root, shapes::sphere(0.5f, 5, 7), make_material(BOULDER_COLOR, 0.95f));
    _boulders->cast_shadow = true;
    // A faint glow only: shading keeps its shape readable on a poison cloud of the same green.
    const MaterialPtr green = make_glow_material(ZOMBIE_COLOR, 0.25f);
    _zombie_bodies = group(_root, kit.mesh(ShapeKit::CYLINDER), green);
    _zombie_ends = group(_root, kit.mesh(ShapeKit::SPHERE), green);
    _zombie_arms = group(_root, kit.mesh(ShapeKit::BOX), green);
    _zombie_eyes = group(_root, kit.mesh(ShapeKit::BOX), make_material(Color(0.08f, 0.1f, 0.05f, 1.0f), 0.9f));
    _bars = group(_root, kit.mesh(ShapeKit::QUAD), kit.health_bar());
}

AllyView::~AllyView() {
    if (_root && _root->parent()) _root->parent()->detach_child(_root);
}

void AllyView::clear() {
    for (InstancedGroup* g :
         {_phoenix, _wings, _boulders, _zombie_bodies, _zombie_ends, _zombie_arms, _zombie_eyes, _bars})
        g->clear();
    _figures = 0;
}

void AllyView::_bar(Vec3 at, float fill, const ViewFrame& frame) {
    // Like the monsters' bars: a least size on screen when zoomed out, nudged towards the eye.
    const float grow = frame.min_scale(at, BAR_WIDTH, ViewFrame::MIN_BAR_WIDTH_PX);
    const Vec3 pos = at + Vec3(0.0f, 0.5f * BAR_HIGH * (grow - 1.0f), 0.0f) + frame.to_camera * 0.02f;
    _bars->add_instance(glm::scale(glm::translate(glm::mat4(1.0f), pos), Vec3(BAR_WIDTH * grow, BAR_HIGH * grow, 1.0f)),
                        Color(1.0f), Vec4(std::clamp(fill, 0.0f, 1.0f), 0.0f, 0.0f, 0.0f));
}

void AllyView::update(std::span<const std::unique_ptr<Ally>> allies, float game_dt, const ViewFrame& frame) {
    _time += game_dt;
    clear();
    for (const auto& a : allies) {
        if (!a || a->is_gone() || !a->path) continue;
        const Vec2 p = a->position();
        // Allies head back toward the portal.
        const Vec2 dir = -a->path->direction_at(a->dist);
        const float yaw = glm::length(dir) > 1e-5f ? std::atan2(dir.x, dir.y) : 0.0f;
        const float phase = 0.37f * float(&a - allies.data());
        ++_figures;
        if (a->kind == Ally::PHOENIX) {
            const float h = 1.4f + 0.2f * std::sin(3.0f * _time + phase);
            // Its wings spread across the screen, so it reads as a bird from any side.
            const float facing = std::atan2(-frame.camera_right.z, frame.camera_right.x);
            const glm::mat4 body =
                glm::rotate(glm::translate(glm::mat4(1.0f), Vec3(p.x, h, p.y)), facing, Vec3(0, 1, 0));
            _phoenix->add_instance(part(body, Vec3(0.0f), Vec3(0.6f)));
            _phoenix->add_instance(part(body, Vec3(0.0f, 0.3f, 0.05f), Vec3(0.3f)));
            // Wings raised in a V and beating; a tail of flame behind.
            const float lift = 0.45f + 0.5f * std::sin(14.0f * _time + phase);
            for (float side : {-1.0f, 1.0f}) {
                const glm::mat4 root = glm::rotate(glm::translate(body, Vec3(side * 0.2f, 0.08f, 0.0f)), side * lift,
                                                   Vec3(0.0f, 0.0f, 1.0f));
                _wings->add_instance(part(root, Vec3(side * 0.3f, 0.0f, -0.04f), Vec3(0.6f, 0.04f, 0.22f)));
            }
            _wings->add_instance(part(body, Vec3(0.0f, -0.3f, -0.05f), Vec3(0.14f, 0.3f, 0.04f)));
            _bar(Vec3(p.x, h + 0.55f, p.y), a->health(), frame);
        } else if (a->kind == Ally::BOULDER) {
            constexpr float R = 0.55f;
            // Rolling: the turn about its axle follows the way it has come.
            const float roll = (a->start_dist - a->dist) / R;
            glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), Vec3(p.x, R, p.y)), yaw, Vec3(0, 1, 0));
            m = glm::rotate(m, roll, Vec3(1.0f, 0.0f, 0.0f));
            _boulders->add_instance(glm::scale(m, Vec3(2.0f * R)));
            _bar(Vec3(p.x, 2.0f * R + 0.25f, p.y), a->health(), frame);
        } else {
            // Climbs out of the ground, then sways as it shambles.
            const float risen = std::clamp((Ally::ZOMBIE_LIFE - a->life) / RISE_TIME, 0.0f, 1.0f);
            const float sway = 0.15f * std::sin(4.0f * _time + phase);
            const float centre = 0.35f - 0.6f * (1.0f - risen);
            glm::mat4 body = glm::rotate(glm::translate(glm::mat4(1.0f), Vec3(p.x, centre, p.y)), yaw, Vec3(0, 1, 0));
            body = glm::rotate(body, sway, Vec3(0.0f, 0.0f, 1.0f));
            _zombie_bodies->add_instance(part(body, Vec3(0.0f), Vec3(0.32f, 0.28f, 0.32f)));
            _zombie_ends->add_instance(part(body, Vec3(0.0f, 0.14f, 0.0f), Vec3(0.32f)));
            _zombie_ends->add_instance(part(body, Vec3(0.0f, -0.14f, 0.0f), Vec3(0.32f)));
            for (float side : {-1.0f, 1.0f}) {
                _zombie_arms->add_instance(part(body, Vec3(side * 0.13f, 0.1f, 0.16f), Vec3(0.07f, 0.07f, 0.3f)));
                _zombie_eyes->add_instance(part(body, Vec3(side * 0.065f, 0.2f, 0.14f), Vec3(0.07f, 0.06f, 0.04f)));
            }
            if (risen >= 1.0f) _bar(Vec3(p.x, 0.9f, p.y), a->health(), frame);
        }
    }
}

}  // namespace eld
