#pragma once
// A round on the small fixture content of tests/scenarios/content, with an in-memory progress store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "engine/core/user_files.h"
#include "src/enemies/enemy_data.h"
#include "src/level/level.h"
#include "src/level/recording_presenter.h"
#include "src/progression/game_session.h"
#include "src/progression/progress.h"
#include "src/progression/research.h"
#include "src/towers/tower_data.h"
#include "tests/test_dir.h"

namespace eld::test {

inline const std::string FIXTURE = "tests/scenarios/content/";

inline void fresh_content(const std::string& root = ELD_SOURCE_DIR) {
    engine::content().set_installed_root(root);
    engine::clear_record_caches();
    Research::reload_definitions();
    engine::ContentProblems::clear();
    // The store is read anew from the current user-data folder (each test's own temporary one).
    Progress::reload();
    GameSession::active = false;
}

inline std::shared_ptr<EnemyData> enemy(const std::string& id) {
    return engine::load_record<EnemyData>(FIXTURE + "enemies/" + id);
}

inline std::shared_ptr<TowerData> tower(const std::string& id) {
    return engine::load_record<TowerData>(FIXTURE + "towers/" + id);
}

inline LevelSetup line_setup(const std::string& map = "line", const std::string& citadel = "quiet") {
    LevelSetup s;
    s.map = FIXTURE + "levels/" + map;
    s.citadel = FIXTURE + "citadel/" + citadel;
    s.wave_set = FIXTURE + "waves/line_waves";
    s.towers = {FIXTURE + "towers/bolt"};
    s.seed = 7;
    return s;
}

inline bool problem_mentions(const std::string& part) {
    for (const auto& p : engine::ContentProblems::all())
        if (p.to_text().find(part) != std::string::npos) return true;
    return false;
}

class RoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::UserFiles::set_root(user_data.path());
        fresh_content();
    }
    // Runs whole steps for the given game seconds, stopping when the round ends.
    static void run(Level& level, float seconds) {
        int steps = static_cast<int>(seconds / Level::STEP + 0.5f);
        for (int i = 0; i < steps && !level.is_over(); ++i) level.update(Level::STEP);
    }
    TempDir user_data;
    RecordingPresenter view;
};

}  // namespace eld::test
