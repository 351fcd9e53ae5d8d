#pragma once
// The kill check of any file the game writes: a child process writes increasing generations in a
// loop and is killed with SIGKILL at random moments; after each kill the file must load whole and
// hold a generation that was really written, never one older than the last write that returned.
// A file of a new kind joins by giving its KillWriter.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/random.h"
#include "engine/core/user_files.h"

namespace eld::tools {

struct KillWriter {
    std::string name;
    // The file, relative to the user-data folder; its temporary is "<file>.tmp<pid>".
    std::string file;
    // Parent, once, in the fresh user-data folder: writes generation 0.
    std::function<void()> setup;
    // Child: the generation the file holds now, to go on from.
    std::function<int64_t()> resume;
    // Child: writes one generation; returns once it is stored for good.
    std::function<void(int64_t)> write;
    // Parent, after a kill: the generation the file holds, or none (with why) when it does not
    // load whole.
    std::function<std::optional<int64_t>(std::string& why)> check;
};

struct CrashRunResult {
    int kills = 0;
    // Kills after which the file did not load whole, or held a generation never written or older
    // than the last write that had returned.
    int lost = 0;
    // Kills that caught the child inside a write (its temporary file was left behind).
    int mid_save = 0;
    std::string first_problem;
};

// Runs in `folder` (which becomes the user-data folder). max_delay_us bounds the random time each
// child is left running before the kill.
inline CrashRunResult run_kills(const std::string& folder, const KillWriter& writer, int kills, uint64_t seed,
                                uint32_t max_delay_us = 3000) {
    CrashRunResult res;
    engine::UserFiles::set_root(folder);
    writer.setup();
    int64_t known = 0;
    engine::Pcg32 rng(seed);
    const std::string path = engine::UserFiles::full_path(writer.file);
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
            int64_t v = writer.resume();
            for (;;) {
                ++v;
                writer.write(v);
                // Reported only after the write returned: from here on the generation must survive.
                if (::write(fds[1], &v, sizeof v) != ssize_t(sizeof v)) ::_exit(2);
            }
        }
        ::close(fds[1]);
        // Wait for the child's first finished write, so every kill lands in the running loop rather
        // than in start-up, then let it run a random while longer.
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

        std::string why;
        std::optional<int64_t> stored = writer.check(why);
        // One more than the last reported generation may have been stored before the report.
        bool ok = stored && *stored >= known && *stored <= known + 1;
        if (!ok) {
            ++res.lost;
            if (res.first_problem.empty())
                res.first_problem = writer.name + ": kill " + std::to_string(i + 1) + ": " +
                                    (stored ? "holds generation " + std::to_string(*stored) : why) + ", last written " +
                                    std::to_string(known);
            if (!stored) break;
        }
        if (stored) known = std::max(known, *stored);
    }
    return res;
}

}  // namespace eld::tools
