/*
 * Tests a store of sections and keys that is saved as text and read back. Good files must survive
 * a round trip, unknown sections included, while a damaged one is moved aside under a name with
 * the wall time and the store starts empty. A fake wall time makes that name predictable. The last
 * test pins down key order, lookups after erasing, and the exact text written.
 */
#include "engine/core/cfg_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/clock.h"
#include "tests/test_dir.h"

using namespace eld::engine;
namespace fs = std::filesystem;

namespace {

// The damage test cuts this text at "runes=", "[research]" and "archer_1", so those names and the
// order of the sections matter there.
std::string sample_text() {
    CfgFile f;
    f.set("stars", "m01_l1:normal", CfgValue(3));
    f.set("currency", "runes", CfgValue(120));
    f.set("research", "slots",
          CfgValue(
              CfgValue::List{CfgValue(CfgValue::Record{{"id", CfgValue("archer_1")}, {"end", CfgValue(1700000000)}})}));
    f.set("settings", "volume_music", CfgValue(0.8));
    return f.serialize();
}

}  // namespace

TEST(CfgFile, SaveAndLoadRoundTrip) {
    eld::test::TempDir dir;
    CfgFile f;
    ASSERT_TRUE(f.parse(sample_text()));
    f.set("endless", "best_wave", CfgValue(glm::ivec2(4, 2)));
    ASSERT_TRUE(f.save(dir.file("progress.cfg")));
    CfgFile g;
    ASSERT_EQ(g.load(dir.file("progress.cfg")), CfgFile::LoadResult::LOADED);
    EXPECT_EQ(g.serialize(), f.serialize());
    EXPECT_EQ(g.get_int("currency", "runes"), 120);
    EXPECT_EQ(g.get("research", "slots").as_list()->at(0).field("id").as_text(), "archer_1");
    // Sections keep the order in which they were first set, and one added after loading goes last.
    EXPECT_EQ(g.sections(), (std::vector<std::string>{"stars", "currency", "research", "settings", "endless"}));
}

TEST(CfgFile, WrongTypeReadsAsTheDefaultAndBadNamesAreRefused) {
    CfgFile f;
    ASSERT_TRUE(f.parse("[currency]\nrunes=\"many\"\ngems=4.0\n"));
    // A text where a number is asked for gives the caller's default, whereas 4.0 is a whole number
    // and reads as 4.
    EXPECT_EQ(f.get_int("currency", "runes", 10), 10);
    EXPECT_EQ(f.get_int("currency", "gems", 0), 4);
    EXPECT_EQ(f.get_text("missing", "key", "d"), "d");
    // These characters would end the key, the section header or the line in the written file, so
    // it could not be read back as it was.
    EXPECT_FALSE(f.set("currency", "a=b", CfgValue(1)));
    EXPECT_FALSE(f.set("bad]section", "k", CfgValue(1)));
    EXPECT_FALSE(f.set("s", "line\nbreak", CfgValue(1)));
}

TEST(CfgFile, UnknownButWellFormedSectionIsKept) {
    eld::test::TempDir dir;
    dir.write("progress.cfg", "[currency]\nrunes=120\n\n[from_a_newer_version]\nthing=[1, 2]\n");
    CfgFile f;
    ASSERT_EQ(f.load(dir.file("progress.cfg")), CfgFile::LoadResult::LOADED);
    EXPECT_EQ(f.get_int("currency", "runes"), 120);
    // Saves over the same file, so the unknown section survives only if the store carried it
    // along.
    ASSERT_TRUE(f.save(dir.file("progress.cfg")));
    EXPECT_NE(dir.read("progress.cfg").find("[from_a_newer_version]"), std::string::npos);
}

