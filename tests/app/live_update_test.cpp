// The update checker against a real HTTPS server on loopback (python3's http.server in TLS, with a
// CA made here and trusted only by these tests), and the boot decision at the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/pack_boot.h"
#include "engine/core/content_overlay.h"
#include "src/core/presentation/update_checker.h"
#include "tests/app/pack_fixture.h"

// posix_spawnp takes the child's environment as an argument, so the one of this process is handed
// on and python3 starts with the same variables.
extern char** environ;

using eld::PackBoot;
using eld::UpdateChecker;
using eld::engine::PackTrust;
using eld::engine::UserFiles;
namespace test = eld::test;

namespace {

// The packs in these tests are published as 32 or 35, both above 31, so a refusal has to come from
// something other than being no newer than the app.
constexpr int APP_VERSION = 31;
constexpr int NATIVE = 1;
// Written as progress.cfg before an update runs and compared byte for byte afterwards, so a change
// made by the update shows up.
const std::string PROGRESS = "[settings]\nmusic=0.5\n[campaign]\nstars=\"1:3\"\n";

// One server process, stopped (and waited for) when this object goes.
class Server {
public:
    // Starts the script with its stdout tied to a pipe and blocks until it prints one line, its
    // port. When a step fails, _port stays 0, which SetUp() checks, because a constructor cannot
    // return a result.
    Server(const std::string& root, const std::string& cert, const std::string& key) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string script = std::string(ELD_SOURCE_DIR) + "/tests/app/update_server.py";
        const char* argv[] = {"python3", script.c_str(), root.c_str(), cert.c_str(), key.c_str(), nullptr};
        // On failure posix_spawnp returns an error number and may leave the pid undefined, so it
        // is put back to -1 for the destructor.
        if (posix_spawnp(&_pid, "python3", &actions, nullptr, const_cast<char**>(argv), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to give up its write end before reading. Otherwise a child that dies
        // without printing would leave the pipe open and fgets would wait forever instead of
        // seeing the end of file.
        close(out[1]);
        char line[32] = {0};
        FILE* f = fdopen(out[0], "r");
        // Text that is no number gives 0 from atoi, the same value as a server that did not start.
        if (f && fgets(line, sizeof line, f)) _port = std::atoi(line);
        // Closing the stream also closes out[0], so there is no separate close for the read end.
        if (f) fclose(f);
    }
    ~Server() {
        // The check matters because kill() with -1 would signal all processes this user may
        // signal. The waitpid afterwards reaps the child, so no zombie stays behind.
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    int port() const { return _port; }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(_port); }

private:
    pid_t _pid = -1;
    int _port = 0;
};

// A CA, and a server certificate for 127.0.0.1 signed by it.
void make_certificates(const test::TempDir& dir, const std::string& name) {
    // Leaves <name>-ca.pem, <name>.pem and <name>.key in the directory. ASSERT_TRUE returns from
    // this helper alone, so SetUpTestSuite() carries on after a failed openssl call.
    const std::string p = dir.file(name);
    // With -nodes the key is stored without a passphrase, so nothing stops to ask for one.
    ASSERT_TRUE(test::shell("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout '" + p +
                            "-ca.key' -out '" + p + "-ca.pem' -days 2 -subj '/CN=" + name + " test CA'"));
    // The address goes into subjectAltName as an IP entry, since that is where TLS clients look
    // when the URL holds an address and not a host name.
    ASSERT_TRUE(test::shell("openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout '" + p +
                            ".key' -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -out '" + p + ".csr'"));
    // Signing a request drops its extensions unless told to copy them, and without the
    // subjectAltName the good server would fail the host check too.
    ASSERT_TRUE(test::shell("openssl x509 -req -in '" + p + ".csr' -CA '" + p + "-ca.pem' -CAkey '" + p +
                            "-ca.key' -set_serial 7 -days 2 -copy_extensions copy -out '" + p + ".pem'"));
}

// Shared by the tests of this fixture. Members are destroyed in reverse order, so both servers are
// stopped before the directory they serve from goes.
struct Suite {
    test::TempDir dir;
    test::SigningKey key;
    test::SigningKey other_key;
    std::unique_ptr<Server> server;
    // Serves the same files with a certificate from a CA nobody here trusts.
    std::unique_ptr<Server> rogue;
    std::string ca;
    std::string installed;
};
// A pointer, so that the keys, certificates and servers are made when the suite starts and not
// during static initialisation.
Suite* g_suite = nullptr;

class LiveUpdate : public ::testing::Test {
public:
    // Runs once for the suite. The order counts: certificates and the www folder have to exist
    // before the servers are started with their paths.
    static void SetUpTestSuite() {
        g_suite = new Suite;
        Suite& s = *g_suite;
        s.key = test::SigningKey::make(s.dir, "publisher");
        s.other_key = test::SigningKey::make(s.dir, "stranger");
        make_certificates(s.dir, "good");
        make_certificates(s.dir, "rogue");
        s.ca = s.dir.file("good-ca.pem");
        s.dir.write("www/.keep", "");
        s.server = std::make_unique<Server>(s.dir.file("www"), s.dir.file("good.pem"), s.dir.file("good.key"));
        s.rogue = std::make_unique<Server>(s.dir.file("www"), s.dir.file("rogue.pem"), s.dir.file("rogue.key"));
        s.dir.write("installed/data/hello.json", "{\"from\": \"installed\"}");
        // The packs carry no other.json, so reading it later shows whether a file missing from a
        // pack still comes from the installed content.
        s.dir.write("installed/data/other.json", "{\"only\": \"installed\"}");
        s.installed = s.dir.file("installed");
    }
    static void TearDownTestSuite() {
        // Deleting the suite stops both servers through their unique_ptrs.
        delete g_suite;
        g_suite = nullptr;
    }

