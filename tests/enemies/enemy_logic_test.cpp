/*
 * Steps single EnemyLogic objects by hand, with no game world around them. make_enemy builds a
 * definition from defaults plus a test's edits and puts the monster on a straight 40-cell route to
 * the citadel. Tests then apply effects or write public fields directly, call update(dt), and read
 * the state back; update returns the damage dealt to the citadel in that step. Effect timers run
 * down only inside update or the matching tick call, so the order of applying and stepping matters
 * throughout.
 */
#include "src/enemies/enemy_logic.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/random.h"
#include "src/core/damage.h"

using namespace eld;

namespace {

constexpr float CITADEL_RADIUS = 2.6f;

// Health is 100 instead of the default 30 so that expected fractions are easy to read. The edit
// runs last and may override anything set here; the check is needed because calling an empty
// std::function throws.
std::shared_ptr<EnemyData> make_def(const std::function<void(EnemyData&)>& edit = {}) {
    auto d = std::make_shared<EnemyData>();
    d->id = "test";
    d->max_hp = 100.0f;
    if (edit) edit(*d);
    return d;
}

// A straight route of 40 cells ending in the citadel's centre.
std::shared_ptr<const PathLine> straight_route() {
    return std::make_shared<PathLine>(std::vector<Vec2>{{0.0f, 0.0f}, {40.0f, 0.0f}});
}

// Each call makes its own definition, so one monster's edits can't reach another. The 1.0 is the
// health factor, which leaves max_hp at the definition's value.
EnemyLogic make_enemy(const std::function<void(EnemyData&)>& edit = {}, float lateral = 0.0f) {
    return EnemyLogic(make_def(edit), straight_route(), Vec2(40.0f, 0.0f), CITADEL_RADIUS, 1.0f, lateral);
}

}  // namespace

TEST(EnemyLogicTest, WalksAtItsSpeedUnderSlowAndTerrain) {
    struct Case {
        const char* what;
        bool flying;
        bool immune_slow;
        float terrain;
        float slow;
        float expected;
    };
    // Expected distance is 1.6 * terrain * (1 - slow) for one second: 1.6 * 0.6 = 0.96 when slowed
    // by 0.4. Flyers ignore terrain both ways, while slow-immune walkers ignore only what would
    // slow them and still gain from ice.
    const Case cases[] = {
        {"plain", false, false, 1.0f, 0.0f, 1.6f},
        {"slowed 0.4", false, false, 1.0f, 0.4f, 0.96f},
        {"ice", false, false, 1.5f, 0.0f, 2.4f},
        {"flyer on ice", true, false, 1.5f, 0.0f, 1.6f},
        {"flyer on quicksand", true, false, 0.5f, 0.0f, 1.6f},
        {"immune on quicksand", false, true, 0.5f, 0.0f, 1.6f},
        {"immune on ice", false, true, 1.5f, 0.0f, 2.4f},
        {"immune ignores slow", false, true, 1.0f, 0.4f, 1.6f},
    };
    for (const Case& c : cases) {
        EnemyLogic e = make_enemy([&](EnemyData& d) {
            d.flying = c.flying;
            d.immune_slow = c.immune_slow;
        });
        e.terrain_mult = c.terrain;
        if (c.slow > 0.0f) e.apply_slow(c.slow, 5.0f);
        EXPECT_FLOAT_EQ(e.update(1.0f), 0.0f) << c.what;
        EXPECT_NEAR(e.distance, c.expected, 1e-5f) << c.what;
    }
}