TEST(CfgFile, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string good = sample_text();
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 256);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"truncated mid-line", good.substr(0, good.find("runes=") + 8)},
        {"truncated at a line boundary", good.substr(0, good.find("[research]"))},
        {"cut in the middle of a value", good.substr(0, good.find("\"archer_1\"") + 4)},
        {"binary garbage", garbage},
        {"10 MB line", "[s]\nk=\"" + std::string(10 * 1024 * 1024, 'x')},
        {"unterminated section header", "[stars\nm01_l1:normal=3\n"},
        {"key before any section", "runes=4\n"},
        {"line without =", "[s]\njust words\n"},
    };
    // Fixes the number in the .bad- file name; the reset after the loop gives later tests the real
    // time again.
    set_fake_wall_time(1'800'000'000);
    for (const auto& c : cases) {
        eld::test::TempDir dir;
        dir.write("progress.cfg", c.text);
        CfgFile f;
        EXPECT_EQ(f.load(dir.file("progress.cfg")), CfgFile::LoadResult::DAMAGED) << c.name;
        EXPECT_TRUE(f.sections().empty()) << c.name;
        EXPECT_EQ(f.kept_aside_path(), dir.file("progress.cfg.bad-1800000000")) << c.name;
        EXPECT_EQ(dir.read("progress.cfg.bad-1800000000"), c.text) << c.name;
        // The file was moved, not copied, so a second load would find nothing rather than the same
        // damage.
        EXPECT_FALSE(fs::exists(dir.file("progress.cfg"))) << c.name;
        // The next save creates a fresh file and leaves the damaged copy alone.
        f.set("currency", "runes", CfgValue(1));
        ASSERT_TRUE(f.save(dir.file("progress.cfg")));
        EXPECT_EQ(dir.read("progress.cfg.bad-1800000000"), c.text) << c.name;
    }
    set_fake_wall_time(std::nullopt);
}

TEST(CfgFile, SecondDamageInTheSameSecondDoesNotReplaceTheFirstCopy) {
    eld::test::TempDir dir;
    set_fake_wall_time(1'800'000'000);
    dir.write("progress.cfg", "first damage");
    CfgFile().load(dir.file("progress.cfg"));
    dir.write("progress.cfg", "second damage");
    CfgFile f;
    f.load(dir.file("progress.cfg"));
    set_fake_wall_time(std::nullopt);
    EXPECT_EQ(dir.read("progress.cfg.bad-1800000000"), "first damage");
    // The second copy's name is asked from the store, because the plain time-stamped name is
    // already taken.
    EXPECT_EQ(dir.read(fs::path(f.kept_aside_path()).filename().string()), "second damage");
}

TEST(CfgFile, MissingFileIsAnEmptyStore) {
    eld::test::TempDir dir;
    CfgFile f;
    EXPECT_EQ(f.load(dir.file("progress.cfg")), CfgFile::LoadResult::MISSING);
    EXPECT_TRUE(f.kept_aside_path().empty());
}

TEST(CfgFile, LookupsStayRightThroughRepeatsErasesAndCopies) {
    CfgFile f;
    ASSERT_TRUE(f.parse("[a]\nx=1\ny=2\nx=3\n[b]\nz=4\n[a]\nw=5\n"));
    // A repeated key keeps its first place and its last value; a repeated section gathers its keys.
    EXPECT_EQ(f.keys("a"), (std::vector<std::string>{"x", "y", "w"}));
    EXPECT_EQ(f.get_int("a", "x"), 3);
    // Erasing the first key shifts y and w forward, so the two lookups below fail if stored
    // positions are not updated.
    EXPECT_TRUE(f.erase("a", "x"));
    EXPECT_FALSE(f.has("a", "x"));
    EXPECT_EQ(f.get_int("a", "y"), 2);
    EXPECT_EQ(f.get_int("a", "w"), 5);
    f.set("a", "x", CfgValue(6));
    // A key set again after erasing goes to the end; it does not get its old place back.
    EXPECT_EQ(f.keys("a"), (std::vector<std::string>{"y", "w", "x"}));
    EXPECT_TRUE(f.erase_section("a"));
    // Removing [a] moves [b] to the front, the same shift one level up.
    EXPECT_EQ(f.get_int("b", "z"), 4);
    f.set("a", "v", CfgValue(7));
    CfgFile copy = f;
    copy.set("b", "z", CfgValue(8));
    EXPECT_EQ(f.get_int("b", "z"), 4);
    EXPECT_EQ(copy.get_int("b", "z"), 8);
    EXPECT_EQ(copy.get_int("a", "v"), 7);
    // The number in the end line matches the bytes before it: 17 for the first line and 17 for the
    // two sections with their blank line make 34. A file cut short can be told by it.
    EXPECT_EQ(f.serialize(), "; eldspire-cfg 1\n[b]\nz=4\n\n[a]\nv=7\n; end 34\n");
}
