/*
 * Stores configuration values by section and key and converts them to and from text. Entries stay
 * in vectors in the order they were added; beside each vector a hash table of slots holds entry
 * index + 1, or 0 for free. A change to a vector's length must therefore update its slots as well.
 * load() parses a file or tries to move a damaged one aside, and save() writes what serialize()
 * makes.
 */
#include "engine/core/cfg_file.h"

#include <filesystem>

#include "engine/core/clock.h"
#include "engine/core/user_files.h"

namespace eld::engine {
namespace fs = std::filesystem;

// The allowed set leaves out '=', brackets, ';', '#', blanks and line breaks, so a name that
// passes reads back from the file as it was written.
bool CfgFile::is_valid_name(std::string_view name) {
    if (name.empty() || name.size() > 256) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  c == '.' || c == '/' || c == ':';
        if (!ok) return false;
    }
    return true;
}

namespace {

// The slot of a name: where it is, or the free slot where it would go. name_of(i) is the name of
// entry i; slots must not be empty.
template <class NameOf>
size_t probe(const std::vector<uint32_t>& slots, std::string_view name, const NameOf& name_of) {
    // The slot count is a power of two, so the mask wraps the index: with 8 slots a hash of 15
    // starts at 7 and goes on at 0. An unknown name ends the loop only at a free slot, which the
    // half-full limit ensures.
    const size_t mask = slots.size() - 1;
    for (size_t i = std::hash<std::string_view>{}(name)&mask;; i = (i + 1) & mask)
        if (slots[i] == 0 || name_of(slots[i] - 1) == name) return i;
}

// Fills the slots afresh for `count` entries, at most half of them in use.
template <class NameOf>
void rebuild(std::vector<uint32_t>& slots, size_t count, const NameOf& name_of) {
    size_t n = 8;
    while (n < count * 2) n *= 2;
    slots.assign(n, 0);
    for (size_t e = 0; e < count; ++e) slots[probe(slots, name_of(e), name_of)] = static_cast<uint32_t>(e + 1);
}

// Position of a name, or -1.
template <class NameOf>
ptrdiff_t position(const std::vector<uint32_t>& slots, std::string_view name, const NameOf& name_of) {
    // Before the first entry there are no slots, and probe() would have nothing to index.
    if (slots.empty()) return -1;
    return static_cast<ptrdiff_t>(slots[probe(slots, name, name_of)]) - 1;
}

// Enters the last of `count` entries (just appended).
template <class NameOf>
void add_last(std::vector<uint32_t>& slots, size_t count, const NameOf& name_of) {
    // Also covers the first entry, when slots is still empty. A fifth entry in 8 slots gives 10 >
    // 8 and leads to 16. The entry must be in its vector already, as name_of reads it there.
    if (count * 2 > slots.size())
        rebuild(slots, count, name_of);
    else
        slots[probe(slots, name_of(count - 1), name_of)] = static_cast<uint32_t>(count);
}

}  // namespace

// The pointer leads into entries and must not be kept across a change to the contents.
const CfgValue* CfgFile::Section::find(std::string_view key) const {
    auto name_of = [this](size_t i) -> std::string_view { return entries[i].first; };
    ptrdiff_t at = position(slots, key, name_of);
    return at < 0 ? nullptr : &entries[static_cast<size_t>(at)].second;
}

void CfgFile::Section::put(std::string_view key, CfgValue value) {
    auto name_of = [this](size_t i) -> std::string_view { return entries[i].first; };
    if (ptrdiff_t at = position(slots, key, name_of); at >= 0) {
        entries[static_cast<size_t>(at)].second = std::move(value);
        return;
    }
    entries.emplace_back(std::string(key), std::move(value));
    add_last(slots, entries.size(), name_of);
}

void CfgFile::clear() {
    _sections.clear();
    _section_slots.clear();
}

const CfgFile::Section* CfgFile::_find(std::string_view name) const {
    auto name_of = [this](size_t i) -> std::string_view { return _sections[i].name; };
    ptrdiff_t at = position(_section_slots, name, name_of);
    return at < 0 ? nullptr : &_sections[static_cast<size_t>(at)];
}

CfgFile::Section& CfgFile::_find_or_add(std::string_view name) {
    auto name_of = [this](size_t i) -> std::string_view { return _sections[i].name; };
    if (ptrdiff_t at = position(_section_slots, name, name_of); at >= 0) return _sections[static_cast<size_t>(at)];
    _sections.push_back({std::string(name), {}, {}});
    add_last(_section_slots, _sections.size(), name_of);
    return _sections.back();
}

const CfgValue& CfgFile::get(std::string_view section, std::string_view key) const {
    // One shared default value stands for whatever is missing, so a reference can be returned;
    // has() tells a missing key from a stored default.
    static const CfgValue NONE;
    if (const Section* s = _find(section))
        if (const CfgValue* v = s->find(key)) return *v;
    return NONE;
}

bool CfgFile::has(std::string_view section, std::string_view key) const {
    const Section* s = _find(section);
    return s && s->find(key);
}

bool CfgFile::set(std::string_view section, std::string_view key, CfgValue value) {
    // Both names are checked before the section is looked up, so a refused call does not leave an
    // empty section behind.
    if (!is_valid_name(section) || !is_valid_name(key)) return false;
    _find_or_add(section).put(key, std::move(value));
    return true;
}

