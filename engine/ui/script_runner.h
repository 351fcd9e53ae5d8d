#pragma once
// Plays a scripted-input file inside the running app: events through the UI system's router,
// named controls looked up in the UI, screenshots written after the frame is drawn.
#include <string>

#include "engine/input/scripted_input.h"

namespace eld::engine {

struct Engine;
class UiSystem;

// The --input option's player.
class ScriptRunner {
public:
    // False with "file:line: problem" for a missing or malformed file.
    bool load(const std::string& path, std::string& error);
    // Starts playback with the next frame. Screenshots go to shot_folder/<name>.png. When the app
    // runs without a frame limit, it quits a frame after the last step. Installs the UI first (so
    // screenshots include it); false with the reason when the UI cannot start.
    bool install(Engine& engine, UiSystem& ui, std::string shot_folder, bool quit_when_done, std::string& problem);
    // A step named a control that was not on screen; the app exits with 2.
    bool failed() const { return _failed; }
    const std::string& error() const { return _error; }
    double time() const { return _time; }
    const ScriptedInput& script() const { return _script; }
    // Where named screenshots go: next to the --screenshot file when one is given, else
    // build/screenshots.
    static std::string shot_folder_for(const std::string& screenshot_option);

private:
    ScriptedInput _script;
    std::string _shot_folder;
    std::string _pending_shot;
    std::string _error;
    double _time = 0.0;
    bool _failed = false;
    bool _done_frame = false;
};

}  // namespace eld::engine
