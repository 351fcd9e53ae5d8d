/*
 * Serves content files from an installed folder with at most one zip pack laid over it. mount_pack
 * checks the whole archive first and only then replaces the mounted one, filling a sorted map from
 * entry path to zip index. Reads and listings work from that map and the open archive, so the two
 * are set and cleared together. A path found in the pack wins over the same path in the folder,
 * and listings merge both into sorted names without repeats.
 */
#include "engine/core/content_overlay.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/user_files.h"

namespace eld::engine {
namespace fs = std::filesystem;

namespace {

// The trailing slash keeps "art" from also matching "artwork/x"; an empty folder, or one of
// slashes only, gives the empty prefix, which matches the whole tree.
std::string folder_prefix(std::string_view folder) {
    std::string p(folder);
    while (!p.empty() && p.back() == '/') p.pop_back();
    return p.empty() ? "" : p + "/";
}

bool entry_is_link(zip_t* z, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    // Entries made on Unix keep the file mode in the upper 16 bits: 0xA1FF0000 shifts down to
    // 0xA1FF, the mode of a link.
    return S_ISLNK(attributes >> 16);
}

}  // namespace

ContentOverlay::~ContentOverlay() { unmount_pack(); }

// An empty root would turn _root + "/" + path into an absolute path.
void ContentOverlay::set_installed_root(std::string folder) { _root = folder.empty() ? "." : std::move(folder); }

bool ContentOverlay::mount_pack(const std::string& zip_path, std::string* problem) {
    auto fail = [&](std::string why) {
        if (problem) *problem = std::move(why);
        return false;
    };
    int err = 0;
    zip_t* z = zip_open(zip_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) return fail("pack cannot be opened as a zip file");
    std::map<std::string, long long, std::less<>> files;
    std::set<std::string> folded_names;
    zip_int64_t n = zip_get_num_entries(z, 0);
    if (n < 0 || static_cast<uint64_t>(n) > MAX_ENTRIES) {
        zip_discard(z);
        return fail("pack has too many entries");
    }
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name) {
            zip_discard(z);
            return fail("pack entry without a name");
        }
        std::string path(name);
        if (!fs_util::is_safe_relative(path)) {
            zip_discard(z);
            return fail("pack entry with an unsafe path: " + path);
        }
        if (entry_is_link(z, static_cast<zip_uint64_t>(i))) {
            zip_discard(z);
            return fail("pack entry is a link: " + path);
        }
        // Phones and Windows read such names as one file: which one wins would be luck.
        std::string folded = path;
        // Only ASCII letters fold: "Art/A.png" and "art/a.png" both become "art/a.png", and the
        // second is refused.
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!folded_names.insert(folded).second) {
            zip_discard(z);
            return fail("pack holds the name twice (perhaps in another case): " + path);
        }
        if (path.back() == '/') continue;  // folder entry
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_COMP_SIZE)) {
            zip_discard(z);
            return fail("pack entry without a size: " + path);
        }
        if (st.size > MAX_ENTRY_BYTES) {
            zip_discard(z);
            return fail("pack entry is too big: " + path);
        }
        if (st.size > RATIO_FREE_BYTES && st.size / std::max<zip_uint64_t>(st.comp_size, 1) > MAX_RATIO) {
            zip_discard(z);
            return fail("pack entry packs too tightly to be real content: " + path);
        }
        total += st.size;
        if (total > MAX_PACK_BYTES) {
            zip_discard(z);
            return fail("pack is too big as a whole");
        }
        files[path] = i;
    }
    // The old pack goes only now, so a refused pack leaves it in use. The call must precede the
    // assignments, because it clears both members.
    unmount_pack();
    _pack = z;
    _pack_files = std::move(files);
    return true;
}

void ContentOverlay::unmount_pack() {
    if (_pack) zip_discard(_pack);
    _pack = nullptr;
    _pack_files.clear();
}