    void SetUp() override {
        ASSERT_GT(g_suite->server->port(), 0) << "the test server did not start (python3, openssl)";
        ASSERT_GT(g_suite->rogue->port(), 0);
        // The root of UserFiles is global to the process, so it is remembered here and put back in
        // TearDown(). The directory itself is a fixture member and therefore new for each test.
        _old_root = UserFiles::root();
        UserFiles::set_root(_user.path());
        ASSERT_TRUE(UserFiles::write("progress.cfg", PROGRESS));
    }
    void TearDown() override { UserFiles::set_root(_old_root); }

    Suite& s() { return *g_suite; }

    // Settings for a checker that reads www/<folder>/version.json. The folder keeps the cases
    // apart on one server, and callers change single fields before they build the checker.
    UpdateChecker::Settings settings(const std::string& folder) {
        UpdateChecker::Settings st;
        st.version_url = s().server->base() + "/" + folder + "/version.json";
        st.version_code = APP_VERSION;
        st.native_code = NATIVE;
        // The publisher's key: a pack signed with other_key has to fail against it.
        st.public_key = s().key.public_hex;
        st.ca_file = s().ca;
        // This host comes back at the end of the failure message shown to the player.
        st.site_host = "eldspire.test";
        // Generous for a loaded test machine; the stalling cases set their own short times.
        st.version_timeout_s = 5.0;
        st.download_timeout_s = 5.0;
        // Records the address instead of opening it. The lambda holds a pointer to the fixture,
        // which outlives the checkers because they are locals of the test bodies.
        st.open_url = [this](const std::string& url) {
            _opened = url;
            return true;
        };
        return st;
    }

