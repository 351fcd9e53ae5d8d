/*
 * Switches the program between its German source texts and English by moving one table and
 * rewriting loaded records in place. Lang::use() loads the table on its first call, hands it to
 * the translation service for English or takes it back for German, then rewrites the remembered
 * text slots. The slots are gathered at the first switch to English by walking the data folder,
 * and a hook adds records that load afterwards. One shared State keeps the German originals, so a
 * switch starts from them and not from the text currently shown.
 */
#include "src/progression/lang.h"

#include <cstdio>
#include <memory>
#include <set>
#include <unordered_set>

#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/json_util.h"
#include "engine/core/record_reader.h"
#include "engine/core/translation.h"
#include "src/progression/settings.h"

namespace eld {
namespace {

using engine::Translation;

// The placeholders of a text in order: "%d", "%s", "%.1f", …; "%%" is a plain percent sign.
std::vector<std::string> placeholders(std::string_view text) {
    // A percent sign without a conversion letter behind it counts as plain text: "+50 % Runen"
    // yields nothing, and "+%d %%" yields just "%d".
    std::vector<std::string> out;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (text[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && (std::string_view("-+#0123456789.").find(text[j]) != std::string_view::npos)) ++j;
        if (j < text.size() && std::string_view("sdifgxcu").find(text[j]) != std::string_view::npos) {
            out.emplace_back(text.substr(i, j - i + 1));
            i = j;
        }
    }
    return out;
}

// A German text remembered where a record holds it.
struct TextSlot {
    // Points into a record, so it is valid only as long as State::records keeps that record alive.
    std::string* field;
    std::string german;
};
struct LinesSlot {
    std::vector<std::string>* lines;
    std::vector<std::string> german;
};

struct State {
    std::string active;
    // The source language until the platform tells the device's.
    std::string device = "de";
    bool table_loaded = false;
    // The English table while German is active; inside the translation service while English is.
    Translation::Table table;
    // Kept apart from the table, which is empty here while the translation service holds it.
    size_t table_size = 0;
    std::vector<std::string> problems;
    bool collected = false;
    // Owning the noted records keeps the slot pointers valid. It also stops a freed address from
    // being reused, which `seen` would mistake for a record already noted.
    std::vector<std::shared_ptr<void>> records;
    std::unordered_set<const void*> seen;
    std::vector<TextSlot> texts;
    std::vector<LinesSlot> lines;
};

State& state() {
    static State s;
    return s;
}

void skip_entry(State& s, const std::string& key, const std::string& why) {
    std::string problem = "\"" + key + "\": " + why;
    std::fprintf(stderr, "eldspire: translation: %s: %s\n", Lang::TABLE_FILE, problem.c_str());
    engine::ContentProblems::report(Lang::TABLE_FILE, key, why);
    s.problems.push_back(std::move(problem));
}

void load_table(State& s) {
    // Set before reading, so a missing or broken table is not tried again until reset().
    s.table_loaded = true;
    auto text = engine::content().read(Lang::TABLE_FILE);
    if (!text) return;
    std::string why;
    auto json = engine::parse_json(*text, &why);
    if (!json || !json->is_object()) {
        skip_entry(s, "", json ? "the table is not a JSON object: every text stays German" : why);
        return;
    }
    for (auto it = json->begin(); it != json->end(); ++it) {
        const std::string& key = it.key();
        if (!it.value().is_string()) {
            skip_entry(s, key, "the English text is not a text");
            continue;
        }
        std::string english = it.value().get<std::string>();
        // An empty English text is left out without a report, and the German one shows.
        if (english.empty()) continue;
        // Compared in order, because values are filled in by position: "%s: %d" against "%d: %s"
        // is refused.
        if (placeholders(key) != placeholders(english)) {
            skip_entry(s, key, "the English text's placeholders differ from the German's");
            continue;
        }
        s.table.emplace(key, std::move(english));
    }
    s.table_size = s.table.size();
}

// Returns the argument itself on a miss, so the argument must outlive the result and a caller can
// tell a miss by its address.
const std::string& english_of(const State& s, const std::string& german) {
    // While English is on, the table sits in the translation service.
    const std::string* hit = Translation::find(german);
    if (!hit) {
        auto it = s.table.find(german);
        if (it != s.table.end()) hit = &it->second;
    }
    return hit ? *hit : german;
}

// "speaker|mood|text" has only its text looked up; a line without bars as a whole; one bar stays.
std::string english_line(const State& s, const std::string& line) {
    const size_t first = line.find('|');
    if (first == std::string::npos) return english_of(s, line);
    const size_t second = line.find('|', first + 1);
    if (second == std::string::npos) return line;
    const std::string text = line.substr(second + 1);
    const std::string& english = english_of(s, text);
    // The same address means that no translation was found.
    if (&english == &text) return line;
    // For "Mia|froh|Hallo" the second bar is at index 8, so the first 9 characters, "Mia|froh|",
    // stay as they are and only "Hallo" is replaced.
    return line.substr(0, second + 1) + english;
}

// Notes the German texts of one record (each record once) so they can be swapped and restored.
class Collector : public engine::TextFields {
public:
    explicit Collector(State& s) : _s(s) {}
    void text(std::string& field) override {
        // A field visited twice gets one slot; empty texts have nothing to translate.
        if (field.empty() || !_fields.insert(&field).second) return;
        _s.texts.push_back({&field, field});
    }
    void lines(std::vector<std::string>& lines) override {
        if (lines.empty() || !_fields.insert(&lines).second) return;
        _s.lines.push_back({&lines, lines});
    }

private:
    State& _s;
    std::set<const void*> _fields;
};

void apply_slot(const State& s, bool english, TextSlot& slot) {
    *slot.field = english ? english_of(s, slot.german) : slot.german;
}

void apply_slot(const State& s, bool english, LinesSlot& slot) {
    std::vector<std::string>& lines = *slot.lines;
    lines.resize(slot.german.size());
    for (size_t i = 0; i < slot.german.size(); ++i)
        lines[i] = english ? english_line(s, slot.german[i]) : slot.german[i];
}

void remember(State& s, std::shared_ptr<void> record, engine::detail::VisitTexts visit, bool apply) {
    if (!record || !s.seen.insert(record.get()).second) return;
    // Only slots added by this visit are rewritten below; the earlier ones already show the active
    // language.
    const size_t texts_from = s.texts.size();
    const size_t lines_from = s.lines.size();
    Collector collector(s);
    visit(record.get(), collector);
    s.records.push_back(std::move(record));
    if (!apply) return;
    const bool english = s.active == "en";
    for (size_t i = texts_from; i < s.texts.size(); ++i) apply_slot(s, english, s.texts[i]);
    for (size_t i = lines_from; i < s.lines.size(); ++i) apply_slot(s, english, s.lines[i]);
}

// Every record under the data folder is loaded and remembered; records loaded later (a content
// pack mounted, caches cleared) are remembered as they load, in the language then active.
void collect(State& s) {
    s.collected = true;
    for (const std::string& file : engine::content().list_files(Lang::DATA_FOLDER)) {
        constexpr std::string_view EXT = ".json";
        // The suffix is cut because the registry and the loader take paths without it. A name that
        // is nothing but ".json" is passed over.
        if (file.size() <= EXT.size() || file.compare(file.size() - EXT.size(), EXT.size(), EXT) != 0) continue;
        const std::string path = file.substr(0, file.size() - EXT.size());
        const auto* texts = engine::RecordRegistry::texts(path);
        if (!texts) continue;
        // This walk only notes texts. The swap follows in apply_data_texts(), so the collector
        // still reads the German here.
        Collector collector(s);
        std::shared_ptr<void> record = (*texts)(path, collector);
        if (record && s.seen.insert(record.get()).second) s.records.push_back(std::move(record));
    }
    engine::detail::loaded_texts_hook() = [](std::shared_ptr<void> record, engine::detail::VisitTexts visit) {
        remember(state(), std::move(record), visit, true);
    };
}

void apply_data_texts(State& s) {
    const bool english = s.active == "en";
    if (!s.collected) {
        // With nothing collected no record has been swapped yet, so a run that stays German never
        // walks the data folder.
        if (!english) return;
        collect(s);
    }
    for (TextSlot& slot : s.texts) apply_slot(s, english, slot);
    for (LinesSlot& slot : s.lines) apply_slot(s, english, slot);
}

}  // namespace

std::string Lang::current() {
    const std::string stored = Settings::lang();
    if (stored == "de" || stored == "en") return stored;
    return state().device == "de" ? "de" : "en";
}

void Lang::set_lang(const std::string& code) {
    // setup() reads the stored value back through current(), so a code other than "de" or "en"
    // ends in the device's language.
    Settings::set_setting("lang", engine::CfgValue(code));
    setup();
}

void Lang::setup() { use(current()); }

void Lang::use(const std::string& code) {
    State& s = state();
    if (!s.table_loaded) load_table(s);
    const bool english = code == "en";
    // The table has one holder at a time, and it must change hands before the records are
    // rewritten. With an empty table the service stays inactive, and texts remain German although
    // active() says "en".
    if (english && !Translation::active() && !s.table.empty()) {
        Translation::set_table(std::move(s.table), ',', '.');
        // A moved-from table has an unspecified content; clearing makes it surely empty for the
        // lookups in english_of().
        s.table.clear();
    } else if (!english && Translation::active()) {
        s.table = Translation::take_table();
    }
    // Repeated calls with the active code, as from each setup(), end here without touching the
    // records.
    if (s.active == code) return;
    s.active = code;
    apply_data_texts(s);
}

const std::string& Lang::active() { return state().active; }

std::string Lang::t(std::string_view text) { return Translation::t(text); }

// Takes effect at the next setup(), and only when neither "de" nor "en" is stored.
void Lang::set_device_language(std::string code) { state().device = std::move(code); }

const std::vector<std::string>& Lang::table_problems() { return state().problems; }

size_t Lang::table_size() { return state().table_size; }

void Lang::reset() {
    State& s = state();
    // The German goes back into the records first: others may still hold them, and the originals
    // are lost once the state is replaced.
    if (s.active == "en") {
        s.active = "de";
        apply_data_texts(s);
    }
    if (Translation::active()) Translation::take_table();
    // Left in place, the hook would go on filling the fresh state with newly loaded records.
    engine::detail::loaded_texts_hook() = nullptr;
    // The device language comes from the platform, not from a switch, so it outlives the reset.
    const std::string device = s.device;
    s = State();
    s.device = device;
}

}  // namespace eld
