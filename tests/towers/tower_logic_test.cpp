/*
 * Checks a single tower's rules without a running round: which monster it picks, when it fires,
 * what it costs and how it loses and regains hit points. Each test shapes a definition through
 * tower_def, places monsters in a TowerField and calls the TowerLogic directly, so time passes
 * only by the steps given to update. A pick can be asked of the plain list or of a TargetIndex,
 * and both have to agree; the index is rebuilt after the monsters are in. Expected prices, damage
 * and hit points rest on the defaults of TowerData, so changing a default means changing the
 * numbers here.
 */
#include "src/towers/tower_logic.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/random.h"
#include "src/towers/target_index.h"
#include "tests/towers/tower_field.h"

using namespace eld;
using eld::test::Monster;
using eld::test::TowerField;

namespace {

// The tweak runs while the definition is still mutable; the caller gets it as const. Tweaks set
// effect_id directly, because nothing here derives it from the effect's name.
std::shared_ptr<const TowerData> tower_def(const std::function<void(TowerData&)>& tweak = {}) {
    auto d = std::make_shared<TowerData>();
    if (tweak) tweak(*d);
    return d;
}

// The order of the monsters matters: it gives the expected index and it decides ties.
struct TargetCase {
    const char* name;
    TowerLogic::Targeting mode;
    std::function<void(TowerData&)> tweak;
    std::vector<Monster> monsters;
    int expected;  // index in the list, -1 for none
    std::optional<Vec2> manual_point = std::nullopt;
};

}  // namespace

