// Monster abilities and attacks on towers on a small fixture: one straight route, a few towers.
#include "src/enemies/enemy_abilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/content_overlay.h"
#include "engine/core/random.h"
#include "engine/core/record_reader.h"
#include "src/enemies/enemy_data.h"
#include "src/enemies/enemy_logic.h"

using namespace eld;
using Kind = AbilityEvent::Kind;

namespace {

// One frame at 60 per second. Checks on timers and on healing per second count in this unit.
constexpr float STEP = 1.0f / 60.0f;

// A straight route of 40 cells along y = 0; the citadel at its end.
std::shared_ptr<const PathLine> route() {
    // One path object is shared by all monsters, so a spawn can be checked for carrying its
    // parent's path. As the route starts at the origin and follows the x axis, distance travelled
    // equals x.
    static const auto r = std::make_shared<PathLine>(std::vector<Vec2>{{0.0f, 0.0f}, {40.0f, 0.0f}});
    return r;
}

// The edit runs last and may override the defaults set here. An empty function is allowed and
// leaves a plain monster with 100 hit points.
std::shared_ptr<EnemyData> def(const std::function<void(EnemyData&)>& edit) {
    auto d = std::make_shared<EnemyData>();
    d->id = "fixture";
    d->display_name = "Prüfling";
    d->max_hp = 100.0f;
    if (edit) edit(*d);
    return d;
}

// Places the monster on the route with its tower attack ready. The ability timer is left as the
// constructor set it, so tests that want the ability at once set it to 0 themselves.
std::unique_ptr<EnemyLogic> monster(std::shared_ptr<EnemyData> d, float at = 10.0f) {
    auto m = std::make_unique<EnemyLogic>(std::move(d), route(), Vec2(40.0f, 0.0f), 2.6f);
    m->distance = at;
    m->tower_cd = 0.0f;
    return m;
}

// A plain standing tower; tests switch on light, fortress or shrouded by name where they need
// them.
AbilityTower tower(Vec2 pos) { return {pos, true, false, false, false}; }

int count(const std::vector<AbilityEvent>& events, Kind kind) {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const AbilityEvent& e) { return e.kind == kind; }));
}

// Points into the given list, so the result is valid only while that list lives. Null if no event
// of the kind is there.
const AbilityEvent* first(const std::vector<AbilityEvent>& events, Kind kind) {
    for (const AbilityEvent& e : events)
        if (e.kind == kind) return &e;
    return nullptr;
}

}  // namespace

