#pragma once
// What the boot entry hands to the game module, and the module's one entry point.
//
// The module exports
//
//     extern "C" int eld_module_entry(eld::engine::Engine* engine, int host_interface_version);
//
// It returns the ENGINE_INTERFACE_VERSION it was built against. When host_interface_version differs
// from it, the module must not touch the engine and just returns its own version; the boot entry then
// refuses the module. Otherwise it registers its screens and returns.

namespace eld::engine {

class AppLoop;
class CommandLine;
class Renderer;
class ScreenSwitcher;
class Window;

// Raised whenever a type or function reachable through Engine changes incompatibly.
constexpr int ENGINE_INTERFACE_VERSION = 1;
// Symbol name of the module's entry point.
constexpr const char* MODULE_ENTRY_NAME = "eld_module_entry";
using ModuleEntryFn = int (*)(struct Engine* engine, int host_interface_version);

// The engine services of the running app. All pointers stay valid for the whole run.
struct Engine {
    AppLoop* loop = nullptr;
    ScreenSwitcher* screens = nullptr;
    Renderer* renderer = nullptr;
    Window* window = nullptr;
};

}  // namespace eld::engine
