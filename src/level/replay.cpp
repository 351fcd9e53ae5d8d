// Index: verbs · writing · reading (header, steps) · content version.
#include "src/level/replay.h"

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/content_overlay.h"
#include "engine/core/state_hasher.h"

namespace eld {

namespace {

// One row ties an input kind to its word in the file and to the shape of its arguments. to_text
// and parse both walk args letter by letter, so the two directions cannot disagree about the
// order. A new letter needs a branch in both loops: without one, the writer adds nothing and the
// reader consumes nothing. "spell" with "dpv" makes a line of seven words: step, verb, id, three
// reals and a number.
struct Verb {
    ReplayAction::Kind kind;
    const char* name;
    // What follows the verb: 'd' a definition path (or id), 'c' a cell, 't' a tower (or trap), 'v' a
    // number, 'p' a ground point and a distance (three reals, written exactly), 'f' a distance.
    const char* args;
};

// Sized by its entries, so a new verb is one line.
constexpr auto VERBS = std::to_array<Verb>({
    {ReplayAction::BUILD, "build", "dc"},
    {ReplayAction::WAVE, "wave", ""},
    {ReplayAction::UPGRADE, "upgrade", "t"},
    {ReplayAction::SELL, "sell", "t"},
    {ReplayAction::REPAIR, "repair", "t"},
    {ReplayAction::TARGETING, "targeting", "t"},
    {ReplayAction::PICK_UP, "pick_up", "t"},
    {ReplayAction::PUT_DOWN, "put_down", "c"},
    {ReplayAction::CITADEL, "citadel", ""},
    {ReplayAction::CLEAR_RUIN, "clear_ruin", "c"},
    {ReplayAction::CLEAR_OBSTACLE, "clear_obstacle", "c"},
    {ReplayAction::SPEED, "speed", "v"},
    {ReplayAction::PAUSE, "pause", "v"},
    {ReplayAction::SPELL, "spell", "dpv"},
    {ReplayAction::FUSE, "fuse", "tv"},
    {ReplayAction::TRAP, "trap", "dvf"},
    {ReplayAction::TRAP_UPGRADE, "trap_upgrade", "t"},
    {ReplayAction::TRAP_SELL, "trap_sell", "t"},
    {ReplayAction::TRAP_REPAIR, "trap_repair", "t"},
    {ReplayAction::TRAP_PICK_UP, "trap_pick_up", "t"},
    {ReplayAction::TRAP_PUT_DOWN, "trap_put_down", "vf"},
});

// Gives null for a kind that has no row in the table; to_text leaves such an input out.
const Verb* verb_of(ReplayAction::Kind kind) {
    for (const Verb& v : VERBS)
        if (v.kind == kind) return &v;
    return nullptr;
}

// Compares the whole word and its case, so "pick" does not find "pick_up". Null makes parse refuse
// the line.
const Verb* verb_named(std::string_view name) {
    for (const Verb& v : VERBS)
        if (name == v.name) return &v;
    return nullptr;
}

// A real as hexadecimal floating point, which reads back to the same bits.
std::string exact(float value) {
    char buf[48];
    // Widening a float to double loses nothing, so the printed digits are those of the float
    // itself. 1.5 can come out as 0x1.8p+0.
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(value));
    return buf;
}

// Reads what exact wrote. strtod takes hexadecimal as well as decimal reals, and a value that came
// from a float survives the trip through double and back unchanged.
bool to_real(std::string_view word, float& out) {
    const std::string text(word);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the whole word, so "1.5x" is refused. Infinity and
    // NaN, which strtod would accept as words, are refused too.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

std::string hex(uint64_t value) {
    char buf[24];
    // Padded with zeros to 16 digits because to_hash accepts no other length: 255 becomes
    // 00000000000000ff.
    std::snprintf(buf, sizeof buf, "%016" PRIx64, value);
    return buf;
}

// Splits at runs of blanks and tabs, so leading, trailing and doubled blanks give no empty words.
// The results are views into the caller's text and are valid only as long as that text is.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Reads a decimal whole number from lo to hi, both included. out is written only on success, so a
// caller's default survives a refusal.
bool to_int(std::string_view word, int64_t lo, int64_t hi, int64_t& out) {
    std::string text(word);
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll reports overflow only through errno and does not clear it, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The counterpart of the %.9g that to_text writes for an 'f' argument. It parses straight to
// float, so the decimal text is rounded once and not first to double and then to float.
bool to_float(std::string_view word, float& out) {
    std::string text(word);
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    if (errno != 0 || !end || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Takes exactly the form hex writes: 16 digits, lower case only. Sixteen digits of four bits fill
// a uint64_t, so the sum cannot overflow. For 00000000000000ff the last two rounds give 15, then
// 15 * 16 + 15 = 255.
bool to_hash(std::string_view word, uint64_t& out) {
    if (word.size() != 16) return false;
    uint64_t v = 0;
    for (char c : word) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<uint64_t>(d);
    }
    out = v;
    return true;
}

// A path word: something a record path can be, with no blanks or control characters.
bool is_path(std::string_view word) {
    // Bytes of 0x80 and above pass, since the cast to unsigned char keeps them from comparing as
    // negative. That lets UTF-8 names through.
    if (word.empty()) return false;
    for (char c : word)
        if (static_cast<unsigned char>(c) < 0x21) return false;
    return true;
}

// The cast comes before the shift because shifting a 32-bit int by 40 is undefined.
constexpr int64_t MAX_STEP = int64_t(1) << 40;
// Keeps a cell coordinate well inside int, so the cast in parse loses nothing. Whether the cell
// lies on the map is not tested while reading.
constexpr int64_t MAX_CELL = 100000;

}  // namespace

// ---- writing ----

std::string Replay::to_text() const {
    // Writes the form that parse reads: the magic line, the header, "steps", the merged inputs and
    // checks, then the end line. The line fields of inputs and checks are not written, because
    // parse sets them from where it finds each item.
    std::string out;
    auto line = [&](const std::string& text) {
        out += text;
        out += '\n';
    };
    line(MAGIC);
    line("content " + content);
    line("map " + map);
    line("difficulty " + difficulty);
    line("seed " + std::to_string(seed));
    line(std::string("endless ") + (endless ? "1" : "0"));
    line("waves " + std::to_string(max_waves));
    line("citadel " + citadel);
    line("wave_set " + wave_set);
    std::string list = "towers";
    // With no towers the line is the bare word "towers", which parse accepts as an empty list.
    for (const std::string& t : towers) list += " " + t;
    line(list);
    // Has to come before "steps", since parse knows research lines only in the header.
    for (const auto& [id, level] : research) line("research " + id + " " + std::to_string(level));
    line("steps");
    // Both lists must already ascend by step, as parse refuses a step lower than the one before
    // it. Inputs at 3 and 8 with checks at 5 and 8 come out as input 3, check 5, input 8, check 8.
    size_t a = 0, c = 0;
    // Inputs and checks merged by step; at one step the inputs come first (they were taken before it).
    while (a < actions.size() || c < checks.size()) {
        if (a < actions.size() && (c >= checks.size() || actions[a].step <= checks[c].step)) {
            const ReplayAction& act = actions[a++];
            const Verb* v = verb_of(act.kind);
            // The index has already moved on, so skipping an input without a verb still brings the
            // loop to its end.
            if (!v) continue;
            std::string text = std::to_string(act.step) + " " + v->name;
            // Each letter appends its own leading blank and words. A build at step 12 of "arrow"
            // on cell 4, 7 gives "12 build arrow 4 7".
            for (const char* p = v->args; *p; ++p) {
                if (*p == 'd') text += " " + act.data;
                if (*p == 'c') text += " " + std::to_string(act.cell.x) + " " + std::to_string(act.cell.y);
                if (*p == 't') text += " " + std::to_string(act.tower);
                if (*p == 'v') text += " " + std::to_string(act.value);
                if (*p == 'p') text += " " + exact(act.point.x) + " " + exact(act.point.y) + " " + exact(act.distance);
                if (*p == 'f') {
                    // Nine digits give every float back exactly.
                    char buf[32];
                    std::snprintf(buf, sizeof buf, " %.9g", static_cast<double>(act.amount));
                    text += buf;
                }
            }
            line(text);
        } else {
            // A check is certain to be left here: either the inputs are used up and the loop
            // condition holds through the checks, or the next check has a lower step than the next
            // input.
            const ReplayCheck& k = checks[c++];
            line(std::to_string(k.step) + " check " + std::to_string(k.wave) + " " + hex(k.hash));
        }
    }
    line(std::to_string(end_step) + " end " + hex(end_hash));
    return out;
}

// ---- reading ----

std::optional<Replay> Replay::parse(std::string_view text, const std::string& file, std::string& problem) {
    // Goes through the text once, line by line, moving from HEADER to STEPS at "steps" and to
    // ENDED at the end line. The first problem drops everything read so far, so a caller gets a
    // whole replay or none. problem is written only on failure.
    Replay r;
    int line_no = 0;
    // line_no is captured by reference, so a message names the line being read when it fails.
    // Returning nullopt lets each check fail in a single statement.
    auto fail = [&](const std::string& message) {
        problem = file + ":" + std::to_string(line_no) + ": " + message;
        return std::nullopt;
    };
    enum { HEADER, STEPS, ENDED } part = HEADER;
    // Each of these must appear exactly once, in any order. "research" is not among them because
    // it may be absent or repeated. seen runs parallel to this list by index.
    const std::array<const char*, 9> required = {"content", "map",     "difficulty", "seed",  "endless",
                                                 "waves",   "citadel", "wave_set",   "towers"};
    std::array<bool, 9> seen{};
    int64_t last_step = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        // A last line without a newline is still read; pos then lands past the end and the loop
        // stops.
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++line_no;
        // Accepts files whose line ends were turned into CRLF; otherwise the magic line would not
        // match and the last word of a line would carry the extra character.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // The number readers work on zero-terminated text and would take a zero byte inside a word
        // for its end, hiding whatever follows it.
        for (char ch : raw)
            if (ch == '\0') return fail("damaged: a zero byte");
        if (line_no == 1) {
            if (raw != MAGIC) return fail("not a replay file (it must start with \"" + std::string(MAGIC) + "\")");
            continue;
        }
        const auto w = words_of(raw);
        // Blank lines are skipped after they have been counted, so later messages still point at
        // the right place.
        if (w.empty()) continue;
        if (part == ENDED) return fail("text after the end line");
        if (part == HEADER) {
            if (w[0] == "steps") {
                if (w.size() != 1) return fail("\"steps\" stands alone on its line");
                for (size_t i = 0; i < required.size(); ++i)
                    if (!seen[i]) return fail(std::string("the header has no \"") + required[i] + "\" line");
                part = STEPS;
                continue;
            }
            if (w[0] == "research") {
                int64_t level = 0;
                if (w.size() != 3 || !is_path(w[1]) || !to_int(w[2], 1, 1000, level))
                    return fail("research wants an id and a level of 1 or more");
                r.research.emplace_back(std::string(w[1]), static_cast<int>(level));
                continue;
            }
            // The size of the list stands for "not found", as no real index can reach it.
            size_t key = required.size();
            for (size_t i = 0; i < required.size(); ++i)
                if (w[0] == required[i]) key = i;
            if (key == required.size()) return fail("unknown header line \"" + std::string(w[0]) + "\"");
            if (seen[key]) return fail("\"" + std::string(w[0]) + "\" given twice");
            seen[key] = true;
            // The header may come in any order and hold blank lines, so the real positions replace
            // the defaults for the messages prepare gives.
            if (w[0] == "content") r.content_line = line_no;
            if (w[0] == "map") r.map_line = line_no;
            if (w[0] == "difficulty") r.difficulty_line = line_no;
            int64_t n = 0;
            const std::string_view name = w[0];
            // Handled before the test for exactly one value, because this key takes any number of
            // words, none included.
            if (name == "towers") {
                for (size_t i = 1; i < w.size(); ++i) {
                    if (!is_path(w[i])) return fail("a tower path is malformed");
                    r.towers.emplace_back(w[i]);
                }
                continue;
            }
            if (w.size() != 2) return fail("\"" + std::string(name) + "\" wants exactly one value");
            if (name == "content") {
                r.content = std::string(w[1]);
            } else if (name == "map" || name == "difficulty" || name == "citadel" || name == "wave_set") {
                if (!is_path(w[1])) return fail("a malformed " + std::string(name));
                // Picks the member to fill by reference. The last arm needs no test of its own, as
                // the enclosing condition leaves only wave_set.
                std::string& field = name == "map"          ? r.map
                                     : name == "difficulty" ? r.difficulty
                                     : name == "citadel"    ? r.citadel
                                                            : r.wave_set;
                field = std::string(w[1]);
            } else if (name == "seed") {
                if (!to_int(w[1], 0, INT64_MAX, n)) return fail("the seed is not a whole number");
                r.seed = static_cast<uint64_t>(n);
            } else if (name == "endless") {
                if (!to_int(w[1], 0, 1, n)) return fail("endless is 0 or 1");
                r.endless = n == 1;
            } else if (name == "waves") {
                if (!to_int(w[1], 0, 100000, n)) return fail("waves is a count of 0 or more");
                r.max_waves = static_cast<int>(n);
            }
            continue;
        }
        // Steps: "<step> <verb> <arguments>".
        int64_t step = 0;
        if (w.size() < 2 || !to_int(w[0], 0, MAX_STEP, step)) return fail("a step line starts with its step number");
        // Equal steps are allowed, since several inputs can be taken between the same two steps.
        // The end line passes this test too, so it cannot lie before an input or a check.
        if (step < last_step)
            return fail("step " + std::to_string(step) + " comes after step " + std::to_string(last_step) +
                        " (out of order)");
        last_step = step;
        // "check" and "end" are matched before the verb table is asked, so no verb may take either
        // name.
        if (w[1] == "check") {
            int64_t wave = 0;
            ReplayCheck k;
            if (w.size() != 4 || !to_int(w[2], 0, 1000000, wave) || !to_hash(w[3], k.hash))
                return fail("a check wants a wave number and a 16-digit hash");
            k.step = step;
            k.wave = static_cast<int>(wave);
            k.line = line_no;
            r.checks.push_back(k);
            continue;
        }
        if (w[1] == "end") {
            if (w.size() != 3 || !to_hash(w[2], r.end_hash)) return fail("the end line wants a 16-digit hash");
            r.end_step = step;
            r.end_line = line_no;
            part = ENDED;
            continue;
        }
        const Verb* v = verb_named(w[1]);
        if (!v) return fail("unknown input \"" + std::string(w[1]) + "\"");
        ReplayAction act;
        act.step = step;
        act.kind = v->kind;
        act.line = line_no;
        // i is the next unread word; words 0 and 1 are the step and the verb. For "40 trap spikes
        // 2 12.5" with "dvf" it goes from 2 to 3, 4 and 5, which equals the word count.
        size_t i = 2;
        for (const char* p = v->args; *p; ++p) {
            int64_t a = 0, b = 0;
            if (*p == 'd') {
                if (i >= w.size() || !is_path(w[i])) return fail(std::string(v->name) + " wants a definition path");
                act.data = std::string(w[i++]);
            } else if (*p == 'c') {
                if (i + 1 >= w.size() || !to_int(w[i], -MAX_CELL, MAX_CELL, a) ||
                    !to_int(w[i + 1], -MAX_CELL, MAX_CELL, b))
                    return fail(std::string(v->name) + " wants a cell (column and row)");
                act.cell = {static_cast<int>(a), static_cast<int>(b)};
                i += 2;
            } else if (*p == 't') {
                // Only the range is tested. Whether the round has a tower or trap at this place is
                // known when the input is played.
                if (i >= w.size() || !to_int(w[i], 0, 1000000, a)) return fail(std::string(v->name) + " wants a tower");
                act.tower = static_cast<int>(a);
                ++i;
            } else if (*p == 'p') {
                float x = 0.0f, y = 0.0f, d = 0.0f;
                // The count is tested first, so the three words are read only when all of them
                // exist.
                if (i + 2 >= w.size() || !to_real(w[i], x) || !to_real(w[i + 1], y) || !to_real(w[i + 2], d))
                    return fail(std::string(v->name) + " wants a point and a distance");
                act.point = {x, y};
                act.distance = d;
                i += 3;
            } else if (*p == 'v') {
                if (i >= w.size() || !to_int(w[i], 0, 1000, a)) return fail(std::string(v->name) + " wants a number");
                act.value = static_cast<int>(a);
                ++i;
            } else if (*p == 'f') {
                float f = 0.0f;
                if (i >= w.size() || !to_float(w[i], f)) return fail(std::string(v->name) + " wants a distance");
                act.amount = f;
                ++i;
            }
        }
        // Every word must have been used by a letter; a surplus one means the line does not have
        // its verb's shape.
        if (i != w.size()) return fail("too much on this line for " + std::string(v->name));
        r.actions.push_back(std::move(act));
    }
    // Has to come before the header test, as empty text also leaves part at HEADER and would get
    // the less exact message.
    if (line_no == 0) return fail("empty file");
    if (part == HEADER) return fail("the replay ends in its header (cut short?)");
    // The end line is required so that a file cut off after a complete line is not taken for a
    // shorter round.
    if (part != ENDED) return fail("the replay ends without its end line (cut short?)");
    return r;
}

// ---- content version ----

std::string content_version() {
    // Feeds each file's name and then its bytes into one hash. With the name included, a renamed
    // file changes the input even when its bytes stay the same.
    engine::StateHasher h;
    for (const std::string& file : engine::content().list_files("data")) {
        h.add(file);
        const auto bytes = engine::content().read(file);
        // An unreadable file still adds a marker, so it is not passed over as if it had no
        // contents at all.
        h.add(bytes ? std::string_view(*bytes) : std::string_view("(unreadable)"));
    }
    return hex(h.value());
}

}  // namespace eld
