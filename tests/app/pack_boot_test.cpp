// The boot decision about a pack in update/: mounted when every check passes, deleted otherwise.
#include "app/pack_boot.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/module_loader.h"
#include "engine/core/content_overlay.h"
#include "engine/platform/engine.h"
#include "tests/app/pack_fixture.h"

using eld::ModuleLoader;
using eld::PackBoot;
using eld::engine::PackTrust;
using eld::engine::UserFiles;
namespace test = eld::test;

namespace {

constexpr int APP_VERSION = 31;
constexpr int NATIVE = 1;
const char* const MODULE_FILE = "libeldspire_game.so";

// One key pair serves the whole suite, while the directory, the user root and the overlay are new
// for each test.
class PackBootTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        _keys = new test::TempDir;
        // The key is made inside the directory from the line before, so that has to exist first;
        // teardown deletes the two the other way round.
        _key = new test::SigningKey(test::SigningKey::make(*_keys, "publisher"));
    }
    static void TearDownTestSuite() {
        delete _key;
        delete _keys;
    }
    void SetUp() override {
        _old_root = UserFiles::root();
        // The user root is a subfolder, so the installed files and the zip built by install() lie
        // beside it and do not mix with update/.
        UserFiles::set_root(_dir.file("user"));
        _dir.write("installed/data/hello.json", "installed");
        _overlay.set_installed_root(_dir.file("installed"));
    }
    void TearDown() override { UserFiles::set_root(_old_root); }

    // Filled by position: version, native code, key, modules allowed, module file. The first two
    // are both int, so swapping them would still compile.
    PackBoot::Settings settings() const { return {APP_VERSION, NATIVE, _key->public_hex, true, MODULE_FILE}; }

    // Builds a pack, signs its manifest and leaves it in update/ as the checker would.
    void install(const std::map<std::string, std::string>& entries, int version, int native = NATIVE) {
        // The result is valid in hash and signature, so a test breaks just the one thing it is
        // about, through the arguments or by changing the files afterwards.
        const std::string pack = _dir.file("pack.zip");
        test::write_zip(pack, entries);
        auto m = test::manifest_of(pack, version, native);
        test::install_pack(pack, m, PackTrust::sign(m, _key->pem, nullptr));
    }

    bool pack_files_gone() const { return !UserFiles::exists(PackBoot::PACK) && !UserFiles::exists(PackBoot::RECORD); }

    test::TempDir _dir;
    std::string _old_root;
    eld::engine::ContentOverlay _overlay;
    static test::TempDir* _keys;
    static test::SigningKey* _key;
};
test::TempDir* PackBootTest::_keys = nullptr;
test::SigningKey* PackBootTest::_key = nullptr;

const std::map<std::string, std::string> CONTENT = {{"data/hello.json", "pack"}};

}  // namespace

// Plays three starts in a row on the same files: a first one that gets going, a second that mounts
// but is not confirmed, and a third that finds this out.
TEST_F(PackBootTest, AValidPackIsMountedOverTheInstalledContent) {
    install(CONTENT, 32);
    // Left over from an interrupted download; mounting clears it away even though the pack beside
    // it is fine.
    UserFiles::write(PackBoot::NEXT, "half a download");
    PackBoot::Outcome out = PackBoot::mount(settings(), _overlay);
    EXPECT_EQ(out.pack_version, 32) << out.refused;
    EXPECT_TRUE(out.refused.empty());
    // CONTENT has no module entry, so there is nothing to load.
    EXPECT_TRUE(out.module_path.empty());
    EXPECT_EQ(_overlay.read("data/hello.json").value_or(""), "pack");
    EXPECT_EQ(PackTrust::highest_accepted(), 32);
    EXPECT_FALSE(UserFiles::exists(PackBoot::NEXT));
    // The same pack at the next start is still the accepted one, once this start got going.
    PackBoot::started();
    eld::engine::ContentOverlay again;
    // The floor is 32 since the first mount, and a pack of exactly 32 still passes; a lower one
    // would be refused.
    EXPECT_EQ(PackBoot::mount(settings(), again).pack_version, 32);
    // A start that never reached its first frames (the pack crashed it) drops the pack.
    eld::engine::ContentOverlay after_crash;
    // No started() followed the second mount, so its mark is still there and counts against the
    // pack.
    PackBoot::Outcome out2 = PackBoot::mount(settings(), after_crash);
    EXPECT_EQ(out2.pack_version, 0);
    EXPECT_NE(out2.refused.find("ended before its first frames"), std::string::npos) << out2.refused;
    EXPECT_TRUE(pack_files_gone());
    // The mark goes along with the pack, so it cannot be held against a later one.
    EXPECT_FALSE(UserFiles::exists(PackBoot::STARTING));
}

