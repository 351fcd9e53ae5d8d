// Scripted input files: what a step means, what a bad file reports (file, line, problem).
#include "engine/input/scripted_input.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/test_dir.h"

namespace eld::engine {
namespace {

// Plays a script to the end against fixed control places and records what arrives.
struct Recorder {
    // Everything the script sends lands here in arrival order, so an index in the tests is a
    // position in play order.
    std::vector<InputEvent> events;
    std::vector<std::string> shots;
    // "ok" is the one name that resolves; any other makes the resolver return nullopt, which is
    // what the missing control test relies on.
    std::map<std::string, Vec2> places{{"ok", Vec2(500.0f, 400.0f)}};
    // The callbacks capture this, so a sink must not outlive its Recorder. Each advance() call
    // gets a new sink, yet all of them append to the same two lists, so results build up across
    // calls.
    ScriptSink sink() {
        ScriptSink s;
        s.resolve = [this](const std::string& n) -> std::optional<Vec2> {
            auto it = places.find(n);
            if (it == places.end()) return std::nullopt;
            return it->second;
        };
        s.send = [this](const InputEvent& e) { events.push_back(e); };
        s.screenshot = [this](const std::string& n) { shots.push_back(n); };
        return s;
    }
};

// The release at 0.5 is written before the press at 0.1, so the expected PRESS, MOVE, RELEASE
// order shows that steps play by time and not by their place in the file.
TEST(ScriptedInput, StepsPlayInTimeOrderWithPlacesFromControlsAndFromTheLastPosition) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.load_text(R"([
        {"at": 0.5, "type": "release"},
        {"at": 0.1, "type": "press", "control": "ok"},
        {"at": 0.3, "type": "move", "x": 520, "y": 410},
        {"at": 0.6, "type": "wheel", "x": 10, "y": 20, "dy": -3},
        {"at": 0.7, "type": "key", "key": "Escape"},
        {"at": 0.8, "type": "screenshot", "name": "after"}
    ])",
                                 "s.json", error))
        << error;
    Recorder rec;
    // Nothing is due before its time.
    ASSERT_TRUE(script.advance(0.05, rec.sink(), error));
    EXPECT_TRUE(rec.events.empty());
    ASSERT_TRUE(script.advance(10.0, rec.sink(), error));
    EXPECT_TRUE(script.finished());
    // Six steps give six events, but not one each: the screenshot goes to the other callback, and
    // the single key step becomes a KEY_DOWN and a KEY_UP.
    ASSERT_EQ(rec.events.size(), 6u);
    EXPECT_EQ(rec.events[0].type, InputType::PRESS);
    EXPECT_EQ(rec.events[0].position, Vec2(500.0f, 400.0f));
    // The step does not say "mouse", and without it a press counts as a touch.
    EXPECT_TRUE(rec.events[0].is_touch);
    EXPECT_EQ(rec.events[1].type, InputType::MOVE);
    // The press at 0.1 is not lifted until 0.5, so the move at 0.3 falls within the hold.
    EXPECT_TRUE(rec.events[1].held);
    // The delta is measured from the place the control resolved to: 520 - 500 and 410 - 400.
    EXPECT_EQ(rec.events[1].delta, Vec2(20.0f, 10.0f));
    // The release without a place lifts where the finger last was.
    EXPECT_EQ(rec.events[2].type, InputType::RELEASE);
    EXPECT_EQ(rec.events[2].position, Vec2(520.0f, 410.0f));
    EXPECT_EQ(rec.events[3].type, InputType::WHEEL);
    EXPECT_EQ(rec.events[3].wheel.y, -3.0f);
    EXPECT_EQ(rec.events[4].type, InputType::KEY_DOWN);
    EXPECT_EQ(rec.events[4].key, SDLK_ESCAPE);
    EXPECT_EQ(rec.events[5].type, InputType::KEY_UP);
    EXPECT_EQ(rec.shots, std::vector<std::string>{"after"});
}

