#pragma once
// TrapView — the figure of one trap lying on the path: its look by kind and level, a durability bar,
// the grey tilt of a broken trap, trigger movements and the pulse of the runes.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/mesh_node.h"
#include "engine/render/node.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/effects/presentation/view_frame.h"

namespace eld {

class TrapData;
class TrapLogic;

// Reads its trap every frame and never changes it. Parts share the kit's meshes and materials, so a
// road full of traps draws in a few instanced calls; glowing parts switch between the kit's shared
// glow materials (in steps of energy) instead of owning one each. Also the drag preview: a view of
// a trap logic that is not in the round, tinted by the verdict of the drop.
class TrapView {
public:
    static constexpr Color GOLD{1.0f, 0.8f, 0.3f, 1.0f};
    static constexpr Color BROKEN_GREY{0.35f, 0.35f, 0.35f, 1.0f};
    static constexpr float BROKEN_ALPHA = 0.55f;
    static constexpr Vec3 BAR_SIZE{0.8f, 0.09f, 1.0f};
    static constexpr float BAR_HEIGHT = 0.75f;
    // Glow energies are shown in steps of this, so traps pulsing alike share materials.
    static constexpr float GLOW_STEP = 0.25f;

    TrapView(ShapeKit& kit, engine::Node& parent, const TrapLogic& logic);
    ~TrapView() = default;
    TrapView(const TrapView&) = delete;
    TrapView& operator=(const TrapView&) = delete;

    // Discards the figure and builds the one for this definition and level (not broken afterwards).
    void build_model(const TrapData& data, int level);
    // The bar and the broken look from the logic.
    void refresh();
    // The movement of the effect name from the trap's events.
    void play_trigger(std::string_view fx);
    // The figure for the logic's level, refreshed, with a sparkle above it.
    void play_upgrade();
    void set_ghost_tint(Color color);
    void clear_ghost_tint();
    // Stands it at the trap's place on the ground, turned along the route there.
    void place(Vec3 at, Vec2 direction);
    void update(float delta, const ViewFrame& frame);
    // Shrinks to nothing in 0.2 s and frees itself (sold or eaten).
    void vanish();
    void remove();

    engine::Node* root() const { return _root; }
    engine::Node* model() const { return _model; }
    engine::Node* movable() const { return _movable; }
    engine::MeshNode* bar() const { return _bar; }
    const TrapLogic* logic() const { return _logic; }
    bool broken_shown() const { return _broken; }
    bool is_tinted() const { return _tint.a > 0.0f; }
    int shown_level() const { return _level; }
    int glow_parts() const { return static_cast<int>(_glows.size()); }
    // The energy the glowing parts show now.
    float glow_energy() const { return _energy; }

private:
    ShapeKit& _kit;
    const TrapLogic* _logic;
    engine::Node* _root = nullptr;
    engine::Node* _model = nullptr;
    engine::Node* _movable = nullptr;
    engine::MeshNode* _bar = nullptr;
    struct Glow {
        engine::MeshNode* node;
        Color color;
    };
    std::vector<Glow> _glows;
    struct Part {
        engine::MeshNode* node;
        Color tint;
        engine::MaterialPtr material;
    };
    std::vector<Part> _parts;
    // The jaws of a bear trap with the side each rolls to.
    std::vector<std::pair<engine::Node*, float>> _jaws;
    bool _broken = false;
    Color _tint{0.0f};
    float _time = 0.0f;
    float _energy = 0.0f;
    float _rest_y = 0.02f;
    int _level = 1;
    engine::Pcg32 _rng;

    engine::MeshNode* _add(engine::Node* parent, ShapeKit::Shape shape, Vec3 pos, Vec3 size, Color color,
                           const engine::MaterialPtr& material = nullptr);
    engine::MeshNode* _glow(engine::Node* parent, ShapeKit::Shape shape, Vec3 pos, Vec3 size, Color color);
    void _shape_figure(const TrapData& d, int level);
    void _collect(engine::Node& node);
    void _set_glow(float energy);
    void _apply_looks();
};

}  // namespace eld
