/*
 * Checks file access below one player folder: writing, reading, renaming, listing, hashing and the
 * refusal of paths that leave it. The root is static state of UserFiles, so the fixture points it
 * at a fresh temporary folder before each test.
 */
#include "engine/core/user_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_dir.h"

using namespace eld::engine;

class UserFilesTest : public ::testing::Test {
protected:
    eld::test::TempDir dir;
    void SetUp() override { UserFiles::set_root(dir.path()); }
};

TEST_F(UserFilesTest, WriteReadRenameRemove) {
    // The folder "update" does not exist yet, so write has to create it.
    ASSERT_TRUE(UserFiles::write("update/content.json", "{}"));
    EXPECT_EQ(UserFiles::read("update/content.json").value_or(""), "{}");
    EXPECT_TRUE(UserFiles::rename("update/content.json", "update/old.json"));
    EXPECT_FALSE(UserFiles::exists("update/content.json"));
    EXPECT_EQ(UserFiles::list("update"), std::vector<std::string>{"old.json"});
    EXPECT_TRUE(UserFiles::remove("update/old.json"));
    EXPECT_FALSE(UserFiles::read("update/old.json").has_value());
    EXPECT_TRUE(UserFiles::make_folder("a/b"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("a/b")));
}

TEST_F(UserFilesTest, WriteLeavesNoTemporaryFileBehind) {
    ASSERT_TRUE(UserFiles::write("progress.cfg", "one"));
    ASSERT_TRUE(UserFiles::write("progress.cfg", "two"));
    EXPECT_EQ(UserFiles::list(""), std::vector<std::string>{"progress.cfg"});
    EXPECT_EQ(dir.read("progress.cfg"), "two");
}

TEST_F(UserFilesTest, Sha256OfKnownBytes) {
    ASSERT_TRUE(UserFiles::write("abc.bin", "abc"));
    EXPECT_EQ(UserFiles::sha256("abc.bin"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A missing file gives an empty string, which differs from the digest of an empty file.
    EXPECT_EQ(UserFiles::sha256("missing.bin"), "");
}

TEST_F(UserFilesTest, PathsOutsideTheFolderAreRefused) {
    // "a/../../x" enters one folder and climbs two, ending above the root. The empty path is
    // refused for a file, though list("") names the root itself.
    for (const char* bad : {"../escape.txt", "/etc/passwd", "a/../../x", "..", "", "a\\b"}) {
        EXPECT_FALSE(UserFiles::write(bad, "x")) << bad;
        EXPECT_FALSE(UserFiles::read(bad).has_value()) << bad;
        EXPECT_EQ(UserFiles::full_path(bad), "") << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()).parent_path() / "escape.txt"));
    // Only a whole ".." segment climbs; dots inside a name such as "..x" are ordinary characters.
    EXPECT_TRUE(fs_util::is_safe_relative("data/..x/a..b"));
}
