#pragma once
#include <SDL2/SDL_events.h>

namespace eld::engine {

// Follows the app's life on a phone: going to the background and coming back, and a lost GL context.
// SDL delivers the Android lifecycle events through an event watch, possibly before the event queue
// is polled, so the state is kept here and read by the app loop.
class Lifecycle {
public:
    void install();
    void uninstall();

    // While true no GL call may be made (the surface is gone on Android).
    bool in_background() const { return _background; }
    // Set when the GL context or device was reset; the loop rebuilds GL resources and clears it.
    bool context_lost() const { return _context_lost; }
    void clear_context_lost() { _context_lost = false; }
    // True once after the app lost focus or went to the background (for the round's auto-pause).
    bool take_focus_lost() {
        bool v = _focus_lost;
        _focus_lost = false;
        return v;
    }
    // Applies one event; public so tests can feed events without a running SDL.
    void on_event(const SDL_Event& event);

private:
    static int _watch(void* self, SDL_Event* event);
    bool _installed = false;
    bool _background = false;
    bool _context_lost = false;
    bool _focus_lost = false;
};

}  // namespace eld::engine
