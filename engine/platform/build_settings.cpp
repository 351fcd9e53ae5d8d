/*
 * Keeps two process-wide tables, one of numbers and one of texts, whose lookups fall back to 0 or
 * empty text.
 */
#include "engine/platform/build_settings.h"

namespace eld::engine {

std::map<std::string, int, std::less<>>& BuildSettings::_values() {
    // Built on first use, so it is ready even for callers that run during static initialisation.
    static std::map<std::string, int, std::less<>> values;
    return values;
}

int BuildSettings::get(std::string_view name) {
    // find() does not insert missing names, and std::less<> accepts the string_view without a
    // temporary string.
    auto it = _values().find(name);
    return it == _values().end() ? 0 : it->second;
}

void BuildSettings::set(const std::string& name, int value) { _values()[name] = value; }

std::map<std::string, std::string, std::less<>>& BuildSettings::_texts() {
    static std::map<std::string, std::string, std::less<>> texts;
    return texts;
}

std::string BuildSettings::get_text(std::string_view name) {
    auto it = _texts().find(name);
    return it == _texts().end() ? std::string() : it->second;
}

void BuildSettings::set_text(const std::string& name, std::string value) { _texts()[name] = std::move(value); }

void BuildSettings::clear() {
    _values().clear();
    _texts().clear();
}

}  // namespace eld::engine
