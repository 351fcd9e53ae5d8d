#pragma once
// Index: Translation (the process-wide table from German source texts to the shown language, with
// its number style) · TextFields (the visitor a content record shows its translated texts to).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eld::engine {

// German is the source language of every text. The table maps a German text to the text shown
// instead; an empty table shows every text as it stands. Captions of controls go through `t` when
// they are shaped; a composed text translates its template first and fills in its values after.
class Translation {
public:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;

    // Installs a table (empty: translation off) and the digit marks of its language.
    static void set_table(Table table, char thousands = '.', char decimal = ',');
    // Takes the table out again (the language switches back to the source).
    static Table take_table();
    static bool active();
    // Changes whenever the table does, so shaped captions know to shape again.
    static uint32_t generation();

    // The shown text of a source text: its entry when the table has one, else the text itself.
    static const std::string& t(const std::string& source);
    static std::string t(std::string_view source);
    static std::string t(const char* source) { return t(std::string_view(source)); }
    // The entry only, or null.
    static const std::string* find(std::string_view source);

    // A whole number with the language's thousands mark from 10 000 on ("12.500" / "12,500").
    static std::string number(long long value);
    // A number with `digits` decimals and the language's decimal mark ("2,5" / "2.5").
    static std::string decimal(double value, int digits);
    // A count with the right form: `one` for exactly 1, else `many`; either is a template whose
    // first %d (translated first) takes the number.
    static std::string count(long long n, std::string_view one, std::string_view many);

    // Fills a translated template: each %d and %s in turn takes the next value ("%%" prints "%"); one
    // left without a value stays as it stands.
    static std::string fill(std::string_view source, const std::vector<std::string>& values);
};

// A content record shows each of its translated texts to this visitor, nested records included, so
// the language can swap them in place.
class TextFields {
public:
    virtual ~TextFields() = default;
    // A text shown as a whole.
    virtual void text(std::string& field) = 0;
    // A list of lines translated line by line ("speaker|mood|text" lines keep speaker and mood).
    virtual void lines(std::vector<std::string>& lines) = 0;
};

}  // namespace eld::engine