// Every ability once: the monster on the fixture, one frame with its ability ready, the events it
// asks for and what it changed on itself or its neighbours.
TEST(EnemyAbilitiesTest, EachAbilityGivesItsEventsAndState) {
    auto imp = def([](EnemyData& d) { d.id = "imp"; });
    struct Case {
        const char* name;
        std::function<void(EnemyData&)> edit;
        // Before the frame: the monster, a neighbour 1.5 away (hurt to 50), the towers.
        std::function<void(EnemyLogic&, EnemyLogic&, std::vector<AbilityTower>&)> before;
        // Kinds with their exact counts. The total is compared as well, so an event not listed
        // here fails the case.
        std::vector<std::pair<Kind, int>> events;
        std::function<void(const EnemyLogic&, const EnemyLogic&, const std::vector<AbilityEvent>&)> check;
    };
    const Case cases[] = {
        {"heal: itself and its neighbour, capped",
         [](EnemyData& d) { d.ability = "heal", d.ability_power = 15.0f; },
         [](EnemyLogic& m, EnemyLogic&, auto&) { m.hp = 95.0f; },
         {{Kind::HEAL, 1}},
         [](const EnemyLogic& m, const EnemyLogic& n, auto&) {
             // 95 + 15 would be 110 and is capped at the maximum of 100, while the neighbour gets
             // the full 15.
             EXPECT_FLOAT_EQ(m.hp, 100.0f);
             EXPECT_FLOAT_EQ(n.hp, 65.0f);
         }},
        {"heal: a purged neighbour is not healed",
         [](EnemyData& d) { d.ability = "heal", d.ability_power = 15.0f; },
         [](EnemyLogic&, EnemyLogic& n, auto&) { n.purge_timer = 1.0f; },
         {{Kind::HEAL, 1}},
         [](const EnemyLogic&, const EnemyLogic& n, auto&) { EXPECT_FLOAT_EQ(n.hp, 50.0f); }},
        {"regen: power per second",
         [](EnemyData& d) { d.ability = "regen", d.ability_power = 6.0f; },
         [](EnemyLogic& m, EnemyLogic&, auto&) { m.hp = 50.0f; },
         {},
         [](const EnemyLogic& m, const EnemyLogic&, auto&) { EXPECT_NEAR(m.hp, 50.0f + 6.0f * STEP, 1e-4f); }},
        {"burrow: two seconds out of reach",
         [](EnemyData& d) { d.ability = "burrow"; },
         {},
         {{Kind::BURROW, 1}},
         [](const EnemyLogic& m, const EnemyLogic&, auto&) {
             // The timer still holds the full two seconds after the frame, so the frame that
             // starts the burrow does not also count it down.
             EXPECT_FLOAT_EQ(m.burrow_timer, 2.0f);
             EXPECT_FALSE(m.is_targetable());
         }},
        {"stealth: shows itself for two seconds, a light tower reveals it",
         [](EnemyData& d) { d.ability = "stealth"; },
         [](EnemyLogic&, EnemyLogic&, std::vector<AbilityTower>& t) {
             // About 2.8 from the monster at (10, 0), near enough for a light tower to reveal it.
             t.push_back(tower({12.0f, 2.0f}));
             t.back().light = true;
         },
         {},
         [](const EnemyLogic& m, const EnemyLogic&, auto&) {
             // The monster starts hidden; with its timer at 0 this frame turns it to showing, and
             // the timer now holds the time it stays visible.
             EXPECT_FALSE(m.stealthed);
             EXPECT_FLOAT_EQ(m.ability_timer, 2.0f);
             EXPECT_TRUE(m.revealed);
         }},
        {"curse: towers within 2 only",
         [](EnemyData& d) { d.ability = "curse"; },
         [](EnemyLogic&, EnemyLogic&, std::vector<AbilityTower>& t) {
             // Distance is straight-line: (1, 1.5) gives 1.8 and is inside, the next tower at 2.5
             // is outside.
             t.push_back(tower({11.0f, 1.5f}));
             t.push_back(tower({10.0f, 2.5f}));
         },
         {{Kind::TOWER_CURSE, 1}},
         [](const EnemyLogic&, const EnemyLogic&, const std::vector<AbilityEvent>& e) {
             EXPECT_EQ(first(e, Kind::TOWER_CURSE)->tower, 0);
             EXPECT_FLOAT_EQ(first(e, Kind::TOWER_CURSE)->time, 0.3f);
         }},
        {"summon: spawn x count behind it, no minions",
         [imp](EnemyData& d) { d.ability = "summon", d.spawn = imp, d.spawn_count = 2; },
         {},
         {{Kind::SPAWN, 1}},
         [](const EnemyLogic& m, const EnemyLogic&, const std::vector<AbilityEvent>& e) {
             const AbilityEvent* s = first(e, Kind::SPAWN);
             EXPECT_EQ(s->data->id, "imp");
             EXPECT_EQ(s->count, 2);
             // Spawns appear 0.6 behind the summoner: 10 - 0.6 = 9.4.
             EXPECT_FLOAT_EQ(s->distance, 9.4f);
             // Without a summoner the spawned monsters are not tied to this one, unlike those of
             // the lich further down.
             EXPECT_EQ(s->summoner, nullptr);
             EXPECT_EQ(s->path, m.path);
         }},
        {"burrow_jump: p ahead, 1.5 s under",
         [](EnemyData& d) { d.ability = "burrow_jump", d.ability_power = 4.0f; },
         {},
         {{Kind::BURROW, 1}},
         [](const EnemyLogic& m, const EnemyLogic&, auto&) {
             EXPECT_FLOAT_EQ(m.distance, 14.0f);
             EXPECT_FLOAT_EQ(m.burrow_timer, 1.5f);
         }},
        {"burrow_jump: never past 1.5 before the end",
         [](EnemyData& d) { d.ability = "burrow_jump", d.ability_power = 4.0f; },
         [](EnemyLogic& m, EnemyLogic&, auto&) { m.distance = 37.0f; },
         {{Kind::BURROW, 1}},
         [](const EnemyLogic& m, const EnemyLogic&, auto&) { EXPECT_FLOAT_EQ(m.distance, 38.5f); }},
        {"lava_trail: towers within 1.5",
         [](EnemyData& d) { d.ability = "lava_trail", d.ability_power = 12.0f; },
         [](EnemyLogic&, EnemyLogic&, std::vector<AbilityTower>& t) {
             t.push_back(tower({10.0f, 1.4f}));
             t.push_back(tower({10.0f, 1.6f}));
         },
         {{Kind::TOWER_HIT, 1}, {Kind::LAVA, 1}},
         [](const EnemyLogic&, const EnemyLogic&, const std::vector<AbilityEvent>& e) {
             EXPECT_EQ(first(e, Kind::TOWER_HIT)->style, AbilityEvent::LAVA_HIT);
             EXPECT_FLOAT_EQ(first(e, Kind::TOWER_HIT)->damage, 12.0f);
         }},
        {"ogre: stomp stuns and hits towers within 2.6",
         [](EnemyData& d) { d.ability = "ogre", d.ability_power = 30.0f; },
         [](EnemyLogic&, EnemyLogic&, std::vector<AbilityTower>& t) {
             // (2, 1) is 2.24 away and within the stomp; the second tower at 3.0 is not. The one
             // hit tower gets two events, a stun and a hit.
             t.push_back(tower({12.0f, 1.0f}));
             t.push_back(tower({10.0f, 3.0f}));
         },
         {{Kind::TOWER_STUN, 1}, {Kind::TOWER_HIT, 1}, {Kind::STOMP, 1}},
         [](const EnemyLogic& m, const EnemyLogic&, const std::vector<AbilityEvent>& e) {
             EXPECT_FLOAT_EQ(first(e, Kind::TOWER_STUN)->time, 2.0f);
             EXPECT_EQ(first(e, Kind::TOWER_HIT)->style, AbilityEvent::STOMP_HIT);
             EXPECT_EQ(m.phase, 0);
         }},
        {"ogre: rage below 30 %",
         [](EnemyData& d) { d.ability = "ogre", d.ability_period = 99.0f; },
         [](EnemyLogic& m, EnemyLogic&, auto&) {
             // Keeps the stomp from coming due in this frame, so the banner is the only event. The
             // 30 hit points of 100 show that exactly 30 % already starts the rage.
             m.ability_timer = 50.0f;
             m.hp = 30.0f;
         },
         {{Kind::BANNER, 1}},
         [](const EnemyLogic& m, const EnemyLogic&, const std::vector<AbilityEvent>& e) {
             EXPECT_EQ(m.phase, 1);
             EXPECT_FLOAT_EQ(m.speed_mult, 1.5f);
             EXPECT_FLOAT_EQ(m.dmg_mult, 1.5f);
             EXPECT_EQ(first(e, Kind::BANNER)->text, "Der Ogerkönig gerät in Raserei!");
         }},
        {"worm: jumps, eats traps; third use raises a sandstorm",
         [](EnemyData& d) { d.ability = "worm", d.ability_power = 5.0f; },
         [](EnemyLogic& m, EnemyLogic&, auto&) { m.ability_count = 2; },
         {{Kind::BURROW, 1}, {Kind::EAT_TRAPS, 1}, {Kind::SANDSTORM, 1}},
         [](const EnemyLogic& m, const EnemyLogic&, const std::vector<AbilityEvent>& e) {
             // The jump goes from 10 to 15, and the traps are eaten around the place of arrival,
             // not the place of departure.
             EXPECT_FLOAT_EQ(m.distance, 15.0f);
             EXPECT_FLOAT_EQ(m.burrow_timer, 2.5f);
             EXPECT_FLOAT_EQ(first(e, Kind::EAT_TRAPS)->pos.x, 15.0f);
             EXPECT_FLOAT_EQ(first(e, Kind::EAT_TRAPS)->radius, 1.6f);
             EXPECT_FLOAT_EQ(first(e, Kind::SANDSTORM)->time, 8.0f);
         }},
        {"shield: stays with the monster's own rules (no event)",
         [](EnemyData& d) { d.ability = "shield", d.ability_power = 40.0f; },
         {},
         {},
         [](const EnemyLogic& m, const EnemyLogic&, auto&) { EXPECT_FLOAT_EQ(m.shield, 40.0f); }},
    };
    // Every case gets a fresh monster at 10 and a neighbour at 11.5, runs a single frame, and
    // compares first the events and then the state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = monster(def(c.edit));
        // Set before the case's own preparation, so that a case can put the timer back, as the
        // rage case does.
        m->ability_timer = 0.0f;
        auto n = monster(def({}), 11.5f);
        n->hp = 50.0f;
        std::vector<AbilityTower> towers;
        if (c.before) c.before(*m, *n, towers);
        // The monster itself is in the list too, as it would be among all monsters in play.
        EnemyLogic* all[] = {m.get(), n.get()};
        const auto events = EnemyAbilities::update(*m, STEP, all, towers);
        size_t expected = 0;
        for (const auto& [kind, times] : c.events) {
            EXPECT_EQ(count(events, kind), times) << AbilityEvent::kind_name(kind);
            expected += static_cast<size_t>(times);
        }
        EXPECT_EQ(events.size(), expected);
        if (c.check) c.check(*m, *n, events);
    }
}

