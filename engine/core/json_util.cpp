#include "engine/core/json_util.h"

#include <cmath>

namespace eld::engine {

namespace {
// Counts the line and column of a byte offset, for problem reports a person can act on.
std::string where(std::string_view text, size_t offset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Records where a parse stopped; with exceptions off, nlohmann reports errors only through a sax.
struct ErrorSax : nlohmann::json_sax<Json> {
    size_t position = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception&) override {
        position = pos;
        return false;
    }
};
}  // namespace

std::optional<Json> parse_json(std::string_view text, std::string* problem) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (problem) {
            ErrorSax sax;
            Json::sax_parse(text.begin(), text.end(), &sax);
            *problem = "malformed JSON near " + where(text, sax.position > 0 ? sax.position - 1 : 0);
        }
        return std::nullopt;
    }
    return j;
}

std::string dump_json(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

const Json* json_member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

double json_number(const Json& object, std::string_view key, double fallback) {
    const Json* v = json_member(object, key);
    return v && v->is_number() ? v->get<double>() : fallback;
}

int64_t json_int(const Json& object, std::string_view key, int64_t fallback) {
    const Json* v = json_member(object, key);
    if (!v) return fallback;
    if (v->is_number_integer()) return v->get<int64_t>();
    if (v->is_number_float()) {
        double d = v->get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e18) return static_cast<int64_t>(d);
    }
    return fallback;
}

bool json_bool(const Json& object, std::string_view key, bool fallback) {
    const Json* v = json_member(object, key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string json_text(const Json& object, std::string_view key, std::string fallback) {
    const Json* v = json_member(object, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

}  // namespace eld::engine