TEST(EnemyLogicTest, StopsBeforeTheWallAndStrikesAtItsInterval) {
    EnemyLogic e = make_enemy([](EnemyData& d) { d.speed = 2.0f; });
    // The step limit keeps a monster that never arrives from hanging the test; at 0.1 cells a
    // step, arrival takes about 370 steps.
    int steps = 0;
    while (e.state == EnemyLogic::WALKING && steps++ < 10000) e.update(0.05f);
    ASSERT_EQ(e.state, EnemyLogic::ATTACKING);
    float gap = glm::length(e.position() - Vec2(40.0f, 0.0f));
    EXPECT_LE(gap, 3.1f + 1e-4f);
    EXPECT_GT(gap, 3.1f - 0.1f - 1e-4f);  // stopped within one step of the stop line
    EXPECT_EQ(e.direction(), Vec2(1.0f, 0.0f));

    // First blow half an interval after arriving, then one per interval.
    EXPECT_FLOAT_EQ(e.update(0.45f), 0.0f);
    // The blow falls 0.05 s before the end of this step, and that surplus counts towards the next
    // interval: 0.95 s remain, so 0.9 s brings nothing and the next 0.1 s brings the blow.
    EXPECT_FLOAT_EQ(e.update(0.1f), 1.0f);
    EXPECT_FLOAT_EQ(e.update(0.9f), 0.0f);
    EXPECT_FLOAT_EQ(e.update(0.1f), 1.0f);
    // With 0.5 s left on the blow timer, a 2.2 s step holds two blows and leaves 0.3 s.
    EXPECT_FLOAT_EQ(e.update(0.45f), 0.0f);
    EXPECT_FLOAT_EQ(e.update(2.2f), 2.0f);
    EXPECT_FLOAT_EQ(e.update(0.29f), 0.0f);
    EXPECT_FLOAT_EQ(e.update(0.02f), 1.0f);
}

TEST(EnemyLogicTest, BlowsScaleWithDamageMultiplierAndLateralOffsetCounts) {
    // Lateral offset lies along the normal (dy, -dx): on an eastward route that is -y.
    EnemyLogic e = make_enemy([](EnemyData& d) { d.citadel_damage = 5.0f; }, 0.5f);
    EXPECT_NEAR(e.position().y, -0.5f, 1e-6f);
    e.dmg_mult = 2.0f;
    e.distance = 37.0f;  // (37, -0.5) is 3.04 from the centre
    // A tiny step is enough, as the switch to ATTACKING happens inside update and not when
    // distance is written.
    e.update(0.001f);
    ASSERT_EQ(e.state, EnemyLogic::ATTACKING);
    // Half an interval brings the first blow: 5 citadel damage * 2 = 10.
    EXPECT_FLOAT_EQ(e.update(0.5f), 10.0f);
}

TEST(EnemyLogicTest, HeldMonstersDoNotWalk) {
    struct Case {
        const char* what;
        std::function<void(EnemyLogic&)> hold;
        float expected_after_hold;
    };
    // The timed holds last exactly as long as the first step, so the second step walks its full
    // 0.5 * 1.6 = 0.8. The block lets the monster walk, but stops it at 0.3.
    const Case cases[] = {
        {"stun 0.5 s", [](EnemyLogic& e) { e.apply_stun(0.5f); }, 0.0f},
        {"freeze 0.5 s", [](EnemyLogic& e) { e.apply_freeze(0.5f); }, 0.0f},
        {"pause 0.5 s", [](EnemyLogic& e) { e.pause_timer = 0.5f; }, 0.0f},
        {"blocked at 0.3", [](EnemyLogic& e) { e.block_at = 0.3f; }, 0.3f},
    };
    for (const Case& c : cases) {
        EnemyLogic e = make_enemy();
        c.hold(e);
        e.update(0.5f);
        EXPECT_NEAR(e.distance, c.expected_after_hold, 1e-6f) << c.what;
        // The hold ran out in that step: it walks again (the block stays until reset).
        e.update(0.5f);
        if (e.block_at == EnemyLogic::FREE)
            EXPECT_NEAR(e.distance, 0.8f, 1e-5f) << c.what;
        else
            EXPECT_NEAR(e.distance, 0.3f, 1e-6f) << c.what;
    }
    // A block behind the monster never pulls it back.
    EnemyLogic e = make_enemy();
    e.distance = 5.0f;
    e.block_at = 2.0f;
    // Free, it would walk to 6.6; the block it has already passed still holds it at 5.
    e.update(1.0f);
    EXPECT_FLOAT_EQ(e.distance, 5.0f);
    // Freezing a slow-immune monster does nothing.
    EnemyLogic immune = make_enemy([](EnemyData& d) { d.immune_slow = true; });
    immune.apply_freeze(2.0f);
    EXPECT_FALSE(immune.is_frozen());
    EXPECT_FALSE(immune.is_stunned());
}

