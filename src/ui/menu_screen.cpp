/*
 * Runs the life of a menu screen. Entering empties the UI, lets the derived class build its
 * controls, then lays a fade on top and hooks the back key. Each update advances the fade before
 * the derived tick, and leaving removes the hook and empties the UI again. The engine pointer is
 * set only between enter and exit, so go() returns false outside that span.
 */
#include "src/ui/menu_screen.h"

#include <SDL2/SDL_keycode.h>

#include <cstdio>

#include "engine/core/clock.h"
#include "engine/platform/engine.h"
#include "engine/platform/screen_switcher.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_system.h"

namespace eld {

using namespace engine;

bool MenuScreen::is_back_key(const InputEvent& e) {
    return e.type == InputType::KEY_DOWN && (e.key == SDLK_ESCAPE || e.key == SDLK_AC_BACK);
}

void MenuScreen::enter(Engine& engine) {
    _engine = &engine;
    std::string problem;
    if (!ui_system().install(engine, problem))
        std::fprintf(stderr, "eldspire: the UI cannot start: %s\n", problem.c_str());
    UiSystem& ui = ui_system();
    ui.root().reset();
    // A menu never runs paused: a round left from its pause panel paused the clock.
    game_clock().set_paused(false);
    game_clock().set_time_scale(1.0);
    build(ui.root().screen());
    // The fade lies above the screen's controls and lets every touch through.
    BoxStyle black;
    black.fill = Color(0.0f, 0.0f, 0.0f, 1.0f);
    auto* fade = ui.root().screen().add<Panel>(black);
    fade->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    fade->mouse_filter = MouseFilter::IGNORE;
    _fade = fade;
    _fade_left = FADE_SECONDS;
    // The handler captures this, so its id is kept for exit() to remove it.
    _router_ids.push_back(ui.router().add_unconsumed([this](const InputEvent& e) {
        if (!is_back_key(e)) return false;
        back();
        return true;
    }));
}

void MenuScreen::update(double real_dt) {
    const float dt = float(real_dt);
    if (_fade) {
        _fade_left -= dt;
        if (_fade_left <= 0.0f) {
            _fade->queue_free();
            _fade = nullptr;
        } else {
            // Falls linearly: 0.09 of 0.18 seconds left gives an alpha of 0.5.
            _fade->modulate.a = _fade_left / FADE_SECONDS;
        }
    }
    tick(dt);
}

void MenuScreen::exit() {
    if (!_engine) return;
    for (int id : _router_ids) ui_system().router().remove(id);
    _router_ids.clear();
    // The screen may be left in mid-fade, so the pointer is dropped before the root is emptied.
    _fade = nullptr;
    ui_system().root().reset();
    _engine = nullptr;
}

bool MenuScreen::go(const std::string& path) { return _engine && _engine->screens->open(path); }

}  // namespace eld
