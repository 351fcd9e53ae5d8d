/*
 * Reads typed fields out of JSON records and reports content mistakes while loading goes on with
 * fallbacks. Each typed read passes through _find, which notes the key as known; when the reader
 * is destroyed, keys never noted are reported as unknown. Nested readers carry their file and key
 * path along, so a problem names its exact place. The rest supports whole records: loading a
 * file's JSON, shared lists of cache clearers and of records being loaded, and a registry that
 * picks a loader by folder.
 */
#include "engine/core/record_reader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/content_overlay.h"

namespace eld::engine {

// Keeps a pointer to the object, not a copy, so the JSON must outlive this reader and any nested
// reader taken from it.
RecordReader::RecordReader(const Json& object, std::string file, std::string key_path)
    : _object(&object), _file(std::move(file)), _path(std::move(key_path)) {}

RecordReader::RecordReader(RecordReader&& other) noexcept
    : _object(other._object),
      _file(std::move(other._file)),
      _path(std::move(other._path)),
      _known(std::move(other._known)),
      _active(other._active) {
    // Only one of the two may run the unknown-key check. The moved-from reader has lost its known
    // keys and would report every key when destroyed.
    other._active = false;
}

// The check runs at the end of the reader's life, so every optional key must have been read or
// ignored by then, even in branches that do not use its value.
RecordReader::~RecordReader() {
    if (!_active || !_object->is_object()) return;
    for (auto it = _object->begin(); it != _object->end(); ++it)
        if (!_known.count(it.key())) problem(it.key(), "unknown key");
}

// With the path "waves[1]" the key "count" becomes "waves[1].count"; at the top level the key
// stands alone.
std::string RecordReader::key_path(std::string_view key) const {
    return _path.empty() ? std::string(key) : _path + "." + std::string(key);
}

void RecordReader::problem(std::string_view key, std::string message) const {
    ContentProblems::report(_file, key_path(key), std::move(message));
}

void RecordReader::_wrong_type(std::string_view key, const char* expected) const {
    problem(key, std::string("wrong type, expected ") + expected);
}

// Does not note the key as known: a key that is only tested here is still reported as unknown.
bool RecordReader::has(std::string_view key) const { return json_member(*_object, key) != nullptr; }

void RecordReader::ignore(std::string_view key) { _known.emplace(key); }

// Notes the key even when it is absent, and treats JSON null as absent. Callers then return their
// fallback without a report, so only a present value of the wrong type is a problem.
const Json* RecordReader::_find(std::string_view key) {
    _known.emplace(key);
    const Json* v = json_member(*_object, key);
    return v && !v->is_null() ? v : nullptr;
}

double RecordReader::number(std::string_view key, double fallback) {
    const Json* v = _find(key);
    if (!v) return fallback;
    if (!v->is_number()) {
        _wrong_type(key, "a number");
        return fallback;
    }
    return v->get<double>();
}

// Whole floats are accepted: 5.0 gives 5, while 5.5 is reported. An integer such as 3000000000,
// beyond 32 bits, is reported as a wrong type instead of being cut down.
int RecordReader::integer(std::string_view key, int fallback) {
    const Json* v = _find(key);
    if (!v) return fallback;
    if (v->is_number_integer()) {
        int64_t i = v->get<int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int>(i);
    } else if (v->is_number_float()) {
        double d = v->get<double>();
        // The bound lies inside the range of int, which keeps the cast defined.
        if (d == std::floor(d) && std::fabs(d) < 2e9) return static_cast<int>(d);
    }
    _wrong_type(key, "an integer");
    return fallback;
}

bool RecordReader::boolean(std::string_view key, bool fallback) {
    const Json* v = _find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        _wrong_type(key, "true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string RecordReader::text(std::string_view key, std::string fallback) {
    const Json* v = _find(key);
    if (!v) return fallback;
    if (!v->is_string()) {
        _wrong_type(key, "a text");
        return fallback;
    }
    return v->get<std::string>();
}

// Checks the length and every item before writing, so on failure out and n are untouched. The out
// array needs room for max_n floats. Nothing is reported here; the caller does that, as it knows
// the expected shape and the item's key.
bool RecordReader::_read_floats(std::string_view key, const Json& v, float* out, size_t min_n, size_t max_n,
                                size_t& n) {
    if (!v.is_array() || v.size() < min_n || v.size() > max_n) return false;
    for (const auto& item : v)
        if (!item.is_number()) return false;
    n = v.size();
    for (size_t i = 0; i < n; ++i) out[i] = v[i].get<float>();
    (void)key;
    return true;
}

Vec2 RecordReader::vec2(std::string_view key, Vec2 fallback) {
    const Json* v = _find(key);
    if (!v) return fallback;
    float f[2];
    size_t n;
    if (!_read_floats(key, *v, f, 2, 2, n)) {
        _wrong_type(key, "[x, y]");
        return fallback;
    }
    return {f[0], f[1]};
}

Vec3 RecordReader::vec3(std::string_view key, Vec3 fallback) {
    const Json* v = _find(key);
    if (!v) return fallback;
    float f[3];
    size_t n;
    if (!_read_floats(key, *v, f, 3, 3, n)) {
        _wrong_type(key, "[x, y, z]");
        return fallback;
    }
    return {f[0], f[1], f[2]};
}

Cell RecordReader::cell(std::string_view key, Cell fallback) {
    const Json* v = _find(key);
    if (!v) return fallback;
    // The length is tested before the items are indexed. Unlike integer(), this refuses whole
    // floats, so [2.0, 3] is reported.
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number_integer() || !(*v)[1].is_number_integer()) {
        _wrong_type(key, "[column, row] of integers");
        return fallback;
    }
    return {(*v)[0].get<int>(), (*v)[1].get<int>()};
}

Color RecordReader::color(std::string_view key, Color fallback) {
    const Json* v = _find(key);
    if (!v) return fallback;
    // Alpha starts at 1 and is overwritten only when a fourth number is given, so [1, 0, 0] is
    // opaque red.
    float f[4] = {0, 0, 0, 1};
    size_t n;
    if (!_read_floats(key, *v, f, 3, 4, n)) {
        _wrong_type(key, "[r, g, b] or [r, g, b, a]");
        return fallback;
    }
    return {f[0], f[1], f[2], f[3]};
}

// A bad item is reported and left out, so later items move up: [1, "x", 3] gives 1 and 3, with the
// problem at index 1. The other flat lists below do the same; code that pairs items by index must
// allow for a shorter result.
std::vector<float> RecordReader::reals(std::string_view key) {
    std::vector<float> out;
    const Json* v = _find(key);
    if (!v) return out;
    if (!v->is_array()) {
        _wrong_type(key, "a list of numbers");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_number()) {
            _wrong_type(std::string(key) + "[" + std::to_string(i) + "]", "a number");
            continue;
        }
        out.push_back((*v)[i].get<float>());
    }
    return out;
}

