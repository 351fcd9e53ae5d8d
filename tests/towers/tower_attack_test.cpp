/*
 * Fires single shots at monsters on a straight route and checks two outcomes: the hits, kills,
 * zones and chain points written to a HitResult, and the statuses set on the monsters themselves.
 * Damage is merely recorded, while slows, burns, stuns and knock-back act at once. A large table
 * covers the kinds of hit with a new field and tower per case. The tests after it keep one tower
 * over several shots, because beam stacks, cooldowns and shot counts live in the TowerLogic. The
 * last two cover reusing and merging records.
 */
#include "src/towers/tower_attack.h"

#include <gtest/gtest.h>

#include <functional>

#include "src/core/damage.h"
#include "src/towers/tower_logic.h"
#include "tests/towers/tower_field.h"

using namespace eld;
using eld::test::Monster;
using eld::test::TowerField;
using Effect = TowerData::Effect;

namespace {

// Damage 10 at level 1 unless a case changes it; the tower stands at (10, 2).
std::shared_ptr<TowerLogic> make_tower(const std::function<void(TowerData&)>& tweak) {
    // The tweak runs before the TowerLogic is built, so the tower starts out with the changed
    // definition. An empty function is allowed and leaves the defaults.
    auto d = std::make_shared<TowerData>();
    if (tweak) tweak(*d);
    return std::make_shared<TowerLogic>(d, Cell(10, 2), Vec2(10, 2));
}

// One shot into a fresh record.
HitResult shoot(TowerLogic& tower, EnemyLogic* target, Vec2 centre, std::span<EnemyLogic* const> enemies) {
    // The hits in the returned record point at monsters owned by the test's TowerField, so the
    // field must outlive the record.
    HitResult r;
    TowerAttack::hit(tower, target, centre, enemies, r);
    return r;
}

// Amount of the hit entry on a monster, or -1 when it was not hit.
float hit_on(const HitResult& r, const EnemyLogic* e) {
    // The -1 keeps "not hit" apart from a hit of 0, which an immune monster does get. With several
    // entries for one monster the first counts.
    for (const auto& h : r.hits)
        if (h.enemy == e) return h.amount;
    return -1.0f;
}

// The table fills these members by position, so their order matters. The prepare step comes last
// and has a default, which lets cases without a starting status leave it out.
struct AttackCase {
    const char* name;
    std::function<void(TowerData&)> tweak;
    std::vector<Monster> monsters;
    // Index of the target; it is killed before the hit when target_dead.
    int target = 0;
    bool target_dead = false;
    std::function<void(const HitResult&, TowerField&)> check;
    // Status set on the monsters before the shot.
    std::function<void(TowerField&)> prepare = {};
};

}  // namespace

