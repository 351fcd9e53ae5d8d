// Every stage of the campaign, loaded the way the world map loads it: the catalogue never points at
// a missing or mislabelled file, every route runs from a portal to the citadel, and every wave set
// names only monsters that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "src/enemies/enemy_data.h"
#include "src/map/map_data.h"
#include "src/progression/game_session.h"
#include "src/waves/wave_set.h"

namespace eld {
namespace {

class Campaign : public ::testing::Test {
protected:
    // The content root, the record caches and the problem list are shared by the whole process.
    // The pack is unmounted and the root set before the caches are cleared, so that records loaded
    // by an earlier test cannot stand in for the campaign's files, and the problems reported at
    // the end belong to this test.
    void SetUp() override {
        engine::content().unmount_pack();
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        engine::clear_record_caches();
        engine::ContentProblems::clear();
    }
    void TearDown() override {
        engine::clear_record_caches();
        engine::ContentProblems::clear();
    }
};

std::set<std::string> monster_files() {
    std::set<std::string> out;
    // The names take the form "data/enemies/" plus the file name without its extension, the same
    // form the wave check builds from a monster's id.
    for (const auto& e : std::filesystem::directory_iterator(std::string(ELD_SOURCE_DIR) + "/data/enemies"))
        if (e.path().extension() == ".json") out.insert("data/enemies/" + e.path().stem().string());
    return out;
}

TEST_F(Campaign, EveryStageLoadsAndAgreesWithTheCatalogue) {
    const std::set<std::string> monsters = monster_files();
    ASSERT_FALSE(monsters.empty());
    std::set<std::string> paths;
    for (int m = 1; m <= GameSession::REGIONS; ++m) {
        for (int s = 1; s <= GameSession::STAGES; ++s) {
            const std::string path = GameSession::level_path(m, s);
            SCOPED_TRACE(path);
            EXPECT_TRUE(paths.insert(path).second) << "two stages share a file";
            std::shared_ptr<MapData> map = GameSession::load_level(m, s);
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->map_index, m);
            EXPECT_EQ(map->stage, s);
            EXPECT_FALSE(map->map_name.empty());
            EXPECT_FALSE(map->description.empty());
            // Regions count from 1 and themes from 0, so region 1 must carry THEMES[0].
            EXPECT_EQ(map->theme, MapData::THEMES[size_t(m - 1)]);
            EXPECT_TRUE(map->problems().empty());

            const auto portals = map->all_portals();
            const auto routes = map->all_routes();
            // Collects the portals that routes start from. Two routes sharing portal 0 on a map
            // with two portals leave one entry here, which the count after the loop catches.
            std::set<int> used;
            for (int r = 0; r < map->route_count(); ++r) {
                // The two ends are read below, so a route without points has to stop the test
                // first.
                ASSERT_GE(routes[size_t(r)].size(), 2u) << "route " << r;
                const int p = map->route_portal(r);
                used.insert(p);
                EXPECT_LE(glm::distance(routes[size_t(r)].front(), portals[size_t(p)]), map->portal_radius)
                    << "route " << r << " does not start at portal " << p;
                // A route may stop short of the citadel's centre, by its radius plus
                // ROUTE_END_REACH at the most.
                EXPECT_LE(glm::distance(routes[size_t(r)].back(), map->citadel_pos),
                          map->citadel_radius + MapData::ROUTE_END_REACH)
                    << "route " << r << " does not end at the citadel";
            }
            EXPECT_EQ(int(used.size()), map->portal_count()) << "a portal without a route";

            // A map that names no wave set would still play, on the default set, so the gap has to
            // be caught here.
            ASSERT_FALSE(map->wave_set.empty());
            std::shared_ptr<WaveSet> waves = engine::load_record<WaveSet>(map->wave_set);
            ASSERT_NE(waves, nullptr) << map->wave_set;
            ASSERT_FALSE(waves->waves.empty());
            bool boss = false;
            for (const WaveData& w : waves->waves) {
                for (const WaveGroup& g : w.groups) {
                    // An unknown monster leaves no record to ask for an id, so this check comes
                    // before the pointer is used.
                    ASSERT_NE(g.enemy, nullptr) << map->wave_set;
                    EXPECT_TRUE(monsters.count("data/enemies/" + g.enemy->id)) << g.enemy->id;
                    EXPECT_LT(g.portal, map->portal_count()) << map->wave_set;
                    // Gathered over all waves of the stage: one boss anywhere is enough for the
                    // last stage and too many for an earlier one.
                    boss = boss || g.enemy->is_boss();
                }
            }
            // Mini-bosses count as bosses: the first regions end on one.
            EXPECT_EQ(boss, s == GameSession::STAGES) << "a boss belongs to the boss stage, and only there";
        }
    }
    // No stage of the campaign is a content mistake.
    for (const auto& p : engine::ContentProblems::all()) ADD_FAILURE() << p.to_text();
}

}  // namespace
}  // namespace eld