TEST(EnemyAbilitiesTest, BusySilencedAndDeadMonstersDoNothing) {
    // Burrowing suits this test because it leaves a trace on the monster: burrow_timer would rise
    // above 0 if the ability ran. Rank 1 makes it a boss for the silence case.
    auto summoner = def([](EnemyData& d) {
        d.ability = "burrow";
        d.rank = 1;
    });
    struct Case {
        const char* name;
        std::function<void(EnemyLogic&)> make;
    };
    const Case cases[] = {
        {"stunned", [](EnemyLogic& m) { m.stun_timer = 1.0f; }},
        {"a frog", [](EnemyLogic& m) { m.frog_timer = 1.0f; }},
        {"a silenced boss", [](EnemyLogic& m) { m.silence_timer = 1.0f; }},
        {"dead", [](EnemyLogic& m) { m.state = EnemyLogic::DEAD; }},
    };
    for (const Case& c : cases) {
        auto m = monster(summoner);
        // The ability is due, so an empty result can come only from the state set next.
        m->ability_timer = 0.0f;
        c.make(*m);
        EXPECT_TRUE(EnemyAbilities::update(*m, STEP, {}, {}).empty()) << c.name;
        EXPECT_FLOAT_EQ(m->burrow_timer, 0.0f) << c.name;
    }
}