TEST(TowerAttack, KindsOfHit) {
    // A lone number in a Monster is its distance, so {10} stands at (10, 0), two units from the
    // tower, with the default 30 health. Unless a case says otherwise, target is index 0.
    const std::vector<AttackCase> cases = {
        {"single target: one raw hit, no damage applied here",
         {},
         {{10}, {10.3f}},
         0,
         false,
         [](const HitResult& r, TowerField& f) {
             ASSERT_EQ(r.hits.size(), 1u);
             EXPECT_EQ(r.hits[0].enemy, f.list[0]);
             EXPECT_FLOAT_EQ(r.hits[0].amount, 10.0f);
             EXPECT_EQ(r.hits[0].type, Damage::PHYSICAL);
             // Health stays at the full 30 although the record says 10: hit reports the amount and
             // leaves subtracting it to its caller.
             EXPECT_FLOAT_EQ(f.list[0]->hp, 30.0f);
         }},
        {"single target dead: nothing hit, impact still lays its zone",
         [](TowerData& d) {
             d.effect_id = Effect::CRATER;
             d.effect_power = {7};
         },
         {{10}},
         0,
         true,
         [](const HitResult& r, TowerField&) {
             EXPECT_TRUE(r.hits.empty());
             ASSERT_EQ(r.zones.size(), 1u);
             EXPECT_EQ(r.zones[0].kind, ZoneRecord::FIRE);
             EXPECT_FLOAT_EQ(r.zones[0].dps, 7.0f);
             // The zone lies where the target stood, because the loop below takes the centre
             // before it kills the monster.
             EXPECT_FLOAT_EQ(r.zones[0].pos.x, 10.0f);
         }},
        {"splash after the target died still strikes around the centre",
         [](TowerData& d) {
             d.splash_radius = {1.0f};
             d.hits_flyers = false;
         },
         {{10}, {10.8f}, {11.5f}, {.distance = 10.5f, .flying = true}},
         0,
         true,
         [](const HitResult& r, TowerField& f) {
             // Around x = 10 with radius 1 the monster at 10.8 is inside and the one at 11.5
             // outside. The flyer at 10.5 would be in reach but this tower does not hit flyers,
             // and the dead target gets no entry.
             EXPECT_EQ(r.hits.size(), 1u);
             EXPECT_FLOAT_EQ(hit_on(r, f.list[1]), 10.0f);
         }},
        {"chain of 3 jumps falls off by 0.8 and stops after 4",
         [](TowerData& d) {
             d.chain = {3};
             d.damage = {20};
         },
         {{10}, {11.5f}, {13}, {14.5f}, {16}},
         0,
         false,
         [](const HitResult& r, TowerField& f) {
             ASSERT_EQ(r.hits.size(), 4u);
             // The target plus 3 jumps makes 4 hits: 20, then 20 x 0.8 = 16, 12.8 and 10.24. The
             // fifth monster is just as close to its neighbour as the others, but the jumps are
             // used up.
             const float want[] = {20.0f, 16.0f, 12.8f, 10.24f};
             for (int i = 0; i < 4; ++i) EXPECT_NEAR(hit_on(r, f.list[static_cast<size_t>(i)]), want[i], 1e-4f);
             EXPECT_EQ(r.chain.size(), 4u);
         }},
        {"chain does not jump 1.95",
         [](TowerData& d) { d.chain = {3}; },
         {{10}, {11.95f}},
         0,
         false,
         [](const HitResult& r, TowerField&) { EXPECT_EQ(r.hits.size(), 1u); }},
        {"crystal chain: frozen monster takes double, jumps 3.8 and the last freezes",
         [](TowerData& d) {
             d.chain = {3};
             d.effect_id = Effect::CRYSTAL_CHAIN;
             d.effect_power = {2.0f};
         },
         {{10}, {13.7f}},
         0,
         false,
         [](const HitResult& r, TowerField& f) {
             // The frozen target takes 10 x 2 = 20. The falloff works on the undoubled damage, so
             // the second monster, 3.7 away, gets 10 x 0.8 = 8 and not 16.
             EXPECT_FLOAT_EQ(hit_on(r, f.list[0]), 20.0f);
             EXPECT_FLOAT_EQ(hit_on(r, f.list[1]), 8.0f);
             EXPECT_TRUE(f.list[1]->is_frozen());
         },
         [](TowerField& f) { f.list[0]->apply_freeze(1.0f); }},
        {"slow, burn and shred from the definition",
         [](TowerData& d) {
             d.slow = {0.3f};
             d.dot_dps = {5};
             d.armor_shred = {0.2f};
         },
         {{10}},
         0,
         false,
         [](const HitResult&, TowerField& f) {
             const EnemyLogic& m = *f.list[0];
             EXPECT_FLOAT_EQ(m.slow, 0.3f);
             // The definition sets no slow time, so the 1.5 s is the default of TowerData.
             EXPECT_FLOAT_EQ(m.slow_timer, 1.5f);
             ASSERT_EQ(m.dots.size(), 1u);
             EXPECT_EQ(m.dots[0].kind, "burn");
             EXPECT_FLOAT_EQ(m.dots[0].dps, 5.0f);
             EXPECT_EQ(m.dots[0].type, Damage::MAGIC);
             EXPECT_FLOAT_EQ(m.armor_shred, 0.2f);
             EXPECT_FLOAT_EQ(m.shred_timer, TowerAttack::SHRED_TIME);
         }},
        {"base fire tower on a fire-immune monster: 0 damage, its slow still applies",
         [](TowerData& d) {
             d.kind = TowerData::FIRE;
             d.dot_dps = {5};
             d.slow = {0.2f};
         },
         {{.distance = 10, .immune_fire = true}},
         0,
         false,
         [](const HitResult& r, TowerField& f) {
             // Immunity leaves an entry of 0 in the record instead of dropping the monster, and it
             // keeps the burn off without blocking the slow.
             EXPECT_EQ(hit_on(r, f.list[0]), 0.0f);
             EXPECT_TRUE(f.list[0]->dots.empty());
             EXPECT_FLOAT_EQ(f.list[0]->slow, 0.2f);
         }},
        {"fusion with fire deals half to the fire-immune, undead factor doubles",
         [](TowerData& d) {
             d.tier = TowerData::FUSION;
             // Fire in the recipe is what halves the hit here, 10 x 0.5 = 5, while the undead
             // monster takes 10 x 2 = 20. The small splash is there so that one shot reaches both.
             d.recipe = {TowerData::FIRE, TowerData::LIGHT};
             d.undead_mult = 2.0f;
             d.splash_radius = {0.5f};
         },
         {{.distance = 10, .immune_fire = true}, {.distance = 10.2f, .undead = true}},
         0,
         false,
         [](const HitResult& r, TowerField& f) {
             EXPECT_FLOAT_EQ(hit_on(r, f.list[0]), 5.0f);
             EXPECT_FLOAT_EQ(hit_on(r, f.list[1]), 20.0f);
         }},
        {"knock-back pushes back along the route",
         [](TowerData& d) { d.knockback = {1.0f}; },
         {{10}},
         0,
         false,
         [](const HitResult&, TowerField& f) { EXPECT_FLOAT_EQ(f.list[0]->distance, 9.0f); }},
        {"knock-back on a heavy flyer",
         [](TowerData& d) { d.knockback = {1.0f}; },
         {{.distance = 10, .flying = true, .heavy = true}},
         0,
         false,
         [](const HitResult&, TowerField& f) {
             // A heavy monster is moved half as far as in the case above: 10 - 0.5 = 9.5. Being a
             // flyer, it is also grounded for a while.
             EXPECT_FLOAT_EQ(f.list[0]->distance, 9.5f);
             EXPECT_FLOAT_EQ(f.list[0]->grounded_timer, TowerAttack::WIND_GROUND);
         }},
        {"pin pierces a line from the tower through the target",
         [](TowerData& d) {
             d.effect_id = Effect::PIN;
             d.effect_power = {1.0f};
         },
         // Tower (10, 2), target (10, 0): the line runs along x = 10 down to y = -2.
         {{10}, {.distance = 10.3f, .lateral = 0.6f}, {.distance = 10.6f}},
         0,
         false,
         [](const HitResult& r, TowerField& f) {
             // Since hit_on gives -1 for a missing entry, a value of at least 0 means the line
             // reached the monster. The reach to the side lies between 0.3 and 0.6.
             EXPECT_GE(hit_on(r, f.list[0]), 0.0f);
             EXPECT_GE(hit_on(r, f.list[1]), 0.0f) << "0.3 off the line";
             EXPECT_LT(hit_on(r, f.list[2]), 0.0f) << "0.6 off the line";
             EXPECT_FLOAT_EQ(f.list[0]->stun_timer, 1.0f);
         }},
        {"banish kills a weak monster outright, a weak boss takes double",
         [](TowerData& d) {
             d.effect_id = Effect::BANISH;
             d.effect_power = {0.25f};
             d.splash_radius = {1.0f};
         },
         {{.distance = 10, .hp = 100}, {.distance = 10.3f, .hp = 100, .rank = 2}},
         0,
         false,
         [](const HitResult& r, TowerField& f) {
             // A banished monster goes into kills and gets no hit entry. The boss, of rank 2, is
             // spared that and takes 10 x 2 = 20 as a normal hit.
             ASSERT_EQ(r.kills.size(), 1u);
             EXPECT_EQ(r.kills[0], f.list[0]);
             EXPECT_LT(hit_on(r, f.list[0]), 0.0f);
             EXPECT_FLOAT_EQ(hit_on(r, f.list[1]), 20.0f);
         },
         [](TowerField& f) {
             // Health drops after the monsters were made with 100, so both stand at 20 %, below
             // the 25 % given as effect_power.
             for (EnemyLogic* e : f.list) e->hp = 20.0f;
         }},
        {"swamp: the chain runs on without falloff among monsters in a swamp",
         [](TowerData& d) {
             d.chain = {1};
             d.effect_id = Effect::SWAMP;
             d.effect_power = {2.0f};
         },
         {{10}, {12}, {14}, {20}},
         0,
         false,
         [](const HitResult& r, TowerField& f) {
             // A chain of 1 would normally end after two hits. The three monsters in the swamp are
             // all hit, the third still for the full 10, and the one at 20 is neither in the swamp
             // nor near.
             EXPECT_EQ(r.hits.size(), 3u);
             EXPECT_FLOAT_EQ(hit_on(r, f.list[2]), 10.0f);
             EXPECT_TRUE(r.zones.empty()) << "a chaining tower never reaches the impact step";
         },
         [](TowerField& f) {
             for (int i = 0; i < 3; ++i) f.list[static_cast<size_t>(i)]->swamp_timer = 0.3f;
         }},
        {"suction pulls walkers along their route toward the centre",
         [](TowerData& d) {
             d.effect_id = Effect::SUCTION;
             d.effect_power = {0.5f};
         },
         {{10}, {11.5f}, {.distance = 11.0f, .flying = true}},
         0,
         false,
         [](const HitResult&, TowerField& f) {
             // The walker moves 0.5 toward the centre at 10, from 11.5 to 11.
             EXPECT_FLOAT_EQ(f.list[1]->distance, 11.0f);
             EXPECT_FLOAT_EQ(f.list[2]->distance, 11.0f) << "flyers stay";
         }},
        {"acid lays a poison zone and melts armour",
         [](TowerData& d) {
             d.effect_id = Effect::ACID;
             d.effect_power = {0.3f};
             d.dot_dps = {4};
         },
         {{10}},
         0,
         false,
         [](const HitResult& r, TowerField& f) {
             ASSERT_EQ(r.zones.size(), 1u);
             EXPECT_EQ(r.zones[0].kind, ZoneRecord::POISON);
             // The zone takes its damage from dot_dps, while effect_power sets how much armour is
             // lost, kept as a negative bonus.
             EXPECT_FLOAT_EQ(r.zones[0].dps, 4.0f);
             EXPECT_FLOAT_EQ(f.list[0]->armor_bonus, -0.3f);
         }},        {"lava: the monster's death blast becomes damage x 0.8",
         [](TowerData& d) {
             d.effect_id = Effect::LAVA;
             d.effect_power = {5};
         },
         {{10}},
         0,
         false,
         [](const HitResult& r, TowerField& f) {
             // The blast comes from the tower's damage, 10 x 0.8 = 8, and not from the
             // effect_power of 5.
             EXPECT_FLOAT_EQ(f.list[0]->death_blast, 8.0f);
             ASSERT_EQ(r.zones.size(), 1u);
             EXPECT_EQ(r.zones[0].kind, ZoneRecord::FIRE);
         }},
        {"lava never lowers a stronger death blast",
         [](TowerData& d) { d.effect_id = Effect::LAVA; },
         {{10}},
         0,
         false,
         [](const HitResult&, TowerField& f) { EXPECT_FLOAT_EQ(f.list[0]->death_blast, 20.0f); },
         [](TowerField& f) { f.list[0]->death_blast = 20.0f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TowerField field;
        field.add_all(c.monsters);
        EnemyLogic* target = field.list[static_cast<size_t>(c.target)];
        // The order matters: statuses are set first, then the centre is read while the target
        // still lives, and then it may be killed. Its 1000 damage is far above the health used in
        // the table.
        if (c.prepare) c.prepare(field);
        Vec2 centre = target->position();
        if (c.target_dead) target->take_damage(1000.0f);
        auto tower = make_tower(c.tweak);
        HitResult r = shoot(*tower, target, centre, field.list);
        // The shot counts even when the target was already dead.
        EXPECT_EQ(tower->shot_count, 1);
        c.check(r, field);
    }
}

TEST(TowerAttack, OverchargedBeamRampsOnOneTargetAndResetsOnSwitch) {
    TowerField field;
    field.add({10});
    field.add({10.5f});
    auto tower = make_tower([](TowerData& d) { d.shot = TowerData::BEAM; });
    tower->overcharge = 5.0f;
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i)
        seen.push_back(shoot(*tower, field.list[0], Vec2(10, 0), field.list).hits[0].amount);
    // Each repeat on the same target adds 30 % of the base 10. The ninth shot reaches 10 + 8 x 3 =
    // 34, and the tenth shows that the ramp stops there.
    const std::vector<float> want = {10, 13, 16, 19, 22, 25, 28, 31, 34, 34};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-3f) << "shot " << i;
    EXPECT_NEAR(shoot(*tower, field.list[1], Vec2(10.5f, 0), field.list).hits[0].amount, 10.0f, 1e-4f);
    // This is the second shot in a row on the same monster, so with the overcharge still running
    // it would deal 13.
    tower->overcharge = 0.0f;
    EXPECT_NEAR(shoot(*tower, field.list[1], Vec2(10.5f, 0), field.list).hits[0].amount, 10.0f, 1e-4f);
}

