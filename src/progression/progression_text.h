#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eld {

// The texts progression shows the player (round lines, research reasons, difficulty names) are German
// source texts; the translation table installs its lookup here, and until it does a text shows as is.
class ProgressionText {
public:
    using Lookup = std::function<std::string(std::string_view)>;
    static void set_lookup(Lookup lookup);
    // The translated text (the source text itself without a lookup).
    static std::string t(std::string_view source);
    // A template translated first, then its first placeholder ("%d" or "%s") filled; "%%" prints "%".
    static std::string fill(std::string_view source, long long number);
    static std::string fill(std::string_view source, std::string_view text);
};

}  // namespace eld
