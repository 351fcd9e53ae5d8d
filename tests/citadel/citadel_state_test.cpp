/*
 * Drives the citadel's combat state without a scene: blows through armour and shield, upgrades,
 * the shield timer, target choice, volleys and the loading of its data record. A test builds a
 * CitadelState at the level whose numbers it needs, acts on it through take_damage, upgrade and
 * update, then reads hit points, listener calls and the CitadelStep that update returns. Crowd
 * supplies the monsters for the targeting tests and must outlive the raw pointers it hands out.
 * The data test works on process-wide content, caches and problem lists, so it clears the caches
 * and the list before and after its checks.
 */
#include "src/citadel/citadel_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "src/enemies/enemy_logic.h"
#include "tests/test_dir.h"

using namespace eld;

namespace {

// With the centre at the origin and monsters placed on the x axis, a monster's x is its distance
// from the centre; its distance from the citadel's edge is that minus RADIUS.
const Vec2 CENTRE{0.0f, 0.0f};
const float RADIUS = 2.6f;

// Monsters standing still at given distances east of the citadel centre.
class Crowd {
public:
    // The route begins at the wanted distance, so a monster that has not moved stands exactly
    // there. It gets no data record; the tests set the few fields that matter directly. The
    // returned pointer stays valid as the crowd grows, because the vector moves the owning
    // pointers and not the monsters.
    EnemyLogic* add(float distance_from_centre, EnemyLogic::State state = EnemyLogic::WALKING) {
        auto route = std::make_shared<PathLine>(std::vector<Vec2>{{distance_from_centre, 0.0f}, CENTRE});
        _enemies.push_back(std::make_unique<EnemyLogic>(nullptr, route, CENTRE, RADIUS));
        _enemies.back()->state = state;
        _list.push_back(_enemies.back().get());
        return _list.back();
    }
    const std::vector<EnemyLogic*>& list() const { return _list; }

private:
    // Owns the monsters. The list below holds the same monsters in the same order as raw pointers,
    // the form that pick_targets and update take.
    std::vector<std::unique_ptr<EnemyLogic>> _enemies;
    std::vector<EnemyLogic*> _list;
};

// Level must be one the default data reaches, at most 5: past that upgrade() refuses, the level
// stands still and the loop would not end.
CitadelState at_level(int level, float hp = 1000.0f) {
    CitadelState c(hp);
    while (c.level() < level) c.upgrade();
    return c;
}

}  // namespace

TEST(CitadelState, BlowsGoThroughArmourThenShield) {
    std::vector<float> damaged;
    int destroyed = 0;

    CitadelState four = at_level(4);
    four.on_damaged([&](float a) { damaged.push_back(a); });
    // Read after the upgrades, since each of them can raise the hit points.
    float before = four.hp();
    four.take_damage(10.0f);
    EXPECT_FLOAT_EQ(before - four.hp(), 8.0f) << "armour 0.2 holds back 2 of 10";

    CitadelState five = at_level(5);
    ASSERT_FLOAT_EQ(five.shield(), 150.0f);
    damaged.clear();
    five.on_damaged([&](float a) { damaged.push_back(a); });
    before = five.hp();
    // Armour comes first: 100 * 0.8 = 80 reaches the shield, which drops from 150 to 70 and lets
    // nothing through.
    five.take_damage(100.0f);
    EXPECT_FLOAT_EQ(five.shield(), 70.0f);
    EXPECT_FLOAT_EQ(five.hp(), before);
    EXPECT_TRUE(damaged.empty()) << "a blow absorbed whole sends no notification";
    // Again 80 arrive, the shield takes its last 70 and 10 reach the hit points. Listeners are
    // told those 10, not the 100 of the blow.
    five.take_damage(100.0f);
    EXPECT_FLOAT_EQ(five.shield(), 0.0f);
    EXPECT_FLOAT_EQ(before - five.hp(), 10.0f);
    EXPECT_EQ(damaged, std::vector<float>{10.0f});

    CitadelState one(50.0f);
    one.on_destroyed([&] { ++destroyed; });
    // Zero and negative blows are ignored, so a negative amount cannot heal.
    one.take_damage(0.0f);
    one.take_damage(-5.0f);
    EXPECT_FLOAT_EQ(one.hp(), 50.0f);
    one.take_damage(80.0f);
    EXPECT_FLOAT_EQ(one.hp(), 0.0f) << "never below 0";
    EXPECT_TRUE(one.is_destroyed());
    one.take_damage(10.0f);
    EXPECT_EQ(destroyed, 1) << "a destroyed citadel takes no more blows";
}