TEST(TowerAttack, InfernoKeepsHeatWhenItsTargetDiesButNotOnASwitch) {
    TowerField field;
    field.add({10});
    field.add({10.5f});
    field.add({11});
    auto tower = make_tower([](TowerData& d) {
        d.shot = TowerData::BEAM;
        d.effect_id = Effect::INFERNO;
        d.effect_power = {0.1f};
    });
    // The first shot starts at 0 stacks and each of the next six adds one, hence 6 after seven
    // shots.
    for (int i = 0; i < 7; ++i) shoot(*tower, field.list[0], Vec2(10, 0), field.list);
    EXPECT_EQ(tower->beam_stacks, 6);
    EXPECT_FLOAT_EQ(field.list[0]->armor_shred, 1.0f) << "at 6 stacks armour melts";
    field.list[0]->take_damage(1000.0f);
    // The previous target is dead, so the heat passes on to the new one: 10 x (1 + 6 x 0.1) = 16.
    HitResult r = shoot(*tower, field.list[1], Vec2(10.5f, 0), field.list);
    EXPECT_EQ(tower->beam_stacks, 6);
    EXPECT_NEAR(r.hits[0].amount, 16.0f, 1e-4f);
    // The monster at 10.5 is still alive, since the shot above only recorded its damage, so this
    // change of target drops the stacks to 0.
    shoot(*tower, field.list[2], Vec2(11, 0), field.list);
    EXPECT_EQ(tower->beam_stacks, 0) << "switching away from a living target";
}

