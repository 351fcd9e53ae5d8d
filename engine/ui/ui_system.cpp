/*
 * Ties the UI to the app loop and takes it from SDL events to a drawn frame. An event hook
 * translates SDL events and routes them to the controls, a frame hook passes on the window's sizes
 * and advances the controls, and a renderer overlay lays them out, records the draw list and draws
 * it. The hooks capture the UI object, which is one static for the whole process.
 */
#include "engine/ui/ui_system.h"

#include <SDL2/SDL_video.h>

#include "engine/platform/app_loop.h"
#include "engine/platform/engine.h"
#include "engine/render/renderer.h"
#include "engine/ui/text_engine.h"

namespace eld::engine {

UiSystem& ui_system() {
    static UiSystem ui;
    return ui;
}

bool UiSystem::start(std::string& problem) {
    if (text_engine().is_open()) return true;
    if (!text_engine().open(problem)) return false;
    _router.set_ui([this](const InputEvent& e) { return _root.handle(e); });
    return true;
}

void UiSystem::resize(int window_w, int window_h, int fb_w, int fb_h) {
    _fb_w = fb_w;
    _fb_h = fb_h;
    // The scale must be set first, because the SDL translation and the text engine both take it
    // from the root below.
    _root.set_screen_size(fb_w, fb_h);
    _sdl.set_view(window_w, window_h, fb_w, fb_h, _root.scale());
    text_engine().set_scale(_root.scale());
}

void UiSystem::uninstall() {
    _installed = false;
    _loop = nullptr;
    _renderer = nullptr;
    _gl.forget_gl();
    _root.reset();
    _router.clear();
    // start() returns early while the fonts are open and would not set this stage again, so it is
    // set here.
    _router.set_ui([this](const InputEvent& e) { return _root.handle(e); });
}

bool UiSystem::handle_sdl(const SDL_Event& event) {
    InputEvent e;
    if (!_sdl.translate(event, e)) return false;
    return _router.dispatch(e);
}

void UiSystem::build_frame() {
    _root.layout();
    _list.clear();
    _root.draw(_list);
}

void UiSystem::render(int fb_w, int fb_h) {
    // Without a window the frame hook never calls resize(), so the overlay does it, taking window
    // and framebuffer as equal in size.
    if (fb_w != _fb_w || fb_h != _fb_h) resize(fb_w, fb_h, fb_w, fb_h);
    build_frame();
    _gl.render(_list, text_engine().atlas(), fb_w, fb_h, _root.scale());
}

bool UiSystem::install(Engine& engine, std::string& problem) {
    // A repeated call for the same loop must not add a second set of hooks.
    if (_installed && _loop == engine.loop) return true;
    if (!start(problem)) return false;
    if (!engine.loop || !engine.renderer) {
        problem = "the UI needs the app loop and the renderer";
        return false;
    }
    _installed = true;
    _loop = engine.loop;
    _renderer = engine.renderer;
    _gl.forget_gl();
    AppLoop* loop = engine.loop;
    Renderer* renderer = engine.renderer;
    Window* window = engine.window;
    loop->add_frame_hook([this, window](double dt) {
        if (window && window->sdl_window()) {
            int ww = 0, wh = 0, dw = 0, dh = 0;
            SDL_GetWindowSize(window->sdl_window(), &ww, &wh);
            window->drawable_size(&dw, &dh);
            resize(ww, wh, dw, dh);
        }
        update(float(dt));
    });
    loop->add_event_hook([this](const SDL_Event& e) { return handle_sdl(e); });
    renderer->add_overlay([this, renderer](const Viewport& vp) {
        // GL names belong to the context that made them, so a new generation drops them before
        // anything is drawn.
        if (renderer->context_generation() != _context_generation) {
            _context_generation = renderer->context_generation();
            _gl.forget_gl();
        }
        render(vp.width, vp.height);
    });
    return true;
}

}  // namespace eld::engine