TEST(EnemyAbilitiesTest, EliteRegenHealsEvenWhenStunned) {
    auto m = monster(def({}));
    m->make_elite("regen");
    // Set after make_elite, which raises the maximum to 200; at 100 the monster has room to heal.
    m->hp = 100.0f;
    m->stun_timer = 1.0f;
    // A step of a whole second makes the healing per second readable directly. The stun would
    // block an ability, but this trait keeps working.
    EnemyAbilities::update(*m, 1.0f, {}, {});
    EXPECT_FLOAT_EQ(m->hp, 104.0f);  // 2 % of 200
}

TEST(EnemyAbilitiesTest, MeleeAttackReachPauseAndFortress) {
    auto orc = def([](EnemyData& d) {
        d.tower_attack = EnemyData::ATTACK_MELEE;
        d.tower_damage = 20.0f;
        d.tower_interval = 4.0f;
    });
    // 1.3 from the route: attacked, with a pause and a fresh cooldown; 1.4: out of reach.
    {
        auto m = monster(orc);
        // The orc stands at (10, 0), so the tower's y is its distance.
        std::vector<AbilityTower> near = {tower({10.0f, 1.3f})};
        auto e = EnemyAbilities::update(*m, STEP, {}, near);
        ASSERT_EQ(count(e, Kind::TOWER_HIT), 1);
        EXPECT_FLOAT_EQ(e[0].damage, 20.0f);
        EXPECT_EQ(e[0].style, AbilityEvent::MELEE);
        EXPECT_FLOAT_EQ(m->tower_cd, 4.0f);
        EXPECT_FLOAT_EQ(m->pause_timer, EnemyAbilities::ATTACK_PAUSE);
        // The next attack waits for the cooldown.
        EXPECT_TRUE(EnemyAbilities::update(*m, STEP, {}, near).empty());
    }
    {
        auto m = monster(orc);
        std::vector<AbilityTower> far = {tower({10.0f, 1.4f})};
        EXPECT_TRUE(EnemyAbilities::update(*m, STEP, {}, far).empty());
        // An attack that finds no tower does not use up the cooldown; the monster strikes as soon
        // as one comes into reach.
        EXPECT_FLOAT_EQ(m->tower_cd, 0.0f);
    }
    // A fortress 1.3 away draws it from a tower 0.5 away; a shrouded tower is never chosen.
    {
        auto m = monster(orc);
        std::vector<AbilityTower> two = {tower({10.0f, 0.5f}), tower({10.0f, -1.3f})};
        two[1].fortress = true;
        // The result is an index into the tower list. The fortress wins although the other tower
        // is nearer.
        EXPECT_EQ(EnemyAbilities::pick_tower(*m, two), 1);
        two[1].shrouded = true;
        EXPECT_EQ(EnemyAbilities::pick_tower(*m, two), 0);
        two[0].standing = false;
        // One tower has fallen and the other is shrouded, so nothing is left to choose and the
        // answer is -1.
        EXPECT_EQ(EnemyAbilities::pick_tower(*m, two), -1);
    }
}

