// Plays one whole round headless with the greedy building bot and prints one line per wave and the
// result. Same arguments, same output.
//
//   simulate MAP [--difficulty D] [--seed N] [--waves K] [--endless] [--state-hash] [--record FILE]
//                [--save-at K --dir DIR | --resume --dir DIR]
//   simulate [MAP] --replay FILE [--state-hash]
//   simulate --all [--seeds N] [--jobs J] [--region R] [--waves K]
//
// MAP is a content path such as data/levels/map_01_sonnental. Content comes from $ELD_CONTENT_DIR or
// the working directory; the progress store lives in a temporary folder removed at the end.
// --state-hash adds, after each wave's line and at the end, a hash of the bits of the whole round
// state, to compare builds and devices. --record writes the bot's round as a replay file;
// --replay plays a recorded round (the bot stays idle) and checks that every wave and the end reach
// the recorded state: a replay that cannot play here, or plays differently, stops with
// "file:line: problem" and exit 2.
//
// --save-at K stops the round the moment wave K begins, leaving round.cfg (and the bot's own state in
// simulate.cfg) in DIR; --resume plays on from there. The save holds the whole field as the wave
// began, so the resumed run prints the uninterrupted one's lines from wave K on, state hashes too.
//
// --all plays every stage of the campaign on every difficulty with seeds 1..N (default 3) and prints
// the balance table: per stage and difficulty the wins of N, the median stars, the median citadel hit
// points left and the median round time at 1x, then every stage that misses a balance goal. The
// rounds run in J worker processes (default: one per core); each round starts from a fresh progress
// store, so the table does not depend on how the rounds are shared out. --region R plays one region,
// --waves K only the first K waves of each stage (a quick look; the goals then mean little).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/cfg_file.h"
#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/user_files.h"
#include "src/level/build_bot.h"
#include "src/level/level.h"
#include "src/level/null_presenter.h"
#include "src/level/replay.h"
#include "src/level/replay_player.h"
#include "src/level/round_save.h"
#include "src/progression/game_session.h"
#include "src/progression/progress.h"

