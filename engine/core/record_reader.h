#pragma once
// Index: RecordReader (walks one JSON object of a content record) · load_record<T> (the shared,
// cached loader by path) · RecordRegistry (which record type lives in which data folder).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/content_problems.h"
#include "engine/core/json_util.h"
#include "engine/core/math.h"
#include "engine/core/translation.h"

namespace eld::engine {

// Reads the fields of one JSON object. Every getter marks its key as known and returns the value,
// or the given default when the key is absent; a value of the wrong type is reported as a content
// problem (file: key path: problem) and also gives the default. When the reader goes away, every
// key of the object that no getter asked for is reported as unknown.
class RecordReader {
public:
    RecordReader(const Json& object, std::string file, std::string key_path = "");
    ~RecordReader();
    RecordReader(RecordReader&& other) noexcept;
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;
    RecordReader& operator=(RecordReader&&) = delete;

    const std::string& file() const { return _file; }
    bool has(std::string_view key) const;
    // Marks a key as known without reading it.
    void ignore(std::string_view key);

    double number(std::string_view key, double fallback);
    float real(std::string_view key, float fallback) { return static_cast<float>(number(key, fallback)); }
    int integer(std::string_view key, int fallback);
    bool boolean(std::string_view key, bool fallback);
    std::string text(std::string_view key, std::string fallback);
    Vec2 vec2(std::string_view key, Vec2 fallback);
    Vec3 vec3(std::string_view key, Vec3 fallback);
    Cell cell(std::string_view key, Cell fallback);
    // [r, g, b] or [r, g, b, a]; alpha defaults to 1.
    Color color(std::string_view key, Color fallback);

    std::vector<float> reals(std::string_view key);
    std::vector<int> integers(std::string_view key);
    std::vector<std::string> texts(std::string_view key);
    std::vector<Vec2> points(std::string_view key);
    std::vector<Vec3> vec3s(std::string_view key);
    std::vector<std::vector<Vec2>> point_lists(std::string_view key);

    // A nested object, or none when absent (or mistyped, which is reported).
    std::optional<RecordReader> object(std::string_view key);
    // An array of objects; items that are not objects are reported and skipped.
    std::vector<RecordReader> objects(std::string_view key);
    // The raw JSON value of a key (marked known), for record types with free-form parts.
    const Json* raw(std::string_view key);

    // A reference to another record by its path string; none when absent, and a reported problem
    // when the path does not resolve.
    template <class T>
    std::shared_ptr<T> ref(std::string_view key);
    template <class T>
    std::vector<std::shared_ptr<T>> refs(std::string_view key);
    // A reference kept as its path and resolved where it is used, for a record of a layer above the
    // reader's; empty when absent, and a reported problem when no record file lies at the path.
    std::string ref_path(std::string_view key);

    // Reports a problem at a key of this object (range checks of the record's own load).
    void problem(std::string_view key, std::string message) const;
    std::string key_path(std::string_view key) const;

private:
    const Json* _object;
    std::string _file;
    std::string _path;
    std::set<std::string, std::less<>> _known;
    bool _active = true;