TEST_F(PackBootTest, AStaleForeignOrBrokenPackIsDeletedAndTheInstalledContentRuns) {
    struct Case {
        const char* name;
        std::function<void(PackBootTest&)> make;
        const char* reason;
    };
    // Each row leaves a pack with one defect and names a part of the expected reason, so a refusal
    // on other grounds fails the test. The first row uses 31 for a 31 app: equal counts as not
    // newer.
    const Case cases[] = {
        {"not newer than the app", [](PackBootTest& t) { t.install(CONTENT, APP_VERSION); }, "not newer than the app"},
        {"other native code", [](PackBootTest& t) { t.install(CONTENT, 32, NATIVE + 1); }, "native code"},
        {"older than the accepted one",
         [](PackBootTest& t) {
             // 35 is above the app's 31, so the recorded 40 is what refuses it.
             PackTrust::note_accepted(40);
             t.install(CONTENT, 35);
         },
         "older than 40"},
        {"changed after the download",
         [](PackBootTest& t) {
             t.install(CONTENT, 32);
             // One flipped bit in the middle keeps the size and the record as they were, so the
             // hash is what gives the change away.
             auto bytes = UserFiles::read(PackBoot::PACK);
             (*bytes)[bytes->size() / 2] ^= 1;
             UserFiles::write(PackBoot::PACK, *bytes);
         },
         "SHA-256"},
        {"signed by another key",
         [](PackBootTest& t) {
             test::SigningKey stranger = test::SigningKey::make(t._dir, "stranger");
             const std::string pack = t._dir.file("pack.zip");
             test::write_zip(pack, CONTENT);
             // The manifest is correct for this file; the signing key is the sole difference.
             auto m = test::manifest_of(pack, 32, NATIVE);
             test::install_pack(pack, m, PackTrust::sign(m, stranger.pem, nullptr));
         },
         "signature"},
        {"record not JSON",
         [](PackBootTest& t) {
             t.install(CONTENT, 32);
             UserFiles::write(PackBoot::RECORD, "version_code=32");
         },
         "not a JSON object"},
        {"record of wrong types",
         [](PackBootTest& t) {
             t.install(CONTENT, 32);
             UserFiles::write(PackBoot::RECORD, R"({"version_code": "32", "native_code": 1, "version_name": 0})");
         },
         "wrong type"},
        {"record missing",
         [](PackBootTest& t) {
             t.install(CONTENT, 32);
             UserFiles::remove(PackBoot::RECORD);
         },
         "missing"},
        {"not a zip",
         [](PackBootTest& t) {
             const std::string pack = t._dir.file("junk");
             t._dir.write("junk", std::string(3000, 'q'));
             // The hash and signature are made for the junk itself, so both match and the refusal
             // comes from opening it as a zip.
             auto m = test::manifest_of(pack, 32, NATIVE);
             test::install_pack(pack, m, PackTrust::sign(m, _key->pem, nullptr));
         },
         "zip"},
        {"entry climbing out",
         [](PackBootTest& t) {
             // Starts inside data/, but the two steps up lead out again: the path resolves to
             // ../progress.cfg.
             t.install({{"data/hello.json", "pack"}, {"data/../../progress.cfg", "x"}}, 32);
         },
         "unsafe path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir user;
        // A new root for each row keeps the floor of 40 from the older pack away from the rows
        // after it, which use 32.
        UserFiles::set_root(user.path());
        UserFiles::write("progress.cfg", "[settings]\nmusic=0.5\n");
        c.make(*this);
        ASSERT_TRUE(UserFiles::exists(PackBoot::PACK) || std::string(c.name) == "record missing");
        eld::engine::ContentOverlay overlay;
        overlay.set_installed_root(_dir.file("installed"));
        PackBoot::Outcome out = PackBoot::mount(settings(), overlay);
        std::printf("  %-28s -> %s\n", c.name, out.refused.c_str());
        EXPECT_EQ(out.pack_version, 0);
        EXPECT_NE(out.refused.find(c.reason), std::string::npos) << out.refused;
        // A refused pack must not stay half mounted, so the overlay is asked directly as well as
        // through a read.
        EXPECT_FALSE(overlay.has_pack());
        EXPECT_EQ(overlay.read("data/hello.json").value_or(""), "installed");
        EXPECT_TRUE(pack_files_gone());
        EXPECT_EQ(UserFiles::read("progress.cfg").value_or(""), "[settings]\nmusic=0.5\n");
    }
}

TEST_F(PackBootTest, APacksModuleRunsOnlyWhenAllowedAndOfTheRightInterface) {
    auto module_bytes = [](const char* kind) {
        return eld::engine::fs_util::read_file(std::string(ELD_TEST_MODULES) + "/libtest_module_" + kind + ".so")
            .value_or("");
    };
    std::map<std::string, std::string> entries = CONTENT;

    // A module built for another engine interface is refused, and its pack goes with it.
    entries[std::string("module/") + MODULE_FILE] = module_bytes("other_version");
    install(entries, 32);
    eld::engine::ContentOverlay third;
    third.set_installed_root(_dir.file("installed"));
    PackBoot::Outcome out = PackBoot::mount(settings(), third);
    // Mounting does not judge the module's interface: it hands out the path, and the loader
    // refuses it afterwards.
    ASSERT_FALSE(out.module_path.empty());
    eld::engine::Engine engine;
    ModuleLoader loader;
    std::string problem;
    EXPECT_EQ(loader.load(out.module_path, engine, &problem), ModuleLoader::Result::REFUSED);
    EXPECT_NE(problem.find("engine interface"), std::string::npos) << problem;
    std::printf("  wrong interface module -> %s\n", problem.c_str());
    // The caller's answer to a refused module. It deletes the files and also takes the pack out of
    // the overlay, so the read below gives the installed text again.
    PackBoot::drop(third);
    EXPECT_TRUE(pack_files_gone());
    EXPECT_EQ(third.read("data/hello.json").value_or(""), "installed");

    // A build that may not run downloaded code still takes the content.
    entries[std::string("module/") + MODULE_FILE] = module_bytes("good");
    // Version 33 lies above the 32 already mounted. No started() was called for that one, so its
    // start mark has to be gone by now for the next mount to succeed.
    install(entries, 33);
    PackBoot::Settings no_native = settings();
    no_native.native_modules = false;
    out = PackBoot::mount(no_native, _overlay);
    EXPECT_EQ(out.pack_version, 33);
    EXPECT_TRUE(out.module_path.empty());

    // Allowed: the module is written out and loads.
    PackBoot::started();
    eld::engine::ContentOverlay second;
    out = PackBoot::mount(settings(), second);
    ASSERT_FALSE(out.module_path.empty());
    ModuleLoader good;
    eld::engine::Engine touched;
    // The place for the problem text may be null when the caller does not want it.
    EXPECT_EQ(good.load(out.module_path, touched, nullptr), ModuleLoader::Result::LOADED);
    EXPECT_NE(touched.window, nullptr);
}

// Runs the real program in a child process for two frames, so the refusal is tested together with
// the start that has to go on after it.
TEST_F(PackBootTest, TheAppStartsOnItsInstalledContentWhenThePackIsBroken) {
    test::TempDir user;
    const std::string progress = "[settings]\nmusic=0.5\n";
    user.write("progress.cfg", progress);
    user.write("update/content", std::string(4000, 'q'));
    // Version 40 and native code 1 would do, but the record has just these three keys, which leads
    // to the refusal text expected below.
    user.write("update/content.json", R"({"version_code": 40, "native_code": 1, "version_name": "0.40.0"})");
    // popen reads stdout alone, so 2>&1 brings in the messages from stderr too.
    const std::string cmd = "ELD_USER_DIR='" + user.path() + "' " + ELD_BINARY_DIR +
                            "/app/eldspire --scene demo --size 320x180 --frames 2 --fixed-dt 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    // Called after reading to the end of the output, so the program is not cut off while it still
    // writes.
    const int status = pclose(p);
    // The exit code means something only after a normal exit, so a crash by signal is ruled out
    // first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("eldspire: update pack refused: content.json lacks a key"), std::string::npos) << out;
    // Looked up by path, because UserFiles in this process points to another root than the child
    // used.
    EXPECT_FALSE(std::filesystem::exists(user.file("update/content")));
    EXPECT_FALSE(std::filesystem::exists(user.file("update/content.json")));
    EXPECT_EQ(user.read("progress.cfg"), progress);
}
