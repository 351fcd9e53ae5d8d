// Ground zones under the monsters: each kind's effect on a monster standing in it, flyers and "air",
// the mine cap, a zone following a monster that dies, and a shot that lays a zone.
#include <gtest/gtest.h>

#include <functional>

#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

// A monster held still on the line route at distance d, on the centre line.
EnemyLogic* held(Level& level, const std::string& id, float d) {
    EnemyLogic* m = level.spawn(enemy(id), d);
    m->lateral = 0.0f;
    m->stun_timer = 100.0f;
    return m;
}

ZoneRecord zone_at(Vec2 pos, ZoneRecord::Kind kind, float dps = 6.0f, float radius = 1.0f, float time = 5.0f) {
    ZoneRecord z;
    z.pos = pos;
    z.radius = radius;
    z.time = time;
    z.dps = dps;
    z.kind = kind;
    return z;
}

const DotEntry* dot(const EnemyLogic& m, const char* kind) {
    for (const DotEntry& d : m.dots)
        if (d.kind == kind) return &d;
    return nullptr;
}

}  // namespace

TEST_F(RoundTest, EachZoneKindActsOnTheMonsterInside) {
    using Z = ZoneRecord;
    struct Case {
        Z::Kind kind;
        const char* monster;
        // Whether the monster walks (block) or is held still.
        bool walks;
        // Steps run after laying the zone.
        int steps;
        std::function<void(const Level&, const EnemyLogic&, const RecordingPresenter&)> expect;
    };
    const Case cases[] = {
        {Z::FIRE, "grunt", false, 1,
         [](const Level&, const EnemyLogic& m, const RecordingPresenter&) {
             const DotEntry* burn = dot(m, "burn");
             ASSERT_NE(burn, nullptr);
             EXPECT_FLOAT_EQ(burn->dps, 6.0f);
             EXPECT_LE(burn->time, GroundZone::DOT_TIME);
             EXPECT_LT(m.hp, m.max_hp);
         }},
        {Z::POISON, "grunt", false, 1,
         [](const Level&, const EnemyLogic& m, const RecordingPresenter&) {
             const DotEntry* poison = dot(m, "poison");
             ASSERT_NE(poison, nullptr);
             EXPECT_FLOAT_EQ(poison->dps, 6.0f);
             EXPECT_EQ(dot(m, "burn"), nullptr);
         }},
        {Z::ICE, "grunt", false, 1,
         [](const Level&, const EnemyLogic& m, const RecordingPresenter&) {
             EXPECT_FLOAT_EQ(m.slow, 0.4f);
             EXPECT_GT(m.slow_timer, 0.4f);
         }},
        {Z::SWAMP, "grunt", false, 1,
         [](const Level&, const EnemyLogic& m, const RecordingPresenter&) {
             EXPECT_GT(m.swamp_timer, 0.0f);
             EXPECT_FLOAT_EQ(m.slow, 0.2f);
         }},
        // An ice block stops a walker in it for as long as it stands; a boss is only slowed.
        {Z::BLOCK, "grunt", true, 60,
         [](const Level&, const EnemyLogic& m, const RecordingPresenter&) {
             EXPECT_NEAR(m.distance, 8.0f, 0.1f);
             EXPECT_GT(m.pause_timer, 0.0f);
         }},
        {Z::BLOCK, "boss", true, 60,
         [](const Level&, const EnemyLogic& m, const RecordingPresenter&) {
             EXPECT_FLOAT_EQ(m.slow, GroundZone::BLOCK_BOSS_SLOW);
             EXPECT_GT(m.distance, 8.3f);
         }},
        // A charged rock strikes at once, then once a second: a little over a second is two strikes.
        {Z::ROD, "grunt", false, 65,
         [](const Level&, const EnemyLogic& m, const RecordingPresenter& view) {
             EXPECT_FLOAT_EQ(m.hp, m.max_hp - 2 * 6.0f);
             EXPECT_EQ(view.count("bolt"), 2);
             EXPECT_EQ(view.count("monster_flashed"), 0);
         }},
        {Z::RUNE, "grunt", false, 1,
         [](const Level& level, const EnemyLogic& m, const RecordingPresenter& view) {
             EXPECT_NEAR(m.distance, 8.0f - 6.0f, 1e-4f);
             EXPECT_TRUE(level.zones.empty());
             EXPECT_EQ(view.count("sparkle"), 1);
         }},
        {Z::RUNE, "boss", false, 1,
         [](const Level& level, const EnemyLogic& m, const RecordingPresenter&) {
             EXPECT_NEAR(m.distance, 8.0f, 1e-4f);
             EXPECT_EQ(level.zones.size(), 1u);
         }},
        {Z::MINE, "grunt", false, 1,
         [](const Level& level, const EnemyLogic& m, const RecordingPresenter& view) {
             EXPECT_FLOAT_EQ(m.hp, m.max_hp - 6.0f);
             EXPECT_TRUE(level.zones.empty());
             const auto* blast = view.last("explosion");
             ASSERT_NE(blast, nullptr);
             EXPECT_FLOAT_EQ(blast->c, GroundZone::MINE_RADIUS);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ZoneRecord::KIND_NAMES[c.kind]) + " on " + c.monster);
        view.clear();
        Level level(view, line_setup());
        level.economy.earn(100);
        // Lays the mine; it calls no ally and never shoots.
        TowerLogic* miner = level.build_tower(tower("plague_servant"), Cell{8, 1});
        ASSERT_NE(miner, nullptr);
        EnemyLogic* m = held(level, c.monster, 8.0f);
        if (c.walks) m->stun_timer = 0.0f;
        ASSERT_TRUE(level.add_zone(zone_at(m->position(), c.kind), miner));
        view.clear();
        for (int i = 0; i < c.steps; ++i) level.update(Level::STEP);
        c.expect(level, *m, view);
    }
}

