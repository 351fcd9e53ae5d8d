// Kills a process that saves progress.cfg in a loop, many times, and checks that no save is ever
// lost or half-written. Usage: crash_progress [--kills N]   (default 1000)
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/clock.h"
#include "tools/crash_progress_run.h"

int main(int argc, char** argv) {
    int kills = 1000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--kills") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end || n < 1 || n > 1000000) {
                std::fprintf(stderr, "crash_progress: --kills needs a number from 1 to 1000000\n");
                return 2;
            }
            kills = int(n);
        } else {
            std::fprintf(stderr, "usage: crash_progress [--kills N]\n");
            return 2;
        }
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "eldspire-crash-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "crash_progress: cannot create a temporary folder\n");
        return 2;
    }
    auto res = eld::tools::run_progress_kills(tmpl, kills, uint64_t(eld::engine::monotonic_ms()));
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    std::printf("kills: %d  lost: %d\n", res.kills, res.lost);
    std::printf("(%d kills landed inside a save)\n", res.mid_save);
    if (!res.first_problem.empty()) std::fprintf(stderr, "%s\n", res.first_problem.c_str());
    return res.lost == 0 && res.kills == kills ? 0 : 1;
}
