// Kills a process that saves progress.cfg in a loop, many times, and checks that no save is ever
// lost or half-written. Usage: crash_progress [--round] [--kills N]   (default 1000)
// With --round the process writes round.cfg at wave starts of a round with towers instead; content
// is read from $ELD_CONTENT_DIR or the working directory.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/content_overlay.h"
#include "tools/crash_progress_run.h"
#include "tools/crash_round_run.h"

int main(int argc, char** argv) {
    int kills = 1000;
    bool round = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--round") == 0) {
            round = true;
        } else if (std::strcmp(argv[i], "--kills") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end || n < 1 || n > 1000000) {
                std::fprintf(stderr, "crash_progress: --kills needs a number from 1 to 1000000\n");
                return 2;
            }
            kills = int(n);
        } else {
            std::fprintf(stderr, "usage: crash_progress [--round] [--kills N]\n");
            return 2;
        }
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "eldspire-crash-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "crash_progress: cannot create a temporary folder\n");
        return 2;
    }
    const uint64_t seed = uint64_t(eld::engine::monotonic_ms());
    eld::tools::CrashRunResult res;
    if (round) {
        const char* root = std::getenv("ELD_CONTENT_DIR");
        eld::engine::content().set_installed_root(root && *root ? root : std::filesystem::current_path().string());
        res = eld::tools::run_round_kills(tmpl, kills, seed);
    } else {
        res = eld::tools::run_progress_kills(tmpl, kills, seed);
    }
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    std::printf("kills: %d  lost: %d\n", res.kills, res.lost);
    std::printf("(%d kills landed inside a save)\n", res.mid_save);
    if (!res.first_problem.empty()) std::fprintf(stderr, "%s\n", res.first_problem.c_str());
    return res.lost == 0 && res.kills == kills ? 0 : 1;
}