// The first listener removes itself, adds another and strikes again. The inner blow of 20 reaches
// "second" and "added"; the outer blow of 100 then goes on to "second" but skips "added", which
// joined while that blow was being told.
TEST(CitadelState, ListenersMayChangeTheListAndStrikeAgainWhileTold) {
    CitadelState c(1000.0f);
    std::vector<std::string> told;
    int added = -1;
    // Captured by reference, because the listener needs its own id and that is known only once
    // on_damaged has returned.
    int first = -1;
    first = c.on_damaged([&](float amount) {
        told.push_back("first " + std::to_string(static_cast<int>(amount)));
        c.remove_listener(first);
        added = c.on_damaged([&](float) { told.push_back("added"); });
        // A blow inside a notification is told in full before the outer one goes on.
        if (amount > 50.0f) c.take_damage(20.0f);
    });
    c.on_damaged([&](float amount) { told.push_back("second " + std::to_string(static_cast<int>(amount))); });
    c.take_damage(100.0f);
    EXPECT_EQ(told, (std::vector<std::string>{"first 100", "second 20", "added", "second 100"}));
    told.clear();
    c.take_damage(10.0f);
    EXPECT_EQ(told, (std::vector<std::string>{"second 10", "added"}));
    EXPECT_NE(added, -1);
}

