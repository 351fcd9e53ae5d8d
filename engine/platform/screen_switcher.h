#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/scene.h"

namespace eld::engine {

// The one way screens are opened: a registry of named scene factories, and the current scene.
// Switching is deferred to the start of the next frame, so a scene may open another from its own
// update or event handler without being destroyed while it runs.
class ScreenSwitcher {
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    // Registers (or replaces) the factory for a name ("scenes/main/boot", "demo", "ui_gallery").
    void register_scene(const std::string& name, Factory factory);
    bool has_scene(const std::string& name) const;
    std::vector<std::string> scene_names() const;

    // Asks for the named scene to become current at the next frame; false (nothing changes) when
    // no scene of that name is registered.
    bool open(const std::string& name);
    // Carries out a pending open: the old scene gets exit() and is destroyed, the new one enter().
    // Called by the app loop at the start of each frame.
    void apply_pending(Engine& engine);

    Scene* current() { return _current.get(); }
    const std::string& current_name() const { return _current_name; }
    bool has_pending() const { return !_pending.empty(); }

    // Drops the current scene (at shutdown).
    void close_current();

private:
    std::map<std::string, Factory> _factories;
    std::unique_ptr<Scene> _current;
    std::string _current_name;
    std::string _pending;
};

}  // namespace eld::engine