bool ContentOverlay::exists(std::string_view path) const {
    if (!fs_util::is_safe_relative(path)) return false;
    if (_pack_files.find(path) != _pack_files.end()) return true;
    std::error_code ec;
    return fs::is_regular_file(_root + "/" + std::string(path), ec);
}

std::optional<std::string> ContentOverlay::read(std::string_view path) const {
    if (!fs_util::is_safe_relative(path)) return std::nullopt;
    // A pack entry that cannot be read gives no result; the folder's file of that name does not
    // step in.
    if (auto it = _pack_files.find(path); it != _pack_files.end()) {
        zip_stat_t st;
        if (zip_stat_index(_pack, static_cast<zip_uint64_t>(it->second), 0, &st) != 0) return std::nullopt;
        if (st.size > MAX_ENTRY_BYTES) return std::nullopt;
        zip_file_t* f = zip_fopen_index(_pack, static_cast<zip_uint64_t>(it->second), 0);
        if (!f) return std::nullopt;
        // Grow with the bytes that really arrive, never by what the entry claims.
        constexpr size_t CHUNK = 64 * 1024;
        std::string data;
        bool ok = true;
        for (;;) {
            const size_t at = data.size();
            data.resize(at + CHUNK);
            zip_int64_t got = zip_fread(f, data.data() + at, CHUNK);
            if (got < 0) ok = false;
            data.resize(at + static_cast<size_t>(std::max<zip_int64_t>(got, 0)));
            // Going past the claimed size once is enough to know the claim is false. With 100000
            // bytes claimed and full chunks, the reads bring 65536, 34464 and then 0, which ends
            // the loop; the exact size test below refuses shorter or longer data.
            if (got <= 0 || data.size() > st.size) break;
        }
        zip_fclose(f);
        if (!ok || data.size() != st.size) return std::nullopt;
        return data;
    }
    return fs_util::read_file(_root + "/" + std::string(path));
}

std::vector<std::string> ContentOverlay::list(std::string_view folder) const {
    std::set<std::string> names;
    std::string prefix = folder_prefix(folder);
    if (!prefix.empty() && !fs_util::is_safe_relative(prefix)) return {};
    std::error_code ec;
    // A missing folder sets ec and yields an empty walk, so the pack's names are still listed.
    for (const auto& e : fs::directory_iterator(_root + "/" + prefix, ec)) names.insert(e.path().filename().string());
    // Paths with the same prefix stand together in the sorted map, so the walk starts at the first
    // and stops at the first mismatch.
    for (auto it = _pack_files.lower_bound(prefix); it != _pack_files.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        std::string rest = it->first.substr(prefix.size());
        // Under "art/", the entry "art/ui/b.png" adds just "ui".
        names.insert(rest.substr(0, rest.find('/')));
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> ContentOverlay::list_files(std::string_view folder) const {
    std::set<std::string> files;
    std::string prefix = folder_prefix(folder);
    if (!prefix.empty() && !fs_util::is_safe_relative(prefix)) return {};
    std::error_code ec;
    fs::path base(_root);
    for (auto it = fs::recursive_directory_iterator(base / prefix, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Paths are taken relative to the root and written with '/', so they match pack names and
        // the set merges them.
        if (it->is_regular_file(ec)) files.insert(fs::relative(it->path(), base, ec).generic_string());
    }
    for (auto it = _pack_files.lower_bound(prefix); it != _pack_files.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        files.insert(it->first);
    }
    return {files.begin(), files.end()};
}

ContentOverlay& content() {
    static ContentOverlay overlay;
    // Runs once, on the first call, so a later change of ELD_CONTENT_DIR has no effect; an empty
    // one counts as unset.
    static const bool rooted = [] {
        if (const char* d = std::getenv("ELD_CONTENT_DIR"); d && *d) overlay.set_installed_root(d);
        return true;
    }();
    (void)rooted;
    return overlay;
}

}  // namespace eld::engine
