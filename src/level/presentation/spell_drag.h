#pragma once
// Dragging a spell from the spell bar onto the map: its circle follows the finger a little above it.
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace eld {

namespace engine {
class Node;
}
class CameraRig;
class Level;
class LevelHud;
class RangeDisc;
class ShapeKit;
class SpellData;

// The circle of the dragged spell stands FINGER_OFFSET above the finger, in the spell's colour where
// a release would cast it and red where not (over the bars, off the map, a stone guardian off the
// path). The info line says what a release does.
class SpellDrag {
public:
    static constexpr float FINGER_OFFSET = 110.0f;
    static constexpr Color REFUSED{1.0f, 0.15f, 0.1f, 0.25f};
    static constexpr const char* DROP_CANCEL = "Loslassen = abbrechen";
    static constexpr const char* GUARDIAN_ON_PATH = "Den Steinwächter auf den Weg stellen";

    SpellDrag(Level& level, LevelHud& hud, CameraRig& rig, ShapeKit& kit, engine::Node& round);
    ~SpellDrag();
    SpellDrag(const SpellDrag&) = delete;
    SpellDrag& operator=(const SpellDrag&) = delete;

    // The caller cancels other drags and the selection first. False when the spell cannot be cast now
    // (its reason goes to the banner) or the round is over.
    bool start(std::shared_ptr<const SpellData> spell, Vec2 ui_pos);
    void update(Vec2 ui_pos);
    // Casts where the drag ends when it may, the info line back to idle_info; true when cast.
    bool finish(Vec2 ui_pos, const std::string& idle_info);
    void cancel();

    bool active() const { return _spell != nullptr; }
    // Read by tests and screenshots.
    bool circle_shown() const;
    bool drop_allowed() const { return _allowed; }
    Vec2 drop_point() const { return _point; }

private:
    Level& _level;
    LevelHud& _hud;
    CameraRig& _rig;
    std::unique_ptr<RangeDisc> _circle;
    std::shared_ptr<const SpellData> _spell;
    float _radius = 0.0f;
    Vec2 _point{0.0f};
    float _distance = 0.0f;
    int _route = 0;
    bool _allowed = false;
    // The info line while a release would cast, made when the drag starts.
    std::string _cast_info;
};

}  // namespace eld
