#pragma once
// The kill check of the round save, shared by `crash_progress --round` and its test: round.cfg as one
// more writer of the kill run. The child plays wave starts of a round with towers, each of which
// writes round.cfg; after each kill the file must be a whole save of a wave that was really begun
// (the gold counts the saves), and every tenth one must restore with every tower.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/cfg_file.h"
#include "engine/core/random.h"
#include "engine/core/user_files.h"
#include "src/level/level.h"
#include "src/level/null_presenter.h"
#include "src/level/round_save.h"
#include "src/progression/progress.h"
#include "tools/kill_run.h"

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

// round.cfg as a kill writer. Its set-up learns how many towers the round holds and how many waves
// it has, which every check compares the save with.
inline KillWriter round_kill_writer() {
    struct Shared {
        int towers = 0;
        int total = 1;
        int checks = 0;
        // The child's round, made at its first write and kept for the next ones.
        std::unique_ptr<NullPresenter> view;
        std::unique_ptr<Level> level;
    };
    auto shared = std::make_shared<Shared>();
    const auto begin_wave = [shared](Level& level, int64_t count) {
        // Each wave start writes the save; the gold counts the saves, the waves go round.
        level.economy.gold = static_cast<double>(count);
        level.waves->current = static_cast<int>(count % shared->total);
        level.waves->state = WaveRunner::BUILD;
        return level.start_next_wave();
    };
    KillWriter w;
    w.name = "round.cfg";
    w.file = RoundSave::FILE_NAME;
    w.setup = [shared, begin_wave] {
        Progress::reset_for_tests();
        RoundSave::testing = false;
        RoundSave::clear();
        NullPresenter view;
        Level probe(view, crash_round_setup());
        shared->towers = crash_round_towers(probe);
        shared->total = std::max(probe.waves->total(), 1);
        if (shared->towers > 0) begin_wave(probe, 0);
    };
    w.resume = [] {
        engine::CfgFile f;
        if (f.load(engine::UserFiles::full_path(RoundSave::FILE_NAME)) != engine::CfgFile::LoadResult::LOADED)
            return 0LL;
        return static_cast<long long>(f.get_real("round", "gold", 0.0));
    };
    w.write = [shared, begin_wave](int64_t count) {
        if (!shared->level) {
            shared->view = std::make_unique<NullPresenter>();
            shared->level = std::make_unique<Level>(*shared->view, crash_round_setup());
            crash_round_towers(*shared->level);
        }
        if (!begin_wave(*shared->level, count)) ::_exit(3);
    };
    w.check = [shared](std::string& why) -> std::optional<int64_t> {
        if (shared->towers == 0) {
            why = "no tower could be built: is the content folder there?";
            return std::nullopt;
        }
        engine::CfgFile f;
        if (f.load(engine::UserFiles::full_path(RoundSave::FILE_NAME)) != engine::CfgFile::LoadResult::LOADED) {
            why = "round.cfg damaged or absent";
            return std::nullopt;
        }
        const int64_t count = static_cast<int64_t>(f.get_real("round", "gold", -1.0));
        const int64_t wave = f.get_int("round", "wave", -1);
        const auto* list = f.get("round", "towers").as_list();
        if (count < 0 || wave != 1 + count % shared->total || !list || int(list->size()) != shared->towers) {
            why = "save " + std::to_string(count) + " of wave " + std::to_string(wave) + " is not whole";
            return std::nullopt;
        }
        // Every few kills the save is also played: it must come back whole.
        if (shared->checks++ % 10 == 0) {
            NullPresenter view;
            LevelSetup s = crash_round_setup();
            s.resume = true;
            Level back(view, s);
            if (!back.resumed() || int(back.towers.size()) != shared->towers || back.waves->current != wave - 1) {
                why = "save " + std::to_string(count) + " does not restore with every tower";
                return std::nullopt;
            }
        }
        return count;
    };
    return w;
}

inline CrashRunResult run_round_kills(const std::string& folder, int kills, uint64_t seed,
                                      uint32_t max_delay_us = 3000) {
    return run_kills(folder, round_kill_writer(), kills, seed, max_delay_us);
}

}  // namespace eld::tools
