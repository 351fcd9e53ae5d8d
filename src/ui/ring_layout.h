#pragma once
// RingLayout — where the ring menu's buttons, title and fusion column stand for a selection's
// screen point: around it, whole on the screen, clear of the HUD's top row and bottom bar, and
// never over the selected object itself.
#include <array>

#include "engine/core/math.h"
#include "engine/ui/rect.h"
#include "src/ui/ring_model.h"

namespace eld {

// Stateless placement in UI pixels (x right, y down).
class RingLayout {
public:
    static constexpr float RADIUS = 125.0f;
    // The ring buttons' drawn width and their smallest height; a thumb needs the taller one.
    static constexpr Vec2 BUTTON_SIZE{150.0f, 84.0f};
    static constexpr Vec2 FUSION_SIZE{230.0f, 70.0f};
    // Height of the room left between the upper and the lower button, where the object stands.
    static constexpr float HOLE = 100.0f;
    // What the HUD keeps for itself: the citadel, wave and speed row on top, the build bar and its
    // info line at the bottom.
    static constexpr float TOP_RESERVED = 150.0f;
    static constexpr float BOTTOM_RESERVED = 170.0f;
    static constexpr float EDGE = 8.0f;
    // Nothing of the menu comes closer than this to the object's point (about half a tower).
    static constexpr float OBJECT_RADIUS = 36.0f;
    // Neighbours a tower can have; more offers than this are not shown.
    static constexpr int MAX_FUSIONS = 8;
    static constexpr float GAP = 8.0f;

    struct Input {
        Vec2 object{0.0f};
        Vec2 screen{1920.0f, 1080.0f};
        bool left_handed = false;
        Vec2 button = BUTTON_SIZE;
        Vec2 fusion_button = FUSION_SIZE;
        std::array<bool, RING_SLOTS> shown{true, true, true, true};
        int fusions = 0;
        // The title block; a zero height leaves it out.
        Vec2 title{800.0f, 0.0f};
        // A part of the HUD inside the safe area that the menu must leave free (the spell bar);
        // empty for none.
        engine::Rect keep_out;
    };
    struct Result {
        Vec2 centre{0.0f};
        std::array<engine::Rect, RING_SLOTS> slots{};
        engine::Rect title;
        std::array<engine::Rect, MAX_FUSIONS> fusions{};
        int fusion_count = 0;
        bool title_above = false;
        bool fusions_left = false;
        // False when no arrangement met every rule (a screen smaller than the menu); the nearest is given.
        bool clean = true;
    };

    static void place(const Input& in, Result& out);
    // Screen direction of a ring button: upgrade up, sell down, repair toward the hand's outer
    // side and targeting toward its inner side (mirrored for left hands).
    static Vec2 direction(RingSlot slot, bool left_handed);
    // Room the HUD leaves the menu on a screen of that size.
    static engine::Rect safe_area(Vec2 screen);
};

}  // namespace eld