// A drag is expanded while loading, so steps() already holds the single moves before anything is
// played.
TEST(ScriptedInput, ADragBecomesPressMovesAndReleaseSpreadOverItsDuration) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.load_text(R"([{"at": 1.0, "type": "drag", "from": [0, 0], "to": [100, 50],
                                       "duration": 0.5, "steps": 5, "mouse": true}])",
                                 "d.json", error))
        << error;
    // One press, five moves and one release.
    ASSERT_EQ(script.steps().size(), 7u);
    // The release falls at the end of the drag: 1.0 + 0.5.
    EXPECT_DOUBLE_EQ(script.steps().back().at, 1.5);
    Recorder rec;
    // Five moves over 0.5 s lie 0.1 s apart, so 1.25 falls clearly between the second move and the
    // third and no rounding of the times can change the count.
    script.advance(1.25, rec.sink(), error);
    // Press plus the moves due by then (at 1.1 and 1.2).
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_FALSE(rec.events[0].is_touch);
    EXPECT_EQ(rec.events[0].button, MOUSE_LEFT);
    // The second of five moves is 2/5 of the way from (0, 0) to (100, 50).
    EXPECT_EQ(rec.events[2].position, Vec2(40.0f, 20.0f));
    // Times passed to advance() count from the start of the script, not from the previous call;
    // steps that were already played are not sent again.
    script.advance(2.0, rec.sink(), error);
    EXPECT_EQ(rec.events.back().type, InputType::RELEASE);
    EXPECT_EQ(rec.events.back().position, Vec2(100.0f, 50.0f));
}

TEST(ScriptedInput, BadFilesNameTheLineAndTheProblem) {
    // Each expected text is only the start of the message: file, line and the first words of the
    // problem. The line is where the faulty step stands, or where parsing stopped when the JSON
    // itself is broken.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[\n  {\"at\": 0, \"type\": \"press\", \"x\": 1, \"y\": 2},\n  {\"at\": 1, \"type\": \"jump\"}\n]",
         "b.json:3: unknown type \"jump\""},
        {"[\n{\"at\": 0, \"type\": \"press\"}\n]", "b.json:2: a press needs"},
        {"[\n\n  {\"type\": \"release\"}]", "b.json:3: \"at\" must be"},
        {"[{\"at\": -1, \"type\": \"release\"}]", "b.json:1: \"at\" must be"},
        {"[\n {\"at\": 0, \"type\": \"press\", \"x\": 1}\n]", "b.json:2: \"x\" and \"y\" must both"},
        {"[\n {\"at\": 0, \"type\": \"key\", \"key\": \"NoSuchKey\"}\n]", "b.json:2: unknown key name"},
        {"[\n {\"at\": 0, \"type\": \"screenshot\", \"name\": \"../x\"}\n]", "b.json:2: a screenshot needs"},
        {"[\n {\"at\": 0, \"type\": \"move\", \"colour\": 1}\n]", "b.json:2: unknown key \"colour\""},
        {"[\n {\"at\": 0, \"type\": \"drag\", \"from\": [1, 2]}\n]", "b.json:2: a drag needs"},
        {"[\n {\"at\": 0,\n  \"type\": \"press\" \"x\": 1}\n]", "b.json:3: malformed JSON"},
        {"{\"at\": 0}", "b.json:1: the file must hold a list"},
        {"[\n  \"press\"\n]", "b.json:2: a step must be an object"},
        // Numbers past what a step can play: times past the 32-bit millisecond clock, fingers that a
        // narrowing read would wrap, places that do not fit a float.
        {"[\n {\"at\": 5e6, \"type\": \"release\"}\n]", "b.json:2: \"at\" must be"},
        {"[\n {\"at\": 1e400, \"type\": \"release\"}\n]", "b.json:2: malformed JSON"},
        {"[{\"at\": 0, \"type\": \"press\", \"x\": 1, \"y\": 1},\n {\"at\": 1, \"type\": \"drag\", \"from\": [1, 2], "
         "\"to\": [3, 4], \"duration\": 5e6}]",
         "b.json:2: \"duration\" must be"},
        {"[\n {\"at\": 86000, \"type\": \"drag\", \"from\": [1, 2], \"to\": [3, 4], \"duration\": 500}]",
         "b.json:2: \"duration\" must be"},
        {"[\n {\"at\": 0, \"type\": \"drag\", \"from\": [1, 2], \"to\": [3, 4], \"steps\": 2.5}]",
         "b.json:2: \"duration\" must be"},
        {"[\n {\"at\": 0, \"type\": \"press\", \"x\": 1, \"y\": 1, \"finger\": 4294967296}\n]",
         "b.json:2: \"finger\" must be"},
        {"[\n {\"at\": 0, \"type\": \"press\", \"x\": 1, \"y\": 1, \"finger\": 18446744073709551615}\n]",
         "b.json:2: \"finger\" must be"},
        {"[\n {\"at\": 0, \"type\": \"press\", \"x\": 1e300, \"y\": 1}\n]", "b.json:2: \"x\" and \"y\" must both"},
        {"[\n {\"at\": 0, \"type\": \"drag\", \"from\": [1, -1e39], \"to\": [3, 4]}]", "b.json:2: \"from\" must be"},
        {"[\n {\"at\": 0, \"type\": \"wheel\", \"x\": 1, \"y\": 1, \"dy\": 1e300}]", "b.json:2: a wheel step needs"},
    };
    // A new script and error string per case keep one failure from hiding the result of the next.
    for (const auto& c : cases) {
        ScriptedInput script;
        std::string error;
        EXPECT_FALSE(script.load_text(c.text, "b.json", error)) << c.text;
        // rfind with position 0 can match only at the very start, so this is a prefix test; on a
        // mismatch it gives npos.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
        // Some cases have a valid step ahead of the bad one, such as the press before "jump". A
        // failed load must not leave that step behind.
        EXPECT_TRUE(script.steps().empty());
    }
}

