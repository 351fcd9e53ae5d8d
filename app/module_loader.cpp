/*
 * Opens a shared library, finds its entry point by name and has it answer with an engine interface
 * version; only a module answering with the app's own version is kept. Each failure gives its
 * reason when the caller passes a problem string and leaves the loader's fields unchanged, so the
 * caller can try another path on the same loader.
 */
#include "app/module_loader.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include "engine/platform/engine.h"

namespace eld {

std::string executable_folder() {
    char* base = SDL_GetBasePath();
    if (!base) return "./";
    std::string folder = base;
    SDL_free(base);
    return folder;
}

ModuleLoader::Result ModuleLoader::load(const std::string& path, engine::Engine& engine, std::string* problem) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (problem) *problem = "game module not found: " + path;
        return Result::MISSING;
    }
    // RTLD_NOW resolves the module's symbols here, so one that lacks a function ends as BROKEN at
    // load instead of failing later in the run.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (problem) *problem = std::string("game module cannot be loaded: ") + dlerror();
        return Result::BROKEN;
    }
    auto entry = reinterpret_cast<engine::ModuleEntryFn>(dlsym(handle, engine::MODULE_ENTRY_NAME));
    if (!entry) {
        if (problem) *problem = "game module has no entry point " + std::string(engine::MODULE_ENTRY_NAME);
        dlclose(handle);
        return Result::BROKEN;
    }
    int version = entry(&engine, engine::ENGINE_INTERFACE_VERSION);
    if (version != engine::ENGINE_INTERFACE_VERSION) {
        if (problem) {
            *problem = "game module refused: built for engine interface " + std::to_string(version) +
                       ", this app has " + std::to_string(engine::ENGINE_INTERFACE_VERSION);
        }
        dlclose(handle);
        return Result::REFUSED;
    }
    _handle = handle;
    _version = version;
    return Result::LOADED;
}

}  // namespace eld