    // Publishes a pack of the given entries under www/<folder>: the pack file content.pck and a
    // version.json for it, signed by `signer`; `edit` may change version.json before it is written.
    void publish(const std::string& folder, const std::map<std::string, std::string>& entries, int version,
                 const test::SigningKey& signer, std::function<void(nlohmann::json&)> edit = {}) {
        const std::string pack = s().dir.file("www/" + folder + "/content.pck");
        // The placeholder brings the folder into being before the zip is written there.
        s().dir.write("www/" + folder + "/.keep", "");
        test::write_zip(pack, entries);
        auto m = test::manifest_of(pack, version, NATIVE);
        nlohmann::json v = {{"version_code", version},
                            {"version_name", m.version_name},
                            {"apk_url", "https://eldspire.test/app"},
                            {"pck_url", s().server->base() + "/" + folder + "/content.pck"},
                            {"pck_sha256", m.sha256},
                            {"native_code", NATIVE}};
        // The edit comes before signing, so a false value ends up correctly signed. With 64 times
        // 'a' as the hash, the signature still holds and the refusal has to come from the
        // downloaded bytes.
        if (edit) edit(v);
        // The signature covers what version.json finally says.
        eld::engine::PackManifest signed_m{v["version_code"].get<int>(), v["native_code"].get<int>(),
                                           v["version_name"].get<std::string>(), v["pck_sha256"].get<std::string>()};
        v["pck_sig"] = PackTrust::sign(signed_m, signer.pem, nullptr);
        s().dir.write("www/" + folder + "/version.json", v.dump());
    }

