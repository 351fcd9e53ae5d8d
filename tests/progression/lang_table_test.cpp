// The shipped translation table against the game itself: every pair loads (an English text with the
// German's placeholders in the same order), no English text is empty, and every text of the content
// records and every German text the program shows has its English entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/json_util.h"
#include "engine/core/record_reader.h"
#include "src/level/record_types.h"
#include "src/progression/lang.h"
#include "tests/ui/german_words.h"

namespace eld {
namespace {

engine::Json shipped_table() {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    const auto text = engine::content().read(Lang::TABLE_FILE);
    EXPECT_TRUE(text) << Lang::TABLE_FILE;
    auto json = text ? engine::parse_json(*text) : std::nullopt;
    EXPECT_TRUE(json && json->is_object()) << Lang::TABLE_FILE << " is not a JSON object";
    return json && json->is_object() ? *json : engine::Json::object();
}

std::string listing(const std::set<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += "\n  \"" + t + "\"";
    return out;
}

TEST(LangTable, EveryPairLoadsWithItsPlaceholdersAndHasEnglish) {
    const engine::Json table = shipped_table();
    std::set<std::string> empty;
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it.value().is_string() && it.value().get<std::string>().empty()) empty.insert(it.key());
    EXPECT_TRUE(empty.empty()) << "without English:" << listing(empty);

    Lang::reset();
    Lang::use("en");
    std::string problems;
    for (const std::string& p : Lang::table_problems()) problems += "\n  " + p;
    EXPECT_TRUE(Lang::table_problems().empty()) << problems;
    EXPECT_EQ(Lang::table_size(), table.size());
    Lang::reset();
}

// The German texts of every content record, lines split as the language splits them.
class GermanTexts : public engine::TextFields {
public:
    std::set<std::string> texts;
    void text(std::string& field) override {
        if (!field.empty()) texts.insert(field);
    }
    void lines(std::vector<std::string>& lines) override {
        for (const std::string& line : lines) {
            const size_t first = line.find('|');
            const size_t second = first == std::string::npos ? first : line.find('|', first + 1);
            if (first == std::string::npos)
                texts.insert(line);
            else if (second != std::string::npos && second + 1 < line.size())
                texts.insert(line.substr(second + 1));
        }
    }
};

TEST(LangTable, EveryTextOfTheContentRecordsHasAnEnglishEntry) {
    const engine::Json table = shipped_table();
    Lang::reset();
    register_record_types();
    engine::clear_record_caches();
    GermanTexts german;
    int records = 0;
    for (const std::string& file : engine::content().list_files(Lang::DATA_FOLDER)) {
        if (!file.ends_with(".json")) continue;
        const std::string path = file.substr(0, file.size() - 5);
        if (const auto* texts = engine::RecordRegistry::texts(path); texts && (*texts)(path, german)) ++records;
    }
    EXPECT_GT(records, 150);
    std::set<std::string> missing;
    for (const std::string& t : german.texts)
        if (!table.contains(t)) missing.insert(t);
    EXPECT_TRUE(missing.empty()) << missing.size() << " content texts without an entry:" << listing(missing);
    engine::clear_record_caches();
}

// Lines that only speak to developers (content problems, logs, replay and save diagnostics) stay
// English and are not shown to the player.
bool diagnostic_line(const std::string& line) {
    static const std::regex DIAGNOSTIC(
        R"(^\s*//|problem\(|report\(|printf|fail\(|_at\(|last_problem|log_problem|_refuse\(|std::cerr|#include)");
    return std::regex_search(line, DIAGNOSTIC);
}

// The text of a string literal (or of adjacent ones, which the compiler joins) as the program sees it.
std::string unescape(const std::string& literal) {
    std::string out;
    for (size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\' || i + 1 >= literal.size()) {
            out += literal[i];
            continue;
        }
        const char c = literal[++i];
        if (c == 'n') {
            out += '\n';
        } else if (c == 'u' && i + 4 < literal.size()) {
            const unsigned cp = unsigned(std::stoul(literal.substr(i + 1, 4), nullptr, 16));
            i += 4;
            if (cp < 0x80) {
                out += char(cp);
            } else if (cp < 0x800) {
                out += char(0xC0 | (cp >> 6));
                out += char(0x80 | (cp & 0x3F));
            } else {
                out += char(0xE0 | (cp >> 12));
                out += char(0x80 | ((cp >> 6) & 0x3F));
                out += char(0x80 | (cp & 0x3F));
            }
        } else {
            out += c;
        }
    }
    return out;
}

TEST(LangTable, EveryGermanTextOfTheProgramHasAnEnglishEntry) {
    const engine::Json table = shipped_table();
    const test::GermanWords words(table);
    // One literal, or several joined by nothing but white space.
    static const std::regex LITERALS(R"re("(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*)re");
    static const std::regex PIECE(R"re("((?:[^"\\\n]|\\.)*)")re");
    static const std::regex COMMON_GERMAN(
        R"(\b(der|die|das|und|nicht|mit|auf|zum|zur|ein|eine|ist|wird|kein|keine|noch|nur|hier|alle)\b)");
    // Record ids ("sprengpfeil") name content files and are never shown; nor are record paths.
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(ELD_SOURCE_DIR) + "/data"))
        ids.insert(entry.path().stem().string());
    std::set<std::string> missing;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(ELD_SOURCE_DIR) + "/src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string code, line;
        std::vector<int> line_of;  // the source line of each kept line
        for (int n = 1; std::getline(in, line); ++n) {
            if (diagnostic_line(line)) continue;
            code += line + "\n";
            line_of.push_back(n);
        }
        for (std::sregex_iterator it(code.begin(), code.end(), LITERALS), end; it != end; ++it) {
            const std::string joined = it->str();
            std::string text;
            for (std::sregex_iterator p(joined.begin(), joined.end(), PIECE); p != end; ++p) text += (*p)[1].str();
            text = unescape(text);
            const bool path = text.find('/') != std::string::npos && text.find(' ') == std::string::npos;
            const bool german = !words.german_word(text).empty() || std::regex_search(text, COMMON_GERMAN);
            if (!german || path || ids.count(text) || table.contains(text)) continue;
            const auto at = std::count(code.begin(), code.begin() + it->position(), '\n');
            missing.insert(entry.path().filename().string() + ":" + std::to_string(line_of[size_t(at)]) + ": " + text);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " German texts of the program without an entry:" << listing(missing);
}

}  // namespace
}  // namespace eld
