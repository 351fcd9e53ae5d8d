#pragma once
// Timed input read from a JSON file: presses, moves, releases, wheel, keys and named screenshots.
//
// The file is a list of steps, each an object with "at" (seconds since the start) and "type":
//   press / move / release   "x","y" or "control" (a named control's centre); "finger" (0);
//                            "mouse": true sends mouse-button events instead of touches
//   drag                     "from" and "to" ([x, y] or a control name), "duration" (0.3), "steps" (10)
//   wheel                    "x","y" or "control"; "dy" (and "dx") in wheel notches
//   key                      "key": an SDL key name ("Escape", "Return", "A")
//   screenshot               "name": the file name the app writes the frame to
// A release or move without a place keeps the finger's last place.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace eld::engine {

// One step of a script after drags are expanded. Fields not used by the kind stay at their defaults.
struct ScriptStep {
    enum class Kind { PRESS, MOVE, RELEASE, WHEEL, KEY, SCREENSHOT };
    double at = 0.0;
    Kind kind = Kind::PRESS;
    // A named control to aim at instead of position; resolved when the step plays.
    std::string control;
    std::optional<Vec2> position;
    int finger = 0;
    bool mouse = false;
    Vec2 wheel{0.0f, 0.0f};
    int key = 0;
    std::string name;
    // Line of the step in its file, for messages.
    int line = 0;
};

// Where played steps go: the app (or a test) resolves control names, takes events and screenshots.
struct ScriptSink {
    std::function<std::optional<Vec2>(const std::string&)> resolve;
    std::function<void(const InputEvent&)> send;
    std::function<void(const std::string&)> screenshot;
};

// A loaded script and its playback position.
class ScriptedInput {
public:
    // Bounds a script must keep: event times are whole milliseconds in 32 bits, places are screen
    // points, and a script is played in one go (drags count with their expanded moves).
    static constexpr double MAX_SECONDS = 24.0 * 3600.0;
    static constexpr double MAX_COORD = 1.0e6;
    static constexpr size_t MAX_STEPS = 100000;

    // On failure, error is "<file>:<line>: <problem>" and the script stays empty.
    bool load_file(const std::string& path, std::string& error);
    bool load_text(std::string_view text, const std::string& file_name, std::string& error);

    // Plays every step due at or before now (seconds since playback began). Returns false, with
    // error set, when a step names a control the sink cannot find; playback stops there.
    bool advance(double now, const ScriptSink& sink, std::string& error);

    bool finished() const { return _next >= _steps.size(); }
    // Time of the last step; an app runs at least until then.
    double end_time() const { return _steps.empty() ? 0.0 : _steps.back().at; }
    const std::vector<ScriptStep>& steps() const { return _steps; }

private:
    std::vector<ScriptStep> _steps;
    size_t _next = 0;
    std::string _file;
    // Last place of each finger, for steps without a place.
    Vec2 _last[16] = {};
    bool _held[16] = {};
    uint32_t _last_press_ms = 0;
    Vec2 _last_press_pos{-1e9f, -1e9f};
    bool _had_press = false;
};

}  // namespace eld::engine