    // Drives the checker frame by frame until done() holds or the time is up.
    static bool run(UpdateChecker& checker, const std::function<bool()>& done, double seconds = 20.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // The step of 0.005 s equals the 5 ms sleep below, so the time told to the checker
            // does not run ahead of the real time.
            checker.update(0.005);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Nothing of the download is left, the installed content is what starts, progress.cfg is untouched.
    void expect_untouched() {
        // The files have to be checked before the mount further down, because PackBoot::mount
        // deletes leftovers itself and would hide what the checker failed to clean up.
        EXPECT_FALSE(UserFiles::exists("update/content"));
        EXPECT_FALSE(UserFiles::exists("update/content.json"));
        EXPECT_FALSE(UserFiles::exists("update/next"));
        EXPECT_EQ(UserFiles::read("progress.cfg").value_or(""), PROGRESS);
        EXPECT_EQ(s().dir.read("installed/data/hello.json"), "{\"from\": \"installed\"}");
        eld::engine::ContentOverlay overlay;
        overlay.set_installed_root(s().installed);
        PackBoot::Outcome boot = PackBoot::mount(boot_settings(), overlay);
        // Version 0 stands for no pack mounted.
        EXPECT_EQ(boot.pack_version, 0);
        EXPECT_EQ(overlay.read("data/hello.json").value_or(""), "{\"from\": \"installed\"}");
    }

    PackBoot::Settings boot_settings() {
        // Same version, native code and key as in settings(), so the checker and the next start
        // judge a pack by the same terms.
        PackBoot::Settings b;
        b.version_code = APP_VERSION;
        b.native_code = NATIVE;
        b.public_key = s().key.public_hex;
        b.native_modules = true;
        b.module_file = "libeldspire_game.so";
        return b;
    }

    test::TempDir _user;
    std::string _old_root;
    std::string _opened;
};

// Counts what the checker told.
struct Heard {
    // A count and not a flag, since a periodic check may announce the same release again;
    // needs_apk keeps the value of the latest notice.
    int available = 0;
    bool needs_apk = false;
    std::vector<int> percents;
    std::vector<std::string> statuses;
    std::vector<std::string> failed;
    std::vector<std::string> ready;
    // The callbacks write into this object through its address, so it must not be moved or copied
    // away while the checker still reports to it.
    UpdateChecker::Listener listener() {
        UpdateChecker::Listener l;
        l.update_available = [this](const std::string&, bool apk) {
            ++available;
            needs_apk = apk;
        };
        l.download_progress = [this](int p) { percents.push_back(p); };
        l.update_status = [this](const std::string& t) { statuses.push_back(t); };
        l.update_failed = [this](const std::string& m) { failed.push_back(m); };
        l.update_ready = [this](const std::string& n) { ready.push_back(n); };
        return l;
    }
};

const std::map<std::string, std::string> PACK_ENTRIES = {
    {"data/hello.json", "{\"from\": \"pack\"}"},
    {"assets/filler.bin", std::string(300000, 'x')},
};

}  // namespace

// The whole way in one test: the release tool builds and signs, the checker finds, downloads and
// stores the pack, and a mount with a fresh overlay plays the part of the next start.
TEST_F(LiveUpdate, AGoodPackIsTakenAndUsedAtTheNextStart) {
    // Published with the tool, as a release would be.
    s().dir.write("release/data/hello.json", "{\"from\": \"pack\"}");
    std::string filler(3 << 20, '\0');
    // A fixed formula gives the same 3145728 bytes in each run, without the long runs that would
    // compress to almost nothing. For i = 1 the product shifted by 13 is 324027, whose low eight
    // bits are 187.
    for (size_t i = 0; i < filler.size(); ++i) filler[i] = static_cast<char>((i * 2654435761u) >> 13);
    s().dir.write("release/assets/noise.bin", filler);
    const std::string tool = std::string(ELD_BINARY_DIR) + "/tools/make_pack";
    // Version 32 is above the app's 31 and native code 1 equals its own, so this release can be
    // taken as a pack without a new app.
    ASSERT_TRUE(test::shell(tool + " --content '" + s().dir.file("release") + "' --out '" + s().dir.file("www/good") +
                            "' --key '" + s().key.pem + "' --version-code 32 --version-name 0.25.0 --native-code 1" +
                            " --base-url " + s().server->base() + "/good --apk-url https://eldspire.test/app"));
    // The tool derives the public key from the same PEM file. With -x grep accepts a match of the
    // whole line only, and the pipe's exit status is that of grep.
    EXPECT_EQ(test::shell(tool + " --public-key '" + s().key.pem + "' | grep -qx " + s().key.public_hex), true);

    UpdateChecker checker(settings("good"));
    Heard heard;
    checker.add_listener(heard.listener());
    checker.start();
    ASSERT_TRUE(run(checker, [&] { return heard.available > 0; }));
    EXPECT_FALSE(heard.needs_apk);
    EXPECT_EQ(checker.status().latest_version_name, "0.25.0");
    checker.apply_update();
    // Set within apply_update() itself, before another update() call has run.
    EXPECT_TRUE(checker.status().downloading);
    // Waiting for either outcome ends a failed download at once instead of after the full 20
    // seconds, and the next line then prints its reason.
    ASSERT_TRUE(run(checker, [&] { return !heard.ready.empty() || !heard.failed.empty(); }));
    ASSERT_EQ(heard.ready, std::vector<std::string>{"0.25.0"}) << checker.status().last_problem;
    EXPECT_TRUE(checker.status().ready_to_restart);
    ASSERT_FALSE(heard.percents.empty());
    EXPECT_EQ(heard.percents.front(), 0);
    // Equal neighbours pass as well: 0, 40, 40, 100 is in order, while a step back after a restart
    // of the count would fail.
    EXPECT_TRUE(std::is_sorted(heard.percents.begin(), heard.percents.end()));
    EXPECT_EQ(heard.percents.back(), 100);
    EXPECT_FALSE(UserFiles::exists("update/next"));
    // The last argument turns off exceptions, so damaged JSON gives a discarded value here. The
    // value() calls below throw on that, which still fails the test.
    auto record = nlohmann::json::parse(UserFiles::read("update/content.json").value_or(""), nullptr, false);
    EXPECT_EQ(record.value("version_code", 0), 32);
    EXPECT_EQ(record.value("native_code", 0), 1);
    EXPECT_EQ(record.value("version_name", ""), "0.25.0");
    // The accepted version becomes a floor: a later release below 32 is refused, as the
    // older_version case shows with 40 and 35.
    EXPECT_EQ(PackTrust::highest_accepted(), 32);

    // Once a pack waits for the restart, later checks ask nothing.
    checker.check_now();
    // The predicate never holds, so this keeps the checker running for the full 0.3 s, at most
    // about 60 updates. The false result is expected and ignored.
    run(
        checker, [] { return false; }, 0.3);
    EXPECT_EQ(heard.available, 1);

    // The next start mounts it over the installed content.
    eld::engine::ContentOverlay overlay;
    overlay.set_installed_root(s().installed);
    PackBoot::Outcome boot = PackBoot::mount(boot_settings(), overlay);
    EXPECT_EQ(boot.pack_version, 32) << boot.refused;
    EXPECT_EQ(overlay.read("data/hello.json").value_or(""), "{\"from\": \"pack\"}");
    EXPECT_EQ(overlay.read("data/other.json").value_or(""), "{\"only\": \"installed\"}");
    EXPECT_EQ(UserFiles::read("progress.cfg").value_or(""), PROGRESS);
}

// Each row spoils one thing in an otherwise valid release. The number of tries tells where it
// stops: 0 is a refusal before the download, 3 a transfer or hash error that is repeated, 1 a
// complete pack whose content is rejected.
TEST_F(LiveUpdate, EveryBadPackIsRefusedAndNothingChanges) {
    struct Case {
        const char* name;
        // Called between settings() and the construction of the checker, so it can alter both the
        // published files and the settings.
        std::function<void(LiveUpdate&, UpdateChecker::Settings&)> prepare;
        // What the player is told, and how many downloads were tried.
        const char* message;
        int tries;
    };
    auto with_url = [](const char* folder, std::function<std::string(LiveUpdate&)> url) {
        // Captured by value because the returned lambda outlives this call. The inner lambda may
        // use references, as publish() calls it before returning.
        return [=](LiveUpdate& t, UpdateChecker::Settings&) {
            t.publish(folder, PACK_ENTRIES, 32, t.s().key, [&](nlohmann::json& v) { v["pck_url"] = url(t); });
        };
    };
    const Case cases[] = {
        {"wrong_hash",
         [](LiveUpdate& t, UpdateChecker::Settings&) {
             // The value has the length of a real SHA-256 in hex, so it fails by comparison and
             // not by form.
             t.publish("wrong_hash", PACK_ENTRIES, 32, t.s().key,
                       [](nlohmann::json& v) { v["pck_sha256"] = std::string(64, 'a'); });
         },
         "Download war beschädigt.", 3},
        {"wrong_signature",
         [](LiveUpdate& t, UpdateChecker::Settings&) {
             // The files and the hash are right and only the signer differs. The signature covers
             // fields of version.json, so no download is needed to refuse it.
             t.publish("wrong_signature", PACK_ENTRIES, 32, t.s().other_key);
         },
         "Das Update-Paket wurde abgelehnt.", 0},
        {"older_version",
         [](LiveUpdate& t, UpdateChecker::Settings&) {
             // Version 35 is newer than the app's 31, so the floor of 40 alone can refuse it.
             // Later rows publish 32 and expect to get further, so this floor has to vanish with
             // the user directory of this case.
             PackTrust::note_accepted(40);
             t.publish("older_version", PACK_ENTRIES, 35, t.s().key);
         },
         "Das Update-Paket wurde abgelehnt.", 0},
        {"not_found", with_url("not_found", [](LiveUpdate& t) { return t.s().server->base() + "/nowhere.pck"; }),
         "Download fehlgeschlagen (0/404).", 3},
        {"cut_short",
         with_url("cut_short", [](LiveUpdate& t) { return t.s().server->base() + "/truncated/cut_short/content.pck"; }),
         "Download fehlgeschlagen (18/200).", 3},
        {"stalls",
         [](LiveUpdate& t, UpdateChecker::Settings& st) {
             // With the usual 5 s, three stalled tries would use 15 of the 20 s that run() allows;
             // 0.5 s leaves plenty of room. The 200 in the message shows that the answer had
             // begun.
             st.download_timeout_s = 0.5;
             t.publish("stalls", PACK_ENTRIES, 32, t.s().key,
                       [&](nlohmann::json& v) { v["pck_url"] = t.s().server->base() + "/stall/stalls/content.pck"; });
         },
         "Download fehlgeschlagen (28/200).", 3},
        {"wrong_certificate",
         with_url("wrong_certificate",
                  [](LiveUpdate& t) { return t.s().rogue->base() + "/wrong_certificate/content.pck"; }),
         "Download fehlgeschlagen (60/0).", 3},
        {"too_large",
         [](LiveUpdate& t, UpdateChecker::Settings& st) {
             // Even deflate at its limit of about 1032:1 leaves some 291 bytes of the 300000
             // filler bytes, so the pack is above 200 either way. The 200 in the message is the
             // HTTP status and not this limit.
             st.max_pack_bytes = 200;
             t.publish("too_large", PACK_ENTRIES, 32, t.s().key);
         },
         "Download fehlgeschlagen (63/200).", 3},
        {"dotdot_entry",
         [](LiveUpdate& t, UpdateChecker::Settings&) {
             // Hash and signature are correct here, so the entry name is what leads to the
             // refusal, after one full download.
             t.publish("dotdot_entry", {{"data/hello.json", "{}"}, {"../progress.cfg", "stolen=1\n"}}, 32, t.s().key);
         },
         "Das Update-Paket wurde abgelehnt.", 1},
        {"not_a_zip",
         [](LiveUpdate& t, UpdateChecker::Settings&) {
             const std::string pack = t.s().dir.file("www/not_a_zip/content.pck");
             // The edit replaces the zip that publish() has just written and then hashes the new
             // bytes, in that order. Hash and signature therefore match, and the file fails for
             // not being a zip.
             t.publish("not_a_zip", PACK_ENTRIES, 32, t.s().key, [&](nlohmann::json& v) {
                 t.s().dir.write("www/not_a_zip/content.pck", std::string(5000, 'z'));
                 v["pck_sha256"] = eld::engine::fs_util::sha256_file(pack);
             });
         },
         "Das Update-Paket wurde abgelehnt.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory of its own for each case, so neither files nor the accepted version of one
        // case reach the next. It hides the one SetUp() prepared, hence the new progress.cfg.
        test::TempDir user;
        UserFiles::set_root(user.path());
        ASSERT_TRUE(UserFiles::write("progress.cfg", PROGRESS));
        UpdateChecker::Settings st = settings(c.name);
        c.prepare(*this, st);
        UpdateChecker checker(st);
        Heard heard;
        checker.add_listener(heard.listener());
        checker.start();
        // Holds for the refused releases too: a wrong signature or an older version is still
        // announced, and the refusal comes with apply_update().
        ASSERT_TRUE(run(checker, [&] { return heard.available > 0; })) << checker.status().last_problem;
        checker.apply_update();
        ASSERT_TRUE(run(checker, [&] { return !heard.ready.empty() || !heard.failed.empty(); }));
        EXPECT_TRUE(heard.ready.empty());
        // One message for the whole series, even when three downloads were tried.
        ASSERT_EQ(heard.failed.size(), 1u);
        EXPECT_EQ(heard.failed[0], std::string(c.message) + " Alternativ: App neu laden auf eldspire.test");
        EXPECT_EQ(checker.status().tries, c.tries);
        EXPECT_FALSE(checker.status().last_problem.empty());
        std::printf("  %-18s -> %s | %s\n", c.name, heard.failed[0].c_str(), checker.status().last_problem.c_str());
        // A failed series leaves the update known, so the player can try again.
        EXPECT_TRUE(checker.status().has_update);
        EXPECT_FALSE(checker.status().downloading);
        expect_untouched();
    }
    // The directory of the last case is gone with its loop pass, so the root goes back to the
    // fixture's.
    UserFiles::set_root(_user.path());
}

// A failed check stays away from the player: the reason lands in last_problem, no update is
// announced, and applying does nothing.
TEST_F(LiveUpdate, ADamagedOrUnreachableVersionFileIsIgnored) {
    struct Case {
        const char* name;
        std::function<std::string(LiveUpdate&)> url;
        const char* body;  // written as www/<name>/version.json when set
        // A part of the expected last_problem, not the whole text.
        const char* problem;
    };
    auto own = [](const char* name) {
        return [=](LiveUpdate& t) { return t.s().server->base() + "/" + name + "/version.json"; };
    };
    // Valid JSON with a wrong type or without apk_url gets the same answer as an HTML page: the
    // file is dropped as a whole. The later rows that name not_json use the file written by the
    // first row, so they have to stay below it.
    const Case cases[] = {
        {"not_json", own("not_json"), "<html>Wartung</html>", "not an object"},
        {"wrong_types", own("wrong_types"),
         R"({"version_code": "32", "version_name": 32, "apk_url": "https://eldspire.test/app"})", "not an object"},
        {"no_apk_url", own("no_apk_url"),
         R"({"version_code": 32, "version_name": "0.25.0", "pck_url": "https://127.0.0.1/x", "pck_sha256": "00", "native_code": 1})",
         "not an object"},
        {"ten_megabytes", [](LiveUpdate& t) { return t.s().server->base() + "/big"; }, nullptr, "larger than"},
        {"missing", own("missing"), nullptr, "HTTP status 404"},
        {"wrong_certificate", [](LiveUpdate& t) { return t.s().rogue->base() + "/not_json/version.json"; }, nullptr,
         "certificate"},
        {"stalls", [](LiveUpdate& t) { return t.s().server->base() + "/stall/not_json/version.json"; }, nullptr,
         "timed out"},
        {"cut_short", [](LiveUpdate& t) { return t.s().server->base() + "/truncated/not_json/version.json"; }, nullptr,
         "transfer closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows without a body write nothing, which is what makes "missing" answer with 404.
        if (c.body) s().dir.write(std::string("www/") + c.name + "/version.json", c.body);
        UpdateChecker::Settings st = settings(c.name);
        st.version_url = c.url(*this);
        // Kept short for this row alone; the others keep 5 s so that a slow machine does not turn
        // their error into a timeout.
        if (std::string(c.name) == "stalls") st.version_timeout_s = 0.5;
        UpdateChecker checker(st);
        Heard heard;
        checker.add_listener(heard.listener());
        checker.start();
        // These rows expect no announcement, so the wait watches the status and not the listener.
        ASSERT_TRUE(run(checker, [&] { return !checker.status().last_problem.empty(); }));
        std::printf("  %-18s -> %s\n", c.name, checker.status().last_problem.c_str());
        EXPECT_NE(checker.status().last_problem.find(c.problem), std::string::npos) << checker.status().last_problem;
        EXPECT_EQ(heard.available, 0);
        EXPECT_FALSE(checker.status().has_update);
        // Nothing to act on.
        checker.apply_update();
        EXPECT_FALSE(checker.status().downloading);
        expect_untouched();
    }
}

TEST_F(LiveUpdate, AReleaseForAnotherNativePartSendsThePlayerToTheNewApp) {
    // The edit runs before signing, so the release is valid in itself and differs from the app's
    // native code 1 only.
    publish("other_native", PACK_ENTRIES, 32, s().key, [](nlohmann::json& v) { v["native_code"] = 2; });
    UpdateChecker::Settings st = settings("other_native");
    // Short enough for a second announcement well within the 20 s of run().
    st.check_interval_s = 0.1;
    UpdateChecker checker(st);
    Heard heard;
    checker.add_listener(heard.listener());
    checker.start();
    // Every periodic check that finds the release tells again.
    ASSERT_TRUE(run(checker, [&] { return heard.available >= 2; }));
    EXPECT_TRUE(heard.needs_apk);
    EXPECT_TRUE(checker.status().needs_apk);
    // Goes through open_url with the apk_url of the release instead of starting a download.
    checker.apply_update();
    EXPECT_EQ(_opened, "https://eldspire.test/app");
    EXPECT_FALSE(checker.status().downloading);
    expect_untouched();
}
