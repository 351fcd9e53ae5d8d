#pragma once
// Tells German text from English for the tests that look at the game in English: a text is German
// when it has an umlaut or ß, or a word that the translation table's German texts use and none of its
// English texts do (so names kept in both languages never count).
#include <cctype>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace eld::test {

class GermanWords {
public:
    explicit GermanWords(const engine::Json& table) {
        std::set<std::string> english;
        for (auto it = table.begin(); it != table.end(); ++it) {
            for_each_word(it.key(), [&](const std::string& w) { _words.insert(w); });
            if (it.value().is_string())
                for_each_word(it.value().get<std::string>(), [&](const std::string& w) { english.insert(w); });
        }
        for (const std::string& w : english) _words.erase(w);
    }

    // The first German word of a text ("ä" and the like count as one), or empty when it has none.
    std::string german_word(std::string_view text) const {
        for (std::string_view mark : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß"})
            if (text.find(mark) != std::string_view::npos) return std::string(mark);
        std::string found;
        for_each_word(text, [&](const std::string& w) {
            if (found.empty() && _words.count(w)) found = w;
        });
        return found;
    }
    size_t size() const { return _words.size(); }

private:
    // Words of three letters or more, lower-cased; anything but ASCII letters splits them.
    template <class F>
    static void for_each_word(std::string_view text, F&& f) {
        std::string word;
        auto flush = [&] {
            if (word.size() >= 3) f(word);
            word.clear();
        };
        for (char c : text) {
            if (std::isalpha(static_cast<unsigned char>(c))) {
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            } else {
                flush();
            }
        }
        flush();
    }
    std::set<std::string> _words;
};

}  // namespace eld::test
