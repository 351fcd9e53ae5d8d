#pragma once
// Index: ZoneView — kind colours and shapes, one frame's figures.
#include <span>

#include "engine/core/math.h"
#include "engine/render/instanced_group.h"
#include "engine/render/node.h"
#include "src/towers/hit_result.h"

namespace eld {

class GroundZone;
class MapGrid;
class ShapeKit;

// The ground zones of a round: a glowing, see-through disc of the zone's radius in its kind's colour
// with a rim in the full colour (fire, poison, ice and swamp pulse), a small red mine, an ice block, a
// charged rock. Every figure of
// a kind is an instance of one group, laid anew each frame from the round's zone list, so a hundred
// zones draw in a dozen calls and a steady frame allocates nothing.
class ZoneView {
public:
    static constexpr int KINDS = 8;
    // By ZoneRecord::Kind: fire, poison, ice, block, swamp, rod, rune, mine.
    static constexpr Color COLORS[KINDS] = {
        {1.0f, 0.4f, 0.05f, 1.0f}, {0.45f, 0.95f, 0.2f, 1.0f}, {0.6f, 0.9f, 1.0f, 1.0f},  {0.75f, 0.95f, 1.0f, 1.0f},
        {0.35f, 0.5f, 0.2f, 1.0f}, {0.7f, 0.85f, 1.0f, 1.0f},  {0.75f, 0.4f, 1.0f, 1.0f}, {0.9f, 0.2f, 0.1f, 1.0f},
    };
    static constexpr float DISC_ALPHA = 0.6f;
    static constexpr float DISC_THICK = 0.06f;
    static constexpr float DISC_LIFT = 0.05f;

    ZoneView(ShapeKit& kit, engine::Node& parent);
    ~ZoneView();
    ZoneView(const ZoneView&) = delete;
    ZoneView& operator=(const ZoneView&) = delete;

    // Lays the figures of every zone; grid gives the ground's height (none: flat).
    void update(std::span<const GroundZone> zones, const MapGrid* grid, float game_dt);
    void clear();
    // Figures drawn in the last frame: discs, mines, blocks and rocks.
    int figures() const;
    const engine::InstancedGroup& discs(ZoneRecord::Kind kind) const { return *_discs[kind]; }

private:
    engine::Node* _root = nullptr;
    engine::InstancedGroup* _discs[KINDS] = {};
    // A rim in the kind's full colour, so that a see-through disc reads on light sand too.
    engine::InstancedGroup* _rims = nullptr;
    engine::InstancedGroup* _mines = nullptr;
    engine::InstancedGroup* _blocks = nullptr;
    engine::InstancedGroup* _rods = nullptr;
    float _time = 0.0f;
};

}  // namespace eld
