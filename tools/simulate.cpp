// Plays one whole round headless with the greedy building bot and prints one line per wave and the
// result. Same arguments, same output.
//
//   simulate MAP [--difficulty D] [--seed N] [--waves K] [--state-hash]
//
// MAP is a content path such as data/levels/map_01_sonnental. Content comes from $ELD_CONTENT_DIR or
// the working directory; the progress store lives in a temporary folder removed at the end.
// --state-hash adds, after each wave's line and at the end, a hash of the bits of the whole round
// state, to compare builds and devices.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/user_files.h"
#include "src/level/build_bot.h"
#include "src/level/level.h"
#include "src/level/null_presenter.h"
#include "src/progression/game_session.h"
#include "src/progression/progress.h"

namespace {

// A round that has not ended after this much game time counts as lost (a stuck round).
constexpr double MAX_SECONDS = 4.0 * 3600.0;

int usage() {
    std::fprintf(stderr,
                 "usage: simulate MAP [--difficulty easy|normal|hard|extreme] [--seed N] [--waves K] [--state-hash]\n");
    return 2;
}

bool parse_count(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && out >= 0;
}

struct WaveLine {
    int killed = 0;
    int reached = 0;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace eld;
    if (argc < 2) return usage();
    LevelSetup setup;
    setup.from_session = false;
    setup.map = argv[1];
    if (setup.map.size() > 5 && setup.map.ends_with(".json")) setup.map.resize(setup.map.size() - 5);
    bool state_hash = false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--state-hash") {
            state_hash = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        long long n = 0;
        if (arg == "--difficulty") {
            setup.difficulty = argv[++i];
            if (GameSession::difficulty_index(setup.difficulty) < 0) return usage();
        } else if (arg == "--seed") {
            if (!parse_count(argv[++i], n)) return usage();
            setup.seed = static_cast<uint64_t>(n);
        } else if (arg == "--waves") {
            if (!parse_count(argv[++i], n)) return usage();
            setup.max_waves = static_cast<int>(n);
        } else {
            return usage();
        }
    }

    const char* root = std::getenv("ELD_CONTENT_DIR");
    engine::content().set_installed_root(root && *root ? root : std::filesystem::current_path().string());
    std::string tmpl = (std::filesystem::temp_directory_path() / "eldspire-simulate-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "simulate: cannot make a temporary user-data folder\n");
        return 1;
    }
    engine::UserFiles::set_root(tmpl);
    Progress::reload();

    int code = 0;
    {
        NullPresenter presenter;
        Level level(presenter, setup);
        BuildBot bot(level);
        for (const auto& p : engine::ContentProblems::all()) std::fprintf(stderr, "content: %s\n", p.to_text().c_str());

        WaveLine at_start;
        int shown_wave = 0;
        auto print_wave = [&](int wave) {
            std::printf("wave %2d  gold %5d  citadel %6.1f / %6.1f  killed %4d  leaked %3d\n", wave,
                        level.economy.display_gold(), level.citadel->hp(), level.citadel->max_hp(),
                        level.stats.killed - at_start.killed, level.stats.reached - at_start.reached);
            at_start = {level.stats.killed, level.stats.reached};
            if (state_hash)
                std::printf("state    step %7lld  %016llx\n", static_cast<long long>(level.steps()),
                            static_cast<unsigned long long>(level.state_hash()));
        };
        while (!level.is_over() && level.game_time() < MAX_SECONDS) {
            bot.think(Level::STEP);
            int before = level.waves->current;
            level.update(Level::STEP);
            // A new wave started: the one before it is done.
            if (level.waves->current != before && before > 0) {
                print_wave(before);
                shown_wave = before;
            }
        }
        if (level.waves->current > shown_wave) print_wave(level.waves->current);
        std::printf("towers: %d built, %d upgrades\n", bot.built(), bot.upgraded());
        if (state_hash)
            std::printf("final    step %7lld  %016llx\n", static_cast<long long>(level.steps()),
                        static_cast<unsigned long long>(level.state_hash()));
        std::printf("result: %s  stars: %d  time: %.1f s\n", level.is_won() ? "victory" : "defeat",
                    level.is_won() ? level.stars() : 0, level.game_time());
        if (!level.is_over()) code = 3;
    }
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return code;
}
