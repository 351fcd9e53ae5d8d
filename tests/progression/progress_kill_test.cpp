// Each file the game writes, written in a child process killed with SIGKILL at random moments: after
// every kill the file must load whole and hold a generation that was really written, never older
// than the last write that had returned.
#include <filesystem>
#include <fstream>

#include "tests/test_dir.h"
#include "tools/crash_progress_run.h"

namespace eld {
namespace {

TEST(FileKill, NoWriteIsLostOrHalfDoneForAnyFileOfThePlayer) {
    for (const auto& writer : tools::every_writer()) {
        test::TempDir dir;
        auto res = tools::run_kills(dir.path(), writer, 150, 20261230, 2500);
        EXPECT_EQ(res.kills, 150) << writer.name;
        EXPECT_EQ(res.lost, 0) << res.first_problem;
        // Some kills must have caught a write with its temporary file open, or the test proves nothing.
        // (On a disk with real syncs about 40 % do; on tmpfs, where a write is a few microseconds, ~5 %.)
        EXPECT_GT(res.mid_save, 0) << writer.name;
        std::string why;
        EXPECT_GT(writer.check(why).value_or(0), 0) << writer.name << ": " << why;
        // Nothing was ever put aside as damaged, and no temporaries were left behind.
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            std::string name = e.path().filename().string();
            EXPECT_EQ(name.find(".bad-"), std::string::npos) << name;
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
    }
    Progress::reload();
}

TEST(FileKill, AWriterThatWritesInPlaceIsCaught) {
    // The same check against a file rewritten in place, in two halves: it must see the torn files.
    tools::KillWriter torn = tools::user_file_writer();
    torn.name = "in place";
    torn.write = [](int64_t v) {
        const std::string bytes = tools::user_file_bytes(v);
        std::ofstream out(engine::UserFiles::full_path("kill_check.dat"), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size() / 2)).flush();
        ::usleep(300);
        out.write(bytes.data() + bytes.size() / 2, std::streamsize(bytes.size() - bytes.size() / 2)).flush();
    };
    test::TempDir dir;
    auto res = tools::run_kills(dir.path(), torn, 60, 7, 2500);
    EXPECT_GT(res.lost, 0);
    EXPECT_FALSE(res.first_problem.empty());
}

}  // namespace
}  // namespace eld
