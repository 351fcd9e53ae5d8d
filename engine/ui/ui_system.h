#pragma once
// The UI of the running app: root, input routing, SDL translation, the 2D batcher, and the hooks
// that put them into the app loop.
//
// A screen, in short:
//   UiSystem& ui = ui_system(); ui.install(engine, problem);      // once; fonts, hooks, overlay
//   Control& s = ui.root().screen();                             // the screen's layer
//   auto* b = s.add<Button>("▶ Welle 1 starten", &theme().button_primary);
//   b->place(Anchor::BOTTOM_RIGHT, Vec2(300, 80), Vec2(20, 14)); // UI pixels, 1920 × 1080 or more
//   b->pressed.connect([] { ... });                              // Signal<>: pressed, button_down, …
//   Label, Panel, Row/Column/Grid, ScrollContainer, Slider, ProgressBar, CheckBox, ToggleButton,
//   Canvas (custom polygons), PreviewView (3D), ConfirmDialog::open(ui.root(), …) for questions,
//   ui.root().push_layer(...) for overlays; ui.router().add_first_look / add_unconsumed for the
//   stages before and after the controls; ui.root().reset() when the screen closes.
#include <SDL2/SDL_events.h>

#include <string>

#include "engine/input/input_router.h"
#include "engine/input/sdl_input.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/gl_ui_renderer.h"
#include "engine/ui/ui_root.h"

namespace eld::engine {

struct Engine;
class Renderer;

// One per app. Screens add controls to root().screen() or push layers, and add their first-look and
// unconsumed-event hooks to router().
class UiSystem {
public:
    // Opens the fonts. False, with the reason, when no font exists at all (the app cannot run).
    bool start(std::string& problem);
    // Hooks into the loop once: SDL events → router, per-frame update, and the overlay that lays
    // out and draws the UI after the 3D frame. Safe to call again.
    bool install(Engine& engine, std::string& problem);
    bool installed() const { return _installed; }
    // Forgets the loop it was installed in (its hooks die with it), the GL names and every control.
    // For tests that run several app loops in one process.
    void uninstall();

    UiRoot& root() { return _root; }
    InputRouter& router() { return _router; }
    SdlInput& sdl_input() { return _sdl; }

    // Window size in points and framebuffer size in pixels (sets the UI scale).
    void resize(int window_w, int window_h, int fb_w, int fb_h);
    // Translates and routes an SDL event; true when some stage consumed it.
    bool handle_sdl(const SDL_Event& event);
    // Routes an event that is already in UI pixels (scripted input).
    bool dispatch(const InputEvent& event) { return _router.dispatch(event); }
    void update(float dt) { _root.update(dt); }
    // Layout and draw list only (no GL): what a frame costs on the CPU.
    void build_frame();
    // build_frame() and the GL draw into the current framebuffer.
    void render(int fb_w, int fb_h);
    // The GL context was lost: drop GL names, rebuild on the next render.
    void forget_gl() { _gl.forget_gl(); }

    const DrawList& draw_list() const { return _list; }
    // The app's renderer once installed (3D previews draw with it); nullptr headless.
    Renderer* renderer() const { return _renderer; }
    int last_draw_calls() const { return _gl.last_draw_calls(); }

private:
    UiRoot _root;
    InputRouter _router;
    SdlInput _sdl;
    DrawList _list;
    GlUiRenderer _gl;
    bool _installed = false;
    const void* _loop = nullptr;
    Renderer* _renderer = nullptr;
    int _fb_w = 0, _fb_h = 0;
    uint32_t _context_generation = 0;
};

// The app's UI.
UiSystem& ui_system();

}  // namespace eld::engine
