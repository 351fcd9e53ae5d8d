// Runs every scenario file in tests/scenarios: a map, towers and monsters placed, waves started or
// not, a number of game seconds, and the expected outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/json_util.h"
#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

// The directory is opened through the error_code form, so a missing folder gives an empty list
// instead of an exception while the tests are still being registered. Directory order is
// unspecified; sorting keeps the test order the same on every machine.
std::vector<std::string> scenario_files() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::string(ELD_SOURCE_DIR) + "/tests/scenarios", ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// A value of the wrong type counts as absent, so "map": 5 yields the fallback without complaint.
// The contains check must come first, because operator[] on a const json object needs an existing
// key.
std::string text_of(const nlohmann::json& j, const char* key, std::string fallback) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : fallback;
}

// Takes integers and fractions alike as double; callers cast back, so "level": 2.9 acts as 2.
double number_of(const nlohmann::json& j, const char* key, double fallback) {
    return j.contains(key) && j[key].is_number() ? j[key].get<double>() : fallback;
}

// A monster waiting for its game second "at"; data turns null once it has been spawned.
struct Delayed {
    std::shared_ptr<EnemyData> data;
    float distance = 0.0f;
    double at = 0.0;
};

class Scenario : public RoundTest, public ::testing::WithParamInterface<std::string> {};

}  // namespace

TEST_P(Scenario, PlaysToItsExpectedOutcome) {
    std::ifstream in(GetParam());
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = engine::parse_json(text.str());
    ASSERT_TRUE(parsed && parsed->is_object()) << GetParam() << " is not a JSON object";
    const nlohmann::json& sc = *parsed;

    // Absent map and citadel keep the defaults of LevelSetup, while the waves fall back to the
    // fixture's set.
    LevelSetup s;
    s.map = text_of(sc, "map", s.map);
    s.citadel = text_of(sc, "citadel", s.citadel);
    s.difficulty = text_of(sc, "difficulty", "normal");
    s.wave_set = text_of(sc, "wave_set", FIXTURE + "waves/line_waves");
    s.towers.clear();
    s.seed = static_cast<uint64_t>(number_of(sc, "seed", 1));
    Level level(view, s);

    // Placed towers cost nothing: the gold they took is given first.
    if (sc.contains("towers"))
        for (const auto& t : sc["towers"]) {
            auto data = engine::load_record<TowerData>(text_of(t, "tower", ""));
            ASSERT_TRUE(data) << "tower " << t.dump();
            ASSERT_TRUE(t.contains("cell") && t["cell"].is_array() && t["cell"].size() == 2);
            Cell cell{t["cell"][0].get<int>(), t["cell"][1].get<int>()};
            level.economy.earn(data->build_cost());
            TowerLogic* placed = level.build_tower(data, cell);
            ASSERT_NE(placed, nullptr) << "cell not buildable: " << t.dump();
            // Level 3 means two passes, level 1 or less none. The price is asked again on each
            // pass, just before paying it, so the upgrades leave the starting gold unchanged too.
            for (int lv = 1; lv < static_cast<int>(number_of(t, "level", 1)); ++lv) {
                level.economy.earn(placed->upgrade_cost());
                ASSERT_TRUE(level.upgrade_tower(*placed));
            }
        }
    // Records are loaded before the clock starts, so a bad entry ends the test before any step is
    // played.
    std::vector<Delayed> monsters;
    if (sc.contains("monsters"))
        for (const auto& m : sc["monsters"]) {
            auto data = engine::load_record<EnemyData>(text_of(m, "enemy", ""));
            ASSERT_TRUE(data) << "monster " << m.dump();
            monsters.push_back({data, static_cast<float>(number_of(m, "distance", 0)), number_of(m, "at", 0)});
        }
    // Unlike the helpers above, value() throws if the key holds something other than a boolean.
    if (sc.value("start_waves", false)) {
        ASSERT_TRUE(level.start_next_wave());
    }

    const double seconds = number_of(sc, "seconds", 10);
    // The small margin absorbs rounding in the summed steps: a clock at 9.9999999 counts as 10 and
    // gets no extra step. A round that ends early also stops the loop, and monsters due later
    // never appear.
    while (level.game_time() < seconds - 1e-6 && !level.is_over()) {
        for (auto& d : monsters)
            if (d.data && level.game_time() >= d.at) {
                // Spawning precedes the update, so a monster with "at" 0 takes part in the very
                // first step; other times round up to the next step.
                level.spawn(d.data, d.distance);
                d.data.reset();
            }
        level.update(Level::STEP);
    }

    // The object is required but each key in it is optional: an absent one is simply not checked.
    ASSERT_TRUE(sc.contains("expect") && sc["expect"].is_object());
    const auto& ex = sc["expect"];
    // Victory is asked first; over without being won is defeat, and "running" means the seconds
    // ran out.
    const std::string result = level.is_won() ? "victory" : level.is_over() ? "defeat" : "running";
    if (ex.contains("result")) {
        EXPECT_EQ(result, ex["result"].get<std::string>());
    }
    if (ex.contains("stars")) {
        // A round not won counts as 0 stars, whatever stars() would return.
        EXPECT_EQ(level.is_won() ? level.stars() : 0, ex["stars"].get<int>());
    }
    if (ex.contains("killed")) {
        EXPECT_EQ(level.stats.killed, ex["killed"].get<int>());
    }
    if (ex.contains("reached")) {
        EXPECT_EQ(level.stats.reached, ex["reached"].get<int>());
    }
    if (ex.contains("alive")) {
        EXPECT_EQ(static_cast<int>(level.enemies.size()), ex["alive"].get<int>());
    }
    if (ex.contains("gold")) {
        EXPECT_NEAR(level.economy.gold, ex["gold"].get<double>(), 0.01);
    }
    if (ex.contains("citadel_hp")) {
        EXPECT_NEAR(level.citadel->hp(), ex["citadel_hp"].get<double>(), 0.01);
    }
    if (ex.contains("flawless")) {
        EXPECT_EQ(level.is_flawless(), ex["flawless"].get<bool>());
    }
    if (ex.contains("coin_popups")) {
        // Counts calls since the level was created, including those made while towers were placed.
        EXPECT_EQ(view.count("coin_popup"), ex["coin_popups"].get<int>());
    }
    if (ex.contains("spawned")) {
        EXPECT_EQ(level.stats.spawned, ex["spawned"].get<int>());
    }
    if (ex.contains("towers")) {
        EXPECT_EQ(static_cast<int>(level.towers.size()), ex["towers"].get<int>());
    }
    if (ex.contains("ruins")) {
        EXPECT_EQ(static_cast<int>(level.ruins.size()), ex["ruins"].get<int>());
    }
    // Presenter calls by name, at least this many ("rain": 2 = at least two rains were shown).
    if (ex.contains("calls_at_least"))
        for (const auto& [name, times] : ex["calls_at_least"].items())
            EXPECT_GE(view.count(name), times.get<int>()) << name;
}

INSTANTIATE_TEST_SUITE_P(Files, Scenario, ::testing::ValuesIn(scenario_files()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "orc-rush.json" becomes "orc_rush". They must also be unique:
                             // "a-b.json" beside "a_b.json" would clash.
                             std::string name = std::filesystem::path(info.param).stem().string();
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

}  // namespace eld::test