// The tower stands at (10, 2) with range 3: monsters on the main route are in reach for x in 10 ± 2.23.
TEST(TowerTargeting, ModesPickTheDocumentedMonsterInListAndIndex) {
    // This effect lets a tower aim by hand. The same manual point on a tower without it is
    // ignored, which two rows below compare.
    auto crater = [](TowerData& d) { d.effect_id = TowerData::Effect::CRATER; };
    // In the manual rows the point (11.5, 0) lies 0.1 from the second monster, so that one wins
    // over 50 hit points; the point (20, 0) lies 8.4 from the closest monster and counts as empty.
    const std::vector<TargetCase> cases = {
        {"first: least way left", TowerLogic::FIRST, {}, {{9, 30}, {11, 20}, {13, 99}}, 1},
        {"strongest", TowerLogic::STRONGEST, {}, {{9, 50}, {11, 20}}, 0},
        {"nearest", TowerLogic::NEAREST, {}, {{8.5f, 30}, {10.2f, 30}}, 1},
        {"weakest", TowerLogic::WEAKEST, {}, {{9, 50}, {11, 20}}, 1},
        {"equal scores: the earlier", TowerLogic::STRONGEST, {}, {{11, 30}, {9, 30}}, 0},
        {"out of reach: none", TowerLogic::FIRST, {}, {{5, 30}, {15, 30}}, -1},
        {"first compares routes by way left",
         TowerLogic::FIRST,
         {},
         {{11.5f, 30}, {.distance = 1, .second_route = true}},
         1},
        {"manual: nearest to the point", TowerLogic::MANUAL, crater, {{9, 50}, {11.6f, 10}}, 1, Vec2(11.5f, 0)},
        {"manual: empty point falls back to strongest",
         TowerLogic::MANUAL,
         crater,
         {{9, 50}, {11.6f, 10}},
         0,
         Vec2(20, 0)},
        {"manual without aim: strongest", TowerLogic::MANUAL, {}, {{9, 50}, {11.6f, 10}}, 0, Vec2(11.5f, 0)},
        {"storm cloud: weakest flyer first",
         TowerLogic::WEAKEST,
         [](TowerData& d) { d.effect_id = TowerData::Effect::STORM_CLOUD; },
         {{9, 10}, {.distance = 10, .hp = 40, .flying = true}, {.distance = 11, .hp = 30, .flying = true}},
         2},
        {"storm cloud without flyers: weakest walker",
         TowerLogic::WEAKEST,
         [](TowerData& d) { d.effect_id = TowerData::Effect::STORM_CLOUD; },
         {{9, 10}, {11, 30}},
         0},
        {"hunter: fastest whatever the mode",
         TowerLogic::STRONGEST,
         [](TowerData& d) { d.effect_id = TowerData::Effect::HUNTER; },
         {{9, 50}, {.distance = 10, .hp = 10, .speed = 3.0f}},
         1},
        {"ground tower ignores flyers",
         TowerLogic::FIRST,
         [](TowerData& d) { d.hits_flyers = false; },
         {{.distance = 10, .flying = true}},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TowerField field;
        field.add_all(c.monsters);
        TowerLogic tower(tower_def(c.tweak), Cell(10, 2), Vec2(10, 2));
        tower.targeting = c.mode;
        tower.manual_point = c.manual_point;
        EXPECT_EQ(field.index_of(tower.pick_target(field.list)), c.expected);
        // Filled only once the field is complete, then asked through the same tower, so the first
        // pick must not change what the second one finds.
        TargetIndex index;
        index.rebuild(field.list);
        EXPECT_EQ(field.index_of(tower.pick_target(index)), c.expected);
    }
}

// All three stand within range 3 of the tower, so only their state can keep them from being
// picked.
TEST(TowerTargeting, DeadAndHiddenMonstersAreSkipped) {
    TowerField field;
    field.add({10, 30}).take_damage(100);
    field.add({10.5f, 30}).burrow_timer = 2.0f;
    field.add({11, 30}).stealthed = true;
    TowerLogic tower(tower_def(), Cell(10, 2), Vec2(10, 2));
    EXPECT_EQ(tower.pick_target(field.list), nullptr);
    // Revealing overrides stealth: the stealthed flag stays set and the monster can be picked all
    // the same.
    field.list[2]->revealed = true;
    EXPECT_EQ(tower.pick_target(field.list), field.list[2]);
}

// The fixed seed makes a failure repeatable. Whole hit points from 10 to 60 give 300 monsters at
// most 51 different values, so ties are certain in the crowd and the index has to break them as
// the list does.
TEST(TowerTargeting, IndexAgreesWithListScanOnACrowd) {
    engine::Pcg32 rng(7);
    TowerField field;
    for (int i = 0; i < 300; ++i) {
        Monster m;
        m.distance = static_cast<float>(rng.uniform_real(0.0, 30.0));
        m.lateral = static_cast<float>(rng.uniform_real(-0.55, 0.55));
        m.hp = static_cast<float>(rng.uniform_int(10, 60));
        m.flying = rng.chance(0.2);
        field.add(m);
    }
    TargetIndex index;
    index.rebuild(field.list);
    EXPECT_EQ(index.size(), 300u);
    for (int t = 0; t < 40; ++t) {
        // With y up to 4 and a range of 3 at level 1, a tower can stand out of reach of the route,
        // so a null pick has to agree as well.
        Vec2 p(static_cast<float>(rng.uniform_real(0.0, 30.0)), static_cast<float>(rng.uniform_real(-4.0, 4.0)));
        TowerLogic tower(tower_def(), Cell(0, 0), p);
        // Five levels against four modes share no factor, so the first 20 towers meet each pairing
        // once and the other 20 meet it again from new positions.
        tower.level = 1 + t % 5;
        tower.targeting = static_cast<TowerLogic::Targeting>(t % 4);
        EXPECT_EQ(tower.pick_target(index), tower.pick_target(field.list)) << "tower " << t;
    }
}

TEST(TowerTargeting, CycleHasFourModesOrFiveWhenAiming) {
    TowerLogic plain(tower_def(), Cell(0, 0), Vec2(0));
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        plain.cycle_targeting();
        seen.push_back(plain.targeting);
    }
    // The fifth press shows the wrap: after 3 comes 0 again, without stopping at manual aiming.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
    TowerLogic aiming(tower_def([](TowerData& d) { d.effect_id = TowerData::Effect::CRATER; }), Cell(0, 0), Vec2(0));
    aiming.targeting = TowerLogic::WEAKEST;
    aiming.cycle_targeting();
    EXPECT_EQ(aiming.targeting, TowerLogic::MANUAL);
    EXPECT_TRUE(aiming.is_manual());
    aiming.cycle_targeting();
    EXPECT_EQ(aiming.targeting, TowerLogic::FIRST);
}

