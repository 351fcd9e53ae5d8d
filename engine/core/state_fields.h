#pragma once
// StateWriter and StateReader: an object's state fields, bit for bit, into a text and back. They take
// the same `add` calls as StateHasher, so one list of fields per class serves the hash and the save,
// and whatever the hash covers is also what a save brings back.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/math.h"

namespace eld::engine {

class StateWriter {
public:
    void add(float v);
    void add(double v);
    template <class T>
    requires std::integral<T> || std::is_enum_v<T>
    void add(T v) {
        if constexpr (std::is_enum_v<T>)
            _word(static_cast<uint64_t>(static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(v))), 8);
        else
            _word(static_cast<uint64_t>(static_cast<int64_t>(v)), 8);
    }
    void add(Vec2 v);
    void add(Vec3 v);
    void add(Cell c);
    void add(std::string_view text);

    // Hexadecimal digits, two per byte: safe in any text store.
    const std::string& text() const { return _text; }

private:
    std::string _text;
    void _word(uint64_t bits, int bytes);
};

class StateReader {
public:
    explicit StateReader(std::string text) : _text(std::move(text)) {}

    void add(float& v);
    void add(double& v);
    void add(bool& v);
    template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>) || std::is_enum_v<T> void add(T& v) {
        const auto bits = static_cast<int64_t>(_word(8));
        if constexpr (std::is_enum_v<T>)
            v = static_cast<T>(static_cast<std::underlying_type_t<T>>(bits));
        else
            v = static_cast<T>(bits);
    }
    void add(Vec2& v);
    void add(Vec3& v);
    void add(Cell& c);
    void add(std::string& text);
    // A count read before that many entries: refused (and the reader failed) above `limit`.
    size_t count(size_t limit);

    // False once a read ran past the end or met a character that is no hex digit; every later read
    // gives zeros.
    bool ok() const { return _ok; }
    // Every digit read, none left over: the text was written by the same list of fields.
    bool done() const { return _ok && _at == _text.size(); }

private:
    std::string _text;
    size_t _at = 0;
    bool _ok = true;
    uint64_t _word(int bytes);
};

}  // namespace eld::engine

namespace eld::engine {

// A list's length in a field list: written and hashed as a count, read back by resizing the list
// (never beyond `limit`, so a damaged save cannot ask for endless memory).
template <class Fields, class List>
void add_size(Fields& f, List& list, size_t limit = 4096) {
    if constexpr (std::is_same_v<Fields, StateReader>)
        list.resize(f.count(limit));
    else
        f.add(static_cast<uint64_t>(list.size()));
}

}  // namespace eld::engine
