#pragma once
// The kill check of the progress store, shared by tools/crash_progress and its test: a child process
// saves increasing values in a loop and is killed with SIGKILL at random moments; after each kill the
// file must still parse and hold a value that was really written.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/cfg_file.h"
#include "engine/core/random.h"
#include "engine/core/user_files.h"
#include "src/progression/progress.h"

namespace eld::tools {

struct CrashRunResult {
    int kills = 0;
    // Kills after which the file did not parse, or held a value never written or older than the
    // last save that had completed.
    int lost = 0;
    // Kills that caught the child inside a save (its temporary file was left behind).
    int mid_save = 0;
    std::string first_problem;
};

// Runs in `folder` (which becomes the user-data folder). max_delay_us bounds the random time each
// child is left running before the kill.
inline CrashRunResult run_progress_kills(const std::string& folder, int kills, uint64_t seed,
                                         uint32_t max_delay_us = 3000) {
    CrashRunResult res;
    engine::UserFiles::set_root(folder);
    Progress::reload();
    // A few KB of other state, as a real save has, so a kill can land in the middle of a write.
    std::string padding(4000, 'x');
    Progress::set_value("crash", "padding", padding);
    Progress::set_value("crash", "counter", int64_t(0));
    int64_t known = 0;
    engine::Pcg32 rng(seed);
    const std::string path = Progress::file_path();
    for (int i = 0; i < kills; ++i) {
        int fds[2];
        if (::pipe(fds) != 0) break;
        pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            Progress::reload();
            int64_t v = Progress::get_int("crash", "counter");
            for (;;) {
                ++v;
                Progress::set_value("crash", "counter", v);
                // Reported only after set_value returned: from here on the value must survive.
                if (::write(fds[1], &v, sizeof v) != ssize_t(sizeof v)) ::_exit(2);
            }
        }
        ::close(fds[1]);
        // Wait for the child's first finished save, so every kill lands in the running save loop
        // rather than in start-up, then let it run a random while longer.
        int64_t v = 0;
        if (::read(fds[0], &v, sizeof v) == ssize_t(sizeof v)) known = std::max(known, v);
        ::usleep(useconds_t(rng.uniform_int(0, int(max_delay_us))));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (::read(fds[0], &v, sizeof v) == ssize_t(sizeof v)) known = std::max(known, v);
        ::close(fds[0]);
        ++res.kills;
        std::string temporary = path + ".tmp" + std::to_string(pid);
        if (::access(temporary.c_str(), F_OK) == 0) {
            ++res.mid_save;
            ::unlink(temporary.c_str());
        }

        engine::CfgFile f;
        auto loaded = f.load(path);
        int64_t stored = f.get_int("crash", "counter", -1);
        bool ok = loaded == engine::CfgFile::LoadResult::LOADED && stored >= known && stored <= known + 1 &&
                  f.get_text("crash", "padding") == padding;
        if (!ok) {
            ++res.lost;
            if (res.first_problem.empty())
                res.first_problem = "kill " + std::to_string(i + 1) + ": stored " + std::to_string(stored) +
                                    ", last saved " + std::to_string(known) +
                                    (loaded == engine::CfgFile::LoadResult::LOADED ? "" : ", file damaged");
            if (loaded != engine::CfgFile::LoadResult::LOADED) break;
        }
        known = std::max(known, stored);
    }
    Progress::reload();
    return res;
}

}  // namespace eld::tools
