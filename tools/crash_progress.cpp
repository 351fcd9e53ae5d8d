// Kills a process that writes one of the player's files in a loop, many times, and checks that no
// write is ever lost or half-done. Usage: crash_progress [--round] [--kills N] [--file NAME]
// (default 1000 kills of each file; NAME is "progress.cfg", "settings" or "user file"). With --round
// the process plays wave starts of a round with towers, each writing round.cfg; content is read from
// $ELD_CONTENT_DIR or the working directory.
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
    std::string only;
    bool round = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--kills") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end || n < 1 || n > 1000000) {
                std::fprintf(stderr, "crash_progress: --kills needs a number from 1 to 1000000\n");
                return 2;
            }
            kills = int(n);
        } else if (std::strcmp(argv[i], "--round") == 0) {
            round = true;
        } else if (std::strcmp(argv[i], "--file") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: crash_progress [--round] [--kills N] [--file NAME]\n");
            return 2;
        }
    }
    if (round) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "eldspire-crash-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::fprintf(stderr, "crash_progress: cannot create a temporary folder\n");
            return 2;
        }
        const char* root = std::getenv("ELD_CONTENT_DIR");
        eld::engine::content().set_installed_root(root && *root ? root : std::filesystem::current_path().string());
        auto res = eld::tools::run_round_kills(tmpl, kills, uint64_t(eld::engine::monotonic_ms()));
        std::error_code ec;
        std::filesystem::remove_all(tmpl, ec);
        std::printf("kills: %d  lost: %d\n", res.kills, res.lost);
        std::printf("(%d kills landed inside a save)\n", res.mid_save);
        if (!res.first_problem.empty()) std::fprintf(stderr, "%s\n", res.first_problem.c_str());
        return res.lost == 0 && res.kills == kills ? 0 : 1;
    }
    bool all_ok = true, any = false;
    for (const auto& writer : eld::tools::every_writer()) {
        if (!only.empty() && writer.name != only) continue;
        any = true;
        std::string tmpl = (std::filesystem::temp_directory_path() / "eldspire-crash-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::fprintf(stderr, "crash_progress: cannot create a temporary folder\n");
            return 2;
        }
        auto res = eld::tools::run_kills(tmpl, writer, kills, uint64_t(eld::engine::monotonic_ms()));
        std::error_code ec;
        std::filesystem::remove_all(tmpl, ec);
        std::printf("%s: kills: %d  lost: %d  (%d kills landed inside a write)\n", writer.name.c_str(), res.kills,
                    res.lost, res.mid_save);
        if (!res.first_problem.empty()) std::fprintf(stderr, "%s\n", res.first_problem.c_str());
        all_ok = all_ok && res.lost == 0 && res.kills == kills;
    }
    if (!any) {
        std::fprintf(stderr, "crash_progress: no file named \"%s\"\n", only.c_str());
        return 2;
    }
    return all_ok ? 0 : 1;
}