TEST(EnemyAbilitiesTest, NoTowerAttackAtTheCitadelBurrowedBlindOrBusy) {
    auto orc = def([](EnemyData& d) { d.tower_attack = EnemyData::ATTACK_MELEE; });
    // Well within reach, and monster() has the attack ready, so only the state of each case can
    // prevent it.
    std::vector<AbilityTower> near = {tower({10.0f, 1.0f})};
    struct Case {
        const char* name;
        std::function<void(EnemyLogic&)> make;
    };
    const Case cases[] = {
        {"at the citadel", [](EnemyLogic& m) { m.state = EnemyLogic::ATTACKING; }},
        {"burrowed", [](EnemyLogic& m) { m.burrow_timer = 1.0f; }},
        {"stunned", [](EnemyLogic& m) { m.stun_timer = 1.0f; }},
        {"a frog", [](EnemyLogic& m) { m.frog_timer = 1.0f; }},
        {"blinded", [](EnemyLogic& m) { m.blind_timer = 1.0f; }},
    };
    for (const Case& c : cases) {
        auto m = monster(orc);
        c.make(*m);
        EXPECT_TRUE(EnemyAbilities::update(*m, STEP, {}, near).empty()) << c.name;
        // A prevented attack must not start the cooldown, or the monster would wait again after
        // the state ends.
        EXPECT_FLOAT_EQ(m->tower_cd, 0.0f) << c.name;
    }
}

TEST(EnemyAbilitiesTest, TowerDamageAndStyles) {
    // A breaker goblin with citadel damage 1 and no tower damage: 8 x 2, cursed half of it.
    auto goblin = def([](EnemyData& d) { d.citadel_damage = 1.0f; });
    auto g = monster(goblin);
    // The mode is asked of the monster and not read from its data, because an elite trait can add
    // an attack: the same goblin goes from none (0) to melee (1).
    EXPECT_EQ(EnemyAbilities::attack_mode(*g), 0);
    g->make_elite("breaker");
    EXPECT_EQ(EnemyAbilities::attack_mode(*g), 1);
    EXPECT_FLOAT_EQ(EnemyAbilities::tower_damage(*g), 16.0f);
    g->curse_timer = 1.0f;
    EXPECT_FLOAT_EQ(EnemyAbilities::tower_damage(*g), 8.0f);

    std::vector<AbilityTower> one = {tower({11.0f, 2.0f})};
    struct Case {
        const char* id;
        int mode;
        const char* ability;
        AbilityEvent::Style style;
    };
    // Attack mode alone does not settle the style: bomber and drake both use mode 2, yet one
    // throws and the other breathes fire.
    const Case cases[] = {{"bomber", 2, "", AbilityEvent::RANGED},
                          {"harpy", 3, "", AbilityEvent::SWOOP},
                          {"drake", 2, "", AbilityEvent::FIRE},
                          {"pyraxis", 2, "dragon", AbilityEvent::FIRE}};
    for (const Case& c : cases) {
        auto m = monster(def([&](EnemyData& d) {
            d.id = c.id;
            d.tower_attack = c.mode;
            d.ability = c.ability;
            // A long period keeps the dragon's own breath out of this frame; it also gives tower
            // hits and would spoil the count of one.
            d.ability_period = 99.0f;
        }));
        auto e = EnemyAbilities::update(*m, STEP, {}, one);
        ASSERT_EQ(count(e, Kind::TOWER_HIT), 1) << c.id;
        EXPECT_EQ(first(e, Kind::TOWER_HIT)->style, c.style) << c.id;
    }
}

