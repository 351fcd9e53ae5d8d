/*
 * Reads a JSON list of timed steps and plays it back as InputEvents against a clock the caller
 * supplies. Loading checks the syntax, finds the line of each element for messages, expands the
 * elements into primitive steps and sorts them by time. Playback walks a cursor forward through
 * the sorted steps, resolving control names through the sink and carrying each finger's last place
 * and held state from step to step. Screenshot steps go to a callback of their own instead of
 * becoming events.
 */
#include "engine/input/scripted_input.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <fstream>
#include <glm/geometric.hpp>
#include <sstream>

#include "engine/core/json_util.h"
#include "engine/input/sdl_input.h"

namespace eld::engine {
namespace {

// Lines where each element of the top-level list begins, found by a scan that skips strings.
std::vector<int> element_lines(std::string_view text) {
    std::vector<int> lines;
    int depth = 0;
    int line = 1;
    bool in_string = false;
    bool expect_element = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (in_string) {
            if (c == '\\') {
                // Steps over the escaped character, so an escaped quote does not end the string
                // early.
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        // Must run before the bracket handling below: an element's own "{" or "[" is met while
        // depth is still 1, and raising depth first would hide it. Leaving out "]" keeps an empty
        // list from producing a line.
        if (depth == 1 && expect_element && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ']') {
            lines.push_back(line);
            expect_element = false;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            ++depth;
            if (depth == 1) expect_element = true;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 1) {
            // Only commas directly inside the outer list separate steps; those within a step's
            // object or a nested [x, y] are met at depth 2 or more.
            expect_element = true;
        }
    }
    return lines;
}

// A number that fits a screen place or a wheel turn (NaN fails the comparison too).
bool is_coord(const Json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d >= -ScriptedInput::MAX_COORD && d <= ScriptedInput::MAX_COORD;
}

// The upper bound keeps times within 32-bit milliseconds: 86400 s becomes 86,400,000 ms. NaN fails
// both comparisons and is refused as well.
bool is_time(double seconds) { return seconds >= 0.0 && seconds <= ScriptedInput::MAX_SECONDS; }

const std::string& bounds_text() {
    // The casts to whole numbers drop the decimals that std::to_string would print for a double,
    // giving "numbers from -1000000 to 1000000".
    static const std::string text = "numbers from " + std::to_string(int64_t(-ScriptedInput::MAX_COORD)) + " to " +
                                    std::to_string(int64_t(ScriptedInput::MAX_COORD));
    return text;
}

bool read_point(const Json& value, Vec2& out) {
    // The size is tested before the elements are indexed, and out is left untouched when the value
    // is refused.
    if (!value.is_array() || value.size() != 2 || !is_coord(value[0]) || !is_coord(value[1])) return false;
    out = Vec2(value[0].get<float>(), value[1].get<float>());
    return true;
}

// A place given as x/y, as [x, y] under key, or as a control name under key (or "control").
bool read_place(const Json& step, const char* key, ScriptStep& out, std::string& problem) {
    // A value under key takes precedence: if it is present, "x" and "y" are not looked at, even
    // when they are there too.
    if (const Json* v = json_member(step, key)) {
        if (v->is_string()) {
            out.control = v->get<std::string>();
            return true;
        }
        Vec2 p;
        if (!read_point(*v, p)) {
            problem = std::string("\"") + key + "\" must be [x, y] (" + bounds_text() + ") or a control name";
            return false;
        }
        out.position = p;
        return true;
    }
    const Json* x = json_member(step, "x");
    const Json* y = json_member(step, "y");
    if (x || y) {
        if (!x || !y || !is_coord(*x) || !is_coord(*y)) {
            problem = "\"x\" and \"y\" must both be " + bounds_text();
            return false;
        }
        out.position = Vec2(x->get<float>(), y->get<float>());
    }
    // A step with no place at all also succeeds, leaving both control and position unset. The
    // caller decides whether that is allowed: a press refuses it, while a move, release or wheel
    // falls back to the finger's last place.
    return true;
}

// One list serves all step types, so a key belonging to another type, such as "dy" on a press, is
// accepted and ignored. A key for a new feature must be added here, or scripts that use it are
// refused.
const char* KNOWN_KEYS[] = {"at", "type",     "x",     "y",  "control", "finger", "mouse", "from",
                            "to", "duration", "steps", "dx", "dy",      "key",    "name"};

// Appends one step, or for a drag a press, its moves and a release. Each check comes before the
// first push_back, so when this returns false, out is unchanged and problem holds the message
// without file or line.
bool parse_step(const Json& step, int line, std::vector<ScriptStep>& out, std::string& problem) {
    if (!step.is_object()) {
        problem = "a step must be an object";
        return false;
    }
    for (auto it = step.begin(); it != step.end(); ++it) {
        if (std::find(std::begin(KNOWN_KEYS), std::end(KNOWN_KEYS), it.key()) == std::end(KNOWN_KEYS)) {
            problem = "unknown key \"" + it.key() + "\"";
            return false;
        }
    }
    const Json* at = json_member(step, "at");
    if (!at || !at->is_number() || !is_time(at->get<double>())) {
        problem = "\"at\" must be a number of seconds from 0 to " + std::to_string(int64_t(ScriptedInput::MAX_SECONDS));
        return false;
    }
    const Json* type = json_member(step, "type");
    if (!type || !type->is_string()) {
        problem = "\"type\" must be a text";
        return false;
    }
    ScriptStep s;
    s.at = at->get<double>();
    s.line = line;
    if (const Json* f = json_member(step, "finger")) {
        // Read at full width: a narrowing read would turn 4294967296 into finger 0.
        const bool in_range = f->is_number_unsigned()  ? f->get<uint64_t>() <= 15
                              : f->is_number_integer() ? f->get<int64_t>() >= 0 && f->get<int64_t>() <= 15
                                                       : false;
        if (!in_range) {
            problem = "\"finger\" must be a whole number from 0 to 15";
            return false;
        }
        // The range check above makes this narrowing lossless and keeps the number inside the
        // 16-entry _last and _held arrays that playback indexes with it.
        s.finger = int(f->get<int64_t>());
    }
    if (const Json* m = json_member(step, "mouse")) {
        if (!m->is_boolean()) {
            problem = "\"mouse\" must be true or false";
            return false;
        }
        s.mouse = m->get<bool>();
    }
    const std::string kind = type->get<std::string>();
    if (kind == "press" || kind == "move" || kind == "release") {
        s.kind = kind == "press"  ? ScriptStep::Kind::PRESS
                 : kind == "move" ? ScriptStep::Kind::MOVE
                                  : ScriptStep::Kind::RELEASE;
        if (!read_place(step, "control", s, problem)) return false;
        if (s.kind == ScriptStep::Kind::PRESS && !s.position && s.control.empty()) {
            problem = "a press needs \"x\"/\"y\" or \"control\"";
            return false;
        }
        out.push_back(s);
        return true;
    }
    if (kind == "drag") {
        // Both ends start as copies of s, so the time, finger, mouse flag and line carry over to
        // the expanded steps.
        ScriptStep from = s, to = s;
        if (!json_member(step, "from") || !json_member(step, "to")) {
            problem = "a drag needs \"from\" and \"to\"";
            return false;
        }
        if (!read_place(step, "from", from, problem) || !read_place(step, "to", to, problem)) return false;
        const Json* steps_value = json_member(step, "steps");
        const Json* duration_value = json_member(step, "duration");
        const double duration = json_number(step, "duration", 0.3);
        // A "steps" that is not a whole number reads as -1 and is refused below.
        const int64_t steps = json_int(step, "steps", steps_value ? -1 : 10);
        // The end of the drag is checked as well as its length: a drag at 86399 s lasting 2 s
        // would end at 86401 s and is refused, although each number is in range by itself.
        if ((duration_value && !duration_value->is_number()) || !is_time(duration) || !is_time(s.at + duration) ||
            steps < 1 || steps > 1000) {
            problem = "\"duration\" must be seconds ≥ 0 that end the drag by " +
                      std::to_string(int64_t(ScriptedInput::MAX_SECONDS)) +
                      " s, \"steps\" a whole number from 1 to 1000";
            return false;
        }
        from.kind = ScriptStep::Kind::PRESS;
        out.push_back(from);
        if (!from.control.empty() || !to.control.empty()) {
            // Control places are only known at play time: jump in one move.
            to.kind = ScriptStep::Kind::MOVE;
            // This move shares its time with the release pushed below. The stable sort in
            // load_text keeps the move first, so the finger arrives before it lifts.
            to.at = s.at + duration;
            out.push_back(to);
        } else {
            for (int64_t i = 1; i <= steps; ++i) {
                ScriptStep m = s;
                m.kind = ScriptStep::Kind::MOVE;
                // Starts at i = 1 because the press already covers the start. A drag from (0, 0)
                // to (100, 0) at 2 s with duration 1 and 4 steps moves to (25, 0) at 2.25 s first;
                // at i == steps, t is exactly 1 and the move falls on the release time.
                const float t = float(i) / float(steps);
                m.position = *from.position + (*to.position - *from.position) * t;
                m.at = s.at + duration * double(t);
                out.push_back(m);
            }
        }
        // Built from s rather than from "to", so it has no place of its own and lifts wherever the
        // last move left the finger.
        ScriptStep up = s;
        up.kind = ScriptStep::Kind::RELEASE;
        up.at = s.at + duration;
        out.push_back(up);
        return true;
    }
    if (kind == "wheel") {
        s.kind = ScriptStep::Kind::WHEEL;
        if (!read_place(step, "control", s, problem)) return false;
        const Json* dx = json_member(step, "dx");
        const Json* dy = json_member(step, "dy");
        // Either axis is enough; the one left out counts as 0.
        if ((dx && !is_coord(*dx)) || (dy && !is_coord(*dy)) || (!dx && !dy)) {
            problem = "a wheel step needs \"dy\" (or \"dx\") as one of the " + bounds_text();
            return false;
        }
        s.wheel = Vec2(dx ? dx->get<float>() : 0.0f, dy ? dy->get<float>() : 0.0f);
        out.push_back(s);
        return true;
    }
    if (kind == "key") {
        s.kind = ScriptStep::Kind::KEY;
        const Json* k = json_member(step, "key");
        if (!k || !k->is_string()) {
            problem = "a key step needs \"key\" as a text";
            return false;
        }
        // Names are looked up at load time, so a misspelt key fails with its line number before
        // any step has played.
        s.key = SDL_GetKeyFromName(k->get<std::string>().c_str());
        if (s.key == SDLK_UNKNOWN) {
            problem = "unknown key name \"" + k->get<std::string>() + "\"";
            return false;
        }
        out.push_back(s);
        return true;
    }
    if (kind == "screenshot") {
        s.kind = ScriptStep::Kind::SCREENSHOT;
        s.name = json_text(step, "name", "");
        // The name becomes a file name: keep it to one plain component.
        if (s.name.empty() || s.name.find('/') != std::string::npos || s.name.find('\\') != std::string::npos ||
            s.name.find("..") != std::string::npos) {
            problem = "a screenshot needs \"name\": a plain file name";
            return false;
        }
        out.push_back(s);
        return true;
    }
    problem = "unknown type \"" + kind + "\"";
    return false;
}

}  // namespace

bool ScriptedInput::load_file(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ":0: cannot read the file";
        _steps.clear();
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return load_text(buffer.str(), path, error);
}

bool ScriptedInput::load_text(std::string_view text, const std::string& file_name, std::string& error) {
    _steps.clear();
    _next = 0;
    _file = file_name;
    JsonParseError parse_error;
    std::optional<Json> doc = parse_json(text, &parse_error);
    if (!doc) {
        error = file_name + ":" + std::to_string(parse_error.line) + ": malformed JSON near '" + parse_error.near + "'";
        return false;
    }
    if (!doc->is_array()) {
        error = file_name + ":1: the file must hold a list of steps";
        return false;
    }
    const std::vector<int> lines = element_lines(text);
    // Steps gather in a local list and reach _steps only after the whole document has passed, so
    // an error halfway through does not leave a partial script to play.
    std::vector<ScriptStep> steps;
    for (size_t i = 0; i < doc->size(); ++i) {
        const int line = i < lines.size() ? lines[i] : 1;
        std::string problem;
        if (!parse_step((*doc)[i], line, steps, problem)) {
            error = file_name + ":" + std::to_string(line) + ": " + problem;
            return false;
        }
        // Tested after each element, so the local list can overshoot the limit by at most one
        // element's expansion: 1002 steps for the longest drag (a press, 1000 moves and a
        // release).
        if (steps.size() > MAX_STEPS) {
            error = file_name + ":" + std::to_string(line) + ": the script grows past " + std::to_string(MAX_STEPS) +
                    " steps (drags count each move)";
            return false;
        }
    }
    // Steps may be written out of order; play them by time, ties in file order.
    std::stable_sort(steps.begin(), steps.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    _steps = std::move(steps);
    return true;
}

// Plays the backlog in one call: with steps at 0.4, 1.0 and 1.2 s, a call with now = 1.0 plays the
// first two and leaves the third for a later call. The script's own times, not now, go into the
// events.
bool ScriptedInput::advance(double now, const ScriptSink& sink, std::string& error) {
    while (_next < _steps.size() && _steps[_next].at <= now) {
        const ScriptStep& s = _steps[_next];
        // Moved on before the step plays, so the continue branches below cannot repeat it.
        ++_next;
        if (s.kind == ScriptStep::Kind::SCREENSHOT) {
            if (sink.screenshot) sink.screenshot(s.name);
            continue;
        }
        InputEvent e;
        // Stamped with the scheduled time, 0.25 s giving 250 ms, so double taps depend on the
        // script and not on how often advance is called.
        e.time_ms = uint32_t(s.at * 1000.0);
        if (s.kind == ScriptStep::Kind::KEY) {
            e.type = InputType::KEY_DOWN;
            e.key = s.key;
            // One key step sends both halves of the keystroke with the same timestamp; a script
            // cannot hold a key down across steps.
            if (sink.send) sink.send(e);
            e.type = InputType::KEY_UP;
            if (sink.send) sink.send(e);
            continue;
        }
        Vec2 pos = _last[s.finger];
        // A control name wins over a position, and with neither the finger's last place stands.
        // The name is resolved now because the control may have moved or appeared since loading.
        if (!s.control.empty()) {
            std::optional<Vec2> found = sink.resolve ? sink.resolve(s.control) : std::nullopt;
            if (!found) {
                error = _file + ":" + std::to_string(s.line) + ": no visible control named \"" + s.control + "\"";
                // Skips the rest of the script, so finished() becomes true and further calls play
                // nothing.
                _next = _steps.size();
                return false;
            }
            pos = *found;
        } else if (s.position) {
            pos = *s.position;
        }
        e.position = pos;
        e.finger = s.finger;
        e.is_touch = !s.mouse;
        // Mouse steps use the finger number to choose the button: 0 is left, 1 is middle, 2 is
        // right, and 3 wraps round to left.
        e.button = s.mouse ? MOUSE_LEFT + (s.finger % 3) : MOUSE_NONE;
        switch (s.kind) {
            case ScriptStep::Kind::PRESS:
                e.type = InputType::PRESS;
                // Uses the limits of SdlInput::note_press. Presses in one place at 0, 200 and 400
                // ms give a double tap only at 200, because that one clears _had_press and the
                // press at 400 starts afresh.
                e.double_tap = _had_press && e.time_ms - _last_press_ms <= SdlInput::DOUBLE_TAP_MS &&
                               glm::distance(pos, _last_press_pos) <= SdlInput::DOUBLE_TAP_DISTANCE;
                _had_press = !e.double_tap;
                _last_press_ms = e.time_ms;
                _last_press_pos = pos;
                _held[s.finger] = true;
                break;
            case ScriptStep::Kind::MOVE:
                e.type = InputType::MOVE;
                e.held = _held[s.finger];
                // Needs the finger's previous place, which is why _last is updated only after the
                // switch.
                e.delta = pos - _last[s.finger];
                break;
            case ScriptStep::Kind::RELEASE:
                e.type = InputType::RELEASE;
                _held[s.finger] = false;
                break;
            case ScriptStep::Kind::WHEEL:
                e.type = InputType::WHEEL;
                e.wheel = s.wheel;
                e.is_touch = false;
                break;
            default:
                break;
        }
        // A wheel step aims at a place without moving the finger, so a later move or release that
        // names no place still continues from where the finger was.
        if (s.kind != ScriptStep::Kind::WHEEL) _last[s.finger] = pos;
        if (sink.send) sink.send(e);
    }
    return true;
}

}  // namespace eld::engine
