#pragma once
#include <string>
#include <string_view>

namespace eld {

// The texts progression shows the player (round lines, research reasons, difficulty names) are German
// source texts, shown through the active language's table.
class ProgressionText {
public:
    // The translated text (the source text itself while no table is active).
    static std::string t(std::string_view source);
    // A template translated first, then its first placeholder ("%d" or "%s") filled; "%%" prints "%".
    static std::string fill(std::string_view source, long long number);
    static std::string fill(std::string_view source, std::string_view text);
};

}  // namespace eld