TEST(EnemyAbilitiesTest, StingPoisonsEvenWhenAWhiteoutMakesItMiss) {
    auto scorpion = def([](EnemyData& d) {
        d.tower_attack = EnemyData::ATTACK_RANGED;
        d.ability = "sting";
        d.ability_power = 2.0f;
    });
    std::vector<AbilityTower> one = {tower({11.0f, 2.0f})};
    // A fixed seed makes the misses the same on each run.
    engine::global_random().seed(5);
    int hits = 0, stings = 0;
    for (int i = 0; i < 400; ++i) {
        // A new monster each round, since the last one is on cooldown after its attack.
        auto m = monster(scorpion);
        m->miss_timer = 1.0f;
        auto e = EnemyAbilities::update(*m, STEP, {}, one);
        hits += count(e, Kind::TOWER_HIT);
        stings += count(e, Kind::TOWER_STING);
        // The pause is taken whether or not the blow lands.
        EXPECT_FLOAT_EQ(m->pause_timer, EnemyAbilities::ATTACK_PAUSE);
        if (const AbilityEvent* s = first(e, Kind::TOWER_STING)) EXPECT_FLOAT_EQ(s->damage, 3.0f);
    }
    EXPECT_EQ(stings, 400);
    // The bounds lie 40 either side of 200, half of the attempts. For an even chance the standard
    // deviation is 10, so they leave ample room while still catching a chance that is clearly off.
    EXPECT_GT(hits, 160);
    EXPECT_LT(hits, 240);
}

TEST(EnemyAbilitiesTest, LichSummonsItsMinionsTeleportsAndDrainsTowers) {
    auto skeleton = def([](EnemyData& d) { d.id = "skeleton"; });
    auto lich = monster(def([&](EnemyData& d) {
                            d.ability = "lich";
                            d.rank = 2;
                            d.spawn = skeleton;
                            d.spawn_count = 2;
                            d.tower_damage = 20.0f;
                        }),
                        38.0f);
    // The first tower is 3 away and gets drained; the second, about 8.5 away, is spared.
    std::vector<AbilityTower> towers = {tower({38.0f, 3.0f}), tower({30.0f, 3.0f})};
    lich->ability_timer = 0.0f;
    // Half a second instead of one frame, because the drain grows with time: 20 * 0.25 * 0.5 =
    // 2.5.
    auto first_use = EnemyAbilities::update(*lich, 0.5f, {}, towers);
    ASSERT_EQ(count(first_use, Kind::SPAWN), 1);
    // Here the summoner is set, which marks the spawned skeletons as the lich's own.
    EXPECT_EQ(first(first_use, Kind::SPAWN)->summoner, lich.get());
    EXPECT_EQ(count(first_use, Kind::SURFACE), 0);
    ASSERT_EQ(count(first_use, Kind::TOWER_DRAIN), 1);
    EXPECT_FLOAT_EQ(first(first_use, Kind::TOWER_DRAIN)->damage, 20.0f * 0.25f * 0.5f);
    // The second use teleports 2.5 ahead, but never beyond 1.0 before the end.
    lich->ability_timer = 0.0f;
    auto second = EnemyAbilities::update(*lich, STEP, {}, towers);
    EXPECT_EQ(count(second, Kind::SURFACE), 1);
    // 38 + 2.5 = 40.5 would pass the end of the route, so the jump stops at 40 - 1 = 39.
    EXPECT_FLOAT_EQ(lich->distance, 39.0f);
    EXPECT_EQ(lich->ability_count, 2);
}

