#pragma once
// Index: AllyView — looks, one frame's figures and bars.
#include <memory>
#include <span>

#include "engine/core/math.h"
#include "engine/render/instanced_group.h"
#include "engine/render/node.h"
#include "src/effects/presentation/view_frame.h"

namespace eld {

class Ally;
class ShapeKit;

// The allies of a round: a glowing orange phoenix with beating wings hovering over the route, a stone
// boulder rolling along it, a green zombie shambling back with its arms stretched out, each with a
// bar of what it has left (a zombie's life, a phoenix's or boulder's way to the portal). Every part
// of a kind is an instance of one group, laid anew each frame from the round's ally list.
class AllyView {
public:
    static constexpr Color PHOENIX_COLOR{1.0f, 0.5f, 0.1f, 1.0f};
    static constexpr Color WING_COLOR{1.0f, 0.8f, 0.25f, 1.0f};
    static constexpr Color BOULDER_COLOR{0.52f, 0.48f, 0.44f, 1.0f};
    static constexpr Color ZOMBIE_COLOR{0.45f, 0.95f, 0.3f, 1.0f};
    static constexpr float BAR_WIDTH = 0.6f;
    static constexpr float BAR_HIGH = 0.09f;
    // A zombie climbs out of the ground in this long.
    static constexpr float RISE_TIME = 0.4f;

    AllyView(ShapeKit& kit, engine::Node& parent);
    ~AllyView();
    AllyView(const AllyView&) = delete;
    AllyView& operator=(const AllyView&) = delete;

    void update(std::span<const std::unique_ptr<Ally>> allies, float game_dt, const ViewFrame& frame);
    void clear();
    // Allies drawn in the last frame, and their bars.
    int figures() const { return _figures; }
    int bars() const { return _bars->count(); }
    const engine::InstancedGroup& bar_group() const { return *_bars; }

private:
    engine::Node* _root = nullptr;
    engine::InstancedGroup* _phoenix = nullptr;
    engine::InstancedGroup* _wings = nullptr;
    engine::InstancedGroup* _boulders = nullptr;
    engine::InstancedGroup* _zombie_bodies = nullptr;
    engine::InstancedGroup* _zombie_ends = nullptr;
    engine::InstancedGroup* _zombie_arms = nullptr;
    engine::InstancedGroup* _zombie_eyes = nullptr;
    engine::InstancedGroup* _bars = nullptr;
    float _time = 0.0f;
    int _figures = 0;

    void _bar(Vec3 at, float fill, const ViewFrame& frame);
};

}  // namespace eld
