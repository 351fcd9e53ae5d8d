#include "src/progression/progression_text.h"

namespace eld {
namespace {

ProgressionText::Lookup& lookup() {
    static ProgressionText::Lookup fn;
    return fn;
}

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

void ProgressionText::set_lookup(Lookup fn) { lookup() = std::move(fn); }

std::string ProgressionText::t(std::string_view source) {
    if (lookup()) return lookup()(source);
    return std::string(source);
}

std::string ProgressionText::fill(std::string_view source, long long number) {
    return fill_first(t(source), std::to_string(number));
}

std::string ProgressionText::fill(std::string_view source, std::string_view text) {
    return fill_first(t(source), text);
}

}  // namespace eld
