// Traps in a round on the straight fixture map: where they may lie and what a refusal leaves, a
// monster walking over one, the broken banner, the ring menu's actions, moving, and traps through
// the round save and the replay.
#include <gtest/gtest.h>

#include "src/level/replay.h"
#include "src/level/round_save.h"
#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

// Plays traps inside a whole Level on a map with one straight route, using the trap records under
// data/traps. Tests build through Level, which checks the spot and takes the gold, then either
// advance time with run() or call the menu actions directly, and read the result from the traps,
// the gold and the calls recorded by the view. Level holds the traps, so a TrapLogic pointer from
// build_trap() is good only until that trap is sold or eaten. The last test carries traps through
// the replay text and through a saved round into a second Level.
class TrapRound : public RoundTest {
protected:
    static std::shared_ptr<TrapData> trap(const std::string& id) {
        return engine::load_record<TrapData>("data/traps/" + id);
    }
    // The line map: one route from x 0.5 along y 5 to the citadel at x 18 (radius 1.5), length 17.5.
    static Level::RouteSpot on_route(float distance, float off = 0.0f) { return {0, distance, off}; }
};

}  // namespace

TEST_F(TrapRound, SpotsAndSpacing) {
    Level level(view, line_setup());
    auto spikes = trap("spikes");
    ASSERT_TRUE(spikes);
    // Snaps within 0.9 of the centre line, not beyond.
    const Level::RouteSpot near = level.closest_route({5.5f, 5.9f});
    EXPECT_EQ(near.route, 0);
    EXPECT_NEAR(near.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(near.off, 0.9f, 1e-4f);
    EXPECT_EQ(level.trap_refusal(*spikes, near), "");
    // closest_route() still returns a spot at 0.95 off; it is trap_refusal() that turns it down.
    EXPECT_EQ(level.trap_refusal(*spikes, level.closest_route({5.5f, 5.95f})), Level::TRAP_OFF_ROUTE);
    // Not within 1 of the portal, nor within citadel radius + 0.6 of the route's end.
    EXPECT_FALSE(level.trap_spot_ok(0.99f, 0));
    EXPECT_TRUE(level.trap_spot_ok(1.0f, 0));
    // The last allowed distance is 17.5 - (1.5 + 0.6) = 15.4.
    EXPECT_TRUE(level.trap_spot_ok(15.4f, 0));
    EXPECT_FALSE(level.trap_spot_ok(15.45f, 0));
    EXPECT_FALSE(level.trap_spot_ok(5.0f, 3)) << "no such route";
    // Built only now, because a trap at 5.0 would make the spot checked first too close. Exactly
    // 1.0 apart is allowed, 0.99 is not.
    ASSERT_TRUE(level.build_trap(spikes, 5.0f));
    EXPECT_EQ(level.trap_refusal(*spikes, on_route(5.99f)), Level::TRAP_TOO_CLOSE);
    EXPECT_EQ(level.trap_refusal(*spikes, on_route(6.0f)), "");
}

TEST_F(TrapRound, RefusedTrapsCostNothing) {
    Level level(view, line_setup());
    auto spikes = trap("spikes");
    ASSERT_TRUE(level.build_trap(spikes, 5.0f));
    const double gold = level.economy.gold;
    struct Case {
        const char* why;
        float distance;
        int route;
    };
    // Each row breaks one rule: below 1, beyond 15.4, only 0.5 from the trap at 5.0, and a route
    // that does not exist.
    for (const Case& c : {Case{"at the portal", 0.5f, 0}, Case{"at the citadel", 16.0f, 0}, Case{"too close", 5.5f, 0},
                          Case{"no route", 8.0f, 2}}) {
        EXPECT_EQ(level.build_trap(spikes, c.distance, c.route), nullptr) << c.why;
        EXPECT_EQ(level.economy.gold, gold) << c.why;
        EXPECT_EQ(level.traps.size(), 1u) << c.why;
    }
    // One less than the price of 30, at a spot that is otherwise free.
    level.economy.gold = 29.0;
    EXPECT_EQ(level.trap_refusal(*spikes, on_route(9.0f)), Level::TRAP_NO_GOLD);
    EXPECT_EQ(level.build_trap(spikes, 9.0f), nullptr);
    EXPECT_EQ(level.economy.gold, 29.0);
    EXPECT_EQ(level.traps.size(), 1u);
}

TEST_F(TrapRound, AMonsterWalkingOverSpikesIsHitThroughItsResistances) {
    Level level(view, line_setup());
    TrapLogic* t = level.build_trap(trap("spikes"), 6.0f);
    ASSERT_TRUE(t);
    EXPECT_EQ(level.economy.gold, 70.0);
    EXPECT_EQ(view.count("trap_added"), 1);
    EnemyLogic* grunt = level.spawn(enemy("grunt"));
    run(level, 4.0f);
    ASSERT_TRUE(grunt->is_alive());
    EXPECT_FLOAT_EQ(grunt->hp, 30.0f - 12.0f);
    EXPECT_FLOAT_EQ(t->durability, 39.0f);
    EXPECT_TRUE(view.has("trap_triggered", "spikes"));
    EXPECT_TRUE(view.has("sound", "traps/spikes"));
}

TEST_F(TrapRound, ABrokenTrapSaysSoExceptSmallBlastRunes) {
    Level level(view, line_setup());
    level.economy.gold = 500.0;
    TrapLogic* spikes = level.build_trap(trap("spikes"), 4.0f);
    TrapLogic* rune = level.build_trap(trap("blast_rune"), 8.0f);
    ASSERT_TRUE(spikes && rune);
    // One point each, so a single pass breaks both. The spikes come first and take 12 of the
    // grunt's 30 hp, which leaves it alive to reach the rune.
    spikes->durability = 1.0f;
    rune->durability = 1.0f;
    level.spawn(enemy("grunt"));
    run(level, 5.0f);
    EXPECT_TRUE(spikes->is_broken());
    EXPECT_TRUE(rune->is_broken());
    int spent = 0;
    // The banner texts are German: "ist verbraucht" means "is used up" and "Stachelfalle" is the
    // spikes' name. The rune shows an explosion instead.
    for (const auto& c : view.calls)
        if (c.what == "banner" && c.text.find("ist verbraucht") != std::string::npos) {
            ++spent;
            EXPECT_NE(c.text.find("Stachelfalle"), std::string::npos) << c.text;
        }
    EXPECT_EQ(spent, 1);
    EXPECT_TRUE(view.has("explosion", ""));
}

TEST_F(TrapRound, UpgradeRepairSellAndMove) {
    Level level(view, line_setup());
    level.economy.gold = 200.0;
    TrapLogic* t = level.build_trap(trap("spikes"), 6.0f);
    ASSERT_TRUE(t);
    EXPECT_FALSE(level.repair_trap(*t)) << "nothing to repair";
    ASSERT_TRUE(level.upgrade_trap(*t));
    EXPECT_EQ(level.economy.gold, 200.0 - 30.0 - 25.0);
    EXPECT_EQ(t->level, 2);
    t->durability = 11.0f;  // 20 % left: 0.4 x 55 x 0.8 = 17.6
    ASSERT_TRUE(level.repair_trap(*t));
    EXPECT_EQ(level.economy.gold, 145.0 - 18.0);
    EXPECT_FLOAT_EQ(t->durability, 55.0f);

    // Moving is free; a refused drop puts it back where it was.
    TrapLogic* other = level.build_trap(trap("spikes"), 10.0f);
    ASSERT_TRUE(other);
    ASSERT_TRUE(level.pick_up_trap(*t));
    // A refused drop also ends the move, which is why the trap is picked up again before the next
    // try.
    EXPECT_FALSE(level.put_down_trap(9.5f, 0)) << "too close to the other";
    EXPECT_FLOAT_EQ(t->distance, 6.0f);
    ASSERT_TRUE(level.pick_up_trap(*t));
    EXPECT_TRUE(level.put_down_trap(12.0f, 0));
    EXPECT_FLOAT_EQ(t->distance, 12.0f);
    EXPECT_FLOAT_EQ(t->pos.x, 12.5f);

    const double before = level.economy.gold;
    // Read before the sale, as the trap is gone afterwards. The gold grows by exactly this value,
    // without rounding.
    const float value = t->sell_value();
    ASSERT_TRUE(level.sell_trap(*t));
    EXPECT_DOUBLE_EQ(level.economy.gold, before + value);
    EXPECT_EQ(level.traps.size(), 1u);
    EXPECT_EQ(view.count("trap_removed"), 1);
}

TEST_F(TrapRound, ASandwormEatsTheTrapsAroundItAlsoTheOneBeingMoved) {
    Level level(view, line_setup());
    level.economy.gold = 300.0;
    TrapLogic* near = level.build_trap(trap("spikes"), 5.0f);
    TrapLogic* moved = level.build_trap(trap("tar"), 6.5f);
    ASSERT_TRUE(level.build_trap(trap("spikes"), 12.0f));
    ASSERT_TRUE(near && moved);
    ASSERT_TRUE(level.pick_up_trap(*moved));
    // On the map the traps lie at x 5.5, 7.0 and 12.5, so the first two are 0.5 and 1.0 from the
    // centre, within 1.6. A trap being moved stays in the level's list and is eaten too, and
    // moving_trap() must then be null.
    level.eat_traps({6.0f, 5.0f}, 1.6f);
    ASSERT_EQ(level.traps.size(), 1u);
    EXPECT_FLOAT_EQ(level.traps[0]->distance, 12.0f);
    EXPECT_EQ(level.moving_trap(), nullptr);
    EXPECT_EQ(view.count("trap_removed"), 2);
}

TEST_F(TrapRound, TrapsComeBackFromTheSaveAndPlayBackFromTheReplay) {
    // Removes any earlier save, so that has_save() below speaks for this round.
    RoundSave::clear();
    {
        Level level(view, line_setup());
        level.economy.gold = 300.0;
        // 4.25 and 9.125 are exact in binary, so the parsed replay can be compared with == further
        // down.
        TrapLogic* a = level.build_trap(trap("tar"), 4.25f);
        TrapLogic* b = level.build_trap(trap("bear_trap"), 9.125f);
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(level.upgrade_trap(*b));
        a->durability = 12.5f;
        // The wear and the upgrade are set before this, as the resumed round is expected to have
        // both.
        ASSERT_TRUE(level.start_next_wave());
        ASSERT_TRUE(RoundSave::has_save());

        // The replay holds the drops to the bit.
        const std::string text = level.replay().to_text();
        EXPECT_NE(text.find("trap data/traps/tar 0 4.25"), std::string::npos) << text;
        EXPECT_NE(text.find("trap_upgrade 1"), std::string::npos) << text;
        std::string problem;
        auto back = Replay::parse(text, "r", problem);
        ASSERT_TRUE(back) << problem;
        int traps = 0;
        for (const ReplayAction& act : back->actions)
            if (act.kind == ReplayAction::TRAP) {
                ++traps;
                EXPECT_TRUE(act.amount == 4.25f || act.amount == 9.125f);
            }
        EXPECT_EQ(traps, 2);
        // A distance that is no number makes the whole parse fail instead of being read as 0.
        EXPECT_FALSE(Replay::parse("eldspire-replay 1\nsteps\n5 trap data/traps/tar 0 far\n", "r", problem));
    }
    LevelSetup again = line_setup();
    again.resume = true;
    Level resumed(view, again);
    ASSERT_TRUE(resumed.resumed());
    ASSERT_EQ(resumed.traps.size(), 2u);
    const TrapLogic& a = *resumed.traps[0];
    const TrapLogic& b = *resumed.traps[1];
    EXPECT_EQ(a.data->id, "tar");
    EXPECT_FLOAT_EQ(a.distance, 4.25f);
    EXPECT_FLOAT_EQ(a.durability, 12.5f);
    // The position follows from the route again: 0.5 + 4.25.
    EXPECT_FLOAT_EQ(a.pos.x, 4.75f);
    EXPECT_EQ(b.data->id, "bear_trap");
    EXPECT_EQ(b.level, 2);
    EXPECT_FLOAT_EQ(b.invested, 45.0f + 35.0f);
    // Leaves no save behind for other tests to find.
    RoundSave::clear();
}

}  // namespace eld::test