TEST(ScriptedInput, AScriptThatExpandsPastTheStepBoundNamesTheDragThatCrossesIt) {
    // Each drag of 1,000 steps expands to 1,002; the 100th crosses 100,000.
    std::string text = "[\n";
    for (int i = 0; i < 120; ++i)
        text += std::string(i ? ",\n" : "") + "{\"at\": " + std::to_string(i) +
                ", \"type\": \"drag\", \"from\": [0, 0], \"to\": [9, 9], \"steps\": 1000}";
    text += "\n]";
    ScriptedInput script;
    std::string error;
    EXPECT_FALSE(script.load_text(text, "big.json", error));
    EXPECT_EQ(error.rfind("big.json:101: the script grows past 100000 steps", 0), 0u) << error;
    EXPECT_TRUE(script.steps().empty());
}

TEST(ScriptedInput, AMissingFileAndAMissingControlAreReported) {
    ScriptedInput script;
    std::string error;
    EXPECT_FALSE(script.load_file("/nonexistent/steps.json", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);

    test::TempDir dir;
    // A control name is looked up when its step plays, not when the file loads, because the
    // controls belong to the sink. So this file loads without error and fails only in advance().
    dir.write("s.json",
              "[\n{\"at\": 0, \"type\": \"press\", \"control\": \"nowhere\"},\n{\"at\": 1, \"type\": \"release\"}\n]");
    // The same object is used again after the failed load above, which must not stop a later one
    // from succeeding.
    ASSERT_TRUE(script.load_file(dir.file("s.json"), error)) << error;
    Recorder rec;
    EXPECT_FALSE(script.advance(5.0, rec.sink(), error));
    // The message starts with the path of the temporary directory, which differs between runs, so
    // only the part from the line number on is searched for.
    EXPECT_NE(error.find(":2: no visible control named \"nowhere\""), std::string::npos) << error;
    // The release at 1 s is also due by 5.0, yet it must not be sent once the press before it has
    // failed.
    EXPECT_TRUE(rec.events.empty());
    // Playback stops at the failing step.
    EXPECT_TRUE(script.finished());
}

// The script never marks a double tap itself; the flag is worked out from the time and distance
// between presses.
TEST(ScriptedInput, TwoQuickPressesInOnePlaceAreADoubleTap) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.load_text(R"([
        {"at": 0.0, "type": "press", "x": 10, "y": 10}, {"at": 0.05, "type": "release"},
        {"at": 0.2, "type": "press", "x": 12, "y": 10}, {"at": 0.25, "type": "release"}])",
                                 "t.json", error));
    Recorder rec;
    script.advance(1.0, rec.sink(), error);
    ASSERT_EQ(rec.events.size(), 4u);
    // Events alternate between press and release, so 0 and 2 are the presses. The second comes 0.2
    // s after the first and 2 units beside it.
    EXPECT_FALSE(rec.events[0].double_tap);
    EXPECT_TRUE(rec.events[2].double_tap);
}

}  // namespace
}  // namespace eld::engine
