#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh_node.h"
#include "engine/render/node.h"

namespace eld {

class ShapeKit;
class CameraRig;

// What the map mechanics show: drifting fog banks (five soft white spheres each), the sandstorm's
// sand-coloured veil over the view, and the glowing discs that warn of a lava eruption.
class MechanicsView {
public:
    static constexpr Color FOG_COLOR{0.92f, 0.95f, 1.0f, 0.28f};
    static constexpr Color STORM_COLOR{0.9f, 0.7f, 0.35f, 1.0f};
    static constexpr Color LAVA_COLOR{1.0f, 0.35f, 0.05f, 0.55f};

    MechanicsView(ShapeKit& kit, engine::Node& parent);
    ~MechanicsView();
    MechanicsView(const MechanicsView&) = delete;
    MechanicsView& operator=(const MechanicsView&) = delete;

    void fog_bank_added(int index, Vec3 centre, float radius);
    void fog_bank_moved(int index, Vec3 centre);
    void storm_tint(float opacity);
    void lava_warning_added(int id, Vec3 spot, float radius);
    void lava_warning_glowed(int id, float glow);
    void lava_warning_removed(int id);
    // Keeps the veil in front of the camera.
    void update(const CameraRig& rig);

    int fog_banks() const { return static_cast<int>(_fog.size()); }
    int lava_warnings() const { return static_cast<int>(_lava.size()); }
    float storm_opacity() const { return _veil_material ? _veil_material->albedo.a : 0.0f; }

private:
    struct Warning {
        int id;
        engine::MeshNode* disc;
        engine::MaterialPtr material;
    };
    ShapeKit& _kit;
    engine::Node& _parent;
    engine::Node* _root = nullptr;
    std::vector<engine::Node*> _fog;
    engine::MaterialPtr _fog_material;
    std::vector<Warning> _lava;
    engine::MeshNode* _veil = nullptr;
    engine::MaterialPtr _veil_material;
};

}  // namespace eld
