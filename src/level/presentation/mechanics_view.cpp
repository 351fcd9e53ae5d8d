/*
 * Draws three kinds of map effect as nodes under one root, which the constructor adds to the
 * parent and the destructor detaches again. Fog banks are found by the caller's index, lava
 * warnings by id, and the storm has a single veil. The fog and veil materials are made on first
 * use; all banks share the fog material. storm_tint sets the veil's opacity, and update must then
 * run with the current camera to place it.
 */
#include "src/level/presentation/mechanics_view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/input/camera_rig.h"

namespace eld {

using namespace engine;

MechanicsView::MechanicsView(ShapeKit& kit, Node& parent) : _kit(kit), _parent(parent) {
    _root = _parent.add<Node>();
    _root->name = "mechanics";
}

MechanicsView::~MechanicsView() {
    if (_root && _root->parent()) _root->parent()->detach_child(_root);
}

void MechanicsView::fog_bank_added(int index, Vec3 centre, float radius) {
    if (!_fog_material) {
        _fog_material = std::make_shared<Material>();
        _fog_material->albedo = FOG_COLOR;
        _fog_material->unshaded = true;
        _fog_material->transparent = true;
        _fog_material->double_sided = true;
        _fog_material->receive_shadows = false;
    }
    if (index < 0) return;
    // Indices may arrive in any order: index 3 on an empty vector makes four slots, the first
    // three null, which fog_bank_moved skips.
    if (static_cast<size_t>(index) >= _fog.size()) _fog.resize(static_cast<size_t>(index) + 1, nullptr);
    auto* bank = _root->add<Node>();
    bank->name = "fog_bank";
    bank->position = centre;
    // One sphere at the centre and four around it, flattened to 1.4 high.
    const float r = radius * 0.45f;
    // A radius of 4 gives r = 1.8 and puffs 3.6 wide; the height and the offsets below stay the
    // same for any radius.
    const Vec3 size(2.0f * r, 1.4f, 2.0f * r);
    auto puff = [&](Vec3 at) {
        MeshNode* s = _kit.part(bank, ShapeKit::SPHERE, at, size, Color(1.0f), _fog_material);
        s->cast_shadow = false;
    };
    puff(Vec3(0.0f, 0.8f, 0.0f));
    for (int k = 1; k <= 4; ++k) {
        const float a = glm::radians(72.0f * k);
        puff(Vec3(1.6f * std::cos(a), 0.6f, 1.6f * std::sin(a)));
    }
    _fog[static_cast<size_t>(index)] = bank;
}

void MechanicsView::fog_bank_moved(int index, Vec3 centre) {
    if (index >= 0 && static_cast<size_t>(index) < _fog.size() && _fog[static_cast<size_t>(index)])
        _fog[static_cast<size_t>(index)]->position = centre;
}

void MechanicsView::storm_tint(float opacity) {
    if (!_veil) {
        _veil_material = std::make_shared<Material>();
        _veil_material->albedo = STORM_COLOR;
        _veil_material->unshaded = true;
        _veil_material->transparent = true;
        _veil_material->double_sided = true;
        _veil_material->receive_shadows = false;
        _veil = _root->add<MeshNode>(_kit.mesh(ShapeKit::QUAD), _veil_material);
        _veil->name = "storm_veil";
        _veil->cast_shadow = false;
    }
    _veil_material->albedo.a = std::clamp(opacity, 0.0f, 1.0f);
    // Hiding the veil at zero opacity also lets update return early.
    _veil->visible = opacity > 0.0f;
}

void MechanicsView::lava_warning_added(int id, Vec3 spot, float radius) {
    // Each warning gets its own material, because lava_warning_glowed changes the emission of one
    // disc without touching the others.
    MaterialPtr m = ShapeKit::fading_glow(LAVA_COLOR, 1.0f);
    m->albedo.a = LAVA_COLOR.a;
    MeshNode* disc = _kit.part(_root, ShapeKit::DISC, spot, Vec3(2.0f * radius, 0.02f, 2.0f * radius), Color(1.0f), m);
    disc->cast_shadow = false;
    _lava.push_back({id, disc, m});
}

void MechanicsView::lava_warning_glowed(int id, float glow) {
    for (Warning& w : _lava)
        if (w.id == id) w.material->emission_energy = glow;
}

void MechanicsView::lava_warning_removed(int id) {
    auto it = std::find_if(_lava.begin(), _lava.end(), [id](const Warning& w) { return w.id == id; });
    if (it == _lava.end()) return;
    it->disc->queue_free();
    _lava.erase(it);
}

void MechanicsView::update(const CameraRig& rig) {
    if (!_veil || !_veil->visible) return;
    const Vec3 eye = rig.eye();
    const Vec3 ahead = glm::normalize(rig.target() - eye);
    // Just beyond the near plane, wide enough to cover any phone's view.
    constexpr float AT = CameraRig::NEAR_PLANE * 2.0f;
    // The view is 2 * AT * tan(fov / 2) high at that distance, and 1.2 adds a margin. At 60
    // degrees this gives about 1.39 * AT; with the width at three times that, views up to 3.6
    // times as wide as high are covered.
    const float high = 2.0f * AT * std::tan(glm::radians(rig.fov_y_deg()) * 0.5f) * 1.2f;
    _veil->position = eye + ahead * AT;
    _veil->scale = Vec3(high * 3.0f, high, 1.0f);
    _veil->face_towards(eye);
}

}  // namespace eld
