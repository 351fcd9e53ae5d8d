#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/render/mesh_node.h"
#include "engine/render/node.h"
#include "src/projectiles/presentation/shape_kit.h"
#include "src/projectiles/presentation/view_frame.h"

namespace eld {

class EnemyLogic;

// The figure of one monster built from simple shapes by its model id: it walks, bobs, flaps, lunges
// at the citadel, fades while hidden, turns icy when frozen, shows a health bar once hurt, swells
// when hit, and on death collapses into smoke while a soul rises. Reads its logic; never changes it.
class EnemyView {
public:
    static constexpr Color EYE_COLOR{1.0f, 0.15f, 0.05f, 1.0f};
    static constexpr float ELITE_SCALE = 1.15f;
    static constexpr float DEATH_TIME = 1.6f;

    // Builds the figure under parent and stands it at the monster's place at once.
    EnemyView(ShapeKit& kit, engine::Node& parent, const EnemyLogic& logic);
    // Leaves the figure to the scene (a dying figure removes itself).
    ~EnemyView() = default;
    EnemyView(const EnemyView&) = delete;
    EnemyView& operator=(const EnemyView&) = delete;

    void update(float delta, const ViewFrame& frame);
    void flash();
    // Plays the death; the logic is not read again (the round reuses it). The figure frees itself.
    void die();
    // Removes the figure at once (the round screen closes).
    void remove();
    void refresh_model();

    const std::string& shown_model() const { return _model; }
    bool is_dying() const { return _dying; }
    bool bar_visible() const { return _bar_back && _bar_back->visible; }
    float bar_fill() const { return _fill; }
    engine::Node* root() const { return _root; }
    const EnemyLogic* logic() const { return _logic; }

private:
    ShapeKit& _kit;
    const EnemyLogic* _logic;
    engine::Node* _root = nullptr;
    // Turned to the heading, scaled by the monster's size; bobs and swells.
    engine::Node* _body = nullptr;
    engine::MeshNode* _bar_back = nullptr;
    engine::MeshNode* _bar_fill = nullptr;
    std::string _model;
    float _bar_height = 1.25f;
    float _scale = 1.0f;
    float _time = 0.0f;
    float _heading = 0.0f;
    float _fill = 1.0f;
    float _hidden = 0.0f;
    bool _iced = false;
    bool _dying = false;
    // Every drawn part and its own colour, for the frozen, elite and hidden looks.
    std::vector<std::pair<engine::MeshNode*, Color>> _parts;
    // Wing pivots with their side (-1 left, +1 right).
    std::vector<std::pair<engine::Node*, float>> _wings;

    void _build();
    void _sync(float weight);
    void _apply_look();
    engine::MeshNode* _add(engine::Node* parent, ShapeKit::Shape shape, Vec3 pos, Vec3 size, Color color,
                           const engine::MaterialPtr& material = nullptr);
    void _eyes(engine::Node* parent, Vec3 centre, float spread, float size, Color color);
    void _humanoid(const std::string& kind, Color body);
    void _wolf(engine::Node* parent, Color fur);
    void _flyer(const std::string& kind, Color body);
    void _shroom(Color body);
    void _ghost(Color body);
    void _golem(Color body);
    void _worm(bool digger, Color body);
};

}  // namespace eld
