/*
 * Plays a loaded input script through two hooks. The frame hook advances the script's clock and
 * sends its events into the UI; the overlay hook saves the picture that a step asked for.
 * _pending_shot carries the name from the first to the second, and a failing step ends playback
 * and asks the loop to quit.
 */
#include "engine/ui/script_runner.h"

#include <cstdio>
#include <filesystem>

#include "engine/platform/app_loop.h"
#include "engine/platform/engine.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace eld::engine {

// "shots/a.png" gives "shots", while a bare "a.png" has no parent and gives the current folder.
std::string ScriptRunner::shot_folder_for(const std::string& screenshot_option) {
    if (screenshot_option.empty()) return "build/screenshots";
    const std::filesystem::path parent = std::filesystem::path(screenshot_option).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool ScriptRunner::load(const std::string& path, std::string& error) { return _script.load_file(path, error); }

bool ScriptRunner::install(Engine& engine, UiSystem& ui, std::string shot_folder, bool quit_when_done,
                           std::string& problem) {
    if (!ui.install(engine, problem)) return false;
    _shot_folder = std::move(shot_folder);
    std::error_code ec;
    // The error code form does not throw; a folder that could not be made shows up later as a
    // failed screenshot write.
    std::filesystem::create_directories(_shot_folder, ec);
    AppLoop* loop = engine.loop;
    Renderer* renderer = engine.renderer;
    // The hooks keep this, the UI and the loop by address, so all of them must outlive the running
    // loop. Each install adds another pair of hooks, so a second call would advance the clock
    // twice per frame.
    loop->add_frame_hook([this, &ui, loop, quit_when_done](double dt) {
        if (_failed) return;
        if (_script.finished()) {
            // One more frame after the last step, so its effect (and screenshot) is drawn.
            if (quit_when_done && _done_frame && _pending_shot.empty()) loop->quit();
            _done_frame = true;
            return;
        }
        _time += dt;
        ScriptSink sink;
        sink.resolve = [&ui](const std::string& name) { return ui.root().center_of(name); };
        sink.send = [&ui](const InputEvent& e) { ui.dispatch(e); };
        sink.screenshot = [this](const std::string& name) { _pending_shot = name; };
        if (!_script.advance(_time, sink, _error)) {
            _failed = true;
            std::fprintf(stderr, "eldspire: %s\n", _error.c_str());
            loop->quit();
        }
    });
    renderer->add_overlay([this, renderer](const Viewport& vp) {
        if (_pending_shot.empty()) return;
        const std::string path = (std::filesystem::path(_shot_folder) / (_pending_shot + ".png")).string();
        if (!renderer->save_screenshot(path, vp)) std::fprintf(stderr, "eldspire: screenshot %s could not be written\n", path.c_str());
        // Cleared even when writing failed; otherwise the overlay would try again each frame and
        // the quit test above would never pass.
        _pending_shot.clear();
    });
    return true;
}

}  // namespace eld::engine
