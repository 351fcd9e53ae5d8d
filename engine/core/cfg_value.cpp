/*
 * Turns typed cfg values into text and back, and reads them out with fallbacks. Writing recurses
 * from append_text through nested lists and records into one shared output string. Reading goes
 * through Parser, a recursive descent with a single cursor: value picks the rule from the next
 * characters, and a failure at any depth comes back as an empty optional, so no half-read value is
 * handed out. Writer and reader must agree on the marks that keep reals apart from integers and on
 * the escapes in quoted text.
 */
#include "engine/core/cfg_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace eld::engine {
namespace {

// Deeper nesting than this is refused, so a hostile file cannot exhaust the stack.
constexpr int MAX_DEPTH = 64;

// Reals carry a mark that tells them from integers: 2.0 comes out of to_chars as "2" and gets ".0"
// added, while 1e30 comes out as "1e+30" and stays as it is. Without the mark 2.0 would read back
// as INT. nan and the infinities return early, or they would get the ".0" too.
void append_real(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "nan";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-inf" : "inf";
        return;
    }
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back exactly
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    out += s;
    if (s.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

// Bytes from 0x80 up count as plain, so UTF-8 text passes through unescaped. The parameter is
// unsigned because a signed char would make those bytes negative and fail the first test.
bool plain(unsigned char c) { return c >= 0x20 && c != 0x7f && c != '"' && c != '\\'; }

// Line breaks must leave here as escapes, because a cfg entry is one key=value line. For a,
// newline, b the loop copies the run "a", writes the two characters \n, then copies "b".
void append_quoted(std::string& out, std::string_view s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        // Long texts (a saved round's fields) are mostly plain: copy each run at once.
        size_t run = i;
        while (run < s.size() && plain(static_cast<unsigned char>(s[run]))) ++run;
        if (run > i) {
            out.append(s.substr(i, run - i));
            i = run;
            continue;
        }
        const auto c = static_cast<unsigned char>(s[i++]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    // Two hex digits with a leading zero are required, since quoted() reads
                    // exactly two: byte 1 becomes \x01.
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// Serves one parse: nothing sets the cursor _i back to the start, and _s is only a view, so the
// text must outlive the parser. _i stays at or below _s.size(), as substr in starts() throws
// beyond it.
class Parser {
public:
    explicit Parser(std::string_view text) : _s(text) {}

    std::optional<CfgValue> parse_all() {
        auto v = value(0);
        skip_blanks();
        // Text left over after the value is an error: "5 6" reads 5, stops at the 6 and is refused
        // as a whole.
        if (!v || _i != _s.size()) return std::nullopt;
        return v;
    }

private:
    std::string_view _s;
    size_t _i = 0;

    void skip_blanks() {
        while (_i < _s.size() && (_s[_i] == ' ' || _s[_i] == '\t')) ++_i;
    }
    bool eat(char c) {
        skip_blanks();
        if (_i < _s.size() && _s[_i] == c) {
            ++_i;
            return true;
        }
        return false;
    }
    bool starts(std::string_view word) const { return _s.substr(_i, word.size()) == word; }

    std::optional<CfgValue> value(int depth) {
        // The outermost value has depth 0 and each list or record adds 1, so an integer inside 64
        // lists is still read and one inside 65 is refused.
        if (depth > MAX_DEPTH) return std::nullopt;
        skip_blanks();
        if (_i >= _s.size()) return std::nullopt;
        char c = _s[_i];
        if (c == '"') {
            auto t = quoted();
            if (!t) return std::nullopt;
            return CfgValue(std::move(*t));
        }
        if (c == '[') return list(depth);
        if (c == '{') return record(depth);
        if (starts("true")) return _i += 4, CfgValue(true);
        if (starts("false")) return _i += 5, CfgValue(false);
        if (starts("Cell(")) return cell();
        if (starts("Point(")) return point();
        return number();
    }

    std::optional<std::string> quoted() {
        if (!eat('"')) return std::nullopt;
        std::string out;
        while (_i < _s.size()) {
            char c = _s[_i++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (_i >= _s.size()) return std::nullopt;
            char e = _s[_i++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'x': {
                    // Both digits must be there before from_chars gets its range, or it would read
                    // past the view. The pointer check then refuses a pair such as "4g", where
                    // parsing stops after one digit.
                    if (_i + 2 > _s.size()) return std::nullopt;
                    unsigned v = 0;
                    auto r = std::from_chars(_s.data() + _i, _s.data() + _i + 2, v, 16);
                    if (r.ptr != _s.data() + _i + 2) return std::nullopt;
                    out += static_cast<char>(v);
                    _i += 2;
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;  // unterminated
    }

    std::optional<CfgValue> list(int depth) {
        ++_i;
        CfgValue::List items;
        if (eat(']')) return CfgValue(std::move(items));
        for (;;) {
            // A comma must be followed by another value: in "[1,]" the parser meets ']' where
            // number() expects a digit, and the list is refused.
            auto v = value(depth + 1);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
            if (eat(']')) return CfgValue(std::move(items));
            if (!eat(',')) return std::nullopt;
        }
    }

    std::optional<CfgValue> record(int depth) {
        ++_i;
        CfgValue::Record fields;
        if (eat('}')) return CfgValue(std::move(fields));
        for (;;) {
            skip_blanks();
            auto key = quoted();
            if (!key || !eat(':')) return std::nullopt;
            auto v = value(depth + 1);
            if (!v) return std::nullopt;
            // A key given twice keeps its last value: {"a": 1, "a": 2} gives a = 2.
            fields[std::move(*key)] = std::move(*v);
            if (eat('}')) return CfgValue(std::move(fields));
            if (!eat(',')) return std::nullopt;
        }
    }

    std::optional<double> real_token() {
        skip_blanks();
        bool neg = false;
        size_t start = _i;
        if (_i < _s.size() && (_s[_i] == '-' || _s[_i] == '+')) neg = _s[_i++] == '-';
        if (starts("inf")) return _i += 3, neg ? -INFINITY : INFINITY;
        if (starts("nan")) return _i += 3, NAN;
        // The sign was skipped only to look for inf and nan; from_chars has to see a minus itself.
        // A number outside the range of double, such as 1e999, is refused and not turned into inf.
        _i = start;
        double v = 0;
        auto r = std::from_chars(_s.data() + _i, _s.data() + _s.size(), v);
        if (r.ec != std::errc() || r.ptr == _s.data() + _i) return std::nullopt;
        _i = static_cast<size_t>(r.ptr - _s.data());
        return v;
    }

    // Looks ahead over sign and digits without moving the cursor, and lets the next character
    // decide the type. "42" ends there and becomes INT; "1.5" stops at the dot and "inf" at the i,
    // so real_token reads them again from the start.
    std::optional<CfgValue> number() {
        size_t start = _i;
        size_t end = start;
        if (end < _s.size() && (_s[end] == '-' || _s[end] == '+')) ++end;
        while (end < _s.size() && _s[end] >= '0' && _s[end] <= '9') ++end;
        bool is_real =
            end < _s.size() && (_s[end] == '.' || _s[end] == 'e' || _s[end] == 'E' || _s[end] == 'i' || _s[end] == 'n');
        if (!is_real) {
            int64_t v = 0;
            // from_chars does not take a leading '+', so it is stepped over. An integer beyond the
            // int64 range fails here and does not fall back to a real.
            const char* first = _s.data() + start + (_s[start] == '+' ? 1 : 0);
            auto r = std::from_chars(first, _s.data() + end, v);
            if (r.ec != std::errc() || r.ptr != _s.data() + end) return std::nullopt;
            _i = end;
            return CfgValue(v);
        }
        auto d = real_token();
        if (!d) return std::nullopt;
        return CfgValue(*d);
    }

    bool pair_of_reals(double& a, double& b) {
        auto x = real_token();
        if (!x || !eat(',')) return false;
        auto y = real_token();
        if (!y || !eat(')')) return false;
        a = *x;
        b = *y;
        return true;
    }

    std::optional<CfgValue> cell() {
        _i += 5;
        double a, b;
        // The result is tested first because a and b are unset on failure. nan fails the floor
        // test and infinities fail the bound. 2e9 lies below the int limit of 2147483647, so the
        // casts stay in range. Cell(3.0, 4) is read, Cell(1.5, 4) is not.
        if (!pair_of_reals(a, b) || a != std::floor(a) || b != std::floor(b) || std::fabs(a) > 2e9 ||
            std::fabs(b) > 2e9)
            return std::nullopt;
        return CfgValue(glm::ivec2(static_cast<int>(a), static_cast<int>(b)));
    }

    std::optional<CfgValue> point() {
        _i += 6;
        double a, b;
        if (!pair_of_reals(a, b)) return std::nullopt;
        return CfgValue::point(a, b);
    }
};

}  // namespace

CfgValue CfgValue::text_list(const std::vector<std::string>& items) {
    List l;
    l.reserve(items.size());
    for (const auto& s : items) l.emplace_back(s);
    return CfgValue(std::move(l));
}

int64_t CfgValue::as_int(int64_t fallback) const {
    if (auto* i = std::get_if<int64_t>(&_v)) return *i;
    if (auto* d = std::get_if<double>(&_v)) {
        // The bound sits just under the int64 limit of about 9.223e18, so llround gets only values
        // whose result fits. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        if (!std::isfinite(*d) || std::fabs(*d) > 9.2e18) return fallback;
        return static_cast<int64_t>(std::llround(*d));
    }
    return fallback;
}

double CfgValue::as_real(double fallback) const {
    if (auto* d = std::get_if<double>(&_v)) return *d;
    if (auto* i = std::get_if<int64_t>(&_v)) return static_cast<double>(*i);
    return fallback;
}

bool CfgValue::as_bool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&_v)) return *b;
    return fallback;
}

std::string CfgValue::as_text(std::string fallback) const {
    if (auto* s = std::get_if<std::string>(&_v)) return *s;
    return fallback;
}

glm::ivec2 CfgValue::as_cell(glm::ivec2 fallback) const {
    if (auto* c = std::get_if<glm::ivec2>(&_v)) return *c;
    return fallback;
}

glm::dvec2 CfgValue::as_point(glm::dvec2 fallback) const {
    if (auto* p = std::get_if<glm::dvec2>(&_v)) return *p;
    if (auto* c = std::get_if<glm::ivec2>(&_v)) return glm::dvec2(*c);
    return fallback;
}

std::vector<std::string> CfgValue::as_text_list() const {
    std::vector<std::string> out;
    if (auto* l = as_list())
        for (const auto& item : *l)
            if (auto* s = std::get_if<std::string>(&item._v)) out.push_back(*s);
    return out;
}

// The fallback is a static none, so the returned reference is valid even when this is no record or
// lacks the key. A found field is a reference into this record and lives only as long as that
// entry.
const CfgValue& CfgValue::field(const std::string& key) const {
    static const CfgValue NONE;
    if (auto* r = as_record()) {
        auto it = r->find(key);
        if (it != r->end()) return it->second;
    }
    return NONE;
}

void CfgValue::append_text(std::string& out) const {
    // kind() is the index of the variant's active member, so Kind and the variant must list their
    // types in the same order; otherwise std::get here would throw.
    switch (kind()) {
        case Kind::NONE:
            out += "null";
            break;
        case Kind::INT:
            out += std::to_string(std::get<int64_t>(_v));
            break;
        case Kind::REAL:
            append_real(out, std::get<double>(_v));
            break;
        case Kind::BOOL:
            out += std::get<bool>(_v) ? "true" : "false";
            break;
        case Kind::TEXT:
            append_quoted(out, std::get<std::string>(_v));
            break;
        case Kind::LIST: {
            out += '[';
            bool first = true;
            for (const auto& item : std::get<List>(_v)) {
                if (!first) out += ", ";
                first = false;
                item.append_text(out);
            }
            out += ']';
            break;
        }
        case Kind::RECORD: {
            out += '{';
            bool first = true;
            for (const auto& [k, item] : std::get<Record>(_v)) {
                if (!first) out += ", ";
                first = false;
                append_quoted(out, k);
                out += ": ";
                item.append_text(out);
            }
            out += '}';
            break;
        }
        case Kind::CELL: {
            auto c = std::get<glm::ivec2>(_v);
            out += "Cell(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
            break;
        }
        case Kind::POINT: {
            auto p = std::get<glm::dvec2>(_v);
            out += "Point(";
            append_real(out, p.x);
            out += ", ";
            append_real(out, p.y);
            out += ")";
            break;
        }
    }
}

std::string CfgValue::to_text() const {
    std::string s;
    append_text(s);
    return s;
}

std::optional<CfgValue> CfgValue::parse(std::string_view text) {
    if (text == "null") return CfgValue();
    return Parser(text).parse_all();
}

bool CfgValue::operator==(const CfgValue& other) const {
    // INT 2 and REAL 2.0 are unequal, although as_int and as_real convert between them.
    if (kind() != other.kind()) return false;
    // nan reads back as nan: a value equals its own written form, also inside a point.
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    if (kind() == Kind::REAL) return same(std::get<double>(_v), std::get<double>(other._v));
    if (kind() == Kind::POINT) {
        auto a = std::get<glm::dvec2>(_v), b = std::get<glm::dvec2>(other._v);
        return same(a.x, b.x) && same(a.y, b.y);
    }
    // Lists and records compare item by item through this same operator, so the nan rule holds
    // inside them too.
    return _v == other._v;
}

}  // namespace eld::engine
