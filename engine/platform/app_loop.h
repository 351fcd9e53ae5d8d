#pragma once
#include <functional>
#include <string>
#include <vector>

#include <SDL2/SDL_events.h>

#include "engine/platform/command_line.h"
#include "engine/platform/engine.h"
#include "engine/platform/lifecycle.h"
#include "engine/platform/screen_switcher.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace eld::engine {

// The main loop: window, renderer, screen switcher and the per-frame order
//   frame hooks -> SDL events (event hooks, then the current scene) -> pending screen switch ->
//   clocks -> scene update -> scene render -> scene overlay -> renderer overlays -> swap.
class AppLoop {
public:
    // Gets an SDL event before the current scene; return true to consume it.
    using EventHook = std::function<bool(const SDL_Event&)>;
    // Runs at the start of each frame with the frame time (scripted input pushes its events here).
    using FrameHook = std::function<void(double real_dt)>;

    explicit AppLoop(const AppOptions& options);
    ~AppLoop();

    // Window and GL context; false with a message in *problem when the game cannot run.
    bool start(std::string* problem);
    // Runs until quit() or the window closes, or options.frames frames were presented.
    // Returns the process exit code.
    int run();
    void quit() { _quit = true; }

    void add_event_hook(EventHook hook) { _event_hooks.push_back(std::move(hook)); }
    // Called once when the app goes to the background or loses focus (a round pauses itself).
    void add_focus_lost_hook(std::function<void()> hook) { _focus_hooks.push_back(std::move(hook)); }
    // Frames per second at most (0 = as fast as possible); ignored with --fixed-dt runs of N frames.
    void set_frame_rate_cap(int fps) { _fps_cap = fps < 0 ? 0 : fps; }
    // Share of the screen resolution the 3D frame is drawn at.
    void set_render_scale(float scale) { _renderer.set_render_scale(scale); }
    void add_frame_hook(FrameHook hook) { _frame_hooks.push_back(std::move(hook)); }

    Engine& engine() { return _engine; }
    ScreenSwitcher& screens() { return _screens; }
    Renderer& renderer() { return _renderer; }
    Window& window() { return _window; }
    const AppOptions& options() const { return _options; }
    int64_t frame_count() const { return _frames_done; }
    // Milliseconds from process start to the first presented frame (-1 before it).
    double first_frame_ms() const { return _first_frame_ms; }
    // Process start on the monotonic clock, set by the boot entry as early as it can.
    void set_start_ms(double ms) { _start_ms = ms; }

private:
    bool _frame();
    void _dispatch(const SDL_Event& event);
    void _restore_context();

    AppOptions _options;
    Window _window;
    Renderer _renderer;
    ScreenSwitcher _screens;
    Lifecycle _lifecycle;
    Engine _engine;
    std::vector<EventHook> _event_hooks;
    std::vector<FrameHook> _frame_hooks;
    std::vector<std::function<void()>> _focus_hooks;
    int _fps_cap = 0;
    bool _quit = false;
    int64_t _frames_done = 0;
    double _start_ms = 0.0;
    double _first_frame_ms = -1.0;
    double _last_ms = 0.0;
};

}  // namespace eld::engine