TEST(TowerAttack, EffectsWithCooldownsAndCounters) {
    TowerField field;
    field.add({10});
    auto mines = make_tower([](TowerData& d) {
        d.effect_id = Effect::MINES;
        d.effect_power = {30};
    });
    // No time passes for the tower between these two shots, so the second falls within the
    // cooldown and lays nothing.
    EXPECT_EQ(shoot(*mines, field.list[0], Vec2(10, 0), field.list).zones.size(), 1u);
    EXPECT_TRUE(shoot(*mines, field.list[0], Vec2(10, 0), field.list).zones.empty())
        << "at most one mine every 2 s";

    auto torpor = make_tower([](TowerData& d) {
        d.effect_id = Effect::TORPOR;
        d.effect_power = {1.0f};
    });
    // Each hit adds 0.12 to the slow. The sixth would make 0.72 but is held at 0.7.
    const float slows[] = {0.12f, 0.24f, 0.36f, 0.48f, 0.6f, 0.7f};
    for (float s : slows) {
        shoot(*torpor, field.list[0], Vec2(10, 0), field.list);
        EXPECT_NEAR(field.list[0]->slow, s, 1e-5f);
    }
    EXPECT_TRUE(field.list[0]->is_frozen()) << "the 6th hit freezes";

    auto prism = make_tower([](TowerData& d) {
        d.effect_id = Effect::PRISM3;
        d.effect_power = {1.0f};
    });
    // The monster used so far is already slowed and frozen, which would blur the checks below, so
    // the prism tower gets an untouched one.
    TowerField fresh;
    EnemyLogic& m = fresh.add({10});
    // The effect changes from shot to shot, so the three shots must come from the same tower and
    // in this order.
    shoot(*prism, &m, Vec2(10, 0), fresh.list);  // shot 1: slow
    EXPECT_FLOAT_EQ(m.slow, 0.4f);
    shoot(*prism, &m, Vec2(10, 0), fresh.list);  // shot 2: blind
    EXPECT_FLOAT_EQ(m.blind_timer, 2.0f);
    shoot(*prism, &m, Vec2(10, 0), fresh.list);  // shot 3: burn
    ASSERT_EQ(m.dots.size(), 1u);
    EXPECT_EQ(m.dots[0].kind, "burn");
}

