/*
 * Checks how a mounted zip pack is laid over the installed content folder: reads prefer the pack,
 * listings merge both, and unmounting brings the installed files back. Each test builds its zips
 * with make_zip in a temporary folder and mounts them on the fixture's overlay. A refused mount
 * must leave the pack mounted before it in place, and paths that lead out of the content give
 * nothing.
 */
#include "engine/core/content_overlay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include "tests/test_dir.h"

using namespace eld::engine;

namespace {

struct Entry {
    std::string name;
    std::string data;
    // For a link entry, data holds the target path, as a zip stores a symlink's target as its
    // content.
    bool link = false;
};

// Writes a zip with the given entries; a link entry carries unix symlink attributes.
void make_zip(const std::string& path, const std::vector<Entry>& entries) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // An ASSERT that fails in here leaves only this helper; the calling test goes on.
    ASSERT_NE(z, nullptr);
    for (const auto& e : entries) {
        // The last argument 0 leaves the buffer with the caller, and libzip reads it only when
        // zip_close writes the archive, so the entries must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        zip_int64_t idx = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(idx, 0) << e.name;
        if (e.link)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

}  // namespace

class OverlayTest : public ::testing::Test {
protected:
    eld::test::TempDir dir;
    ContentOverlay overlay;
    void SetUp() override {
        dir.write("installed/data/towers/archer.json", "installed archer");
        dir.write("installed/data/towers/cannon.json", "installed cannon");
        overlay.set_installed_root(dir.file("installed"));
    }
};

TEST_F(OverlayTest, PackFilesReplaceInstalledOnesAndListingsMerge) {
    EXPECT_EQ(overlay.read("data/towers/archer.json").value_or(""), "installed archer");
    // The name ending in a slash is a folder entry: "waves" must be listed as a folder, but the
    // entry must not count as a file.
    make_zip(dir.file("pack.zip"), {{"data/towers/archer.json", "pack archer"}, {"data/towers/wind.json", "pack wind"},
                                    {"data/waves/", ""}, {"data/waves/w1.json", "w"}});
    std::string problem;
    ASSERT_TRUE(overlay.mount_pack(dir.file("pack.zip"), &problem)) << problem;
    EXPECT_EQ(overlay.read("data/towers/archer.json").value_or(""), "pack archer");
    EXPECT_EQ(overlay.read("data/towers/cannon.json").value_or(""), "installed cannon");
    EXPECT_TRUE(overlay.exists("data/towers/wind.json"));
    EXPECT_FALSE(overlay.exists("data/towers/frost.json"));
    EXPECT_EQ(overlay.list("data/towers"), (std::vector<std::string>{"archer.json", "cannon.json", "wind.json"}));
    EXPECT_EQ(overlay.list("data"), (std::vector<std::string>{"towers", "waves"}));
    // archer.json exists on both sides and counts once; with cannon.json, wind.json and w1.json
    // that makes 4.
    EXPECT_EQ(overlay.list_files("data").size(), 4u);
    overlay.unmount_pack();
    EXPECT_EQ(overlay.read("data/towers/archer.json").value_or(""), "installed archer");
}

TEST_F(OverlayTest, UnsafePacksAreRefusedWholeAndTheEarlierStateKept) {
    make_zip(dir.file("good.zip"), {{"data/towers/archer.json", "good"}});
    ASSERT_TRUE(overlay.mount_pack(dir.file("good.zip")));
    // The first pack puts a valid entry before the one that climbs out, so a mount that took
    // entries one by one until the bad one would be caught.
    const std::vector<Entry> bad_packs[] = {
        {{"data/ok.json", "x"}, {"../outside.json", "x"}},
        {{"data/../../etc/passwd", "x"}},
        {{"/etc/passwd", "x"}},
        {{"data/towers/link.json", "/etc/passwd", true}},
    };
    int n = 0;
    for (const auto& entries : bad_packs) {
        std::string zip = dir.file("bad" + std::to_string(n++) + ".zip");
        make_zip(zip, entries);
        std::string problem;
        EXPECT_FALSE(overlay.mount_pack(zip, &problem)) << entries.back().name;
        EXPECT_FALSE(problem.empty());
        // Reading "good", not "installed archer", shows that the failed mount did not drop the
        // earlier pack.
        EXPECT_EQ(overlay.read("data/towers/archer.json").value_or(""), "good");
    }
    dir.write("notazip.zip", "this is not a zip file");
    EXPECT_FALSE(overlay.mount_pack(dir.file("notazip.zip")));
    EXPECT_FALSE(overlay.mount_pack(dir.file("missing.zip")));
    EXPECT_TRUE(overlay.has_pack());
}

TEST_F(OverlayTest, ReadsOutsideTheContentAreRefused) {
    // The file really exists one level above the installed root, so an empty result comes from the
    // path being refused and not from a missing file.
    dir.write("secret.txt", "secret");
    EXPECT_FALSE(overlay.read("../secret.txt").has_value());
    EXPECT_FALSE(overlay.exists("../secret.txt"));
    EXPECT_FALSE(overlay.read("/etc/hostname").has_value());
    EXPECT_TRUE(overlay.list("../").empty());
}