// The first boss of the game: it calls goblins every period and attacks towers beside its way.
TEST(EnemyAbilitiesTest, GoblinChiefSummonsOnItsPeriod) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    auto chief = engine::load_record<EnemyData>("data/enemies/goblin_chief");
    ASSERT_TRUE(chief);
    auto m = monster(chief);
    // Still 74 after the 25 seconds below. It is set to 0 again once the summons are counted, so
    // the attack is tested on its own.
    m->tower_cd = 99.0f;
    int spawns = 0;
    // 1500 frames are 25 seconds, half a period past the second call, so rounding in the sum of
    // steps cannot change the count. The monster stays at 10 throughout, since update runs
    // abilities and does not walk.
    for (int frame = 0; frame < 60 * 25; ++frame) {
        for (const AbilityEvent& e : EnemyAbilities::update(*m, STEP, {}, {})) {
            if (e.kind != Kind::SPAWN) continue;
            ++spawns;
            EXPECT_EQ(e.data->id, "goblin");
            EXPECT_EQ(e.count, 2);
        }
    }
    EXPECT_EQ(spawns, 2);  // at 10 s and at 20 s
    std::vector<AbilityTower> beside = {tower({10.0f, 1.0f})};
    m->tower_cd = 0.0f;
    auto e = EnemyAbilities::update(*m, STEP, {}, beside);
    ASSERT_EQ(count(e, Kind::TOWER_HIT), 1);
    EXPECT_FLOAT_EQ(first(e, Kind::TOWER_HIT)->damage, chief->tower_damage);
}

// Splitting bosses split at half and a quarter of their life, one threshold per frame.
TEST(EnemyAbilitiesTest, SplitBossSplitsOncePerFrameAtEachThreshold) {
    auto piece = def([](EnemyData& d) { d.id = "piece"; });
    auto boss = monster(def([&](EnemyData& d) {
        d.ability = "split_boss";
        d.display_name = "Pilzkönig";
        d.spawn = piece;
        d.spawn_count = 3;
    }));
    // Below both thresholds, 50 and 25, at once. The first frame must still deal with one of them
    // only, the next frame with the other, and the third finds nothing left to do.
    boss->hp = 20.0f;  // lost 80 % in one frame
    auto one = EnemyAbilities::update(*boss, STEP, {}, {});
    EXPECT_EQ(boss->phase, 1);
    EXPECT_EQ(count(one, Kind::SPAWN), 1);
    EXPECT_EQ(first(one, Kind::BANNER)->text, "Pilzkönig teilt sich!");
    auto two = EnemyAbilities::update(*boss, STEP, {}, {});
    EXPECT_EQ(boss->phase, 2);
    EXPECT_EQ(count(two, Kind::SPAWN), 1);
    EXPECT_TRUE(EnemyAbilities::update(*boss, STEP, {}, {}).empty());
}

TEST(EnemyAbilitiesTest, GrakLosesHisWolfAtHalfLife) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    auto grak = engine::load_record<EnemyData>("data/enemies/grak");
    ASSERT_TRUE(grak);
    auto m = monster(grak);
    m->tower_cd = 99.0f;
    // The speed is compared as a factor, so the check holds whatever value the monster starts
    // with.
    const float speed = m->speed_mult;
    // Exactly half already counts as reaching the threshold.
    m->hp = m->max_hp * 0.5f;
    auto e = EnemyAbilities::update(*m, STEP, {}, {});
    EXPECT_EQ(m->phase, 1);
    EXPECT_EQ(m->model(), "goblin");
    EXPECT_FLOAT_EQ(m->speed_mult, speed * 0.75f);
    ASSERT_EQ(count(e, Kind::SPAWN), 1);
    EXPECT_EQ(first(e, Kind::SPAWN)->data->id, "grak_wolf");
    EXPECT_EQ(first(e, Kind::BANNER)->text, "Graks Riesenwolf flieht!");
    // The phase remembers that the wolf is gone; hit points still at half do not set it off again.
    EXPECT_EQ(count(EnemyAbilities::update(*m, STEP, {}, {}), Kind::BANNER), 0);
}

