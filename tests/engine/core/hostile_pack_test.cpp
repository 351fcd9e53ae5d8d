// Packs built to hurt: each is refused as a whole, the mounted pack stays, and neither the installed
// content nor the player's files change by a byte.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>

#include "engine/core/content_overlay.h"
#include "engine/core/user_files.h"
#include "tests/engine/core/zip_bytes.h"
#include "tests/test_dir.h"

using namespace eld::engine;
using eld::test::ZipBytes;
using eld::test::ZipEntry;

namespace {

// Every file below a folder with the hash of its bytes.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out[e.path().string()] = fs_util::sha256_file(e.path().string());
    return out;
}

// A deflated entry of `bytes` zeros, written by libzip: about 1,000 bytes out per byte stored.
std::string zeros_pack(const std::string& path, size_t bytes) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    static std::string zeros;
    zeros.assign(bytes, '\0');
    zip_source_t* src = zip_source_buffer(z, zeros.data(), zeros.size(), 0);
    zip_int64_t idx = zip_file_add(z, "data/towers/bomb.json", src, 0);
    zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_DEFLATE, 9);
    zip_close(z);
    return path;
}

}  // namespace

TEST(HostilePack, EachIsRefusedWholeAndNothingChanges) {
    eld::test::TempDir dir;
    dir.write("installed/data/towers/archer.json", "installed archer");
    dir.write("user/progress.cfg", "[currency]\nrunes=5\n");
    ContentOverlay overlay;
    overlay.set_installed_root(dir.file("installed"));
    const std::string user_root = UserFiles::root();
    UserFiles::set_root(dir.file("user"));

    // The same writer makes a pack that mounts, so each refusal below is the hostile part's doing.
    const std::string big_text(300 * 1024, 'g');
    dir.write("good.zip", ZipBytes::build({{"data/towers/archer.json", "pack archer"}, {"data/big.json", big_text}}));
    std::string problem;
    ASSERT_TRUE(overlay.mount_pack(dir.file("good.zip"), &problem)) << problem;
    // Read in chunks, whole.
    EXPECT_EQ(overlay.read("data/big.json").value_or(""), big_text);

    size_t cd_offset = 0, cd_size = 0;
    std::string cut =
        ZipBytes::build({{"data/a.json", "a"}, {"data/b.json", "b"}, {"data/c.json", "c"}}, &cd_offset, &cd_size);
    cut.erase(cd_offset + cd_size / 2, cd_size - cd_size / 2);
    const std::string deflate_empty("\x03\x00", 2);

    struct Case {
        std::string name;
        std::string bytes;
        // The refusal names the hostile part, not some side effect of how the case was built
        // (alternatives split by '|').
        std::string reason;
    };
    std::vector<Case> cases = {
        {"absolute path", ZipBytes::build({{"data/ok.json", "x"}, {"/etc/passwd", "x"}}), "unsafe path"},
        {"climbs out", ZipBytes::build({{"data/../../outside.json", "x"}}), "unsafe path"},
        {"symlink", ZipBytes::build({{"data/towers/archer.json", "/etc/passwd", 0, UINT64_MAX, 0, true}}), "link"},
        {"declares 10 GB", ZipBytes::build({{"data/huge.json", deflate_empty, 8, 10ull << 30, 0}}), "too big"},
        {"declares 3 GB in 32 bits", ZipBytes::build({{"data/huge.json", deflate_empty, 8, 3ull << 30, 0}}), "too big"},
        {"duplicate names", ZipBytes::build({{"data/a.json", "one"}, {"data/a.json", "two"}}),
         "twice|cannot be opened"},  // libzip itself refuses an exact repeat
        {"names differing in case", ZipBytes::build({{"data/Towers/a.json", "one"}, {"data/towers/A.json", "two"}}),
         "twice"},
        {"truncated central directory", cut, "cannot be opened"},
        {"not a zip", "PK\x03\x04 but then nothing of a zip follows", "cannot be opened"},
        {"cut short", ZipBytes::build({{"data/a.json", "aaaa"}}).substr(0, 30), "cannot be opened"},
    };
    dir.write("bomb.zip", "");
    zeros_pack(dir.file("bomb.zip"), 10u << 20);
    cases.push_back({"ratio about 1000:1", dir.read("bomb.zip"), "packs too tightly"});

    const auto installed_before = snapshot(dir.file("installed"));
    const auto user_before = snapshot(dir.file("user"));
    int n = 0;
    for (const auto& [name, bytes, reason] : cases) {
        const std::string zip = "hostile" + std::to_string(n++) + ".zip";
        dir.write(zip, bytes);
        problem.clear();
        EXPECT_FALSE(overlay.mount_pack(dir.file(zip), &problem)) << name;
        bool named = false;
        for (size_t from = 0; from <= reason.size();) {
            const size_t bar = std::min(reason.find('|', from), reason.size());
            named = named || problem.find(reason.substr(from, bar - from)) != std::string::npos;
            from = bar + 1;
        }
        EXPECT_TRUE(named) << name << ": " << problem;
        EXPECT_EQ(overlay.read("data/towers/archer.json").value_or(""), "pack archer") << name;
        EXPECT_FALSE(overlay.exists("data/huge.json")) << name;
    }
    EXPECT_EQ(snapshot(dir.file("installed")), installed_before);
    EXPECT_EQ(snapshot(dir.file("user")), user_before);
    UserFiles::set_root(user_root);
}

TEST(HostilePack, AnEntryWhoseDataFallsShortOfItsSizeReadsAsNone) {
    eld::test::TempDir dir;
    ContentOverlay overlay;
    overlay.set_installed_root(dir.file("installed"));
    // Claims 50 KB but its deflate stream ends after none: the read must not hand out padding.
    dir.write("short.zip", ZipBytes::build({{"data/short.json", std::string("\x03\x00", 2), 8, 50000, 0}}));
    std::string problem;
    ASSERT_TRUE(overlay.mount_pack(dir.file("short.zip"), &problem)) << problem;
    EXPECT_FALSE(overlay.read("data/short.json").has_value());
}
