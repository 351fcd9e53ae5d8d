/*
 * Turns text into JSON values and back, and reads single members with a fallback. A parse goes
 * through the plain parser first; only when that fails and the caller wants the position is the
 * text run again through a SAX handler. The typed readers look members up through json_member, so
 * a missing key and one of the wrong type both end in the fallback, and nothing is reported.
 */
#include "engine/core/json_util.h"

#include <algorithm>
#include <cmath>

namespace eld::engine {

namespace {

// Records where a parse stopped; with exceptions off, nlohmann reports errors only through a sax.
struct ErrorSax : nlohmann::json_sax<Json> {
    size_t position = 0;
    std::string last_token;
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
    // Returning false ends the parse here; the value callbacks return true so that parsing goes on
    // until the error.
    bool parse_error(std::size_t pos, const std::string& token, const nlohmann::detail::exception&) override {
        position = pos;
        last_token = token;
        return false;
    }
};
}  // namespace

std::optional<Json> parse_json(std::string_view text, JsonParseError* error) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!j.is_discarded()) return j;
    if (error) {
        // A second pass through the SAX interface tells where the parse stopped (counted from 1).
        ErrorSax sax;
        Json::sax_parse(text.begin(), text.end(), &sax);
        size_t offset = std::min(sax.position > 0 ? sax.position - 1 : 0, text.size());
        *error = JsonParseError{};
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++error->line;
                error->column = 1;
            } else {
                ++error->column;
            }
        }
        error->near = sax.last_token;
    }
    return std::nullopt;
}

std::optional<Json> parse_json(std::string_view text, std::string* problem) {
    JsonParseError error;
    // Without a problem pointer the second pass is skipped.
    auto j = parse_json(text, problem ? &error : nullptr);
    if (!j && problem) *problem = error.message();
    return j;
}

// Invalid UTF-8 in a string is written as the replacement character; the library's default handler
// would raise an error instead.
std::string dump_json(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// The pointer leads into the given object and holds only while that object lives unchanged. A
// member that is JSON null is still found.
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
        // A float counts only when it is whole: 3.0 gives 3, while 3.5 gives the fallback. The
        // 9e18 bound stays below the int64_t limit of about 9.22e18, so the cast is defined.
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
