#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cfg_value.h"

namespace eld::engine {

// A sectioned key-value store in the progress.cfg notation:
//   [section]
//   key=value        (value in the typed notation of CfgValue)
// Blank lines and lines starting with ';' or '#' are ignored. Sections and keys keep their order.
class CfgFile {
public:
    enum class LoadResult { LOADED, MISSING, DAMAGED };

    // Reads a file. A file that cannot be parsed is renamed aside to "<path>.bad-<unix time>" (never
    // overwritten silently) and the store starts empty; so does a missing file.
    LoadResult load(const std::string& path);
    // Writes the whole store atomically (temporary file, sync, rename, folder sync).
    bool save(const std::string& path) const;

    // Replaces the content with parsed text; on a problem the store is left empty and false returned.
    bool parse(std::string_view text, std::string* problem = nullptr);
    std::string serialize() const;

    const CfgValue& get(std::string_view section, std::string_view key) const;
    bool has(std::string_view section, std::string_view key) const;
    // Section and key names are plain words (letters, digits, '_', '-', '.', '/', ':'); others are
    // refused with false, as a key with another name could not be read back.
    bool set(std::string_view section, std::string_view key, CfgValue value);
    bool erase(std::string_view section, std::string_view key);
    bool erase_section(std::string_view section);
    void clear();

    bool has_section(std::string_view section) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    // Typed shortcuts: the stored value, or the default when absent or of another type.
    int64_t get_int(std::string_view s, std::string_view k, int64_t d = 0) const { return get(s, k).as_int(d); }
    double get_real(std::string_view s, std::string_view k, double d = 0) const { return get(s, k).as_real(d); }
    bool get_bool(std::string_view s, std::string_view k, bool d = false) const { return get(s, k).as_bool(d); }
    std::string get_text(std::string_view s, std::string_view k, std::string d = "") const {
        return get(s, k).as_text(std::move(d));
    }

    // Where the last damaged file was put aside, empty when none.
    const std::string& kept_aside_path() const { return _kept_aside; }
    const std::string& load_problem() const { return _problem; }

    static bool is_valid_name(std::string_view name);

private:
    // Names are found through open-addressed slots: each holds 1 + the position of its entry in the
    // ordered vector (0 when free), so a lookup is a hash and a probe or two, never a scan.
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, CfgValue>> entries;
        std::vector<uint32_t> slots;
        const CfgValue* find(std::string_view key) const;
        void put(std::string_view key, CfgValue value);
    };
    std::vector<Section> _sections;
    std::vector<uint32_t> _section_slots;
    std::string _kept_aside;
    std::string _problem;

    const Section* _find(std::string_view name) const;
    Section& _find_or_add(std::string_view name);
};

}  // namespace eld::engine
