/*
 * Owns the window, renderer and screens and drives them frame by frame. start() must succeed
 * before run(), which repeats _frame() until it returns false or _quit is set. Events, a failed
 * context restore and quit() all end the loop through _quit, and _frame() tests it after the steps
 * that may set it, so nothing more is drawn.
 */
#include "engine/platform/app_loop.h"

#include <cstdio>

#include <SDL2/SDL.h>

#include "engine/anim/animator.h"
#include "engine/core/clock.h"

namespace eld::engine {

AppLoop::AppLoop(const AppOptions& options) : _options(options) {
    // The engine struct points into this object, so it must not be used after the loop is gone.
    _engine.loop = this;
    _engine.screens = &_screens;
    _engine.renderer = &_renderer;
    _engine.window = &_window;
}

AppLoop::~AppLoop() {
    // The order matters: the scene closes while the renderer still exists, and the renderer shuts
    // down before the window is destroyed. ready() covers a start() that failed early.
    _screens.close_current();
    if (_renderer.ready()) _renderer.shutdown();
    _lifecycle.uninstall();
    _window.destroy();
}

bool AppLoop::start(std::string* problem) {
    if (!_window.create("Eldspire", _options.width, _options.height, problem)) return false;
    _lifecycle.install();
    if (!_renderer.init(problem)) return false;
    // Taken last, so the time spent on setup does not count towards the first frame.
    _last_ms = monotonic_seconds() * 1000.0;
    return true;
}

void AppLoop::_dispatch(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        _quit = true;
        return;
    }
    // Hooks are asked in the order they were added, and the first to return true keeps the event
    // from later hooks and the scene.
    for (EventHook& hook : _event_hooks) {
        if (hook(event)) return;
    }
    if (Scene* s = _screens.current()) s->handle_event(event);
}

void AppLoop::_restore_context() {
    // Names of the old context are gone; make a new context and let every GPU object upload again.
    _renderer.forget_context();
    std::string problem;
    if (!_window.recreate_context(&problem) || !_renderer.init(&problem)) {
        std::fprintf(stderr, "eldspire: %s\n", problem.c_str());
        _quit = true;
        return;
    }
    if (Scene* s = _screens.current()) s->context_restored();
}

bool AppLoop::_frame() {
    double now_ms = monotonic_seconds() * 1000.0;
    double real_dt = _options.fixed_dt ? 1.0 / 60.0 : (now_ms - _last_ms) / 1000.0;
    _last_ms = now_ms;
    // A long stall (debugger, background) must not make the game jump.
    if (real_dt > 0.25) real_dt = 0.25;
    if (real_dt < 0.0) real_dt = 0.0;

    // Run before polling, so events pushed by a hook are handled in this same frame.
    for (FrameHook& hook : _frame_hooks) hook(real_dt);
    SDL_Event event;
    while (SDL_PollEvent(&event)) _dispatch(event);
    if (_quit) return false;
    if (_lifecycle.take_focus_lost()) {
        for (auto& hook : _focus_hooks) hook();
    }

    if (_lifecycle.in_background()) {
        // No GL at all while in the background; wait for the app to come back.
        SDL_WaitEventTimeout(nullptr, 100);
        // Restarts the measurement, so the wait is not added to the next frame's step.
        _last_ms = monotonic_seconds() * 1000.0;
        return true;
    }
    if (_lifecycle.context_lost()) {
        _lifecycle.clear_context_lost();
        _restore_context();
        if (_quit) return false;
    }

    // The switch comes before the scene pointer is fetched below, so update and render see the
    // same scene.
    _screens.apply_pending(_engine);
    double game_dt = game_clock().advance(real_dt);
    animator().update(game_dt, real_dt);
    Scene* scene = _screens.current();
    if (scene) {
        // Purged before the update for what events and animations freed, and again after it so
        // that rendering does not meet what the update freed.
        scene->world().purge_freed();
        scene->update(real_dt);
        scene->world().purge_freed();
    }

    int w = 1, h = 1;
    _window.drawable_size(&w, &h);
    Viewport vp{0, 0, w, h};
    if (scene) {
        scene->render(_renderer, vp);
        scene->draw_overlay(_renderer, vp);
    }
    _renderer.draw_overlays(vp);

    ++_frames_done;
    bool last = _options.frames > 0 && _frames_done >= _options.frames;
    // Saved before the swap, because the back buffer's content is undefined afterwards.
    if (last && !_options.screenshot.empty()) {
        if (!_renderer.save_screenshot(_options.screenshot, vp)) {
            std::fprintf(stderr, "eldspire: screenshot %s could not be written\n", _options.screenshot.c_str());
        }
    }
    _window.swap();
    if (_fps_cap > 0 && !(_options.fixed_dt && _options.frames > 0)) {
        double frame_ms = 1000.0 / double(_fps_cap);
        double spent = monotonic_seconds() * 1000.0 - now_ms;
        // At a cap of 30 a frame lasts 33.3 ms; after 12 ms of work this sleeps 21 ms, the
        // fraction being cut off.
        if (spent < frame_ms) SDL_Delay(Uint32(frame_ms - spent));
    }
    if (_first_frame_ms < 0.0) {
        _first_frame_ms = monotonic_seconds() * 1000.0 - _start_ms;
        if (_options.frames > 0) std::printf("first frame: %.0f ms\n", _first_frame_ms);
    }
    return !last;
}

int AppLoop::run() {
    while (!_quit) {
        if (!_frame()) break;
    }
    return 0;
}

}  // namespace eld::engine
