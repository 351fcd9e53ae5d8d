/*
 * Keeps scene factories by name and switches in two steps: open() only notes a name, and
 * apply_pending() later builds the new scene, closes the old one and enters the new one.
 */
#include "engine/platform/screen_switcher.h"

#include "engine/anim/animator.h"

namespace eld::engine {

void ScreenSwitcher::register_scene(const std::string& name, Factory factory) {
    if (name.empty() || !factory) return;
    _factories[name] = std::move(factory);
}

bool ScreenSwitcher::has_scene(const std::string& name) const { return _factories.count(name) > 0; }

std::vector<std::string> ScreenSwitcher::scene_names() const {
    std::vector<std::string> names;
    for (const auto& [name, f] : _factories) names.push_back(name);
    return names;
}

bool ScreenSwitcher::open(const std::string& name) {
    if (!has_scene(name)) return false;
    // A second open() before the switch overwrites the first.
    _pending = name;
    return true;
}

void ScreenSwitcher::apply_pending(Engine& engine) {
    if (_pending.empty()) return;
    std::string name = std::move(_pending);
    // Emptied before enter() runs, so an open() made there waits for the next call.
    _pending.clear();
    std::unique_ptr<Scene> next = _factories[name]();
    if (!next) return;
    // Closing comes after the null check, so a factory that yields nothing leaves the old screen
    // running.
    close_current();
    _current = std::move(next);
    _current_name = name;
    _current->world().set_scene_root(true);
    _current->enter(engine);
}

void ScreenSwitcher::close_current() {
    if (!_current) return;
    _current->exit();
    // Tweens and timers of the old screen must not outlive it.
    animator().clear();
    _current.reset();
    _current_name.clear();
}

}  // namespace eld::engine
