// Scripted input files: load, then play to the end against a sink that knows one control.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/scripted_input.h"

using namespace eld::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ScriptedInput script;
    std::string error;
    if (!script.load_text(text, "f.json", error)) {
        // Every refusal names the file and a line.
        if (error.rfind("f.json:", 0) != 0 || !script.steps().empty()) std::abort();
        return 0;
    }
    if (script.steps().size() > ScriptedInput::MAX_STEPS) std::abort();
    ScriptSink sink;
    // Any other name resolves to nothing, so scripts that name an unknown control are played too.
    sink.resolve = [](const std::string& name) -> std::optional<eld::Vec2> {
        if (name == "ok") return eld::Vec2(100.0f, 200.0f);
        return std::nullopt;
    };
    size_t events = 0;
    sink.send = [&events](const InputEvent&) { ++events; };
    sink.screenshot = [](const std::string& name) {
        if (name.empty() || name.find('/') != std::string::npos) std::abort();
    };
    // Step times may repeat but not fall: 0, 0.5, 0.5 passes, while 0.5 followed by 0.2 aborts.
    // Starting at -1 lets the first step lie at 0.
    double last = -1.0;
    for (const ScriptStep& s : script.steps()) {
        if (s.at < last || s.finger < 0 || s.finger > 15) std::abort();
        last = s.at;
    }
    // Two calls make the script carry its progress from one to the next; with an end time of 4
    // they pass 2 and then 5. After the second it must report itself finished.
    script.advance(script.end_time() * 0.5, sink, error);
    script.advance(script.end_time() + 1.0, sink, error);
    if (!script.finished()) std::abort();
    return 0;
}
