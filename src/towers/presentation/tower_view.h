#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/mesh_node.h"
#include "engine/render/node.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/effects/presentation/view_frame.h"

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
    static constexpr float EFFECT_PERIOD = 0.5f;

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
    // An unlit see-through colour over every part, shadows off (drag preview); alpha 0 clears it.
    void set_ghost_tint(Color color);
    // Gives every part its own look and shadow setting back.
    void clear_ghost_tint();
    // Squashes the figure flat and frees it (sold or destroyed).
    void vanish();
    void remove();

    engine::Node* root() const { return _root; }
    const TowerLogic* logic() const { return _logic; }
    int shown_level() const { return _level; }
    float top() const { return _top; }
    engine::Node* model() const { return _model; }
    engine::Node* head() const { return _head; }
    engine::Node* spinner() const { return _spinner; }
    engine::Node* rune_ring() const { return _rune_ring; }
    engine::MeshNode* power_bar() const { return _power_bar; }
    engine::MeshNode* health_bar() const { return _hp_bar; }
    // Level pips shown (one per level on shape figures and on models without a file for the level).
    int pip_count() const { return _pips; }
    bool has_flag() const { return _flag; }
    bool has_gold_ring() const { return _gold_ring; }
    // Radius of the floating crystal (0 = none).
    float crystal_size() const { return _crystal; }
    // The glowing ring on the ground round an aura tower, at its aura's reach (null for none).
    engine::MeshNode* aura_ring() const { return _aura_ring; }

private:
    ShapeKit& _kit;
    const TowerLogic* _logic;
    std::shared_ptr<const TowerData> _data;
    engine::Node* _root = nullptr;
    engine::Node* _model = nullptr;
    engine::Node* _head = nullptr;
    engine::Node* _muzzle = nullptr;
    // Turns all the time: windmill blades, circling runes and shards.
    engine::Node* _spinner = nullptr;
    // The level-5 ring of runes; turns and bobs on the real clock.
    engine::Node* _rune_ring = nullptr;
    engine::MeshNode* _aura_ring = nullptr;
    // Camera-facing quads drawn by the bar shaders; the fill rides on param.x.
    engine::MeshNode* _power_bar = nullptr;
    engine::MeshNode* _hp_bar = nullptr;
    // Height of the figure in the view's space (bars sit above it).
    float _top = 1.6f;
    float _head_yaw = 0.0f;
    float _model_scale = 1.0f;
    // Counts down to the next repair or stun sparkle.
    float _effect_timer = 0.0f;
    int _level = 1;
    int _pips = 0;
    bool _flag = false;
    bool _gold_ring = false;
    float _crystal = 0.0f;
    Color _ghost{0.0f};
    engine::Pcg32 _rng;
    // Every drawn part of the figure with its own look, restored after the ghost tint.
    struct Part {
        engine::MeshNode* node;
        Color color;
        engine::MaterialPtr material;
        bool cast_shadow;
    };
    std::vector<Part> _parts;

    void _build_model();
    void _bars();
    void _collect_parts(engine::Node& node);
    engine::MeshNode* _add(engine::Node* parent, ShapeKit::Shape shape, Vec3 pos, Vec3 size, Color color,
                           const engine::MaterialPtr& material = nullptr);
    engine::MeshNode* _glow(engine::Node* parent, ShapeKit::Shape shape, Vec3 pos, Vec3 size, Color color,
                            float energy);
    float _shape_figure(const TowerData& d);
    float _mage(const TowerData& d);
    float _fusion(const TowerData& d);
    void _level_details(Color roof, float top);
    void _aura_ring_for(const TowerData& d);
};

}  // namespace eld
