// Runs the content_check program on small content folders.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/test_dir.h"

namespace {

struct CheckRun {
    int exit_code = -1;
    std::string output;
};

CheckRun run_check(const std::string& dir) {
    std::string cmd = std::string(ELD_BINARY_DIR) + "/tools/content_check '" + dir + "' 2>&1";
    CheckRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

TEST(ContentCheck, InstalledContentIsClean) {
    CheckRun r = run_check(std::string(ELD_SOURCE_DIR) + "/data");
    EXPECT_EQ(r.exit_code, 0) << r.output;
}

TEST(ContentCheck, AFileNoRecordTypeKnowsIsReportedAndFails) {
    eld::test::TempDir dir;
    dir.write("data/nonsense/thing.json", "{}");
    CheckRun r = run_check(dir.file("data"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("data/nonsense/thing.json: (file): no record type is known for this folder"),
              std::string::npos)
        << r.output;
}

TEST(ContentCheck, BrokenRecordsAreReportedByFileAndKey) {
    eld::test::TempDir dir;
    dir.write("data/towers/broken.json", "{\"costs\": [70, 90,");
    dir.write("data/towers/typo.json", "{\"costs\": [70], \"rnage\": 3}");
    CheckRun r = run_check(dir.file("data"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("data/towers/broken.json: (file): malformed JSON"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("data/towers/typo.json: rnage: unknown key"), std::string::npos) << r.output;
}

TEST(ContentCheck, MisuseExitsWithTwo) {
    EXPECT_EQ(run_check("/no/such/folder").exit_code, 2);
}
