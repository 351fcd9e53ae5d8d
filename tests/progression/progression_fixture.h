/*
 * Gives each test its own user folder and content folder and puts the shared engine state back
 * afterwards. SetUp redirects both roots first and only then drops what was loaded, so that the
 * next access reads from the new folders. TearDown gives back the real clock and the source tree's
 * content and drops the loaded state again. A derived class that overrides either method has to
 * call the one here as well.
 */
#pragma once
// A fresh user-data folder and a small research tree for every progression test.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "engine/core/translation.h"
#include "engine/core/user_files.h"
#include "src/progression/progress.h"
#include "src/progression/progression_text.h"
#include "src/progression/research.h"
#include "tests/test_dir.h"

namespace eld::test {

// Unlock of poison needs nothing; poison_damage needs the unlock; a default-valued line for the
// cost table; a one-level line.
inline const char* SMALL_TREE = R"({"entries": [
  {"id": "rune_bonus", "display_name": "Runenkunde", "per_level": 0.1, "max_level": 5},
  {"id": "basic", "display_name": "Grundlagen"},
  {"id": "advanced", "display_name": "Aufbau", "requires": "basic", "max_level": 3},
  {"id": "quick", "display_name": "Schnell", "max_level": 1, "first_minutes": 7, "base_cost": 2},
  {"id": "archer_damage", "per_level": 0.1},
  {"id": "frost_damage", "per_level": 0.3},
  {"id": "unlock_poison", "per_level": 0, "max_level": 1, "unlocks": "data/towers/poison"},
  {"id": "spell_shockwave", "per_level": 0, "max_level": 20},
  {"id": "spell_stone_guardian", "per_level": 0.1}
]})";

class ProgressionTest : public ::testing::Test {
protected:
    TempDir user;
    TempDir content_dir;

    void SetUp() override {
        engine::UserFiles::set_root(user.path());
        content_dir.write("data/research/research.json", SMALL_TREE);
        engine::content().set_installed_root(content_dir.path());
        // Caches, definitions and progress are static and may still hold what the test before
        // loaded; take_table likewise removes a translation table that was left set.
        engine::clear_record_caches();
        engine::ContentProblems::clear();
        Research::reload_definitions();
        Progress::reload();
        engine::Translation::take_table();
        // Time stands still at a fixed second, so results that depend on the clock are the same in
        // every run; a test moves it with set_time.
        engine::set_fake_wall_time(1'800'000'000);
    }
    void TearDown() override {
        engine::set_fake_wall_time(std::nullopt);
        Progress::reload();
        Research::reload_definitions();
        engine::clear_record_caches();
        engine::content().set_installed_root(ELD_SOURCE_DIR);
    }
    static void set_time(int64_t t) { engine::set_fake_wall_time(t); }
};

}  // namespace eld::test