std::vector<int> RecordReader::integers(std::string_view key) {
    std::vector<int> out;
    const Json* v = _find(key);
    if (!v) return out;
    if (!v->is_array()) {
        _wrong_type(key, "a list of integers");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_number_integer()) {
            _wrong_type(std::string(key) + "[" + std::to_string(i) + "]", "an integer");
            continue;
        }
        out.push_back((*v)[i].get<int>());
    }
    return out;
}

std::vector<std::string> RecordReader::texts(std::string_view key) {
    std::vector<std::string> out;
    const Json* v = _find(key);
    if (!v) return out;
    if (!v->is_array()) {
        _wrong_type(key, "a list of texts");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) {
            _wrong_type(std::string(key) + "[" + std::to_string(i) + "]", "a text");
            continue;
        }
        out.push_back((*v)[i].get<std::string>());
    }
    return out;
}

std::vector<Vec2> RecordReader::points(std::string_view key) {
    std::vector<Vec2> out;
    const Json* v = _find(key);
    if (!v) return out;
    if (!v->is_array()) {
        _wrong_type(key, "a list of [x, y]");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        // Declared inside the loop and filled only on success, so a refused point never reaches
        // the result.
        float f[2];
        size_t n;
        if (!_read_floats(key, (*v)[i], f, 2, 2, n)) {
            _wrong_type(std::string(key) + "[" + std::to_string(i) + "]", "[x, y]");
            continue;
        }
        out.emplace_back(f[0], f[1]);
    }
    return out;
}

