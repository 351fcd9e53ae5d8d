/*
 * Hands each text to the engine's translation; the two fill overloads turn a number or a text into
 * the one string that fills the template.
 */
#include "src/progression/progression_text.h"

#include "engine/core/translation.h"

namespace eld {

std::string ProgressionText::t(std::string_view source) { return engine::Translation::t(source); }

std::string ProgressionText::fill(std::string_view source, long long number) {
    return engine::Translation::fill(source, {std::to_string(number)});
}

std::string ProgressionText::fill(std::string_view source, std::string_view text) {
    return engine::Translation::fill(source, {std::string(text)});
}

}  // namespace eld