// Erasing shifts the later entries, so the slots are filled afresh (erasing is rare; reading is not).
bool CfgFile::erase(std::string_view section, std::string_view key) {
    auto section_of = [this](size_t i) -> std::string_view { return _sections[i].name; };
    ptrdiff_t s_at = position(_section_slots, section, section_of);
    if (s_at < 0) return false;
    Section& s = _sections[static_cast<size_t>(s_at)];
    auto name_of = [&s](size_t i) -> std::string_view { return s.entries[i].first; };
    ptrdiff_t at = position(s.slots, key, name_of);
    if (at < 0) return false;
    s.entries.erase(s.entries.begin() + at);
    // Clearing the one slot would not do: later indexes have shifted, and a gap would end probe()
    // early for names placed beyond it. The section itself stays, even when empty.
    rebuild(s.slots, s.entries.size(), name_of);
    return true;
}

bool CfgFile::erase_section(std::string_view section) {
    auto name_of = [this](size_t i) -> std::string_view { return _sections[i].name; };
    ptrdiff_t at = position(_section_slots, section, name_of);
    if (at < 0) return false;
    _sections.erase(_sections.begin() + at);
    // Only the section slots are refilled; each section's own slots index its own entries and move
    // along with it.
    rebuild(_section_slots, _sections.size(), name_of);
    return true;
}

bool CfgFile::has_section(std::string_view section) const { return _find(section) != nullptr; }

std::vector<std::string> CfgFile::sections() const {
    std::vector<std::string> out;
    for (const auto& s : _sections) out.push_back(s.name);
    return out;
}

std::vector<std::string> CfgFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = _find(section))
        for (const auto& e : s->entries) out.push_back(e.first);
    return out;
}

namespace {
// Files we write start with this line and end with "; end <bytes before that line>", so a file cut
// short anywhere (even at a line boundary) is recognised as damaged. Files without the header line
// (written by hand) are read without that check.
constexpr std::string_view HEADER = "; eldspire-cfg 1\n";
constexpr std::string_view END_MARK = "; end ";

// The number must equal the offset at which the last line starts. With no sections, the 17-byte
// header is followed by "; end 17", so start and n are both 17. After an edit that changes the
// length, parse() refuses the file unless the number is corrected or the header line removed.
bool has_intact_end(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    size_t start = text.rfind('\n');
    start = start == std::string_view::npos ? 0 : start + 1;
    std::string_view last = text.substr(start);
    if (last.substr(0, END_MARK.size()) != END_MARK) return false;
    std::string_view digits = last.substr(END_MARK.size());
    if (digits.empty() || digits.size() > 18) return false;
    size_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    return n == start;
}
}  // namespace

// All or nothing: old contents go first, and a failure at any line clears what was read before it.
// Header and end line start with ';' and are passed over as comments.
bool CfgFile::parse(std::string_view text, std::string* problem) {
    clear();
    auto fail = [&](size_t line_no, const char* why) {
        clear();
        if (problem) *problem = line_no ? "line " + std::to_string(line_no) + ": " + why : std::string(why);
        return false;
    };
    if (text.substr(0, HEADER.size()) == HEADER && !has_intact_end(text)) return fail(0, "file is cut short");
    Section* current = nullptr;
    size_t pos = 0, line_no = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') return fail(line_no, "unterminated section header");
            std::string_view name = line.substr(1, line.size() - 2);
            if (!is_valid_name(name)) return fail(line_no, "bad section name");
            // A repeated header continues the earlier section, and a repeated key replaces its
            // value. The pointer is renewed here, the one place in the loop where _sections can
            // grow, so it does not go stale.
            current = &_find_or_add(name);
            continue;
        }
        // Only the first '=' splits, so in a=b=c the value text is b=c.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail(line_no, "line is neither a section nor key=value");
        if (!current) return fail(line_no, "key before any section");
        std::string_view key = line.substr(0, eq);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
        if (!is_valid_name(key)) return fail(line_no, "bad key name");
        auto value = CfgValue::parse(line.substr(eq + 1));
        if (!value) return fail(line_no, "value cannot be read");
        current->put(key, std::move(*value));
    }
    return true;
}

std::string CfgFile::serialize() const {
    std::string out(HEADER);
    for (const auto& s : _sections) {
        if (out.size() > HEADER.size()) out += '\n';
        out += '[';
        out += s.name;
        out += "]\n";
        for (const auto& [k, v] : s.entries) {
            out += k;
            out += '=';
            v.append_text(out);
            out += '\n';
        }
    }
    // Measured before the end line is added, which makes it the offset has_intact_end() compares
    // with.
    size_t body = out.size();
    out += END_MARK;
    out += std::to_string(body);
    out += '\n';
    return out;
}

CfgFile::LoadResult CfgFile::load(const std::string& path) {
    clear();
    _kept_aside.clear();
    _problem.clear();
    std::error_code ec;
    if (!fs::exists(path, ec)) return LoadResult::MISSING;
    auto text = fs_util::read_file(path);
    std::string problem;
    if (text && text->find('\0') == std::string::npos && parse(*text, &problem)) return LoadResult::LOADED;
    // parse() is not run on text with a zero byte and gives a reason whenever it fails, so an
    // empty problem here means binary data.
    _problem = text ? (problem.empty() ? "binary data" : problem) : "cannot be read";
    // Keep the damaged file for the player (and for us); never let the next save replace it.
    std::string aside = path + ".bad-" + std::to_string(wall_time());
    // A second damaged file within the same second gets -1, then -2, so an earlier copy is not
    // overwritten.
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path + ".bad-" + std::to_string(wall_time()) + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    // Stays empty when the rename failed and the file is still at its old path.
    if (!ec) _kept_aside = aside;
    clear();
    return LoadResult::DAMAGED;
}

bool CfgFile::save(const std::string& path) const {
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    return fs_util::write_file_atomic(path, serialize());
}

}  // namespace eld::engine