std::vector<Vec3> RecordReader::vec3s(std::string_view key) {
    std::vector<Vec3> out;
    const Json* v = _find(key);
    if (!v) return out;
    if (!v->is_array()) {
        _wrong_type(key, "a list of [a, b, c]");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        float f[3];
        size_t n;
        if (!_read_floats(key, (*v)[i], f, 3, 3, n)) {
            _wrong_type(std::string(key) + "[" + std::to_string(i) + "]", "[a, b, c]");
            continue;
        }
        out.emplace_back(f[0], f[1], f[2]);
    }
    return out;
}

std::vector<std::vector<Vec2>> RecordReader::point_lists(std::string_view key) {
    std::vector<std::vector<Vec2>> out;
    const Json* v = _find(key);
    if (!v) return out;
    if (!v->is_array()) {
        _wrong_type(key, "a list of point lists");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        const Json& list = (*v)[i];
        std::string item_key = std::string(key) + "[" + std::to_string(i) + "]";
        if (!list.is_array()) {
            _wrong_type(item_key, "a list of [x, y]");
            // A bad inner list leaves an empty one in its place, so the outer indices still match
            // the file: [[[0, 0]], 5, [[1, 1]]] gives three lists with the second empty. Bad
            // points within a list are dropped instead.
            out.emplace_back();
            continue;
        }
        std::vector<Vec2> points;
        for (size_t j = 0; j < list.size(); ++j) {
            float f[2];
            size_t n;
            if (!_read_floats(item_key, list[j], f, 2, 2, n)) {
                _wrong_type(item_key + "[" + std::to_string(j) + "]", "[x, y]");
                continue;
            }
            points.emplace_back(f[0], f[1]);
        }
        out.push_back(std::move(points));
    }
    return out;
}

// The parent notes only this key; the keys inside are checked by the returned reader when it is
// destroyed. A value of the wrong type is reported and gives none, the same result as an absent
// one.
std::optional<RecordReader> RecordReader::object(std::string_view key) {
    const Json* v = _find(key);
    if (!v) return std::nullopt;
    if (!v->is_object()) {
        _wrong_type(key, "an object");
        return std::nullopt;
    }
    return RecordReader(*v, _file, key_path(key));
}

std::vector<RecordReader> RecordReader::objects(std::string_view key) {
    std::vector<RecordReader> out;
    const Json* v = _find(key);
    if (!v) return out;
    if (!v->is_array()) {
        _wrong_type(key, "a list of objects");
        return out;
    }
    out.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        std::string item_key = std::string(key) + "[" + std::to_string(i) + "]";
        if (!(*v)[i].is_object()) {
            _wrong_type(item_key, "an object");
            continue;
        }
        // The path keeps the index from the file, so problems still point to the right item after
        // earlier ones were skipped.
        out.emplace_back((*v)[i], _file, key_path(item_key));
    }
    return out;
}

// The way out for values of no fixed shape: the key counts as known, but its type is not checked,
// and absent or null gives a null pointer.
const Json* RecordReader::raw(std::string_view key) { return _find(key); }

std::string record_file(std::string_view path) {
    std::string file(path);
    // "towers/archer" becomes "towers/archer.json", and a path that already ends so is unchanged.
    // The size test guards the subtraction, which would wrap around for shorter text.
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    return file;
}

std::string RecordReader::ref_path(std::string_view key) {
    const Json* v = _find(key);
    if (!v) return {};
    if (!v->is_string()) {
        _wrong_type(key, "a record path (text)");
        return {};
    }
    std::string path = v->get<std::string>();
    // An unresolved reference is reported but still returned, as written and without an added
    // extension, so the caller must cope with a record that does not load.
    if (!content().exists(record_file(path))) problem(key, "unresolved reference \"" + path + "\"");
    return path;
}

