#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct zip zip_t;

namespace eld::engine {

// All content is read through this overlay: the installed content folder, with at most one mounted
// pack (a zip) over it whose files replace installed files of the same path.
class ContentOverlay {
public:
    // Bounds on what a pack may hold. A pack over them is refused as a whole when it is mounted.
    static constexpr uint64_t MAX_ENTRY_BYTES = 64ull << 20;
    static constexpr uint64_t MAX_PACK_BYTES = 512ull << 20;
    static constexpr uint64_t MAX_ENTRIES = 20000;
    // Uncompressed bytes per compressed byte; text content packs well under it, a zip bomb far over.
    // Entries smaller than RATIO_FREE_BYTES are not held to it (a small file of spaces is harmless).
    static constexpr uint64_t MAX_RATIO = 200;
    static constexpr uint64_t RATIO_FREE_BYTES = 1ull << 20;

    ContentOverlay() = default;
    ~ContentOverlay();
    ContentOverlay(const ContentOverlay&) = delete;
    ContentOverlay& operator=(const ContentOverlay&) = delete;

    void set_installed_root(std::string folder);
    const std::string& installed_root() const { return _root; }

    // Mounts a pack over the installed content, replacing any earlier pack. A pack that cannot be
    // opened, or has any entry whose path is absolute, contains "..", is a link, appears twice (also
    // when only the case of its letters differs) or passes the bounds above, is refused as a whole:
    // false, the problem in *problem, and the earlier state is kept.
    bool mount_pack(const std::string& zip_path, std::string* problem = nullptr);
    void unmount_pack();
    bool has_pack() const { return _pack != nullptr; }

    // Paths are relative, with '/' separators ("data/towers/archer.json").
    bool exists(std::string_view path) const;
    std::optional<std::string> read(std::string_view path) const;
    // Names directly inside a folder (files and sub-folders), from both layers, sorted, unique.
    std::vector<std::string> list(std::string_view folder) const;
    // Every file path below a folder, from both layers, sorted, unique.
    std::vector<std::string> list_files(std::string_view folder) const;

private:
    std::string _root = ".";
    zip_t* _pack = nullptr;
    // Pack file path -> entry index.
    std::map<std::string, long long, std::less<>> _pack_files;
};

// The process-wide overlay. Its installed root defaults to $ELD_CONTENT_DIR, else the working folder.
ContentOverlay& content();

}  // namespace eld::engine