namespace {

// A round that has not ended after this much game time counts as lost (a stuck round).
constexpr double MAX_SECONDS = 4.0 * 3600.0;

int usage() {
    std::fprintf(stderr,
                 "usage: simulate MAP [--difficulty easy|normal|hard|extreme] [--seed N] [--waves K] [--endless]\n"
                 "                    [--state-hash] [--record FILE] [--save-at K --dir DIR | --resume --dir DIR]\n"
                 "       simulate [MAP] --replay FILE [--state-hash]\n"
                 "       simulate --all [--seeds N] [--jobs J] [--region R] [--waves K]\n");
    return 2;
}

bool parse_count(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && out >= 0;
}

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct WaveLine {
    int killed = 0;
    int reached = 0;
};

// One round of the balance table.
struct Outcome {
    int won = 0;
    int stars = 0;
    double hp = 0.0;
    double seconds = 0.0;
};

Outcome play_round(const std::string& map, const std::string& difficulty, uint64_t seed, int max_waves) {
    using namespace eld;
    // Every round from a fresh progress store: what one round books never changes the next.
    std::error_code ec;
    std::filesystem::remove(engine::UserFiles::full_path("progress.cfg"), ec);
    std::filesystem::remove(engine::UserFiles::full_path("round.cfg"), ec);
    Progress::reload();
    LevelSetup setup;
    setup.from_session = false;
    setup.map = map;
    setup.difficulty = difficulty;
    setup.seed = seed;
    setup.max_waves = max_waves;
    NullPresenter presenter;
    Level level(presenter, setup);
    BuildBot bot(level);
    while (!level.is_over() && level.game_time() < MAX_SECONDS) {
        bot.think(Level::STEP);
        level.update(Level::STEP);
    }
    Outcome o;
    o.won = level.is_won() ? 1 : 0;
    o.stars = o.won ? level.stars() : 0;
    o.hp = level.citadel->hp();
    o.seconds = level.game_time();
    return o;
}

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

int run_all(int seeds, int jobs, int region, int max_waves) {
    using namespace eld;
    struct Task {
        int map, stage, difficulty;
        uint64_t seed;
    };
    std::vector<Task> tasks;
    const int first = region > 0 ? region : 1, last = region > 0 ? region : GameSession::REGIONS;
    for (int m = first; m <= last; ++m)
        for (int s = 1; s <= GameSession::STAGES; ++s)
            for (int d = 0; d < int(GameSession::DIFFICULTIES.size()); ++d)
                for (int k = 1; k <= seeds; ++k) tasks.push_back({m, s, d, uint64_t(k)});
    std::string tmpl = (std::filesystem::temp_directory_path() / "eldspire-simulate-all-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "simulate: cannot make a temporary folder\n");
        return 1;
    }
    jobs = std::max(1, std::min<int>(jobs, int(tasks.size())));
    // Worker processes, not threads: the progress store, the content caches and the shared random
    // source are one per process, and each worker needs its own.
    std::vector<pid_t> workers;
    for (int j = 0; j < jobs; ++j) {
        const std::string dir = tmpl + "/w" + std::to_string(j);
        std::filesystem::create_directories(dir);
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid < 0) {
            std::fprintf(stderr, "simulate: cannot start a worker\n");
            return 1;
        }
        if (pid == 0) {
            engine::UserFiles::set_root(dir);
            std::FILE* out = std::fopen((dir + "/results.txt").c_str(), "w");
            if (!out) ::_exit(1);
            for (size_t i = size_t(j); i < tasks.size(); i += size_t(jobs)) {
                const Task& t = tasks[i];
                const Outcome o = play_round(GameSession::level_path(t.map, t.stage),
                                             GameSession::DIFFICULTIES[size_t(t.difficulty)], t.seed, max_waves);
                std::fprintf(out, "%zu %d %d %.3f %.3f\n", i, o.won, o.stars, o.hp, o.seconds);
            }
            std::fclose(out);
            ::_exit(0);
        }
        workers.push_back(pid);
    }
    bool failed = false;
    for (pid_t pid : workers) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }
    std::vector<Outcome> results(tasks.size());
    std::vector<bool> seen(tasks.size(), false);
    for (int j = 0; j < jobs; ++j) {
        std::ifstream in(tmpl + "/w" + std::to_string(j) + "/results.txt");
        size_t i = 0;
        Outcome o;
        while (in >> i >> o.won >> o.stars >> o.hp >> o.seconds)
            if (i < results.size()) {
                results[i] = o;
                seen[i] = true;
            }
    }
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    if (failed || std::find(seen.begin(), seen.end(), false) != seen.end()) {
        std::fprintf(stderr, "simulate: a worker stopped before its last round\n");
        return 1;
    }

    // One row per stage, one column per difficulty: wins/N, median stars, median hp left, median time.
    std::printf("%-28s", "stage");
    for (const char* d : GameSession::DIFFICULTIES) std::printf(" | %-24s", d);
    std::printf("\n");
    std::vector<std::string> misses;
    for (int m = first; m <= last; ++m) {
        double boss_score = 0.0, best_other = 0.0;
        for (int s = 1; s <= GameSession::STAGES; ++s) {
            const std::string path = GameSession::level_path(m, s);
            std::printf("%-28s", path.substr(path.rfind('/') + 1).c_str());
            int wins[4] = {}, stars[4] = {};
            double longest = 0.0, hp_normal = 0.0, hp_hard = 0.0;
            for (int d = 0; d < 4; ++d) {
                std::vector<int> st;
                std::vector<double> hp, secs;
                for (int k = 0; k < seeds; ++k) {
                    const size_t i = size_t((((m - first) * GameSession::STAGES + (s - 1)) * 4 + d) * seeds + k);
                    wins[d] += results[i].won;
                    st.push_back(results[i].stars);
                    hp.push_back(results[i].hp);
                    secs.push_back(results[i].seconds);
                    longest = std::max(longest, results[i].seconds);
                }
                stars[d] = median(st);
                const double t = median(secs);
                if (d == 1) hp_normal = median(hp);
                if (d == 2) hp_hard = median(hp);
                std::printf(" | %d/%d  %d*  hp %4.0f  %2d:%02d", wins[d], seeds, stars[d], median(hp), int(t) / 60,
                            int(t) % 60);
            }
            std::printf("\n");
            const std::string name = path.substr(path.rfind('/') + 1);
            if (wins[1] < seeds || stars[1] < 2) misses.push_back(name + ": not won with 2-3 stars on normal");
            if (wins[3] > 0) misses.push_back(name + ": won on extreme");
            if (stars[0] < stars[1] || stars[1] < stars[2])
                misses.push_back(name + ": stars not easy >= normal >= hard");
            if (longest > 12.0 * 60.0) misses.push_back(name + ": longer than 12 minutes");
            // How hard a stage is: fewer wins and less citadel left on hard, then on normal.
            const double score = (seeds - wins[2]) * 10000.0 + (1000.0 - hp_hard) * 10.0 + (1000.0 - hp_normal);
            if (s == GameSession::STAGES)
                boss_score = score;
            else
                best_other = std::max(best_other, score);
        }
        if (boss_score < best_other)
            misses.push_back(GameSession::level_path(m, GameSession::STAGES) + ": not the hardest stage of its region");
    }
    if (misses.empty()) std::printf("every goal met\n");
    for (const std::string& line : misses) std::printf("goal missed: %s\n", line.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace eld;
    if (argc < 2) return usage();
    if (std::string(argv[1]) == "--all") {
        long long seeds = 3, jobs = std::max(1u, std::thread::hardware_concurrency()), region = 0, waves = 0;
        for (int i = 2; i < argc; ++i) {
            const std::string arg = argv[i];
            if (i + 1 >= argc) return usage();
            if (arg == "--seeds") {
                if (!parse_count(argv[++i], seeds) || seeds < 1) return usage();
            } else if (arg == "--jobs") {
                if (!parse_count(argv[++i], jobs) || jobs < 1) return usage();
            } else if (arg == "--waves") {
                if (!parse_count(argv[++i], waves)) return usage();
            } else if (arg == "--region") {
                if (!parse_count(argv[++i], region) || region < 1 || region > GameSession::REGIONS) return usage();
            } else {
                return usage();
            }
        }
        const char* root = std::getenv("ELD_CONTENT_DIR");
        engine::content().set_installed_root(root && *root ? root : std::filesystem::current_path().string());
        return run_all(int(seeds), int(jobs), int(region), int(waves));
    }
    LevelSetup setup;
    setup.from_session = false;
    int first = 1;
    if (argv[1][0] != '-') {
        setup.map = argv[1];
        if (setup.map.size() > 5 && setup.map.ends_with(".json")) setup.map.resize(setup.map.size() - 5);
        first = 2;
    }
    const std::string given_map = first == 2 ? setup.map : std::string();
    bool state_hash = false;
    std::string record_file, replay_file;
    bool setup_given = false;
    int save_at = 0;
    bool resume = false;
    std::string dir;
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--state-hash") {
            state_hash = true;
            continue;
        }
        if (arg == "--resume") {
            resume = true;
            continue;
        }
        if (arg == "--endless") {
            setup.endless = true;
            setup_given = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        long long n = 0;
        if (arg == "--save-at") {
            if (!parse_count(argv[++i], n) || n < 1) return usage();
            save_at = static_cast<int>(n);
        } else if (arg == "--dir") {
            dir = argv[++i];
        } else if (arg == "--difficulty") {
            setup.difficulty = argv[++i];
            if (GameSession::difficulty_index(setup.difficulty) < 0) return usage();
            setup_given = true;
        } else if (arg == "--seed") {
            if (!parse_count(argv[++i], n)) return usage();
            setup.seed = static_cast<uint64_t>(n);
            setup_given = true;
        } else if (arg == "--waves") {
            if (!parse_count(argv[++i], n)) return usage();
            setup.max_waves = static_cast<int>(n);
            setup_given = true;
        } else if (arg == "--record") {
            record_file = argv[++i];
        } else if (arg == "--replay") {
            replay_file = argv[++i];
        } else {
            return usage();
        }
    }
    // A replay brings its own set-up.
    if (!replay_file.empty() && (setup_given || !record_file.empty())) return usage();
    if (replay_file.empty() && given_map.empty()) return usage();
    if ((save_at > 0 || resume) && (dir.empty() || (save_at > 0 && resume) || !replay_file.empty())) return usage();
    setup.resume = resume;

    const char* root = std::getenv("ELD_CONTENT_DIR");
    engine::content().set_installed_root(root && *root ? root : std::filesystem::current_path().string());

    std::optional<Replay> replay;
    if (!replay_file.empty()) {
        const auto text = read_file(replay_file);
        if (!text) {
            std::fprintf(stderr, "%s:0: cannot read the file\n", replay_file.c_str());
            return 2;
        }
        std::string problem;
        replay = Replay::parse(*text, replay_file, problem);
        if (!replay) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 2;
        }
    }

    std::string tmpl = (std::filesystem::temp_directory_path() / "eldspire-simulate-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "simulate: cannot make a temporary user-data folder\n");
        return 1;
    }
    // The round save goes where the two runs of a save-and-resume pair meet.
    engine::UserFiles::set_root(dir.empty() ? tmpl : dir);
    Progress::reload();
    const std::string bot_file = engine::UserFiles::full_path("simulate.cfg");

    int code = 0;
    std::optional<ReplayPlayer> player;
    std::string problem;
    if (replay) {
        player.emplace(*replay, replay_file);
        auto replay_setup = player->prepare(given_map, problem);
        if (replay_setup)
            setup = *replay_setup;
        else
            code = 2;
    }
    if (code == 0) {
        NullPresenter presenter;
        Level level(presenter, setup);
        BuildBot bot(level);
        for (const auto& p : engine::ContentProblems::all()) std::fprintf(stderr, "content: %s\n", p.to_text().c_str());
        if (resume) {
            engine::CfgFile saved;
            if (!level.resumed() || saved.load(bot_file) != engine::CfgFile::LoadResult::LOADED) {
                std::fprintf(stderr, "simulate: nothing to resume in %s %s\n", dir.c_str(),
                             level.resume_refusal().c_str());
                return 1;
            }
            bot.set_state(static_cast<float>(saved.get_real("bot", "timer")),
                          static_cast<int>(saved.get_int("bot", "built")),
                          static_cast<int>(saved.get_int("bot", "upgraded")));
            // The stopped round's wave had begun in its last step: begin it here before the next.
            level.start_next_wave();
        }

        // A resumed round counts on from the saved round's totals.
        WaveLine at_start{level.stats.killed, level.stats.reached};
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
        for (;;) {
            // The inputs taken before this step, also those after the round's last one.
            if (player && (!player->before_step(level, problem) || player->at_end(level))) break;
            if (level.is_over() || level.game_time() >= MAX_SECONDS) break;
            if (!player) bot.think(Level::STEP);
            int before = level.waves->current;
            level.update(Level::STEP);
            // A round that left the recorded one prints nothing more of its own.
            if (player && !player->after_step(level, problem)) break;
            // A new wave started: the one before it is done.
            if (level.waves->current != before && before > 0) {
                print_wave(before);
                shown_wave = before;
            }
            if (save_at > 0 && level.waves->current == save_at && before != save_at) break;
        }
        if (player && problem.empty()) player->finish(level, problem);
        if (save_at > 0) {
            if (level.waves->current != save_at || !RoundSave::has_save()) {
                std::fprintf(stderr, "simulate: the round ended before wave %d\n", save_at);
                code = 1;
            } else {
                engine::CfgFile state;
                state.set("bot", "timer", static_cast<double>(bot.timer()));
                state.set("bot", "built", bot.built());
                state.set("bot", "upgraded", bot.upgraded());
                if (!state.save(bot_file)) code = 1;
                std::printf("saved at wave %d\n", save_at);
                // What walks and flies goes into the save with the rest of the round.
                std::printf("on the field: %zu monsters, %zu shots\n", level.enemies.size(),
                            level.projectiles.size());
            }
        } else if (!problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            code = 2;
        } else {
            if (level.waves->current > shown_wave) print_wave(level.waves->current);
            int built = bot.built(), upgrades = bot.upgraded();
            if (replay) {
                built = upgrades = 0;
                for (const ReplayAction& a : replay->actions) {
                    built += a.kind == ReplayAction::BUILD;
                    upgrades += a.kind == ReplayAction::UPGRADE;
                }
            }
            std::printf("towers: %d built, %d upgrades\n", built, upgrades);
            if (state_hash)
                std::printf("final    step %7lld  %016llx\n", static_cast<long long>(level.steps()),
                            static_cast<unsigned long long>(level.state_hash()));
            std::printf("result: %s  stars: %d  time: %.1f s\n",
                        level.is_won()               ? "victory"
                        : player && !level.is_over() ? "stopped"
                                                     : "defeat",
                        level.is_won() ? level.stars() : 0, level.game_time());
            // A replay may stop before the round ends (the player left); the bot's round must end.
            if (!level.is_over() && !player) code = 3;
            if (!record_file.empty()) {
                std::ofstream out(record_file, std::ios::binary);
                out << level.replay().to_text();
                if (!out) {
                    std::fprintf(stderr, "simulate: cannot write %s\n", record_file.c_str());
                    code = 1;
                }
            }
        }
    } else {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return code;
}
