/*
 * Parses arguments against a table of options, each with a handler that checks and stores its
 * value. The constructor registers the built-in options, other code may add more, and then parse()
 * walks the arguments from left to right. It stops at the first error or help request, and the
 * handlers that ran before that keep their effect.
 */
#include "engine/platform/command_line.h"

#include <charconv>

namespace eld::engine {

namespace {

bool parse_int(std::string_view text, int lo, int hi, int* out) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number in range: "12px", "+5" and an empty text all fail.
    if (ec != std::errc() || ptr != text.data() + text.size() || v < lo || v > hi) return false;
    *out = v;
    return true;
}

}  // namespace

bool parse_size(std::string_view text, int* width, int* height) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    // Both halves are parsed into locals first, so the outputs change together or not at all.
    // "1280x" fails on its empty second half, and "1x2x3" because "2x3" is no number.
    if (!parse_int(text.substr(0, x), 1, 16384, &w) || !parse_int(text.substr(x + 1), 1, 16384, &h)) return false;
    *width = w;
    *height = h;
    return true;
}

// The handlers keep the out pointer, so it must stay valid until parsing is over.
CommandLine::CommandLine(AppOptions* out) {
    add_value("--scene", "NAME", "open this screen or test scene first", [out](std::string_view v) {
        if (v.empty()) return false;
        out->scene = std::string(v);
        return true;
    });
    add_value("--size", "WxH", "window size in pixels", [out](std::string_view v) {
        return parse_size(v, &out->width, &out->height);
    });
    add_value("--frames", "N", "quit after N frames", [out](std::string_view v) {
        // 0 is refused here; running without a limit is what leaving the option out means.
        return parse_int(v, 1, 1 << 30, &out->frames);
    });
    add_value("--screenshot", "FILE", "write a PNG of the last frame", [out](std::string_view v) {
        if (v.empty()) return false;
        out->screenshot = std::string(v);
        return true;
    });
    add_flag("--fixed-dt", "step 1/60 s per frame", [out] { out->fixed_dt = true; });
}

void CommandLine::add_value(std::string name, std::string metavar, std::string help,
                            std::function<bool(std::string_view)> on_value) {
    _options.push_back({std::move(name), std::move(metavar), std::move(help), std::move(on_value), {}});
}

void CommandLine::add_flag(std::string name, std::string help, std::function<void()> on_set) {
    _options.push_back({std::move(name), {}, std::move(help), {}, std::move(on_set)});
}

CommandLine::Result CommandLine::parse(int argc, const char* const* argv) {
    _error.clear();
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return Result::HELP;
        // "--name=value" is accepted as well as "--name value".
        std::string_view value;
        bool inline_value = false;
        // Splits at the first '=' only, so "--input=a=b" yields the value "a=b".
        if (size_t eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inline_value = true;
        }
        const Option* found = nullptr;
        for (const Option& o : _options) {
            // The search does not stop at a match, so of two options with the same name the one
            // added last wins.
            if (o.name == arg) found = &o;
        }
        if (!found) {
            _error = "unknown option: " + std::string(argv[i]);
            return Result::ERROR;
        }
        // An empty metavar is what marks a flag, so an option added with add_value() needs one to
        // receive its value.
        if (found->metavar.empty()) {
            if (inline_value) {
                _error = found->name + " takes no value";
                return Result::ERROR;
            }
            found->on_set();
            continue;
        }
        if (!inline_value) {
            if (i + 1 >= argc) {
                _error = found->name + " needs a value " + found->metavar;
                return Result::ERROR;
            }
            // Takes the next argument whatever it looks like: "--scene --help" opens a scene named
            // "--help".
            value = argv[++i];
        }
        if (!found->on_value(value)) {
            _error = "bad value for " + found->name + ": " + std::string(value);
            return Result::ERROR;
        }
    }
    return Result::OK;
}

std::string CommandLine::usage(std::string_view program) const {
    std::string text = "usage: " + std::string(program) + " [options]\n";
    for (const Option& o : _options) {
        std::string left = "  " + o.name + (o.metavar.empty() ? "" : " " + o.metavar);
        // Pads the left column to 24 characters, so with the extra space help texts line up with
        // the fixed --help line below. Longer names are not cut and push their text right.
        if (left.size() < 24) left.resize(24, ' ');
        text += left + " " + o.help + "\n";
    }
    text += "  --help                 show this text\n";
    return text;
}

}  // namespace eld::engine