// Modifiers multiply the level's base value: holy gives 22 × 1.5 = 33, the curse 1.4 × 0.7 = 0.98,
// and range takes both factors, 3.6 × 0.75 × 1.2 = 3.24.
TEST(TowerStats, LevelThreeWithModifiers) {
    TowerLogic t(tower_def(), Cell(0, 0), Vec2(0));
    t.level = 3;
    EXPECT_FLOAT_EQ(t.damage(), 22.0f);
    EXPECT_FLOAT_EQ(t.attack_range(), 3.6f);
    EXPECT_FLOAT_EQ(t.fire_rate(), 1.4f);
    t.holy_timer = 6.0f;
    t.holy_bonus = 0.5f;
    EXPECT_FLOAT_EQ(t.damage(), 33.0f);
    t.curse_timer = 1.0f;
    EXPECT_FLOAT_EQ(t.fire_rate(), 1.4f * 0.7f);
    t.star_timer = 1.0f;
    t.star_bonus = 0.2f;
    t.range_mult = 0.75f;
    EXPECT_FLOAT_EQ(t.attack_range(), 3.6f * 0.75f * 1.2f);
}

// The cooldown after a shot is one over the effective rate: 1.4 × 1.5 × 1.4 = 2.94 shots a second,
// and overcharge makes that four times as fast. While overcharged, shots add nothing to the power
// bar.
TEST(TowerUpdate, CooldownFollowsHasteAuraAndOvercharge) {
    TowerField field;
    field.add({10, 30});
    struct Case {
        float haste, aura, overcharge, cooldown;
        bool power_grows;
    };
    for (const Case& c : {Case{1.0f, 1.0f, 0.0f, 1.0f / 1.4f, true}, Case{1.5f, 1.4f, 0.0f, 1.0f / 2.94f, true},
                          Case{1.5f, 1.4f, 5.0f, 1.0f / (2.94f * 4.0f), false}}) {
        TowerLogic t(tower_def(), Cell(10, 2), Vec2(10, 2));
        t.level = 3;
        t.haste = c.haste;
        t.aura_haste = c.aura;
        t.overcharge = c.overcharge;
        EXPECT_EQ(t.update(0.016f, field.list), field.list[0]);
        EXPECT_NEAR(t.cooldown(), c.cooldown, 1e-5f);
        EXPECT_EQ(t.power > 0.0f, c.power_grows);
        // The shortest cooldown here is 1 / 11.76, about 0.085 s, so a step of 0.016 s cannot end
        // it.
        EXPECT_EQ(t.update(0.016f, field.list), nullptr) << "still cooling down";
    }
}

TEST(TowerUpdate, NoTargetKeepsCooldownAtZeroAndStunHoldsFire) {
    TowerField field;
    TowerLogic t(tower_def(), Cell(10, 2), Vec2(10, 2));
    EXPECT_EQ(t.update(0.1f, field.list), nullptr);
    // Waiting without a target leaves the tower ready, so the first monster to come in reach is
    // shot at once.
    EXPECT_EQ(t.cooldown(), 0.0f);
    field.add({10, 30});
    // 0.5 s of stun lasts through two steps of 0.3 s: the step in which it runs out still holds
    // fire, and the next one shoots.
    t.stun_timer = 0.5f;
    EXPECT_EQ(t.update(0.3f, field.list), nullptr);
    EXPECT_EQ(t.update(0.3f, field.list), nullptr) << "the stun ran out in this step";
    EXPECT_EQ(t.update(0.01f, field.list), field.list[0]);
}