TEST(EnemyLogicTest, FrogIsSlowedAndTakesMoreDamage) {
    EnemyLogic e = make_enemy();
    // Only the timer is set. The damage multiplier reads it at once, while the slow of 0.6 appears
    // with the next update and leaves 0.4 of the speed.
    e.frog_timer = 3.0f;
    EXPECT_FLOAT_EQ(e.damage_taken_mult(), 1.5f);
    e.update(1.0f);
    EXPECT_FLOAT_EQ(e.slow, 0.6f);
    EXPECT_NEAR(e.distance, 1.6f * 0.4f, 1e-5f);
}

TEST(EnemyLogicTest, SlowKeepsTheStrongerValue) {
    EnemyLogic e = make_enemy();
    e.apply_slow(0.3f, 2.0f);
    // Strength and time are chosen separately: the stronger 0.5 wins, but the 2 s of the first
    // slow stay because they are longer.
    e.apply_slow(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(e.slow, 0.5f);
    EXPECT_FLOAT_EQ(e.slow_timer, 2.0f);
    e.apply_slow(0.2f, 5.0f);  // weaker: only nudges the time, by at most 0.2 s
    EXPECT_FLOAT_EQ(e.slow, 0.5f);
    EXPECT_FLOAT_EQ(e.slow_timer, 2.0f);
    e.update(1.9f);
    // With 0.1 s left, the weaker slow lifts the remaining time to 0.2 s instead of adding to it.
    // That is why it changed nothing while 2 s were left.
    e.apply_slow(0.2f, 5.0f);
    EXPECT_NEAR(e.slow_timer, 0.2f, 1e-6f);
    e.update(0.25f);
    EXPECT_FLOAT_EQ(e.slow, 0.0f);  // ran out: the slow is gone
    // A full slow would stop the monster altogether, so the strength is capped.
    e.apply_slow(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(e.slow, EnemyLogic::MAX_SLOW);
}

TEST(EnemyLogicTest, TimedEffectsKeepTheStrongerValueAndLongerTime) {
    EnemyLogic e = make_enemy([](EnemyData& d) {
        d.armor = 0.5f;
        d.magic_resist = 0.3f;
    });
    e.apply_shred(0.2f, 1.0f);
    // Weaker but longer: the strength stays 0.2 and the time grows to 3 s.
    e.apply_shred(0.1f, 3.0f);
    EXPECT_FLOAT_EQ(e.armor_shred, 0.2f);
    EXPECT_FLOAT_EQ(e.shred_timer, 3.0f);
    // Written without a time of its own; it ends together with the armour shred when shred_timer
    // runs out below.
    e.mr_shred = 0.5f;
    EXPECT_FLOAT_EQ(e.armor(), 0.3f);
    EXPECT_FLOAT_EQ(e.magic_resist(), 0.0f);  // never below 0
    e.update(3.0f);
    EXPECT_FLOAT_EQ(e.armor_shred, 0.0f);
    EXPECT_FLOAT_EQ(e.mr_shred, 0.0f);

    e.apply_plague(4.0f, 1.0f);
    e.apply_plague(2.0f, 6.0f);
    EXPECT_FLOAT_EQ(e.plague_dps, 4.0f);
    EXPECT_FLOAT_EQ(e.plague_timer, 6.0f);

    e.apply_vuln(0.3f, 2.0f);
    e.apply_vuln(0.2f, 4.0f);  // weaker while running: keeps 0.3
    EXPECT_FLOAT_EQ(e.vuln, 0.3f);
    EXPECT_FLOAT_EQ(e.vuln_timer, 4.0f);
    e.update(4.0f);
    e.apply_vuln(0.1f, 1.0f);  // nothing runs: the weaker one takes over
    EXPECT_FLOAT_EQ(e.vuln, 0.1f);

    e.ground(2.0f);
    // A shorter repeat neither cuts nor adds to the running time, here or for the stun below.
    e.ground(1.0f);
    EXPECT_FLOAT_EQ(e.grounded_timer, 2.0f);
    e.apply_stun(1.0f);
    e.apply_stun(0.5f);
    EXPECT_FLOAT_EQ(e.stun_timer, 1.0f);
}

TEST(EnemyLogicTest, ArmourIsClampedWithBonusAndAcid) {
    // The sum of base and bonus is held between 0 and 0.9: 0.5 - 1.0 gives 0, and 0.5 + 0.9 = 1.4
    // gives 0.9.
    EnemyLogic e = make_enemy([](EnemyData& d) { d.armor = 0.5f; });
    e.armor_bonus = 0.3f;
    EXPECT_FLOAT_EQ(e.armor(), 0.8f);
    e.armor_bonus = -1.0f;
    EXPECT_FLOAT_EQ(e.armor(), 0.0f);
    e.armor_bonus = 0.9f;
    EXPECT_FLOAT_EQ(e.armor(), 0.9f);
}

TEST(EnemyLogicTest, DamageMultipliersByTypeAndEffects) {
    EnemyLogic e = make_enemy([](EnemyData& d) { d.physical_taken = 0.5f; });
    EXPECT_FLOAT_EQ(e.type_mult(Damage::PHYSICAL), 0.5f);
    // Mixed damage takes the mean of the physical and magic factors: (0.5 + 1) / 2.
    EXPECT_FLOAT_EQ(e.type_mult(Damage::MIXED), 0.75f);
    EXPECT_FLOAT_EQ(e.type_mult(Damage::MAGIC), 1.0f);
    EXPECT_FLOAT_EQ(e.type_mult(7), 1.0f);  // an unknown type is not weakened
    EXPECT_FLOAT_EQ(e.damage_taken_mult(), 1.0f);
    // A bonus counts only while its timer runs, so both fields have to be set. The two effects
    // multiply, 1.2 * 1.5 = 1.8, and end when the update uses up their second.
    e.mark_timer = 1.0f;
    e.mark_bonus = 0.2f;
    e.vuln_timer = 1.0f;
    e.vuln = 0.5f;
    EXPECT_FLOAT_EQ(e.damage_taken_mult(), 1.2f * 1.5f);
    e.update(1.0f);
    EXPECT_FLOAT_EQ(e.damage_taken_mult(), 1.0f);
}

TEST(EnemyLogicTest, ShieldAbsorbsThenRechargesAfterAPause) {
    EnemyLogic e = make_enemy([](EnemyData& d) {
        d.ability = "shield";
        d.ability_power = 50.0f;
    });
    EXPECT_FLOAT_EQ(e.shield, 50.0f);
    // The shield takes 50 and health the other 30. The result is false because the hit doesn't
    // kill.
    EXPECT_FALSE(e.take_damage(80.0f));
    EXPECT_FLOAT_EQ(e.shield, 0.0f);
    EXPECT_FLOAT_EQ(e.hp, 70.0f);
    // Recharge waits 5 s after the hit, then restores a quarter of the maximum per second. The
    // step that ends the wait counts in full: 50 * 0.25 * 0.1 = 1.25.
    e.update(4.9f);
    EXPECT_FLOAT_EQ(e.shield, 0.0f);
    e.update(0.1f);  // pause over in this step: recharge starts
    EXPECT_NEAR(e.shield, 50.0f * 0.25f * 0.1f, 1e-4f);
    e.update(1.0f);
    EXPECT_NEAR(e.shield, 50.0f * 0.25f * 1.1f, 1e-3f);
    e.update(10.0f);
    EXPECT_FLOAT_EQ(e.shield, 50.0f);  // capped

    // Purging drops the shield at once and blocks healing as well as recharge for its 3 s; the 2.9
    // s step stays inside that time.
    e.purge(3.0f);
    EXPECT_FLOAT_EQ(e.shield, 0.0f);
    EXPECT_FALSE(e.can_heal());
    e.update(2.9f);
    EXPECT_FLOAT_EQ(e.shield, 0.0f);  // no recharge while purged
}

TEST(EnemyLogicTest, LichBoneShieldAppliesBeforeItsShield) {
    EnemyLogic e = make_enemy([](EnemyData& d) { d.ability = "lich"; });
    e.shield_max = e.shield = 10.0f;
    e.minions = 2;
    // The order shows in the numbers: with two minions 100 shrinks to 30, the shield takes 10 and
    // health falls by 20. Shield first would leave 90 * 0.3 = 27 for health, ending at 73.
    e.take_damage(100.0f);  // 30 arrives, 10 of it on the shield
    EXPECT_FLOAT_EQ(e.shield, 0.0f);
    EXPECT_FLOAT_EQ(e.hp, 80.0f);
    e.minions = 0;
    e.take_damage(30.0f);
    EXPECT_FLOAT_EQ(e.hp, 50.0f);
}

TEST(EnemyLogicTest, SprintStartsOnTheFirstDamageThroughTheShield) {
    EnemyLogic e = make_enemy([](EnemyData& d) { d.ability = "sprint"; });
    e.make_elite("shield");  // 200 hp, shield 60
    // All of it stays on the shield, so no health is lost and the sprint isn't triggered yet.
    e.take_damage(40.0f);
    EXPECT_FLOAT_EQ(e.haste_timer, 0.0f);
    e.take_damage(40.0f);  // 20 gets through
    EXPECT_FLOAT_EQ(e.haste_timer, 2.0f);
    EXPECT_FLOAT_EQ(e.current_speed(), 1.6f * 1.6f);
    // Lets the haste run out but stays within the shield's 5 s recharge wait, so the next hit goes
    // straight to health and would start a second sprint if one were allowed.
    e.update(2.0f);
    e.take_damage(10.0f);  // only once
    EXPECT_FLOAT_EQ(e.haste_timer, 0.0f);
}

TEST(EnemyLogicTest, DeathAndRevival) {
    struct Case {
        const char* ability;
        float power;
        float roll;
        bool revives;
    };
    // "revive" needs a roll strictly below its power, so 0.49 passes and 0.5 fails. "reassemble"
    // ignores both numbers. The last two rows have a roll of 0 but no reviving ability.
    const Case cases[] = {
        {"revive", 0.5f, 0.49f, true}, {"revive", 0.5f, 0.5f, false}, {"reassemble", 0.0f, 0.99f, true},
        {"", 0.0f, 0.0f, false},       {"shield", 1.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        EnemyLogic e = make_enemy([&](EnemyData& d) {
            d.ability = c.ability;
            d.ability_power = c.power;
        });
        // The "shield" row starts with a shield taken from its power; clearing it gives every row
        // the same starting point.
        e.shield = 0.0f;
        // Gives the revival something to remove: the poison must not go on hurting the risen
        // monster.
        e.apply_dot("poison", 5.0f, 3.0f, Damage::MAGIC);
        EXPECT_TRUE(e.take_damage(500.0f)) << c.ability;
        EXPECT_FALSE(e.is_alive());
        EXPECT_FLOAT_EQ(e.hp, 0.0f);
        EXPECT_EQ(e.try_revive(c.roll), c.revives) << c.ability << " " << c.roll;
        if (!c.revives) continue;
        EXPECT_EQ(e.state, EnemyLogic::WALKING);
        // Half of max_hp, also for "reassemble" with its power of 0, so the share doesn't come
        // from ability_power.
        EXPECT_FLOAT_EQ(e.hp, 50.0f);
        EXPECT_FLOAT_EQ(e.stun_timer, 1.0f);
        EXPECT_TRUE(e.dots.empty());
        EXPECT_TRUE(e.take_damage(500.0f));
        EXPECT_FALSE(e.try_revive(0.0f)) << "never twice";
    }
    // The dead ignore damage and knock-back; a negative hit changes nothing.
    EnemyLogic e = make_enemy();
    EXPECT_FALSE(e.take_damage(-50.0f));
    EXPECT_FLOAT_EQ(e.hp, 100.0f);
    e.distance = 10.0f;
    e.take_damage(1000.0f);
    EXPECT_FALSE(e.take_damage(1.0f));
    // On a living monster this would move it back and set it WALKING, which would bring a dead one
    // back onto the route.
    e.knock_back(5.0f);
    EXPECT_FLOAT_EQ(e.distance, 10.0f);
    EXPECT_EQ(e.state, EnemyLogic::DEAD);
}

TEST(EnemyLogicTest, EliteTraits) {
    EnemyLogic shield = make_enemy();
    shield.make_elite("shield");
    EXPECT_TRUE(shield.elite);
    EXPECT_FLOAT_EQ(shield.max_hp, 200.0f);
    EXPECT_FLOAT_EQ(shield.hp, 200.0f);
    // 30 % of the doubled health. Health has to be doubled first, or the shield would be 30.
    EXPECT_FLOAT_EQ(shield.shield, 60.0f);
    EnemyLogic fast = make_enemy();
    fast.make_elite("fast");
    EXPECT_FLOAT_EQ(fast.current_speed(), 1.6f * 1.3f);
    EnemyLogic armored = make_enemy();
    armored.make_elite("armored");
    EXPECT_FLOAT_EQ(armored.armor(), 0.3f);
    EXPECT_EQ(armored.elite_trait, "armored");
}

TEST(EnemyLogicTest, DamageOverTimeEntries) {
    EnemyLogic fire_weak = make_enemy([](EnemyData& d) { d.fire_taken = 2.0f; });
    // The fire factor is already in the stored dps (10 * 2 = 20), so it must not be applied again
    // when the entry ticks. The poison entry keeps its 10.
    fire_weak.apply_dot("burn", 10.0f, 3.0f, Damage::MAGIC);
    fire_weak.apply_dot("poison", 10.0f, 3.0f, Damage::PHYSICAL);
    ASSERT_EQ(fire_weak.dots.size(), 2u);
    EXPECT_FLOAT_EQ(fire_weak.dots[0].dps, 20.0f);
    EXPECT_FLOAT_EQ(fire_weak.dots[1].dps, 10.0f);

    EnemyLogic immune = make_enemy([](EnemyData& d) { d.immune_fire = true; });
    immune.apply_dot("burn", 10.0f, 3.0f, Damage::MAGIC);
    EXPECT_TRUE(immune.dots.empty());

    EnemyLogic e = make_enemy();
    e.apply_dot("poison", 5.0f, 3.0f, Damage::MAGIC);
    // One entry per kind: a weaker dose keeps the old dps and only extends the time.
    e.apply_dot("poison", 3.0f, 6.0f, Damage::MAGIC);
    ASSERT_EQ(e.dots.size(), 1u);
    EXPECT_FLOAT_EQ(e.dots[0].dps, 5.0f);
    EXPECT_FLOAT_EQ(e.dots[0].time, 6.0f);
    // A stronger dose replaces the entry as a whole, so the time drops from 6 s to 1 s and the
    // type changes too. Slows differ here, since they keep the longer time.
    e.apply_dot("poison", 8.0f, 1.0f, Damage::PHYSICAL);
    EXPECT_FLOAT_EQ(e.dots[0].dps, 8.0f);
    EXPECT_FLOAT_EQ(e.dots[0].time, 1.0f);
    EXPECT_EQ(e.dots[0].type, Damage::PHYSICAL);
    // A value that is no damage type is kept as mixed.
    e.apply_dot("acid", 1.0f, 1.0f, 42);
    EXPECT_EQ(e.dots[1].type, Damage::MIXED);
}

TEST(EnemyLogicTest, TickDotsEmitsRawAmountsAndDropsExpired) {
    EnemyLogic e = make_enemy();
    e.apply_dot("burn", 4.0f, 0.2f, Damage::MAGIC);
    e.apply_dot("poison", 2.0f, 3.0f, Damage::PHYSICAL);
    // An entry pays only for the time it had left: burn gives 4 * 0.2 = 0.8 for a 0.5 s step,
    // poison 2 * 0.5 = 1. The expired burn still yields this last tick before it is dropped.
    std::vector<DotTick> ticks = e.tick_dots(0.5f);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_NEAR(ticks[0].amount, 0.8f, 1e-6f);
    EXPECT_EQ(ticks[0].type, Damage::MAGIC);
    EXPECT_FLOAT_EQ(ticks[1].amount, 1.0f);
    ASSERT_EQ(e.dots.size(), 1u);
    EXPECT_EQ(e.dots[0].kind, "poison");
    EXPECT_FLOAT_EQ(e.dots[0].time, 2.5f);
}

TEST(EnemyLogicTest, StickyChargesAddUpOnOneFuse) {
    EnemyLogic e = make_enemy();
    EXPECT_FLOAT_EQ(e.tick_sticky(1.0f), 0.0f);
    e.add_sticky(10.0f, 2.0f);
    e.add_sticky(5.0f, 5.0f);  // adds damage, keeps the fuse
    EXPECT_FLOAT_EQ(e.tick_sticky(1.9f), 0.0f);
    // Only 0.1 s of the first fuse was left, so both charges go off together, 10 + 5. The sum is
    // then reset, or the next tick would pay it again.
    EXPECT_FLOAT_EQ(e.tick_sticky(0.2f), 15.0f);
    EXPECT_FLOAT_EQ(e.sticky_damage, 0.0f);
    EXPECT_FLOAT_EQ(e.tick_sticky(5.0f), 0.0f);
    e.add_sticky(3.0f, 1.0f);  // a new charge starts a new fuse
    EXPECT_FLOAT_EQ(e.tick_sticky(1.0f), 3.0f);
}

TEST(EnemyLogicTest, KnockBackWalksAgainAndReentersWithAFreshTimer) {
    EnemyLogic e = make_enemy();
    e.distance = 3.0f;
    // Distance stops at the start of the route instead of becoming -2.
    e.knock_back(5.0f);
    EXPECT_FLOAT_EQ(e.distance, 0.0f);

    // Just past the stop line at 36.9, so one short step begins the attack and a push of 0.1 is
    // enough to leave reach again.
    e.distance = 36.95f;
    e.update(0.01f);
    ASSERT_EQ(e.state, EnemyLogic::ATTACKING);
    EXPECT_FLOAT_EQ(e.update(0.4f), 0.0f);  // 0.1 s left to the first blow
    e.knock_back(0.1f);
    EXPECT_EQ(e.state, EnemyLogic::WALKING);
    e.update(0.1f);  // walks 0.16 back into reach
    ASSERT_EQ(e.state, EnemyLogic::ATTACKING);
    EXPECT_FLOAT_EQ(e.update(0.45f), 0.0f);  // a fresh half interval, not the old 0.1 s
    EXPECT_FLOAT_EQ(e.update(0.1f), 1.0f);
}

TEST(EnemyLogicTest, DistanceOnAnotherRoute) {
    EnemyLogic e = make_enemy();
    e.distance = 10.0f;
    // The monster stands at (10, 0). This route runs one cell beside it and starts at x = 5, so it
    // is 5 along it. The other lies two cells away, which is too far, and gives -1000 as "not on
    // this route". No route at all counts as its own.
    auto near = std::make_shared<PathLine>(std::vector<Vec2>{{5.0f, 1.0f}, {30.0f, 1.0f}});
    auto far = std::make_shared<PathLine>(std::vector<Vec2>{{5.0f, 2.0f}, {30.0f, 2.0f}});
    EXPECT_FLOAT_EQ(e.distance_on(near), 5.0f);
    EXPECT_FLOAT_EQ(e.distance_on(far), -1000.0f);
    EXPECT_FLOAT_EQ(e.distance_on(e.path), 10.0f);
    EXPECT_FLOAT_EQ(e.distance_on(nullptr), 10.0f);
    EXPECT_FLOAT_EQ(e.remaining(), 30.0f);
    EXPECT_FLOAT_EQ(e.progress(), 0.25f);
}

TEST(EnemyLogicTest, QueriesAndCounters) {
    EnemyLogic e = make_enemy([](EnemyData& d) {
        d.flying = true;
        d.ability = "stealth";
        d.rank = 1;
        d.model = "harpy";
    });
    EXPECT_TRUE(e.is_boss());
    EXPECT_TRUE(e.is_flying());
    e.ground(1.0f);
    EXPECT_FALSE(e.is_flying());
    EXPECT_FALSE(e.is_targetable());
    e.revealed = true;
    EXPECT_TRUE(e.is_targetable());
    // Set after revealing on purpose: burrowing hides a monster even when its stealth has been
    // seen through.
    e.burrow_timer = 1.0f;
    EXPECT_FALSE(e.is_targetable());
    EXPECT_EQ(e.model(), "harpy");
    e.model_override = "goblin";
    EXPECT_EQ(e.model(), "goblin");
    // Returns the count with this hit included, kept separately for each name.
    EXPECT_EQ(e.count_hit("chain"), 1);
    EXPECT_EQ(e.count_hit("chain"), 2);
    EXPECT_EQ(e.count_hit("frost"), 1);
}

TEST(EnemyLogicTest, ConstructionFromDefinition) {
    // Fixes the shared generator before construction, so whatever the constructor draws from it is
    // the same on each run. The tower cooldown is still checked only as a range from 1 up to, but
    // not including, 2.5.
    engine::global_random().seed(7);
    EnemyLogic e(make_def([](EnemyData& d) { d.ability_period = 3.0f; }), straight_route(), Vec2(40.0f, 0.0f), 2.6f, 1.5f);
    EXPECT_FLOAT_EQ(e.max_hp, 150.0f);
    EXPECT_FLOAT_EQ(e.hp, 150.0f);
    EXPECT_FLOAT_EQ(e.ability_timer, 3.0f);
    EXPECT_GE(e.tower_cd, 1.0f);
    EXPECT_LT(e.tower_cd, 2.5f);
    EXPECT_EQ(e.block_at, EnemyLogic::FREE);
}

TEST(EnemyLogicTest, EmptyRouteOrNoDefinitionIsSafe) {
    EnemyLogic empty(make_def(), nullptr, Vec2(20.0f, 20.0f), 2.6f);
    EnemyLogic one_point(make_def(), std::make_shared<PathLine>(std::vector<Vec2>{{3.0f, 3.0f}}), Vec2(20.0f, 20.0f), 2.6f);
    // Pointers, so that the loop steps the two objects themselves. Both routes have no length, and
    // progress must come out as 0 instead of a division by zero. Ten seconds would hold about ten
    // blows if the end of such a route counted as arrival.
    for (EnemyLogic* e : {&empty, &one_point}) {
        float dealt = 0.0f;
        for (int i = 0; i < 100; ++i) dealt += e->update(0.1f);
        EXPECT_FLOAT_EQ(e->distance, 0.0f);
        EXPECT_EQ(e->state, EnemyLogic::WALKING);  // far from the citadel: no blows from afar
        EXPECT_FLOAT_EQ(dealt, 0.0f);
        EXPECT_FLOAT_EQ(e->progress(), 0.0f);
    }
    EXPECT_EQ(one_point.position(), Vec2(3.0f, 3.0f));

    EnemyLogic no_def(nullptr, straight_route(), Vec2(40.0f, 0.0f), 2.6f);
    // Without a definition the monster falls back to a default EnemyData. Comparing with a fresh
    // one keeps the test right when those defaults change.
    EXPECT_FLOAT_EQ(no_def.max_hp, EnemyData().max_hp);
    no_def.update(1.0f);
    EXPECT_FLOAT_EQ(no_def.distance, EnemyData().speed);
}
