/*
 * Turns SDL events into three flags: the background flag follows the latest enter or leave event,
 * while context loss and focus loss stay set until a reader clears them.
 */
#include "engine/platform/lifecycle.h"

#include <SDL2/SDL.h>

namespace eld::engine {

void Lifecycle::install() {
    if (_installed) return;
    // SDL keeps this pointer, so the object must stay alive and in place until uninstall() has
    // run.
    SDL_AddEventWatch(&Lifecycle::_watch, this);
    _installed = true;
}

void Lifecycle::uninstall() {
    if (!_installed) return;
    SDL_DelEventWatch(&Lifecycle::_watch, this);
    _installed = false;
}

int Lifecycle::_watch(void* self, SDL_Event* event) {
    static_cast<Lifecycle*>(self)->on_event(*event);
    return 0;
}

void Lifecycle::on_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            _background = true;
            // Not cleared on return to the foreground, so the trip is still reported once
            // afterwards.
            _focus_lost = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            _background = false;
            break;
        case SDL_RENDER_DEVICE_RESET:
            _context_lost = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _focus_lost = true;
            break;
        default: break;
    }
}

}  // namespace eld::engine
