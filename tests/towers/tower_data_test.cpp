/*
 * Loads tower definitions from JSON and checks what ends up in the TowerData. The tests write
 * their own small file through the fixture, load it by path and read the record, and some build a
 * TowerLogic from it to see that odd values do no harm in play. Bad values must be reported to
 * ContentProblems and still yield a usable record. That problem list and the record cache are
 * shared state, so the table of bad inputs clears both before each load. The last test reads the
 * game's own base towers instead.
 */
#include "src/towers/tower_data.h"

#include <gtest/gtest.h>

#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "src/towers/tower_logic.h"
#include "tests/content_fixture.h"

using namespace eld;
using namespace eld::engine;

namespace {

class TowerDataTest : public eld::test::ContentTest {
protected:
    // The file has the same path on every call, so a test that loads more than once must clear the
    // record caches in between or risk getting the earlier record back.
    std::shared_ptr<TowerData> load(const std::string& json) {
        dir.write("data/towers/t.json", json);
        return load_record<TowerData>("data/towers/t");
    }
};

}  // namespace

TEST_F(TowerDataTest, ReadsLevelListsAndKeepsDefaultsForAbsentKeys) {
    auto d = load(R"({"id": "t", "kind": 2, "shot": 2, "costs": [90, 70, 110],
                      "damage": [5, 8, 12], "attack_range": [2.8, 3, 3.3], "fire_rate": [1, 1.1, 1.2],
                      "splash_radius": [0.7, 0.8, 0.9], "max_hp": [100, 130, 170], "slow": [0.3, 0.4]})");
    ASSERT_TRUE(d);
    EXPECT_TRUE(ContentProblems::all().empty());
    EXPECT_EQ(d->max_level(), 3);
    EXPECT_EQ(d->kind, TowerData::FROST);
    // Levels count from 1. Level 3 of a list with two entries gives the second, 0.4, and unlike a
    // short main list this is not reported as a problem.
    EXPECT_FLOAT_EQ(TowerData::at(d->slow, 3), 0.4f) << "a short effect list repeats its last entry";
    EXPECT_EQ(TowerData::at(d->dot_dps, 1), 0.0f) << "absent means no such property";
    EXPECT_FLOAT_EQ(d->slow_time, 1.5f);
    EXPECT_TRUE(d->has_kind(TowerData::FROST));
}

TEST_F(TowerDataTest, BadInputIsReportedAndMadeSafe) {
    struct Case {
        const char* name;
        const char* json;
        const char* key;
        std::function<void(const TowerData&)> check;
    };
    // The key is the one that must appear among the reported problems, and check then looks at the
    // value put in place of the bad one.
    const std::vector<Case> cases = {
        {"empty costs: cannot be built", R"({"costs": []})", "costs",
         [](const TowerData& d) {
             EXPECT_FALSE(d.can_build());
             // A cost of -1 marks a tower that cannot be built, which keeps it apart from one that
             // costs nothing.
             EXPECT_EQ(d.build_cost(), -1);
             // A tower made from it anyway stays harmless.
             TowerLogic t(std::make_shared<TowerData>(d), Cell(0, 0), Vec2(0));
             EXPECT_EQ(t.damage(), 0.0f);
             EXPECT_EQ(t.invested, 0.0f);
             EXPECT_FALSE(t.upgrade());
             EXPECT_FALSE(t.is_destroyed());
         }},
        {"negative range", R"({"costs": [50], "damage": [10], "attack_range": [-3], "fire_rate": [1],
                               "splash_radius": [0], "max_hp": [100]})",
         "attack_range", [](const TowerData& d) { EXPECT_EQ(d.attack_range[0], 0.0f); }},
        {"unknown targeting mode", R"({"default_targeting": 7})", "default_targeting",
         [](const TowerData& d) { EXPECT_EQ(d.default_targeting, 0); }},
        {"short main list repeats its last level", R"({"costs": [50, 60, 70], "damage": [10, 20]})", "damage",
         [](const TowerData& d) {
             // The number of costs sets the number of levels, here 3, so the last damage of 20
             // fills the missing place.
             EXPECT_EQ(d.damage, (std::vector<float>{10, 20, 20}));
         }},
        {"long main list is cut", R"({"costs": [50, 60], "max_hp": [100, 130, 170]})", "max_hp",
         [](const TowerData& d) {
             // Two costs mean two levels, so the third health value is dropped.
             EXPECT_EQ(d.max_hp, (std::vector<float>{100, 130}));
         }},
        {"empty main list takes the defaults", R"({"costs": [50, 60], "fire_rate": []})", "fire_rate",
         [](const TowerData& d) {
             // With no entry to repeat, the built-in rates step in, fitted to the two levels.
             EXPECT_EQ(d.fire_rate, (std::vector<float>{1.0f, 1.2f}));
         }},
        {"zero fire rate holds fire", R"({"costs": [50], "damage": [10], "attack_range": [3], "fire_rate": [0],
                                         "splash_radius": [0], "max_hp": [0]})",
         "fire_rate",
         [](const TowerData& d) {
             TowerLogic t(std::make_shared<TowerData>(d), Cell(0, 0), Vec2(0));
             EXPECT_EQ(t.update(1.0f, std::span<EnemyLogic* const>{}), nullptr);
             // The same definition gives a max_hp of 0, yet the tower must end up with some
             // health.
             EXPECT_GT(t.max_hp(), 0.0f);
         }},
        {"unknown shot style", R"({"shot": 12})", "shot",
         [](const TowerData& d) { EXPECT_EQ(d.shot, TowerData::ARROW); }},
        {"unknown effect", R"({"effect": "moonbeam"})", "effect",
         [](const TowerData& d) { EXPECT_EQ(d.effect_id, TowerData::Effect::UNKNOWN); }},
        {"unknown damage-over-time kind", R"({"dot_kind": "acid"})", "dot_kind",
         [](const TowerData& d) { EXPECT_EQ(d.dot_kind, "burn"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_record_caches();
        ContentProblems::clear();
        auto d = load(c.json);
        ASSERT_TRUE(d);
        EXPECT_TRUE(reported(c.key));
        c.check(*d);
    }
}

TEST_F(TowerDataTest, ShippedTowersLoadCleanWithTheirOwnKinds) {
    content().set_installed_root(ELD_SOURCE_DIR);
    // The order must match the values of TowerData::Kind, because k serves both as index here and
    // as the expected kind.
    const char* ids[] = {"archer", "cannon",   "frost",  "fire", "lightning",
                         "poison", "catapult", "arcane", "wind", "light"};
    for (int k = 0; k < TowerData::KIND_COUNT; ++k) {
        SCOPED_TRACE(ids[k]);
        auto d = load_record<TowerData>(std::string("data/towers/") + ids[k]);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->id, ids[k]);
        EXPECT_EQ(d->kind, k);
        EXPECT_TRUE(d->can_build());
        // Base towers have five levels; fusion asks for two towers at level 5.
        EXPECT_EQ(d->max_level(), 5);
    }
    // Each problem found becomes a failure with its own text, so one run names everything wrong in
    // the data.
    for (const auto& p : ContentProblems::all()) ADD_FAILURE() << p.to_text();
}
