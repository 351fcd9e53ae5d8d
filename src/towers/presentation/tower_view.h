#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/mesh_node.h"
#include "engine/render/node.h"
#include "src/projectiles/presentation/shape_kit.h"
#include "src/projectiles/presentation/view_frame.h"

namespace eld {

class TowerData;
class TowerLogic;

// The figure of one tower built from simple shapes by kind and level (each level richer than the
// one before): a base, a head that turns to its target and recoils when it fires, a muzzle point,
// a spinner for windmills and orbs, a power bar and a health bar while damaged. Without a logic it
// is the see-through preview dragged from the build bar.
class TowerView {
public:
    static constexpr Color GOLD{1.0f, 0.8f, 0.25f, 1.0f};
    static constexpr Color CRYSTAL{0.45f, 0.95f, 1.0f, 1.0f};

    // With logic: the tower's figure at its level, with bars. Without: a level-1 preview of data.
    TowerView(ShapeKit& kit, engine::Node& parent, const TowerLogic* logic, std::shared_ptr<const TowerData> data);
    ~TowerView() = default;
    TowerView(const TowerView&) = delete;
    TowerView& operator=(const TowerView&) = delete;

    void update(float delta, const ViewFrame& frame);
    void rebuild();
    void aim_at(Vec3 world_pos);
    Vec3 muzzle_position() const;
    void recoil();
    void play_build();
    void play_upgrade();
    // A see-through colour over every part (drag preview); alpha 0 clears it.
    void set_ghost_tint(Color color);
    // Squashes the figure flat and frees it (sold or destroyed).
    void vanish();
    void remove();

    engine::Node* root() const { return _root; }
    const TowerLogic* logic() const { return _logic; }
    int shown_level() const { return _level; }
    float top() const { return _top; }

private:
    ShapeKit& _kit;
    const TowerLogic* _logic;
    std::shared_ptr<const TowerData> _data;
    engine::Node* _root = nullptr;
    engine::Node* _model = nullptr;
    engine::Node* _head = nullptr;
    engine::Node* _muzzle = nullptr;
    engine::Node* _spinner = nullptr;
    engine::MeshNode* _power_back = nullptr;
    engine::MeshNode* _power_fill = nullptr;
    engine::MeshNode* _hp_back = nullptr;
    engine::MeshNode* _hp_fill = nullptr;
    float _top = 1.6f;
    float _head_yaw = 0.0f;
    float _time = 0.0f;
    float _model_scale = 1.0f;
    int _level = 1;
    Color _ghost{0.0f};
    struct Part {
        engine::MeshNode* node;
        Color color;
        engine::MaterialPtr material;
    };
    std::vector<Part> _parts;

    void _build_model();
    void _bars();
    engine::MeshNode* _add(engine::Node* parent, ShapeKit::Shape shape, Vec3 pos, Vec3 size, Color color,
                           const engine::MaterialPtr& material = nullptr);
    void _level_details(Color main, Color roof, float base_top);
};

}  // namespace eld
