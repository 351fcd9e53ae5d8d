#pragma once
#include <bit>
#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/math.h"

namespace eld::engine {

// Folds values into one 64-bit hash (FNV-1a over their bytes, little-endian). Reals go in by their
// bits, never through formatting, so two states hash alike only when every bit matches: a rounding
// difference of one unit in the last place shows. Identical on every platform.
class StateHasher {
public:
    void add(float v) { _word(std::bit_cast<uint32_t>(v), 4); }
    void add(double v) { _word(std::bit_cast<uint64_t>(v), 8); }
    template <class T>
    requires std::integral<T> || std::is_enum_v<T>
    void add(T v) {
        if constexpr (std::is_enum_v<T>)
            _word(static_cast<uint64_t>(static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(v))), 8);
        else
            _word(static_cast<uint64_t>(static_cast<int64_t>(v)), 8);
    }
    void add(Vec2 v) {
        add(v.x);
        add(v.y);
    }
    void add(Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(Cell c) {
        add(c.x);
        add(c.y);
    }
    // The length first, so that "ab"+"c" and "a"+"bc" differ.
    void add(std::string_view text);

    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = 0xcbf29ce484222325ULL;

    void _word(uint64_t bits, int bytes);
};

}  // namespace eld::engine
