#pragma once
#include <string>

typedef struct SDL_Window SDL_Window;
typedef void* SDL_GLContext;

namespace eld::engine {

// The SDL window with its OpenGL ES 3.0 context. Also sets the platform hints (landscape only,
// touches never turned into mouse clicks and back).
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with a reason in *problem when SDL video or the GL ES 3 context cannot be made.
    bool create(const std::string& title, int width, int height, std::string* problem);
    // Makes a fresh context after the old one was lost (Android); false when that fails.
    bool recreate_context(std::string* problem);
    void destroy();

    // Size of the drawable in pixels (may differ from the window size on high-density screens).
    void drawable_size(int* width, int* height) const;
    void swap();
    SDL_Window* sdl_window() const { return _window; }
    bool valid() const { return _window && _context; }

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _sdl_started = false;
};

}  // namespace eld::engine
