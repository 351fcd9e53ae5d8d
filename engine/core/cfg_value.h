#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace eld::engine {

// One typed value of a cfg store. Its text notation reads back every type unchanged:
//   integer 42   real 1.5 / 2.0 / 1e+30 / inf / nan   bool true   text "a \"b\"\n"
//   list [1, "x"]   keyed record {"gold": 5, "ids": ["a"]}   cell Cell(3, -4)   point Point(1.5, 2)
class CfgValue {
public:
    using List = std::vector<CfgValue>;
    using Record = std::map<std::string, CfgValue>;
    enum class Kind { NONE, INT, REAL, BOOL, TEXT, LIST, RECORD, CELL, POINT };

    CfgValue() = default;
    CfgValue(int v) : _v(int64_t(v)) {}
    CfgValue(int64_t v) : _v(v) {}
    CfgValue(double v) : _v(v) {}
    CfgValue(bool v) : _v(v) {}
    CfgValue(const char* v) : _v(std::string(v)) {}
    CfgValue(std::string v) : _v(std::move(v)) {}
    CfgValue(List v) : _v(std::move(v)) {}
    CfgValue(Record v) : _v(std::move(v)) {}
    CfgValue(glm::ivec2 v) : _v(v) {}
    CfgValue(glm::dvec2 v) : _v(v) {}
    static CfgValue point(double x, double y) { return CfgValue(glm::dvec2(x, y)); }
    static CfgValue text_list(const std::vector<std::string>& items);

    Kind kind() const { return static_cast<Kind>(_v.index()); }
    bool is_none() const { return kind() == Kind::NONE; }
    bool is_number() const { return kind() == Kind::INT || kind() == Kind::REAL; }

    // Typed reads: a value of another type gives the default. Numbers convert between integer and
    // real (reals to integers round to nearest); nothing else converts.
    int64_t as_int(int64_t fallback = 0) const;
    double as_real(double fallback = 0.0) const;
    bool as_bool(bool fallback = false) const;
    std::string as_text(std::string fallback = "") const;
    glm::ivec2 as_cell(glm::ivec2 fallback = {0, 0}) const;
    glm::dvec2 as_point(glm::dvec2 fallback = {0.0, 0.0}) const;
    const List* as_list() const { return std::get_if<List>(&_v); }
    const Record* as_record() const { return std::get_if<Record>(&_v); }
    List* as_list() { return std::get_if<List>(&_v); }
    Record* as_record() { return std::get_if<Record>(&_v); }
    // The texts of a list; non-text items are skipped.
    std::vector<std::string> as_text_list() const;
    // A field of a keyed record, or none.
    const CfgValue& field(const std::string& key) const;

    std::string to_text() const;
    void append_text(std::string& out) const;
    // Parses exactly one value (surrounding blanks allowed); none on any error.
    static std::optional<CfgValue> parse(std::string_view text);

    bool operator==(const CfgValue& other) const;
    bool operator!=(const CfgValue& other) const { return !(*this == other); }

private:
    std::variant<std::monostate, int64_t, double, bool, std::string, List, Record, glm::ivec2, glm::dvec2> _v;
};

}  // namespace eld::engine