TEST(TowerUpdate, PowerBarReleasesOnTheThirteenthShot) {
    TowerField field;
    field.add({10, 30});
    TowerLogic t(tower_def(), Cell(10, 2), Vec2(10, 2));
    int shots = 0;
    // A step of 10 s outlasts the cooldown, so each update fires. The 30 hit points would not
    // survive 13 shots of 10, yet the target stays: update only names it and the caller deals the
    // damage. The cap of 100 ends the loop should the bar never fill.
    while (!t.take_super() && shots < 100) {
        ASSERT_NE(t.update(10.0f, field.list), nullptr);
        ++shots;
    }
    EXPECT_EQ(shots, 13);
    EXPECT_EQ(t.power, 0.0f);
    EXPECT_FALSE(t.take_super());
}

// Selling returns 70 % of the money invested, scaled by the share of hit points left: 110 × 0.7 ×
// 65 / 130 = 38.5.
TEST(TowerEconomy, UpgradeSellAndRepairPrices) {
    TowerLogic t(tower_def(), Cell(0, 0), Vec2(0));
    EXPECT_EQ(t.invested, 50.0f);
    EXPECT_EQ(t.upgrade_cost(), 60);
    ASSERT_TRUE(t.upgrade());
    EXPECT_EQ(t.invested, 110.0f);
    EXPECT_FLOAT_EQ(t.max_hp(), 130.0f);
    EXPECT_FLOAT_EQ(t.hp, 130.0f);
    t.hp = 65.0f;
    EXPECT_FLOAT_EQ(t.sell_value(), 38.5f);
    EXPECT_EQ(t.repair_cost(), 20);
    t.hp = 65.0f - 30.0f;  // damage is not healed by an upgrade
    ASSERT_TRUE(t.upgrade());
    // An upgrade adds just the growth of the maximum, here 40 from 130 to 170, so the missing 95
    // stay missing.
    EXPECT_FLOAT_EQ(t.hp, 35.0f + 40.0f);
    while (t.upgrade()) {
    }
    EXPECT_TRUE(t.is_max_level());
    // No further level is reported as -1, so a caller must test for it before treating the result
    // as a price.
    EXPECT_EQ(t.upgrade_cost(), -1);
    EXPECT_EQ(t.invested, 50.0f + 60 + 100 + 170 + 300);
}

TEST(TowerEconomy, CostsRoundHalfAwayFromZero) {
    // Both 72.5 and 0.5 tell this rounding from rounding to even, which would give 72 and 0.
    auto d = tower_def([](TowerData& d) { d.costs = {72.5f, 60.49f, 0.5f, 99.5f}; });
    EXPECT_EQ(d->build_cost(), 73);
    EXPECT_EQ(d->cost_of_level(2), 60);
    EXPECT_EQ(d->cost_of_level(3), 1);
    EXPECT_EQ(d->cost_of_level(4), 100);
    EXPECT_EQ(d->cost_of_level(5), -1);
    TowerLogic t(d, Cell(0, 0), Vec2(0));
    EXPECT_EQ(t.invested, 73.0f);
    t.upgrade();
    t.upgrade();
    // The rounded prices actually paid are summed, 134, and not the raw costs, 133.49.
    EXPECT_EQ(t.invested, 73.0f + 60.0f + 1.0f);
}

// A repair spreads the missing hit points over 3 s: 130 - 40 = 90, so 30 a second. It also ends a
// sting, which would otherwise eat into the first second's gain.
TEST(TowerHealth, RepairRestoresFullHitPointsEvenWhenHitMeanwhile) {
    TowerField field;
    TowerLogic t(tower_def(), Cell(0, 0), Vec2(0));
    t.upgrade();
    t.hp = 40.0f;
    t.sting_timer = 5.0f;
    t.sting_dps = 1.0f;
    ASSERT_TRUE(t.start_repair());
    EXPECT_FLOAT_EQ(t.repair_rate, 30.0f);
    EXPECT_EQ(t.sting_timer, 0.0f);
    EXPECT_FALSE(t.start_repair());
    t.update(1.0f, field.list);
    EXPECT_NEAR(t.hp, 70.0f, 1e-4f);
    t.take_damage(25.0f);
    t.update(1.5f, field.list);
    // The hit leaves 45, and 2.5 more seconds at 30 add 75 at most, giving 120. Reaching 130 shows
    // that the end of the repair sets the maximum instead of trusting the sum.
    t.update(1.0f, field.list);
    EXPECT_FLOAT_EQ(t.hp, 130.0f);
    EXPECT_FALSE(t.is_repairing());
    EXPECT_FALSE(t.start_repair()) << "a sound tower needs no repair";
}

