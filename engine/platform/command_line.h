#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eld::engine {

// The options every run of the app understands; filled by CommandLine::parse.
struct AppOptions {
    // Screen or test scene to open first; empty opens the boot screen.
    std::string scene;
    int width = 1280;
    int height = 720;
    // Quit after this many frames; 0 runs until the window closes.
    int frames = 0;
    // PNG of the last frame, written when the run ends.
    std::string screenshot;
    // Steps the clocks by exactly 1/60 s per frame, so runs are repeatable.
    bool fixed_dt = false;
};

// Command-line parser with a table of options. Parts of the program add their own options before
// parsing (for example "--input FILE" for scripted input):
//
//     cli.add_value("--input", "FILE", "replay scripted input", [&](std::string_view v) {
//         input_file = v; return true; });
class CommandLine {
public:
    enum class Result { OK, HELP, ERROR };

    // Registers the built-in options (--scene, --size, --frames, --screenshot, --fixed-dt) into *out.
    explicit CommandLine(AppOptions* out);

    // An option followed by one value; on_value returns false when the value is not acceptable.
    void add_value(std::string name, std::string metavar, std::string help,
                   std::function<bool(std::string_view)> on_value);
    // An option without a value.
    void add_flag(std::string name, std::string help, std::function<void()> on_set);

    // ERROR for an unknown option, a missing or bad value; HELP for --help. The reason is in error().
    Result parse(int argc, const char* const* argv);
    const std::string& error() const { return _error; }
    std::string usage(std::string_view program) const;

private:
    struct Option {
        std::string name;
        std::string metavar;  // empty for flags
        std::string help;
        std::function<bool(std::string_view)> on_value;
        std::function<void()> on_set;
    };
    std::vector<Option> _options;
    std::string _error;
};

// "1280x720" -> width, height (both 1..16384); false and untouched outputs otherwise.
bool parse_size(std::string_view text, int* width, int* height);

}  // namespace eld::engine
