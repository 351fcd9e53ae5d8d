#pragma once
// The kill check of the round save, shared by `crash_progress --round` and its test: a child process
// plays wave starts of a round with towers, each of which writes round.cfg, and is killed with SIGKILL
// at random moments; after each kill round.cfg must be a whole save of some wave that was really
// begun (or absent before the first), and must restore with every tower.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/cfg_file.h"
#include "engine/core/random.h"
#include "engine/core/user_files.h"
#include "src/level/level.h"
#include "src/level/null_presenter.h"
#include "src/level/round_save.h"
#include "src/progression/progress.h"
#include "tools/crash_progress_run.h"

namespace eld::tools {

inline LevelSetup crash_round_setup() {
    LevelSetup s;
    s.from_session = false;
    s.seed = 3;
    return s;
}

// Fills the round with towers on the first free cells, every kind in turn.
inline int crash_round_towers(Level& level) {
    level.economy.earn(1.0e6);
    int built = 0;
    for (int row = 0; row < level.grid->height() && built < 24; ++row)
        for (int col = 0; col < level.grid->width() && built < 24; ++col) {
            if (level.towers_available.empty()) return 0;
            auto& data = level.towers_available[size_t(built) % level.towers_available.size()];
            if (TowerLogic* t = level.build_tower(data, Cell{col, row})) {
                if (built % 3 == 0) level.upgrade_tower(*t);
                ++built;
            }
        }
    return built;
}

inline CrashRunResult run_round_kills(const std::string& folder, int kills, uint64_t seed,
                                      uint32_t max_delay_us = 3000) {
    CrashRunResult res;
    engine::UserFiles::set_root(folder);
    Progress::reset_for_tests();
    RoundSave::testing = false;
    RoundSave::clear();
    int towers = 0, total = 1;
    {
        NullPresenter view;
        Level probe(view, crash_round_setup());
        towers = crash_round_towers(probe);
        total = std::max(probe.waves->total(), 1);
    }
    if (towers == 0) {
        res.first_problem = "no tower could be built: is the content folder there?";
        return res;
    }
    int64_t known = 0;
    engine::Pcg32 rng(seed);
    const std::string path = engine::UserFiles::full_path(RoundSave::FILE_NAME);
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
            NullPresenter view;
            Level level(view, crash_round_setup());
            crash_round_towers(level);
            const int total = std::max(level.waves->total(), 1);
            for (int64_t count = known + 1;; ++count) {
                // Each wave start writes the save; the gold counts the saves, the waves go round.
                level.economy.gold = static_cast<double>(count);
                level.waves->current = static_cast<int>((count - 1) % total);
                level.waves->state = WaveRunner::BUILD;
                if (!level.start_next_wave()) ::_exit(3);
                if (::write(fds[1], &count, sizeof count) != ssize_t(sizeof count)) ::_exit(2);
            }
        }
        ::close(fds[1]);
        int64_t v = 0;
        if (::read(fds[0], &v, sizeof v) == ssize_t(sizeof v)) known = std::max(known, v);
        ::usleep(useconds_t(rng.uniform_int(0, int(max_delay_us))));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (::read(fds[0], &v, sizeof v) == ssize_t(sizeof v)) known = std::max(known, v);
        ::close(fds[0]);
        ++res.kills;
        // A write cut short leaves its temporary file; nobody finishes it.
        for (const std::string& name : engine::UserFiles::list("")) {
            if (name.starts_with(std::string(RoundSave::FILE_NAME) + ".tmp")) {
                ++res.mid_save;
                engine::UserFiles::remove(name);
            }
        }

        engine::CfgFile f;
        auto loaded = f.load(path);
        const int64_t count = static_cast<int64_t>(f.get_real("round", "gold", -1.0));
        const int64_t wave = f.get_int("round", "wave", -1);
        const auto* list = f.get("round", "towers").as_list();
        bool ok = loaded == engine::CfgFile::LoadResult::LOADED && count >= known && count <= known + 1 &&
                  wave == 1 + (count - 1) % total && list && int(list->size()) == towers;
        // Every few kills the save is also played: it must come back whole.
        if (ok && i % 10 == 0) {
            NullPresenter view;
            LevelSetup s = crash_round_setup();
            s.resume = true;
            Level back(view, s);
            ok = back.resumed() && int(back.towers.size()) == towers && back.waves->current == wave - 1;
        }
        if (!ok) {
            ++res.lost;
            if (res.first_problem.empty())
                res.first_problem = "kill " + std::to_string(i + 1) + ": save " + std::to_string(count) + " (wave " +
                                    std::to_string(wave) + "), last written " + std::to_string(known) +
                                    (loaded == engine::CfgFile::LoadResult::LOADED ? "" : ", file damaged or absent");
            if (loaded != engine::CfgFile::LoadResult::LOADED) break;
        }
        known = std::max(known, count);
    }
    return res;
}

}  // namespace eld::tools
