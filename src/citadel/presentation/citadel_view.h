#pragma once
#include <string>

#include "engine/render/mesh_node.h"
#include "engine/render/node.h"
#include "engine/render/point_light.h"
#include "src/effects/presentation/shape_kit.h"

namespace eld {

class CitadelState;
class Effects;

// The citadel tower with its floating crystal: richer with each level, cracked and surrounded by
// rubble as its hit points fall, a shield bubble while shielded, a crystal that bobs, pulses with
// the power, flickers when badly hurt, flashes when it fires and shatters when the round is lost.
class CitadelView {
public:
    static constexpr Color STONE{0.93f, 0.90f, 0.84f, 1.0f};
    static constexpr Color ROOF{0.25f, 0.45f, 0.95f, 1.0f};
    static constexpr Color GOLD{1.0f, 0.8f, 0.3f, 1.0f};
    static constexpr Color CRYSTAL{0.45f, 0.95f, 1.0f, 1.0f};
    static constexpr float CRYSTAL_Y = 11.2f;

    CitadelView(ShapeKit& kit, engine::Node& parent, const CitadelState& state, Vec2 at);
    // A skin shown instead of the equipped one (the shop's preview) from the next rebuild on.
    std::string preview_skin;
    void update(float delta);
    // Rebuilds for the state's level.
    void rebuild();
    // Rebuilds, sparkles at the top and at the crystal, and bounces the model (after an upgrade).
    void play_upgrade();
    void update_damage_look();
    // Where the citadel's bolts start and its sparkles go: the crystal's resting height, following
    // the model's height scale.
    Vec3 crystal_position() const;
    // The crystal jumps to 1.25 times its size and settles back (the citadel fires).
    void flash_crystal();
    void shatter(Effects& effects);
    // After a continuation: the crystal is back, lit and pulsing.
    void restore();

    int damage_stage() const { return _stage; }
    int shown_level() const { return _level; }
    bool shield_visible() const { return _shield && _shield->visible; }
    bool is_shattered() const { return _shattered; }
    engine::MeshNode* crystal() const { return _crystal; }
    engine::Node* model() const { return _model; }
    float light_energy() const { return _light ? _light->energy : 0.0f; }
    engine::Node* root() const { return _root; }

private:
    ShapeKit& _kit;
    const CitadelState& _state;
    engine::Node* _root = nullptr;
    engine::Node* _model = nullptr;
    engine::Node* _damage = nullptr;
    engine::MeshNode* _crystal = nullptr;
    engine::Node* _runes = nullptr;
    engine::MeshNode* _shield = nullptr;
    engine::PointLight* _light = nullptr;
    engine::MaterialPtr _crystal_mat;
    // The crystal's resting size (its node's scale at rest).
    Vec3 _crystal_size{1.0f};
    engine::MaterialPtr _shield_mat;
    void _build_shapes(int level);
    // The crystal, its light, the level-5 runes and the shield bubble (also over a model file).
    void _add_crystal(int level);
    int _stage = -1;
    int _level = 0;
    float _time = 0.0f;
    bool _shattered = false;
};

}  // namespace eld
