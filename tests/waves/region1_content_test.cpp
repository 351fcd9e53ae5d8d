// Region 1's real monsters and wave sets, loaded from the repository's data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "src/waves/wave_set.h"

using namespace eld;
using namespace eld::engine;

namespace {

// Content root, record caches and problem list outlive a single test, so both ends of each test
// clear the last two: neither a record nor a problem from another test can reach these checks.
class Region1ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is switched before the caches are emptied, so what is loaded afterwards comes
        // from the repository's folder.
        content().unmount_pack();
        content().set_installed_root(ELD_SOURCE_DIR);
        clear_record_caches();
        ContentProblems::clear();
    }
    void TearDown() override {
        clear_record_caches();
        ContentProblems::clear();
    }
    // Joins the problems one per line, so a failed comparison with "" prints what went wrong and
    // not just a count.
    static std::string problems_text() {
        std::string out;
        for (const auto& p : ContentProblems::all()) out += p.to_text() + "\n";
        return out;
    }
};

// What one stage's wave set is held to. Both wave limits are inclusive. The set must use exactly
// `kinds`.
struct Stage {
    const char* set;
    int min_waves, max_waves;
    // Monsters the stage may use, and the portals its map has.
    std::set<std::string> kinds;
    // Only an upper bound: a group may not name another portal, but a listed one may stay unused.
    std::set<int> portals;
};

const std::vector<Stage>& stages() {
    static const std::vector<Stage> list = {
        {"m01_l1_waves", 8, 12, {"goblin"}, {0}},
        {"m01_l2_waves", 8, 12, {"goblin", "wolf_rider"}, {0}},
        {"m01_l3_waves", 8, 12, {"goblin", "wolf_rider", "goblin_bomber"}, {0}},
        {"m01_l4_waves", 8, 12, {"goblin", "wolf_rider", "goblin_bomber", "orc", "harpy"}, {0}},
        {"map_01_waves", 13, 17, {"goblin", "wolf_rider", "goblin_bomber", "orc", "harpy", "shaman", "goblin_chief"}, {0, 1}},
    };
    return list;
}

}  // namespace

TEST_F(Region1ContentTest, MonstersLoadCleanWithSensibleValues) {
    for (const char* id : {"goblin", "wolf_rider", "goblin_bomber", "orc", "harpy", "shaman", "goblin_chief"}) {
        auto d = load_record<EnemyData>(std::string("data/enemies/") + id);
        ASSERT_TRUE(d) << id;
        // The id must equal the file name, because the wave test below compares monsters with the
        // stage table by id.
        EXPECT_EQ(d->id, id);
        EXPECT_FALSE(d->display_name.empty()) << id;
        EXPECT_FALSE(d->tip.empty()) << id;
        EXPECT_EQ(d->map, 1) << id;
        EXPECT_GE(d->speed, 0.8f) << id;
        EXPECT_LE(d->speed, 2.0f) << id;
        // A monster that spawns others needs its `spawn` reference resolved; with a count of 0 the
        // reference is not looked at.
        if (d->spawn_count > 0) {
            EXPECT_TRUE(d->spawn) << id;
        }
    }
    // No null check is needed from here on: the loop has asserted that each of these ids loads.
    auto goblin = load_record<EnemyData>("data/enemies/goblin");
    EXPECT_GE(goblin->gold, 5.0f);
    EXPECT_LE(goblin->gold, 8.0f);
    EXPECT_EQ(load_record<EnemyData>("data/enemies/goblin_chief")->rank, 2);
    EXPECT_TRUE(load_record<EnemyData>("data/enemies/harpy")->flying);
    // Checked last, so that problems reported by any load above are included.
    EXPECT_EQ(problems_text(), "");
}

TEST_F(Region1ContentTest, WaveSetsResolveAndTeachOneStageAtATime) {
    for (const Stage& stage : stages()) {
        auto set = load_record<WaveSet>(std::string("data/waves/") + stage.set);
        ASSERT_TRUE(set) << stage.set;
        int n = static_cast<int>(set->waves.size());
        EXPECT_GE(n, stage.min_waves) << stage.set;
        EXPECT_LE(n, stage.max_waves) << stage.set;
        std::set<std::string> used;
        float first_weight = 0.0f, last_weight = 0.0f;
        for (int w = 0; w < n; ++w) {
            const WaveData& wave = set->waves[w];
            EXPECT_GT(wave.total_count(), 0) << stage.set << " wave " << w + 1;
            float weight = 0.0f;
            for (const WaveGroup& g : wave.groups) {
                ASSERT_TRUE(g.enemy) << stage.set;
                used.insert(g.enemy->id);
                EXPECT_TRUE(stage.kinds.count(g.enemy->id)) << stage.set << " uses " << g.enemy->id;
                EXPECT_TRUE(stage.portals.count(g.portal)) << stage.set << " portal " << g.portal;
                // A wave's weight is its total hit points before any per-wave factor: 5 monsters
                // of 20 and 2 of 50 weigh 200.
                weight += g.count * g.enemy->max_hp;
            }
            if (w == 0) first_weight = weight;
            // Overwritten on each pass, so it ends as the last wave's weight. Waves in between may
            // dip; only the first and last are compared.
            last_weight = weight;
        }
        // Every kind of the stage shows up, new ones included; the stage grows towards its end.
        EXPECT_EQ(used, stage.kinds) << stage.set;
        EXPECT_GT(last_weight, 3.0f * first_weight) << stage.set;
    }
    auto boss_set = load_record<WaveSet>("data/waves/map_01_waves");
    const auto& last = boss_set->waves.back();
    EXPECT_TRUE(std::any_of(last.groups.begin(), last.groups.end(),
                            [](const WaveGroup& g) { return g.enemy->id == "goblin_chief"; }));
    // Stops one short of the end: with 13 waves, w runs from 0 to 11. Rank 2 is the goblin chief's
    // rank, checked above.
    for (size_t w = 0; w + 1 < boss_set->waves.size(); ++w)
        for (const WaveGroup& g : boss_set->waves[w].groups) EXPECT_LT(g.enemy->rank, 2) << "boss before the last wave";
    EXPECT_EQ(problems_text(), "");
}