namespace detail {

// A missing file gives none without a report, leaving that to the caller; malformed JSON or a top
// level that is not an object is reported against the file as a whole.
std::optional<Json> load_record_json(const std::string& file) {
    auto text = content().read(file);
    if (!text) return std::nullopt;
    std::string why;
    auto json = parse_json(*text, &why);
    if (!json) {
        ContentProblems::report(file, "", why);
        return std::nullopt;
    }
    if (!json->is_object()) {
        ContentProblems::report(file, "", "a record file must hold one JSON object");
        return std::nullopt;
    }
    return json;
}

// A function-local static exists from its first use, so registration works even during the
// start-up of another source file's globals.
std::vector<std::function<void()>>& cache_clears() {
    static std::vector<std::function<void()>> clears;
    return clears;
}

LoadedTextsHook& loaded_texts_hook() {
    static LoadedTextsHook hook;
    return hook;
}

void register_cache_clear(std::function<void()> clear) { cache_clears().push_back(std::move(clear)); }

std::vector<const void*>& records_loading() {
    static std::vector<const void*> loading;
    return loading;
}

}  // namespace detail

// Compares addresses, not contents, and a null record never counts as loading.
bool record_loading(const void* record) {
    const auto& loading = detail::records_loading();
    return record && std::find(loading.begin(), loading.end(), record) != loading.end();
}

// The callbacks stay registered, so each later call runs them again. A callback must not register
// another one, as growing the list would upset this loop.
void clear_record_caches() {
    for (auto& clear : detail::cache_clears()) clear();
}

namespace {
struct RegistryEntry {
    std::string folder;
    std::string type_name;
    RecordRegistry::LoadFn load;
    RecordRegistry::TextsFn texts;
};
std::vector<RegistryEntry>& registry() {
    static std::vector<RegistryEntry> entries;
    return entries;
}
// The longest matching folder wins: with "data" and "data/towers" registered, "data/towers/archer"
// gets the second. The slash test keeps "data/towers2/x" out of "data/towers", and the strict size
// test makes that index valid and excludes the folder itself.
const RegistryEntry* entry_for(std::string_view path) {
    const RegistryEntry* best = nullptr;
    for (const auto& e : registry()) {
        bool inside = path.size() > e.folder.size() && path.compare(0, e.folder.size(), e.folder) == 0 &&
                      path[e.folder.size()] == '/';
        if (inside && (!best || e.folder.size() > best->folder.size())) best = &e;
    }
    return best;
}
}  // namespace

// Trailing slashes are dropped first, so "data/towers/" and "data/towers" name the same entry.
// Adding a folder again replaces its entry, which keeps folders unique and the longest match
// unambiguous.
void RecordRegistry::add(std::string folder, std::string type_name, LoadFn load, TextsFn texts) {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    for (auto& e : registry())
        if (e.folder == folder) {
            e.type_name = std::move(type_name);
            e.load = std::move(load);
            e.texts = std::move(texts);
            return;
        }
    registry().push_back({std::move(folder), std::move(type_name), std::move(load), std::move(texts)});
}

// Only the best entry is asked: if it has no texts function the result is null, even when a parent
// folder has one.
const RecordRegistry::TextsFn* RecordRegistry::texts(std::string_view path) {
    const RegistryEntry* best = entry_for(path);
    return best && best->texts ? &best->texts : nullptr;
}

// The pointer leads into the registry's vector, so a later add() or clear() can leave it dangling;
// use it before either. When nothing matches, *type_name is left as it was.
const RecordRegistry::LoadFn* RecordRegistry::find(std::string_view path, std::string* type_name) {
    const RegistryEntry* best = entry_for(path);
    if (!best) return nullptr;
    if (type_name) *type_name = best->type_name;
    return &best->load;
}

void RecordRegistry::clear() { registry().clear(); }

}  // namespace eld::engine