TEST(TowerHealth, ShieldStingAndDestruction) {
    TowerField field;
    field.add({10, 30});
    TowerLogic t(tower_def(), Cell(10, 2), Vec2(10, 2));
    t.shield = 30.0f;
    // The shield takes 30 of the 50, and the other 20 bring 100 hit points to 80. The result is
    // false here for a standing tower and again below for one already destroyed.
    EXPECT_FALSE(t.take_damage(50.0f));
    EXPECT_FLOAT_EQ(t.hp, 80.0f);
    EXPECT_EQ(t.shield, 0.0f);
    t.hp = 3.0f;
    t.sting_timer = 5.0f;
    t.sting_dps = 3.0f;
    // Ten steps make 1.1 s, and 3 a second over that time is 3.3, just more than the 3 hit points
    // left.
    for (int i = 0; i < 10; ++i) t.update(0.11f, field.list);
    EXPECT_TRUE(t.is_destroyed());
    EXPECT_EQ(t.update(5.0f, field.list), nullptr) << "a destroyed tower shoots no more";
    EXPECT_FALSE(t.take_damage(10.0f));
    EXPECT_FALSE(t.start_repair());
}

TEST(TowerTargeting, ExtraTargetsAreTheFarthestAlongOthersInReach) {
    TowerField field;
    field.add_all({{9.0f}, {11.0f}, {10.5f}, {9.5f}, {20.0f}});
    TowerLogic t(tower_def([](TowerData& d) { d.multi_target = 3; }), Cell(10, 2), Vec2(10, 2));
    TargetIndex index;
    index.rebuild(field.list);
    std::vector<EnemyLogic*> extra;
    // The main target counts towards multi_target, so 3 leaves room for two more. Of 10.5, 9.5 and
    // 9 the last is left over, and 20 is out of reach.
    t.pick_extra_targets(index, field.list[1], extra);
    EXPECT_EQ(extra, (std::vector<EnemyLogic*>{field.list[2], field.list[3]}));
}

TEST(TowerResearchFactors, BaseReadsItsKindAndAFusionAveragesItsRecipe) {
    // Unknown ids give 1, so a factor that was not asked for on purpose changes nothing.
    auto factor = [](const std::string& id) {
        if (id == "archer_damage") return 1.2f;
        if (id == "cannon_damage") return 1.4f;
        if (id == "sell_value") return 1.1f;
        return 1.0f;
    };
    TowerData archer;
    EXPECT_FLOAT_EQ(TowerResearch::for_tower(archer, factor).damage, 1.2f);
    TowerData fusion;
    fusion.tier = TowerData::FUSION;
    fusion.recipe = {TowerData::ARCHER, TowerData::CANNON};
    TowerResearch r = TowerResearch::for_tower(fusion, factor);
    // The recipe's damage factors are averaged, (1.2 + 1.4) / 2 = 1.3, while sell_value has one id
    // for all kinds and is taken as it is.
    EXPECT_FLOAT_EQ(r.damage, 1.3f);
    EXPECT_FLOAT_EQ(r.sell_value, 1.1f);
    TowerLogic t(std::make_shared<TowerData>(fusion), Cell(0, 0), Vec2(0), r);
    EXPECT_FLOAT_EQ(t.damage(), 13.0f);
    EXPECT_FLOAT_EQ(t.sell_value(), 50.0f * 0.7f * 1.1f);
}
