// The cfg store's notation (progress.cfg, round.cfg). What we write must read back to the same
// values, and writing the same store twice must give the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/cfg_file.h"

using eld::engine::CfgFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CfgFile first;
    if (!first.parse(text)) return 0;
    const std::string written = first.serialize();
    if (first.serialize() != written) std::abort();
    CfgFile second;
    std::string problem;
    if (!second.parse(written, &problem)) std::abort();
    if (second.serialize() != written) std::abort();
    if (second.sections() != first.sections()) std::abort();
    for (const std::string& s : first.sections()) {
        if (second.keys(s) != first.keys(s)) std::abort();
        for (const std::string& k : first.keys(s))
            if (second.get(s, k) != first.get(s, k)) std::abort();
    }
    return 0;
}
