// Small game modules for the module loader test; which one is chosen by a compile definition.
#include "engine/platform/engine.h"

#if defined(TEST_MODULE_GOOD)
// Marks the engine it is handed, so the test sees that the entry ran.
extern "C" __attribute__((visibility("default"))) int eld_module_entry(eld::engine::Engine* engine, int host) {
    if (host != eld::engine::ENGINE_INTERFACE_VERSION) return eld::engine::ENGINE_INTERFACE_VERSION;
    if (engine) engine->window = reinterpret_cast<eld::engine::Window*>(engine);
    return eld::engine::ENGINE_INTERFACE_VERSION;
}
#elif defined(TEST_MODULE_OTHER_VERSION)
// Built for a later engine: it must be refused and must not touch the engine.
extern "C" __attribute__((visibility("default"))) int eld_module_entry(eld::engine::Engine*, int) {
    return eld::engine::ENGINE_INTERFACE_VERSION + 1;
}
#else
extern "C" __attribute__((visibility("default"))) int some_other_function() { return 1; }
#endif
