#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eld::engine {

using Json = nlohmann::json;

// Where and why a parse stopped.
struct JsonParseError {
    int line = 1;
    int column = 1;
    // The text read last before the error.
    std::string near;
    std::string message() const { return "malformed JSON near line " + std::to_string(line) + ", column " + std::to_string(column); }
};

// Non-throwing JSON helpers: malformed text gives none, wrong types give the fallback.
std::optional<Json> parse_json(std::string_view text, std::string* problem = nullptr);
std::optional<Json> parse_json(std::string_view text, JsonParseError* error);
std::string dump_json(const Json& value, int indent = -1);

const Json* json_member(const Json& object, std::string_view key);
double json_number(const Json& object, std::string_view key, double fallback);
int64_t json_int(const Json& object, std::string_view key, int64_t fallback);
bool json_bool(const Json& object, std::string_view key, bool fallback);
std::string json_text(const Json& object, std::string_view key, std::string fallback);

}  // namespace eld::engine