TEST_F(RoundTest, ZonesPassUnderFlyersUnlessTheyReachTheAir) {
    for (bool air : {false, true}) {
        SCOPED_TRACE(air ? "air" : "ground only");
        Level level(view, line_setup());
        EnemyLogic* bat = held(level, "bat", 8.0f);
        ZoneRecord fire = zone_at(bat->position(), ZoneRecord::FIRE);
        ZoneRecord rod = zone_at(bat->position(), ZoneRecord::ROD);
        fire.air = rod.air = air;
        level.add_zone(fire);
        level.add_zone(rod);
        level.update(Level::STEP);
        EXPECT_EQ(dot(*bat, "burn") != nullptr, air);
        EXPECT_EQ(bat->hp < bat->max_hp, air);
    }
}

TEST_F(RoundTest, AMineHurtsEveryMonsterAroundAndATowerLaysAtMostTen) {
    Level level(view, line_setup());
    level.economy.earn(100);
    TowerLogic* a = level.build_tower(tower("plague_servant"), Cell{8, 1});
    TowerLogic* b = level.build_tower(tower("plague_servant"), Cell{10, 1});
    ASSERT_TRUE(a && b);
    // Tower a's mines lie one cell apart along the route from distance 5 on; b's off the route.
    const auto mine = [](float x, float y) { return zone_at(Vec2(x, y), ZoneRecord::MINE, 6.0f, 0.6f, 60.0f); };
    EXPECT_FALSE(level.add_zone(mine(5.5f, 5.0f))) << "a mine without its tower";
    for (int i = 0; i < GroundZone::MAX_MINES; ++i) EXPECT_TRUE(level.add_zone(mine(5.5f + float(i), 5.0f), a));
    EXPECT_FALSE(level.add_zone(mine(17.0f, 5.0f), a));
    EXPECT_TRUE(level.add_zone(mine(3.0f, 2.0f), b)) << "another tower's mines do not count";
    EXPECT_EQ(level.mine_count(*a), GroundZone::MAX_MINES);

    // A monster on the first mine sets it off; the blast reaches a neighbour 1.1 behind it.
    EnemyLogic* front = held(level, "brute", 5.0f);
    EnemyLogic* behind = held(level, "brute", 3.9f);
    EnemyLogic* far = held(level, "brute", 2.5f);
    level.update(Level::STEP);
    EXPECT_FLOAT_EQ(front->hp, front->max_hp - 6.0f);
    EXPECT_FLOAT_EQ(behind->hp, behind->max_hp - 6.0f);
    EXPECT_FLOAT_EQ(far->hp, far->max_hp);
    EXPECT_EQ(level.mine_count(*a), GroundZone::MAX_MINES - 1);
    EXPECT_EQ(level.zones.size(), size_t(GroundZone::MAX_MINES));
    EXPECT_TRUE(level.add_zone(mine(17.0f, 5.0f), a)) << "a spent mine makes room";
}

TEST_F(RoundTest, AZoneFollowingAMonsterStaysWhereItDied) {
    Level level(view, line_setup());
    EnemyLogic* carrier = level.spawn(enemy("grunt"), 6.0f);
    carrier->lateral = 0.0f;
    ZoneRecord cloud = zone_at(carrier->position(), ZoneRecord::POISON, 1.0f, 1.3f, 4.0f);
    cloud.air = true;
    cloud.follow = carrier;
    level.add_zone(cloud);
    for (int i = 0; i < 30; ++i) level.update(Level::STEP);
    const Vec2 died_at = carrier->position();
    EXPECT_NEAR(glm::length(level.zones.at(0).zone.pos - died_at), 0.0f, 0.05f) << "it moves with its monster";
    level.kill_enemy(*carrier);
    level.update(Level::STEP);
    // The dead monster's place is taken by a new one elsewhere on the route: the cloud stays.
    EnemyLogic* next = level.spawn(enemy("grunt"), 1.0f);
    EXPECT_EQ(next, carrier) << "the pool gives the place back";
    for (int i = 0; i < 30; ++i) level.update(Level::STEP);
    ASSERT_EQ(level.zones.size(), 1u);
    EXPECT_NEAR(glm::length(level.zones[0].zone.pos - died_at), 0.0f, 0.05f);
    EXPECT_EQ(level.zones[0].zone.follow, nullptr);
    // Its time runs out.
    run(level, 4.0f);
    EXPECT_TRUE(level.zones.empty());
}

TEST_F(RoundTest, AShotLaysItsTowersZone) {
    Level level(view, line_setup());
    level.economy.earn(100);
    ASSERT_NE(level.build_tower(tower("acid"), Cell{8, 3}), nullptr);
    EnemyLogic* m = held(level, "brute", 8.0f);
    for (int i = 0; i < 120 && level.zones.empty(); ++i) level.update(Level::STEP);
    ASSERT_EQ(level.zones.size(), 1u);
    const GroundZone& z = level.zones[0];
    EXPECT_EQ(z.zone.kind, ZoneRecord::POISON);
    EXPECT_FLOAT_EQ(z.zone.radius, 0.9f);
    EXPECT_NEAR(glm::length(z.zone.pos - m->position()), 0.0f, 0.01f);
    EXPECT_EQ(z.owner, nullptr);
}

}  // namespace eld::test
