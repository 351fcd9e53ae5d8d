/*
 * Checks how a JSON enemy record turns into an EnemyData: defaults, clamping, links between
 * records, and the cutting of spawn loops. A test writes its files first and then calls
 * load_record with the path minus ".json". Problems found on the way pile up in the global
 * ContentProblems list, so a test that expects exact keys from several loads must clear that list
 * between them. Loaded records stay in a cache, which the last test empties to check that nothing
 * outlives it.
 */
#include "src/enemies/enemy_data.h"

#include <gtest/gtest.h>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "src/enemies/enemy_logic.h"
#include "tests/content_fixture.h"

using namespace eld;
using namespace eld::engine;

namespace {

class EnemyDataTest : public eld::test::ContentTest {};

}  // namespace

// The JSON object has no keys, so the values below come from EnemyData's own defaults. The id is
// the last part of the path: "data/enemies/plain" gives "plain".
TEST_F(EnemyDataTest, EmptyFileGivesDefaultsAndTheIdFromItsName) {
    dir.write("data/enemies/plain.json", "{}");
    auto d = load_record<EnemyData>("data/enemies/plain");
    ASSERT_TRUE(d);
    EXPECT_TRUE(ContentProblems::all().empty());
    EXPECT_EQ(d->id, "plain");
    EXPECT_FLOAT_EQ(d->max_hp, 30.0f);
    EXPECT_FLOAT_EQ(d->speed, 1.6f);
    EXPECT_FLOAT_EQ(d->attack_interval, 1.0f);
    EXPECT_FLOAT_EQ(d->attack_range, 0.5f);
    EXPECT_EQ(d->model, "goblin");
    EXPECT_EQ(d->icon, "👺");
    EXPECT_EQ(d->body_color, Color(0.25f, 0.45f, 0.15f, 1.0f));
    EXPECT_FLOAT_EQ(d->tower_range, 3.0f);
    EXPECT_FLOAT_EQ(d->tower_interval, 4.0f);
    EXPECT_FLOAT_EQ(d->ability_period, 5.0f);
    EXPECT_FLOAT_EQ(d->fly_height, 1.5f);
    EXPECT_EQ(d->map, 1);
    EXPECT_FALSE(d->spawn);
}

TEST_F(EnemyDataTest, ReadsFieldsAndResolvesItsSpawn) {
    // Must exist before the caller is loaded, because that load also resolves the spawn path and
    // would otherwise report it.
    dir.write("data/enemies/imp.json", R"({"max_hp": 12, "speed": 2.5, "flying": true})");
    dir.write("data/enemies/caller.json", R"({
        "display_name": "Rufer", "max_hp": 80, "armor": 0.3, "magic_resist": 0.2, "gold": 9,
        "rank": 1, "ability": "summon", "ability_power": 2, "ability_period": 8,
        "spawn": "data/enemies/imp", "spawn_count": 3, "tower_attack": 2, "body_color": [1, 0, 0]})");
    auto d = load_record<EnemyData>("data/enemies/caller");
    ASSERT_TRUE(d);
    EXPECT_TRUE(ContentProblems::all().empty());
    EXPECT_EQ(d->display_name, "Rufer");
    EXPECT_TRUE(d->is_boss());
    EXPECT_EQ(d->ability, "summon");
    ASSERT_TRUE(d->spawn);
    // Compares pointers, not contents: a second load of the same path has to hand back the very
    // object the caller already links to.
    EXPECT_EQ(d->spawn, load_record<EnemyData>("data/enemies/imp"));
    EXPECT_TRUE(d->spawn->flying);
    EXPECT_EQ(d->spawn_count, 3);
    EXPECT_EQ(d->tower_attack, EnemyData::ATTACK_RANGED);
}