// The last boss: fire breath on the nearest unshrouded towers, lands at half life, rains fire on any
// three towers below a fifth.
TEST(EnemyAbilitiesTest, PyraxisBreathesLandsAndRainsFire) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    auto dragon = engine::load_record<EnemyData>("data/enemies/pyraxis");
    ASSERT_TRUE(dragon);
    auto m = monster(dragon);
    // Holds back the ordinary attack, so every tower hit in this test comes from the breath or the
    // rain.
    m->tower_cd = 99.0f;
    std::vector<AbilityTower> towers = {tower({10.0f, 4.0f}), tower({10.0f, 1.0f}), tower({10.0f, 2.0f}),
                                        tower({10.0f, 3.0f}), tower({25.0f, 3.0f})};
    // At distance 2 it would be the second target, so its absence from the result shows that the
    // shroud protects it.
    towers[2].shrouded = true;
    m->ability_timer = 0.0f;
    auto breath = EnemyAbilities::update(*m, STEP, {}, towers);
    std::vector<int> hit;
    for (const AbilityEvent& e : breath)
        if (e.kind == Kind::TOWER_HIT) {
            hit.push_back(e.tower);
            EXPECT_EQ(e.style, AbilityEvent::FIRE);
            EXPECT_FLOAT_EQ(e.damage, dragon->ability_power);
        }
    // Indices into the tower list by distance: 1.0, 3.0, then 4.0.
    EXPECT_EQ(hit, (std::vector<int>{1, 3, 0}));  // nearest first, the shrouded one and the far one spared

    m->hp = m->max_hp * 0.5f;
    auto landing = EnemyAbilities::update(*m, STEP, {}, towers);
    EXPECT_EQ(m->phase, 1);
    EXPECT_FALSE(m->can_fly);
    EXPECT_EQ(first(landing, Kind::BANNER)->text, "Pyraxis landet!");
    // The ability is made due again; without that, the missing breath after landing would prove
    // nothing.
    m->ability_timer = 0.0f;
    EXPECT_EQ(count(EnemyAbilities::update(*m, STEP, {}, towers), Kind::TOWER_HIT), 0);  // landed: no breath

    // Exactly a fifth is enough to start the rain.
    m->hp = m->max_hp * 0.2f;
    m->ability_timer = 0.0f;
    auto rain = EnemyAbilities::update(*m, STEP, {}, towers);
    EXPECT_EQ(m->phase, 2);
    EXPECT_EQ(first(rain, Kind::BANNER)->text, "Flammenregen!");
    std::vector<int> rained;
    for (const AbilityEvent& e : rain)
        if (e.kind == Kind::TOWER_HIT) rained.push_back(e.tower);
    ASSERT_EQ(rained.size(), 3u);
    // The towers are drawn in no fixed order, and std::unique finds only neighbouring duplicates,
    // so the list has to be sorted first.
    std::sort(rained.begin(), rained.end());
    EXPECT_EQ(std::unique(rained.begin(), rained.end()), rained.end());  // three different towers
}

TEST(EnemyAbilitiesTest, StealthTogglesHidingThreeSecondsAndShowingTwo) {
    auto ghost = monster(def([](EnemyData& d) {
        d.ability = "stealth";
        d.ability_period = 3.0f;
    }));
    // A monster with this ability begins hidden, which is why the count below opens with a hidden
    // stretch.
    ASSERT_TRUE(ghost->stealthed);
    float shown = 0.0f, hidden = 0.0f;
    // 780 frames are 13 seconds: three hidden stretches of 3 and two visible ones of 2. Each frame
    // is booked by the state after its update, so a switch may shift by a frame; the tolerance of
    // 0.1 s covers six.
    for (int frame = 0; frame < 60 * 13; ++frame) {
        EnemyAbilities::update(*ghost, STEP, {}, {});
        (ghost->stealthed ? hidden : shown) += STEP;
    }
    // 3 s hidden from the start, then 2 shown, 3 hidden, 2 shown, 3 hidden.
    EXPECT_NEAR(hidden, 9.0f, 0.1f);
    EXPECT_NEAR(shown, 4.0f, 0.1f);
}
