#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace eld::engine {

// A stable 64-bit hash of a few integers (and optionally a text), for seeding generators from
// small value tuples such as (map seed, wave, group). Identical on every platform.
uint64_t hash_tuple(std::initializer_list<int64_t> values);
uint64_t hash_tuple(std::string_view text, std::initializer_list<int64_t> values);

}  // namespace eld::engine
