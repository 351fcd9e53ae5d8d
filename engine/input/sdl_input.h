#pragma once
// Turns SDL events into InputEvents in UI pixels: finger numbers, double taps, held-button drags.
#include <SDL2/SDL_events.h>

#include <cstdint>

#include "engine/input/input_event.h"

namespace eld::engine {

// Translator from SDL to InputEvent. Touches arrive normalised (0..1) and are scaled by the drawable
// size; mouse positions arrive in window points and are scaled to drawable pixels first.
class SdlInput {
public:
    static constexpr int MAX_FINGERS = 10;
    // A second press within this time and distance (UI pixels) is a double tap.
    static constexpr uint32_t DOUBLE_TAP_MS = 300;
    static constexpr float DOUBLE_TAP_DISTANCE = 40.0f;

    // Hints that keep a touch from also arriving as a mouse click (and the reverse). Call before SDL_Init.
    static void apply_hints();

    // window: size in points; drawable: size in pixels; ui_scale: drawable pixels per UI pixel.
    void set_view(int window_w, int window_h, int drawable_w, int drawable_h, float ui_scale);

    // Returns false for SDL events that are not input (and for synthetic mouse events from touches).
    bool translate(const SDL_Event& sdl, InputEvent& out);

    // The double-tap rule, shared with scripted input.
    bool note_press(Vec2 position, uint32_t time_ms, bool is_touch);

private:
    Vec2 _to_ui_from_window(float x, float y) const;
    Vec2 _to_ui_from_normalised(float x, float y) const;
    int _finger_slot(SDL_FingerID id, bool allocate);

    int _window_w = 1920, _window_h = 1080;
    int _drawable_w = 1920, _drawable_h = 1080;
    float _scale = 1.0f;
    // SDL finger ids by finger number; 0 marks a free slot (SDL ids are never 0 on a live finger here).
    SDL_FingerID _fingers[MAX_FINGERS] = {};
    bool _finger_used[MAX_FINGERS] = {};
    Vec2 _last_pos[MAX_FINGERS] = {};
    Vec2 _mouse_last{0.0f, 0.0f};
    uint32_t _mouse_buttons = 0;
    Vec2 _last_press_pos{-1e9f, -1e9f};
    uint32_t _last_press_ms = 0;
    bool _last_press_touch = false;
    bool _had_press = false;
};

}  // namespace eld::engine
