// Saves in a child process killed with SIGKILL at random moments: every reload must parse and hold
// a value that was really written, never older than the last save that had returned.
#include <filesystem>

#include "tests/test_dir.h"
#include "tools/crash_progress_run.h"

namespace eld {
namespace {

TEST(ProgressKill, NoSaveIsLostOrHalfWrittenAcrossTwoHundredKills) {
    test::TempDir dir;
    auto res = tools::run_progress_kills(dir.path(), 200, 20261230, 2500);
    EXPECT_EQ(res.kills, 200);
    EXPECT_EQ(res.lost, 0) << res.first_problem;
    // Some kills must have caught a save with its temporary file open, or the test proves nothing.
    // (On a disk with real syncs about 40 % do; on tmpfs, where a save is a few microseconds, ~5 %.)
    EXPECT_GT(res.mid_save, 0);
    engine::UserFiles::set_root(dir.path());
    Progress::reload();
    EXPECT_GT(Progress::get_int("crash", "counter"), 0);
    // Nothing was ever put aside as damaged, and the next start left no temporaries behind.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".bad-"), std::string::npos) << name;
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
    Progress::reload();
}

}  // namespace
}  // namespace eld
