#pragma once
#include <string>

namespace eld::engine {
struct Engine;
}

namespace eld {

// Loads the game module (a shared library) and calls its entry point. The module binds to the
// engine inside this executable; a module built against another engine interface version is refused
// and unloaded before it touches anything.
class ModuleLoader {
public:
    enum class Result { LOADED, MISSING, BROKEN, REFUSED };

    // Keeps the module loaded for the rest of the run: its code backs the screen factories.
    Result load(const std::string& path, engine::Engine& engine, std::string* problem);
    bool loaded() const { return _handle != nullptr; }
    int module_version() const { return _version; }

private:
    void* _handle = nullptr;
    int _version = -1;
};

// The folder holding the running executable, with a trailing '/'.
std::string executable_folder();

}  // namespace eld