TEST(CitadelState, UpgradesRaiseTheMaximumAndKeepDamageTaken) {
    CitadelState c(400.0f);
    std::vector<int> levels;
    c.on_upgraded([&](int l) { levels.push_back(l); });
    // Leaves 300 of 400. The upgrade lifts the maximum by 100 and the hit points with it, to 400
    // of 500, so the 100 lost stay lost. At level 5 the same gap shows as 500 of 600.
    c.take_damage(100.0f);
    EXPECT_EQ(c.upgrade_cost(), 150);
    ASSERT_TRUE(c.upgrade());
    EXPECT_EQ(c.level(), 2);
    EXPECT_FLOAT_EQ(c.max_hp(), 500.0f);
    EXPECT_FLOAT_EQ(c.hp(), 400.0f);
    EXPECT_FLOAT_EQ(c.damage(), 18.0f);
    EXPECT_FLOAT_EQ(c.hp_ratio(), 0.8f);
    while (c.upgrade()) {
    }
    EXPECT_EQ(c.level(), 5);
    EXPECT_TRUE(c.is_max_level());
    EXPECT_EQ(c.upgrade_cost(), -1);
    // The refused upgrade that ends the loop above sends no notification.
    EXPECT_EQ(levels, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(c.max_hp(), 600.0f);
    EXPECT_FLOAT_EQ(c.hp(), 500.0f);
    EXPECT_EQ(c.target_count(), 2);
    EXPECT_EQ(c.rain_hits(), 2);
    EXPECT_FLOAT_EQ(c.mana_regen_mult(), 1.25f);
    EXPECT_EQ(c.data().level_text(5), "Kristallschild alle 30 s, doppelter Kristallregen");

    c.set_hp(9999.0f);
    EXPECT_FLOAT_EQ(c.hp(), 600.0f) << "restored hit points are capped";

    auto odd = std::make_shared<CitadelData>();
    // The entry at index n is the price of going from level n to n + 1: level 1 pays 10.5, shown
    // as 11, and level 2 pays -2.5, shown as -3.
    odd->costs = {0.0f, 10.5f, -2.5f};
    CitadelState rounded(100.0f, odd);
    EXPECT_EQ(rounded.upgrade_cost(), 11) << "halves away from zero";
    rounded.upgrade();
    EXPECT_EQ(rounded.upgrade_cost(), -3);
}

TEST(CitadelState, ShieldRefillsThirtyDentedSecondsAfterTheFirstBlow) {
    CitadelState c = at_level(5);
    const std::vector<EnemyLogic*> none;
    EXPECT_TRUE(c.update(100.0f, none, CENTRE, RADIUS).empty()) << "a full shield does not run the timer";
    c.take_damage(50.0f);
    // Runs 29 seconds. The second blow at second 10 must not restart the timer, or the refill
    // would come later than the thirtieth second checked below.
    for (int second = 1; second < 30; ++second) {
        if (second == 10) c.take_damage(50.0f);
        EXPECT_FALSE(c.update(1.0f, none, CENTRE, RADIUS).shield) << "second " << second;
    }
    EXPECT_LT(c.shield(), 150.0f);
    CitadelStep step = c.update(1.0f, none, CENTRE, RADIUS);
    EXPECT_TRUE(step.shield);
    EXPECT_FLOAT_EQ(c.shield(), 150.0f);
}

TEST(CitadelState, PicksAttackersFirstThenTheNearest) {
    Crowd crowd;
    // Twice as far out as the walker, so only its state can put it first.
    EnemyLogic* attacker = crowd.add(4.0f, EnemyLogic::ATTACKING);
    EnemyLogic* walker = crowd.add(2.0f);
    EnemyLogic* edge = crowd.add(7.0f);
    EnemyLogic* far = crowd.add(7.7f);
    EnemyLogic* burrowed = crowd.add(3.0f);
    burrowed->burrow_timer = 2.0f;
    EnemyLogic* hidden = crowd.add(3.0f);
    hidden->stealthed = true;
    // The nearest of all; it would head the list if dead monsters were not left out.
    EnemyLogic* dead = crowd.add(1.0f, EnemyLogic::DEAD);

    CitadelState c(1000.0f);
    EXPECT_TRUE(c.in_range(*edge, CENTRE, RADIUS)) << "7.0 - 2.6 = 4.4 <= 5.0";
    EXPECT_FALSE(c.in_range(*far, CENTRE, RADIUS));
    EXPECT_FALSE(c.in_range(*burrowed, CENTRE, RADIUS));
    EXPECT_FALSE(c.in_range(*hidden, CENTRE, RADIUS));
    hidden->revealed = true;
    EXPECT_TRUE(c.in_range(*hidden, CENTRE, RADIUS));
    hidden->revealed = false;

    EXPECT_EQ(c.pick_targets(crowd.list(), CENTRE, RADIUS), std::vector<EnemyLogic*>{attacker});
    (void)dead;
    // Three upgrades lead to level 4, where two targets are picked instead of one.
    c.upgrade();
    c.upgrade();
    c.upgrade();
    EXPECT_EQ(c.pick_targets(crowd.list(), CENTRE, RADIUS), (std::vector<EnemyLogic*>{attacker, walker}));
    // With no attacker left distance alone decides: 2.0 comes before 4.0.
    attacker->state = EnemyLogic::WALKING;
    EXPECT_EQ(c.pick_targets(crowd.list(), CENTRE, RADIUS), (std::vector<EnemyLogic*>{walker, attacker}));
    c.res_range = 1.2f;  // 6.25 * 1.2 = 7.5 reaches 7.7 - 2.6 = 5.1
    EXPECT_TRUE(c.in_range(*far, CENTRE, RADIUS));
}

TEST(CitadelState, VolleysEverySecondAndTheSeventeenthBringsTheRain) {
    Crowd crowd;
    CitadelState c(1000.0f);
    const std::vector<EnemyLogic*> none;
    EXPECT_TRUE(c.update(5.0f, none, CENTRE, RADIUS).empty()) << "no target, no volley";
    EnemyLogic* target = crowd.add(4.0f);
    CitadelStep first = c.update(0.01f, crowd.list(), CENTRE, RADIUS);
    EXPECT_EQ(std::vector<EnemyLogic*>(first.targets.begin(), first.targets.end()), std::vector<EnemyLogic*>{target})
        << "fires at once when a target comes";
    EXPECT_TRUE(c.update(0.5f, crowd.list(), CENTRE, RADIUS).empty());

    int volleys = 1;
    int rain_at = 0;
    // The limit of 40 volleys ends the loop even if the rain does not come. A step of half a
    // second is shorter than the pause between volleys, so some steps are empty and are skipped.
    while (volleys < 40 && rain_at == 0) {
        CitadelStep step = c.update(0.5f, crowd.list(), CENTRE, RADIUS);
        if (step.targets.empty()) continue;
        ++volleys;
        if (step.rain) rain_at = volleys;
    }
    EXPECT_EQ(rain_at, 17) << "16 x 0.06 = 0.96 is not yet full";
    // Seventeen volleys add up to 1.02, yet the power falls to 0 and the surplus 0.02 is not
    // carried over.
    EXPECT_FLOAT_EQ(c.power(), 0.0f);

    c.take_damage(5000.0f);
    EXPECT_TRUE(c.update(5.0f, crowd.list(), CENTRE, RADIUS).empty()) << "a destroyed citadel does not fire";
}

TEST(CitadelData, LoadsFromFileAndReportsShortLists) {
    test::TempDir dir;
    engine::content().unmount_pack();
    engine::content().set_installed_root(dir.path());
    engine::clear_record_caches();
    engine::ContentProblems::clear();
    // Three costs make three levels, so two targets are too few. The fire rate of 0 falls back to
    // 1, and the armour of 1.5 is cut to 1.
    dir.write("data/citadel/custom.json", R"({"costs": [0, 100, 200], "base_damage": 20,
        "targets": [1, 3], "armor": [0, 0.1, 1.5], "fire_rate": 0})");
    auto d = engine::load_record<CitadelData>("data/citadel/custom");
    ASSERT_TRUE(d);
    std::vector<std::string> keys;
    for (const auto& p : engine::ContentProblems::all()) keys.push_back(p.key);
    // The problems come in the order in which the record reads its fields, not in the order of the
    // file, where fire_rate stands last.
    EXPECT_EQ(keys, (std::vector<std::string>{"fire_rate", "targets", "armor"}));
    EXPECT_FLOAT_EQ(d->fire_rate, 1.0f);
    EXPECT_EQ(d->max_level(), 3);
    CitadelState c(100.0f, d);
    c.upgrade();
    c.upgrade();
    EXPECT_EQ(c.target_count(), 3) << "a short list repeats its last entry";
    EXPECT_FLOAT_EQ(c.armor(), 1.0f);
    EXPECT_FLOAT_EQ(c.damage(), 30.0f) << "default damage_mult of level 3";
    EXPECT_FALSE(c.upgrade());
    engine::clear_record_caches();
    engine::ContentProblems::clear();
}
