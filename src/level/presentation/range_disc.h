#pragma once
#include "engine/core/math.h"

namespace eld {

namespace engine {
class MeshNode;
class Node;
}  // namespace engine
class ShapeKit;

// The reach of a tower or of the citadel on the ground: a translucent disc in its tint with a thin
// glowing white rim. One at a time.
class RangeDisc {
public:
    static constexpr Color OK{0.2f, 1.0f, 0.3f, 0.18f};
    static constexpr Color BAD{1.0f, 0.15f, 0.1f, 0.18f};
    static constexpr Color SELECTED{1.0f, 0.95f, 0.6f, 0.15f};
    static constexpr Color CITADEL{0.5f, 0.9f, 1.0f, 0.12f};

    RangeDisc(ShapeKit& kit, engine::Node& parent) : _kit(kit), _parent(parent) {}

    // Replaces the shown disc.
    void show(Vec2 at, float radius, Color tint);
    void hide();
    // The shown disc, or null.
    engine::MeshNode* node() const { return _disc; }

private:
    ShapeKit& _kit;
    engine::Node& _parent;
    engine::MeshNode* _disc = nullptr;
};

}  // namespace eld
