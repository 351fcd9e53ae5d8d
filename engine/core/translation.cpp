/*
 * Looks up shown texts in one process-wide table and formats numbers with the digit marks
 * installed beside it. Table, marks and generation share the single `State` behind `state()`, and
 * installing or taking a table updates them together. A counted text runs from `count` through
 * `number` into `fill`, which translates the template before it puts values in.
 */
#include "engine/core/translation.h"

#include <cmath>
#include <cstdio>

namespace eld::engine {
namespace {

struct State {
    Translation::Table table;
    char thousands = '.';
    char decimal = ',';
    uint32_t generation = 0;
};

State& state() {
    // Built at the first call, so initialisers of other statics can already use it.
    static State s;
    return s;
}

std::string grouped(unsigned long long value, char mark) {
    std::string digits = std::to_string(value);
    // 9999 stays "9999"; a mark of 0 turns grouping off.
    if (value < 10000 || mark == 0) return digits;
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    // Digits ahead of the first full group: 12500 has a lead of 2, so the mark goes in before
    // index 2. 123456 has a lead of 0, and there `i > 0` keeps a mark off the front.
    const size_t lead = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && i >= lead && (i - lead) % 3 == 0) out += mark;
        out += digits[i];
    }
    return out;
}

}  // namespace

void Translation::set_table(Table table, char thousands, char decimal) {
    State& s = state();
    s.table = std::move(table);
    s.thousands = thousands;
    s.decimal = decimal;
    ++s.generation;
}

Translation::Table Translation::take_table() {
    State& s = state();
    Table out = std::move(s.table);
    // A moved-from map has no promised content; clearing it makes `active` false for certain.
    s.table.clear();
    s.thousands = '.';
    s.decimal = ',';
    ++s.generation;
    return out;
}

bool Translation::active() { return !state().table.empty(); }

uint32_t Translation::generation() { return state().generation; }

const std::string* Translation::find(std::string_view source) {
    const Table& table = state().table;
    if (table.empty()) return nullptr;
    auto it = table.find(source);
    return it == table.end() ? nullptr : &it->second;
}

// The result refers either into the table or to `source` itself, so it must not outlive either
// one.
const std::string& Translation::t(const std::string& source) {
    if (const std::string* hit = find(source)) return *hit;
    return source;
}

std::string Translation::t(std::string_view source) {
    if (const std::string* hit = find(source)) return *hit;
    return std::string(source);
}

std::string Translation::number(long long value) {
    const State& s = state();
    // Negated as unsigned, because the smallest long long has no positive counterpart in its own
    // type.
    const unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string out = grouped(magnitude, s.thousands);
    return value < 0 ? "-" + out : out;
}

std::string Translation::decimal(double value, int digits) {
    char buf[64];
    // Infinities and NaN print as zero, and negative `digits` count as 0.
    std::snprintf(buf, sizeof buf, "%.*f", digits < 0 ? 0 : digits, std::isfinite(value) ? value : 0.0);
    std::string out(buf);
    const char mark = state().decimal;
    for (char& c : out)
        if (c == '.') c = mark;
    return out;
}

std::string Translation::count(long long n, std::string_view one, std::string_view many) {
    // 0 and -1 take `many`. The number arrives already grouped, so 12500 fills in as "12.500" with
    // the default marks.
    return fill(n == 1 ? one : many, {number(n)});
}

std::string Translation::fill(std::string_view source, const std::vector<std::string>& values) {
    const std::string tmpl = t(source);
    std::string out;
    out.reserve(tmpl.size() + 16);
    size_t next = 0;
    for (size_t i = 0; i < tmpl.size(); ++i) {
        if (tmpl[i] == '%' && i + 1 < tmpl.size()) {
            const char c = tmpl[i + 1];
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
            // A placeholder without a value stays as it stands.
            if ((c == 'd' || c == 's') && next < values.size()) {
                // Values go straight to the output and are not scanned again, so a "%d" inside a
                // value prints as it is. %d and %s draw from the same sequence.
                out += values[next++];
                ++i;
                continue;
            }
        }
        out += tmpl[i];
    }
    return out;
}

}  // namespace eld::engine
