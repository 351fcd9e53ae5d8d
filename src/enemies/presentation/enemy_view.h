#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/render/mesh_node.h"
#include "engine/render/node.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/effects/presentation/view_frame.h"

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
    static constexpr float BAR_WIDTH = 0.7f;
    static constexpr float BAR_HIGH = 0.1f;
    // Status marks over the bar, left to right in this order, each a coloured square on a dark rim.
    enum Status { SLOWED, FROZEN, BURNING, POISONED, SHIELDED, STATUS_COUNT };
    static constexpr Color STATUS_COLORS[STATUS_COUNT] = {{0.35f, 0.55f, 1.0f, 1.0f},
                                                          {0.8f, 0.97f, 1.0f, 1.0f},
                                                          {1.0f, 0.45f, 0.1f, 1.0f},
                                                          {0.5f, 0.95f, 0.2f, 1.0f},
                                                          {1.0f, 0.85f, 0.3f, 1.0f}};
    static constexpr float MARK_SIZE = 0.14f;
    // Ability looks: a dirt mound over a burrowed monster, a golden bubble while a shield holds, a
    // red ring at the feet in a rage, one glowing pip per boss phase reached; a stealthed monster
    // shimmers between these alphas.
    static constexpr Color MOUND_COLOR{0.5f, 0.38f, 0.24f, 1.0f};
    static constexpr Color BUBBLE_COLOR{1.0f, 0.85f, 0.35f, 0.22f};
    static constexpr Color RAGE_COLOR{1.0f, 0.15f, 0.05f, 1.0f};
    static constexpr Color PHASE_COLOR{0.8f, 0.45f, 1.0f, 1.0f};
    static constexpr int PHASE_PIPS = 3;
    // Status on the figure itself, so that it reads without the marks' colour key: flames lick a
    // burning monster, green bubbles rise from a poisoned one, a blue frost disc lies under a
    // slowed one.
    static constexpr Color FLAME_COLOR{1.0f, 0.5f, 0.1f, 1.0f};
    static constexpr Color BUBBLE_GREEN{0.45f, 1.0f, 0.25f, 1.0f};
    static constexpr Color CHILL_COLOR{0.35f, 0.6f, 1.0f, 0.45f};
    static constexpr int FLAMES = 3;
    static constexpr int POISON_BUBBLES = 3;
    static constexpr float SHIMMER_LOW = 0.12f;
    static constexpr float SHIMMER_HIGH = 0.38f;
    // Gold skin of an elite and icy skin of a frozen monster, laid over every part of the body.
    static constexpr ShapeKit::Overlay ELITE_OVERLAY{{1.0f, 0.85f, 0.3f, 1.0f}, 0.25f, {1.0f, 0.85f, 0.3f, 1.0f}, 0.6f};
    static constexpr ShapeKit::Overlay ICE_OVERLAY{{0.65f, 0.9f, 1.0f, 1.0f}, 0.65f, {0.4f, 0.75f, 1.0f, 1.0f}, 0.6f};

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
    bool bar_visible() const { return _bar && _bar->visible; }
    bool shows_ice() const { return _iced; }
    float hidden_level() const { return _hidden; }
    engine::MeshNode* bar() const { return _bar; }
    bool shows_status(Status s) const { return _marks[s] && _marks[s]->visible; }
    engine::MeshNode* status_mark(Status s) const { return _marks[s]; }
    engine::Node* body() const { return _body; }
    bool shows_mound() const { return _mound->visible; }
    bool shows_bubble() const { return _bubble->visible; }
    bool shows_rage() const { return _rage->visible; }
    bool shows_flames() const { return _flames[0]->visible; }
    bool shows_poison_bubbles() const { return _poison[0]->visible; }
    bool shows_chill() const { return _chill->visible; }
    int phase_pips() const;
    // The alpha a stealthed figure is drawn at now (its parts' own alpha times this).
    float shimmer() const { return _shimmer; }
    float bar_fill() const { return _fill; }
    engine::Node* root() const { return _root; }
    const EnemyLogic* logic() const { return _logic; }

private:
    ShapeKit& _kit;
    const EnemyLogic* _logic;
    engine::Node* _root = nullptr;
    // Turned to the heading, scaled by the monster's size; bobs and swells.
    engine::Node* _body = nullptr;
    // One camera-facing quad; the bar shader draws frame, fill and colour from its param.x.
    engine::MeshNode* _bar = nullptr;
    // One mark per status with its dark rim just behind it, hidden while the status is off.
    engine::MeshNode* _marks[STATUS_COUNT] = {};
    engine::MeshNode* _rims[STATUS_COUNT] = {};
    engine::MeshNode* _mound = nullptr;
    engine::MeshNode* _bubble = nullptr;
    engine::MeshNode* _rage = nullptr;
    engine::MeshNode* _pips[PHASE_PIPS] = {};
    engine::MeshNode* _flames[FLAMES] = {};
    engine::MeshNode* _poison[POISON_BUBBLES] = {};
    engine::MeshNode* _chill = nullptr;
    float _shimmer = 1.0f;
    std::string _model;
    float _bar_height = 1.25f;
    float _scale = 1.0f;
    float _time = 0.0f;
    float _heading = 0.0f;
    float _fill = 1.0f;
    float _hidden = 0.0f;
    bool _iced = false;
    // Whether the figure was built as an elite (a monster made elite later is rebuilt).
    bool _elite = false;
    bool _dying = false;
    // Every drawn part of the body with its own colour and material, for the frozen, elite and
    // hidden looks.
    struct Part {
        engine::MeshNode* node;
        Color color;
        engine::MaterialPtr material;
    };
    std::vector<Part> _parts;
    // Wing pivots with their side (-1 left, +1 right).
    std::vector<std::pair<engine::Node*, float>> _wings;

    void _build();
    void _sync(float weight);
    // Bar and marks: their least size on screen and their places above the figure.
    void _place_bar(const ViewFrame& frame);
    void _apply_look();
    // The ability looks of this frame (mound, bubble, rage ring, phase pips, shimmer).
    void _show_abilities();
    void _place_ability_parts();
    // Flames, bubbles and the frost disc of this frame.
    void _show_status_on_body(bool burning, bool poisoned, bool slowed);
    void _collect_parts(engine::Node& node);
    engine::MeshNode* _add(engine::Node* parent, ShapeKit::Shape shape, Vec3 pos, Vec3 size, Color color,
                           const engine::MaterialPtr& material = nullptr);
    void _eyes(engine::Node* parent, Vec3 centre, float spread, float size, Color color);
    void _humanoid(const std::string& kind, Color body);
    void _wolf(engine::Node* parent, Color fur);
    void _flyer(const std::string& kind, Color body);
    void _shroom(Color body);
    void _ghost(Color body);
    void _golem(Color body);
    void _scorpion(Color body);
    void _worm(bool digger, Color body);
};

}  // namespace eld
