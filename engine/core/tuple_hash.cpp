#include "engine/core/tuple_hash.h"

namespace eld::engine {
namespace {

// splitmix64 finaliser: every input bit affects every output bit.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

uint64_t fold(uint64_t h, std::initializer_list<int64_t> values) {
    for (int64_t v : values) h = mix(h ^ static_cast<uint64_t>(v));
    return h;
}

}  // namespace

uint64_t hash_tuple(std::initializer_list<int64_t> values) {
    return fold(mix(values.size()), values);
}

uint64_t hash_tuple(std::string_view text, std::initializer_list<int64_t> values) {
    uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a over the text, then the numbers
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ULL;
    return fold(mix(h ^ values.size()), values);
}

}  // namespace eld::engine
