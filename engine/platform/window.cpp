#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#if defined(__SANITIZE_ADDRESS__)
// One-time allocations of the system's display and GL libraries (D-Bus, X11, Mesa) that they never
// free; our own leaks are still reported. Lives here so every program that opens a window has it.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libdbus\nleak:swrast_dri\nleak:libLLVM\nleak:libgallium\nleak:libEGL\nleak:libGLX\n"
           "leak:libX11\nleak:libxcb\nleak:libSDL2\nleak:libglapi\nleak:libGLESv2\n";
}
#endif

namespace eld::engine {

Window::~Window() { destroy(); }

bool Window::create(const std::string& title, int width, int height, std::string* problem) {
    // Landscape only; a touch is not also a mouse click and a click not also a touch.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (problem) *problem = std::string("SDL video cannot start: ") + SDL_GetError();
        return false;
    }
    _sdl_started = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        if (problem) *problem = std::string("window cannot be created: ") + SDL_GetError();
        return false;
    }
    return recreate_context(problem);
}

bool Window::recreate_context(std::string* problem) {
    if (_context) {
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        if (problem) *problem = std::string("OpenGL ES 3.0 context cannot be created: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // Presentation is not tied to the display's refresh; the frame-rate cap is the loop's job.
    SDL_GL_SetSwapInterval(0);
    return true;
}

void Window::destroy() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    _context = nullptr;
    _window = nullptr;
#if !defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer SDL stays up until exit: SDL_Quit unloads the GL driver, and the
    // driver's own one-time allocations would then be reported without a module to suppress by.
    if (_sdl_started) SDL_Quit();
#endif
    _sdl_started = false;
}

void Window::drawable_size(int* width, int* height) const {
    *width = *height = 1;
    if (_window) SDL_GL_GetDrawableSize(_window, width, height);
}

void Window::swap() {
    if (_window) SDL_GL_SwapWindow(_window);
}

}  // namespace eld::engine
