// Zip packs through the content overlay: mount, list, read every file. The first byte picks the
// form of the rest: odd, the zip's bytes as they are; even, a list of entries that is written out as
// a zip (so names, sizes, links and methods vary without the container's checks stopping them).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/content_overlay.h"
#include "tests/engine/core/zip_bytes.h"

using eld::engine::ContentOverlay;

namespace {

const std::string& work_folder() {
    static const std::string folder = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "eldspire-fuzz-pack-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        static std::string made;
        made = tmpl;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        std::filesystem::create_directories(tmpl + "/installed/data");
        std::ofstream(tmpl + "/installed/data/base.json") << "{}";
        return tmpl;
    }();
    return folder;
}

// Entries as: name length, name, flags (1 link, 2 deflated, 4 a big declared size), declared size
// (4 bytes, scaled up when flag 4), data length (2 bytes), data.
std::string zip_of_entries(const uint8_t* data, size_t size) {
    std::vector<eld::test::ZipEntry> entries;
    size_t at = 0;
    auto take = [&](size_t n) {
        const size_t from = at;
        at = std::min(size, at + n);
        return std::string(reinterpret_cast<const char*>(data) + from, at - from);
    };
    while (at < size && entries.size() < 64) {
        eld::test::ZipEntry e;
        const size_t name_len = uint8_t(take(1)[0]);
        e.name = take(name_len);
        const std::string head = take(7);
        if (head.size() < 7) break;
        const auto u = [&](size_t i) { return uint64_t(uint8_t(head[i])); };
        const uint8_t flags = uint8_t(head[0]);
        e.link = flags & 1;
        e.method = (flags & 2) ? 8 : 0;
        uint64_t declared = u(1) | u(2) << 8 | u(3) << 16 | u(4) << 24;
        if (flags & 4) declared <<= 12;
        e.data = take(size_t(u(5) | u(6) << 8));
        if ((flags & 2) || (flags & 4)) e.declared_size = declared;
        entries.push_back(std::move(e));
    }
    return eld::test::ZipBytes::build(std::move(entries));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string zip = work_folder() + "/pack-" + std::to_string(::getpid()) + ".zip";
    {
        const std::string bytes = (data[0] & 1) ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1)
                                                : zip_of_entries(data + 1, size - 1);
        std::ofstream out(zip, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    ContentOverlay overlay;
    overlay.set_installed_root(work_folder() + "/installed");
    std::string problem;
    if (!overlay.mount_pack(zip, &problem)) {
        if (problem.empty() || overlay.has_pack()) std::abort();
        return 0;
    }
    uint64_t total = 0;
    for (const std::string& file : overlay.list_files("")) {
        if (!overlay.exists(file)) std::abort();
        auto bytes = overlay.read(file);
        if (bytes) total += bytes->size();
        if (bytes && bytes->size() > ContentOverlay::MAX_ENTRY_BYTES) std::abort();
    }
    if (total > ContentOverlay::MAX_PACK_BYTES) std::abort();
    overlay.list("data");
    // The installed file stays readable under any pack that does not replace it.
    if (!overlay.read("data/base.json")) std::abort();
    return 0;
}
