#include "engine/platform/build_settings.h"

namespace eld::engine {

std::map<std::string, int, std::less<>>& BuildSettings::_values() {
    static std::map<std::string, int, std::less<>> values;
    return values;
}

int BuildSettings::get(std::string_view name) {
    auto it = _values().find(name);
    return it == _values().end() ? 0 : it->second;
}

void BuildSettings::set(const std::string& name, int value) { _values()[name] = value; }

void BuildSettings::clear() { _values().clear(); }

}  // namespace eld::engine