TEST(TowerAttack, AReusedRecordHoldsOnlyTheLatestShot) {
    TowerField field;
    field.add_all({{10}, {10.3f}, {10.6f}});
    auto splash = make_tower([](TowerData& d) {
        d.splash_radius = {1.0f};
        d.effect_id = Effect::CRATER;
        d.effect_power = {7};
    });
    auto single = make_tower({});
    HitResult r;
    TowerAttack::hit(*splash, field.list[0], Vec2(10, 0), field.list, r);
    ASSERT_EQ(r.hits.size(), 3u);
    ASSERT_EQ(r.zones.size(), 1u);
    // Neither tower here sets a starfield or an ally, so both are planted by hand. Otherwise
    // leftovers in these two fields would go unnoticed.
    r.starfield = Starfield{Vec2(0), 0.2f};
    r.ally = "boulder";
    // The second shot aims at another monster, so a stale first entry would show up in the check
    // of the enemy.
    TowerAttack::hit(*single, field.list[1], Vec2(10.3f, 0), field.list, r);
    ASSERT_EQ(r.hits.size(), 1u);
    EXPECT_EQ(r.hits[0].enemy, field.list[1]);
    EXPECT_TRUE(r.zones.empty());
    EXPECT_FALSE(r.starfield);
    EXPECT_TRUE(r.ally.empty());
}

TEST(HitResult, MergeAppendsListsAndReplacesSingleValues) {
    HitResult a, b;
    a.chain = {Vec2(1, 1)};
    a.starfield = Starfield{Vec2(0), 0.1f};
    b.chain = {Vec2(2, 2)};
    b.starfield = Starfield{Vec2(5), 0.3f};
    b.ally = "phoenix";
    // Both records hold a chain and a starfield. The chain points add up to two, while the
    // starfield of b, with bonus 0.3, takes the place of the 0.1 in a.
    a.merge(b);
    EXPECT_EQ(a.chain.size(), 2u);
    EXPECT_FLOAT_EQ(a.starfield->bonus, 0.3f);
    EXPECT_EQ(a.ally, "phoenix");
    a.clear();
    EXPECT_TRUE(a.empty());
}