    const Json* _find(std::string_view key);
    void _wrong_type(std::string_view key, const char* expected) const;
    bool _read_floats(std::string_view key, const Json& v, float* out, size_t min_n, size_t max_n, size_t& n);
};

// The file that holds the record at a path: "data/towers/archer" -> "data/towers/archer.json".
std::string record_file(std::string_view path);

// A record type whose texts the language swaps lists them in `void visit_texts(TextFields&)`.
template <class T>
concept HasTextFields = requires(T& record, TextFields& fields) {
    record.visit_texts(fields);
};

namespace detail {
std::optional<Json> load_record_json(const std::string& file);
// Told of every record with texts loaded while it is set (a language other than the source is on),
// with the function that shows the record's texts to a visitor.
using VisitTexts = void (*)(void* record, TextFields& fields);
using LoadedTextsHook = std::function<void(std::shared_ptr<void> record, VisitTexts visit)>;
LoadedTextsHook& loaded_texts_hook();
void register_cache_clear(std::function<void()> clear);
// The records whose fields are being read right now, the innermost last.
std::vector<const void*>& records_loading();
}  // namespace detail

// True while the record's own fields are being read: a reference to it from there (from itself or
// from a record it refers to) would close a loop of shared records that the caches could never free.
bool record_loading(const void* record);

// Loads the record at a path through the content overlay. Loading the same path twice yields the
// same shared record; a missing or malformed file yields none (the latter reported). The record type
// provides `void load(RecordReader&)`, reading its fields onto its defaults. A record is entered in
// the cache before its fields are read, so records that refer to each other resolve to one object.
template <class T>
std::shared_ptr<T> load_record(std::string_view path) {
    static std::map<std::string, std::shared_ptr<T>, std::less<>> cache;
    static const bool registered = (detail::register_cache_clear([] { cache.clear(); }), true);
    (void)registered;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string key(path);
    std::string file = record_file(path);
    auto json = detail::load_record_json(file);
    if (!json) {
        cache[key] = nullptr;
        return nullptr;
    }
    auto record = std::make_shared<T>();
    cache[key] = record;
    detail::records_loading().push_back(record.get());
    {
        RecordReader reader(*json, file);
        record->load(reader);
    }
    detail::records_loading().pop_back();
    if constexpr (HasTextFields<T>) {
        if (auto& hook = detail::loaded_texts_hook())
            hook(record, [](void* r, TextFields& fields) { static_cast<T*>(r)->visit_texts(fields); });
    }
    return record;
}

// Drops every cached record (tests, and a content pack mounted at run time).
void clear_record_caches();

// Which record type lives under which data folder, so that every content file can be checked.
class RecordRegistry {
public:
    using LoadFn = std::function<bool(const std::string& path)>;
    // Loads the record at a path, shows its texts to the visitor and hands it back (none when it
    // does not load), so the language can keep it while it holds its translated texts.
    using TextsFn = std::function<std::shared_ptr<void>(const std::string& path, TextFields& fields)>;
    static void add(std::string folder, std::string type_name, LoadFn load, TextsFn texts = {});
    template <class T>
    static void add(std::string folder, std::string type_name) {
        TextsFn texts;
        if constexpr (HasTextFields<T>) {
            texts = [](const std::string& p, TextFields& fields) -> std::shared_ptr<void> {
                auto record = load_record<T>(p);
                if (record) record->visit_texts(fields);
                return record;
            };
        }
        add(
            std::move(folder), std::move(type_name), [](const std::string& p) { return load_record<T>(p) != nullptr; },
            std::move(texts));
    }
    // The texts function of a record path's type (the same entry as `find`); null when it has none.
    static const TextsFn* texts(std::string_view path);
    // The loader for a record path: the entry with the longest folder that contains the path.
    static const LoadFn* find(std::string_view path, std::string* type_name = nullptr);
    static void clear();
};

template <class T>
std::shared_ptr<T> RecordReader::ref(std::string_view key) {
    const Json* v = _find(key);
    if (!v) return nullptr;
    if (!v->is_string()) {
        _wrong_type(key, "a record path (text)");
        return nullptr;
    }
    auto record = load_record<T>(v->get<std::string>());
    if (!record) problem(key, "unresolved reference \"" + v->get<std::string>() + "\"");
    return record;
}

template <class T>
std::vector<std::shared_ptr<T>> RecordReader::refs(std::string_view key) {
    std::vector<std::shared_ptr<T>> out;
    const Json* v = _find(key);
    if (!v) return out;
    if (!v->is_array()) {
        _wrong_type(key, "a list of record paths");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        const Json& item = (*v)[i];
        std::string item_key = std::string(key) + "[" + std::to_string(i) + "]";
        if (!item.is_string()) {
            _wrong_type(item_key, "a record path (text)");
            continue;
        }
        auto record = load_record<T>(item.get<std::string>());
        if (!record) {
            problem(item_key, "unresolved reference \"" + item.get<std::string>() + "\"");
            continue;
        }
        out.push_back(std::move(record));
    }
    return out;
}

}  // namespace eld::engine
