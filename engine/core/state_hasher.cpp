/*
 * Feeds bytes into the running `_hash`, xor first and multiply second, so the result depends on
 * the order of the `add` calls as well as on their values.
 */
#include "engine/core/state_hasher.h"

namespace eld::engine {

namespace {
constexpr uint64_t FNV_PRIME = 0x100000001b3ULL;
}

void StateHasher::_word(uint64_t bits, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        _hash ^= (bits >> (8 * i)) & 0xffu;
        _hash *= FNV_PRIME;
    }
}

void StateHasher::add(std::string_view text) {
    add(static_cast<uint64_t>(text.size()));
    for (char c : text) {
        _hash ^= static_cast<unsigned char>(c);
        _hash *= FNV_PRIME;
    }
}

}  // namespace eld::engine
