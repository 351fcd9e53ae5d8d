#include "src/progression/progression_text.h"

#include "engine/core/translation.h"

namespace eld {
namespace {

std::string fill_first(std::string_view tmpl, std::string_view value) {
    std::string out;
    out.reserve(tmpl.size() + value.size());
    bool filled = false;
    for (size_t i = 0; i < tmpl.size(); ++i) {
        if (tmpl[i] == '%' && i + 1 < tmpl.size()) {
            char next = tmpl[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if ((next == 'd' || next == 's') && !filled) {
                out += value;
                filled = true;
                ++i;
                continue;
            }
        }
        out += tmpl[i];
    }
    return out;
}

}  // namespace

std::string ProgressionText::t(std::string_view source) { return engine::Translation::t(source); }

std::string ProgressionText::fill(std::string_view source, long long number) {
    return fill_first(t(source), std::to_string(number));
}

std::string ProgressionText::fill(std::string_view source, std::string_view text) {
    return fill_first(t(source), text);
}

}  // namespace eld
