#pragma once
#include <map>
#include <string>
#include <string_view>

namespace eld::engine {

// Build settings of the installed app, read by name ("eldspire/version_code",
// "eldspire/native_code"). The boot entry fills them from the file CMake generates; 0 when absent.
// Text settings ("eldspire/version_url", "eldspire/pack_public_key") are read the same way, empty
// when absent.
class BuildSettings {
public:
    static int get(std::string_view name);
    static void set(const std::string& name, int value);
    static std::string get_text(std::string_view name);
    static void set_text(const std::string& name, std::string value);
    static void clear();

private:
    static std::map<std::string, int, std::less<>>& _values();
    static std::map<std::string, std::string, std::less<>>& _texts();
};

}  // namespace eld::engine