TEST_F(EnemyDataTest, BadValuesAreReportedAndMadeSafe) {
    struct Case {
        const char* json;
        const char* key;
        std::function<void(const EnemyData&)> check;
    };
    // Out-of-range numbers go to the nearest limit (armor 1.5 to 1, rank 5 to 2, max_hp 0 to 1),
    // but an attack_interval of 0 or a text for speed falls back to the default. The unknown key
    // "hp" is reported and leaves max_hp at 30.
    const Case cases[] = {
        {R"({"speed": -2})", "speed", [](const EnemyData& d) { EXPECT_FLOAT_EQ(d.speed, 0.0f); }},
        {R"({"attack_interval": 0})", "attack_interval",
         [](const EnemyData& d) { EXPECT_FLOAT_EQ(d.attack_interval, 1.0f); }},
        {R"({"armor": 1.5})", "armor", [](const EnemyData& d) { EXPECT_FLOAT_EQ(d.armor, 1.0f); }},
        {R"({"tower_attack": 7})", "tower_attack",
         [](const EnemyData& d) { EXPECT_EQ(d.tower_attack, EnemyData::ATTACK_NONE); }},
        {R"({"ability": "teleport"})", "ability", [](const EnemyData& d) { EXPECT_TRUE(d.ability.empty()); }},
        {R"({"rank": 5})", "rank", [](const EnemyData& d) { EXPECT_EQ(d.rank, 2); }},
        {R"({"spawn": "data/enemies/nobody"})", "spawn", [](const EnemyData& d) { EXPECT_FALSE(d.spawn); }},
        // A summoner whose summon is unknown, or who names none: the ability is skipped.
        {R"({"ability": "summon", "spawn": "data/enemies/nobody", "spawn_count": 2})", "spawn",
         [](const EnemyData& d) { EXPECT_TRUE(d.ability.empty()); }},
        {R"({"ability": "split_boss", "spawn_count": 2})", "spawn",
         [](const EnemyData& d) { EXPECT_TRUE(d.ability.empty()); }},
        {R"({"speed": "fast"})", "speed", [](const EnemyData& d) { EXPECT_FLOAT_EQ(d.speed, 1.6f); }},
        {R"({"max_hp": 0})", "max_hp", [](const EnemyData& d) { EXPECT_FLOAT_EQ(d.max_hp, 1.0f); }},
        {R"({"hp": 10})", "hp", [](const EnemyData& d) { EXPECT_FLOAT_EQ(d.max_hp, 30.0f); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Without this the previous case's key would still be listed, and the exact comparison
        // below would fail.
        ContentProblems::clear();
        // A new name per case (bad0, bad1, ...), since a repeated path would return the cached
        // record of an earlier case.
        std::string path = "data/enemies/bad" + std::to_string(n++);
        dir.write(path + ".json", c.json);
        auto d = load_record<EnemyData>(path);
        ASSERT_TRUE(d) << c.json;
        // The whole list is compared, so a summoner with an unknown spawn must report "spawn"
        // once, not a second time for its skipped ability.
        EXPECT_EQ(problem_keys(), std::vector<std::string>{c.key}) << c.json;
        c.check(*d);
    }
}

// Follows the clamped speed into movement: ten steps of 0.5 s at -1.5 would give -7.5, while a
// speed of 0 leaves distance at exactly 0.
TEST_F(EnemyDataTest, NegativeSpeedMonsterStandsStill) {
    dir.write("data/enemies/backwards.json", R"({"speed": -1.5})");
    auto d = load_record<EnemyData>("data/enemies/backwards");
    ASSERT_TRUE(d);
    EXPECT_FALSE(ContentProblems::all().empty());
    auto route = std::make_shared<PathLine>(std::vector<Vec2>{{0.0f, 0.0f}, {20.0f, 0.0f}});
    EnemyLogic e(d, route, Vec2(20.0f, 0.0f), 2.6f);
    for (int i = 0; i < 10; ++i) e.update(0.5f);
    EXPECT_FLOAT_EQ(e.distance, 0.0f);
}

TEST_F(EnemyDataTest, SpawnThatLeadsBackToItselfIsReportedCutAndFreedWithTheCaches) {
    // Itself; a pair naming each other; and a chain that only shares its end (no loop).
    dir.write("data/enemies/hydra.json", R"({"ability": "split", "spawn": "data/enemies/hydra", "spawn_count": 2})");
    // Loading egg loads hen, which asks for egg again while egg is still being loaded. The cut
    // therefore falls on hen's link, and egg keeps its own.
    dir.write("data/enemies/egg.json", R"({"ability": "split", "spawn": "data/enemies/hen", "spawn_count": 1})");
    dir.write("data/enemies/hen.json", R"({"ability": "summon", "spawn": "data/enemies/egg", "spawn_count": 1})");
    dir.write("data/enemies/queen.json", R"({"ability": "summon", "spawn": "data/enemies/drone", "spawn_count": 3})");
    dir.write("data/enemies/drone.json", R"({"ability": "split", "spawn": "data/enemies/grub", "spawn_count": 2})");
    dir.write("data/enemies/grub.json", "{}");
    // Weak pointers watch the records without keeping them alive.
    std::vector<std::weak_ptr<EnemyData>> loaded;
    {
        auto hydra = load_record<EnemyData>("data/enemies/hydra");
        ASSERT_TRUE(hydra);
        EXPECT_FALSE(hydra->spawn);
        EXPECT_EQ(problem_keys(), std::vector<std::string>{"spawn"});
        ContentProblems::clear();

        auto egg = load_record<EnemyData>("data/enemies/egg");
        ASSERT_TRUE(egg && egg->spawn);
        EXPECT_EQ(egg->spawn->id, "hen");
        EXPECT_FALSE(egg->spawn->spawn) << "the reference that closes the loop is cut";
        EXPECT_EQ(problem_keys(), std::vector<std::string>{"spawn"});
        ContentProblems::clear();

        auto queen = load_record<EnemyData>("data/enemies/queen");
        ASSERT_TRUE(queen && queen->spawn && queen->spawn->spawn);
        EXPECT_EQ(queen->spawn->spawn->id, "grub");
        EXPECT_TRUE(ContentProblems::all().empty());
        for (const auto& d : {hydra, egg, egg->spawn, queen, queen->spawn, queen->spawn->spawn}) loaded.push_back(d);
    }
    // The block above has released its shared pointers, so the caches hold the last outside
    // references. Two records still pointing at each other would survive this call and not be
    // expired.
    clear_record_caches();
    for (const auto& w : loaded) EXPECT_TRUE(w.expired());
}
