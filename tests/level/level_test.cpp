// Index: set-up · spawning · hits and resistances · deaths and rewards · towers struck · citadel ·
// frame order · end of round · waves and texts · determinism.
#include "src/level/level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "src/core/damage.h"
#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

// Plays short rounds on small fixture maps through the real Level, and checks both the level's own
// state and the calls it sends to its presenter. In most tests a RecordingPresenter called view
// keeps those calls in order, so a test can ask for the last one, count them or look for a text.
// Monsters are placed by route distance with spawn(), towers by cell with build_tower(), and time
// moves only through update(), run() or advance(). Hits and kills act at once, while split pieces
// and death blasts wait for the next update(). Since one view often serves several levels in a
// test, it is cleared wherever older calls could satisfy a later check.
constexpr Cell TOWER_CELL{8, 3};

}  // namespace

// ---- set-up ----

TEST_F(RoundTest, SetUpTakesGoldAndCitadelFromMapAndDifficulty) {
    struct Case {
        const char* difficulty;
        int gold;
        float citadel_hp;
    };
    for (const Case c : {Case{"normal", 100, 1000.0f}, Case{"easy", 130, 1500.0f}}) {
        LevelSetup s = line_setup();
        s.difficulty = c.difficulty;
        // Without this, the has() checks of the second case could pass on calls recorded for the
        // first.
        view.clear();
        Level level(view, s);
        EXPECT_EQ(level.economy.display_gold(), c.gold) << c.difficulty;
        EXPECT_FLOAT_EQ(level.citadel->max_hp(), c.citadel_hp);
        EXPECT_EQ(level.routes.size(), 1u);
        EXPECT_EQ(level.path().points().back(), Vec2(18.0f, 5.0f));
        ASSERT_NE(view.last("set_wave_button"), nullptr);
        EXPECT_EQ(view.last("set_wave_button")->text, "▶ Welle 1 starten");
        EXPECT_EQ(view.last("set_wave")->text, "1-1 · ");
        EXPECT_TRUE(view.has("offer_story", "intro"));
        EXPECT_TRUE(view.has("offer_story", "map1_start"));
    }
    // Merely building the level stores its map as the last one played; no wave has been started
    // here.
    EXPECT_EQ(Progress::get_int("maps", "last"), 1);
}

// A running GameSession takes precedence over the LevelSetup, so the easy citadel of 1500 hit
// points appears although the setup is not changed to easy.
TEST_F(RoundTest, ActiveSessionOverridesDifficulty) {
    GameSession::start(1, "easy", false, false, 1);
    LevelSetup s = line_setup();
    s.map = FIXTURE + "levels/line";
    // The session names a campaign map; this test only checks the difficulty it brings.
    Level level(view, s);
    EXPECT_EQ(level.difficulty_id, "easy");
    EXPECT_FLOAT_EQ(level.citadel->max_hp(), 1500.0f);
    // The session is static state that outlives this test. Left active, it would go on overriding
    // the difficulty that later tests put in their LevelSetup.
    GameSession::active = false;
}

// ---- spawning ----

TEST_F(RoundTest, SpawnScalesHitPointsByDifficultyAndWave) {
    LevelSetup s = line_setup();
    s.difficulty = "easy";
    Level level(view, s);
    // Sets the wave number directly, so the wave's growth applies without playing three waves
    // first. It has to come before spawn(), which fixes max_hp.
    level.waves->current = 4;
    EnemyLogic* m = level.spawn(enemy("grunt"));
    ASSERT_NE(m, nullptr);
    // 30 base hit points × 0.7 for easy × 1.15 for wave 4 = 24.15.
    EXPECT_NEAR(m->max_hp, 30.0f * 0.7f * 1.15f, 1e-3);
    EXPECT_EQ(m->wave, 4);
    EXPECT_NEAR(m->speed_mult, 0.9f, 1e-6);
    // The sideways offset from the route is drawn at random, so only its bound can be checked:
    // 0.55 to either side.
    EXPECT_LE(std::fabs(m->lateral), 0.55f);
    EXPECT_EQ(view.count("monster_added"), 1);
    EXPECT_TRUE(Progress::knows_monster("grunt"));
}

TEST_F(RoundTest, ElitesOnlyFromRegionTwoAndNeverForSummoned) {
    auto grunt = enemy("grunt");
    // Builds a fresh level per call and never steps it, so the monsters only pile up at the start
    // and nothing but the spawn roll decides the count.
    auto count_elites = [&](const char* map, int n) {
        Level level(view, line_setup(map));
        int elites = 0;
        for (int i = 0; i < n; ++i) elites += level.spawn(grunt)->elite ? 1 : 0;
        return elites;
    };
    EXPECT_EQ(count_elites("line", 400), 0);
    int elites = count_elites("line_region2", 1000);
    // The roll is random, so a band is checked instead of an exact count: 51 to 114 of 1000,
    // roughly a 5 to 11 % chance.
    EXPECT_GT(elites, 50);
    EXPECT_LT(elites, 115);

    view.clear();
    Level level(view, line_setup("line_region2"));
    EnemyLogic* boss = level.spawn(enemy("boss"));
    // Even at a 5 % chance, 200 ordinary spawns would all stay plain only about 4 times in
    // 100,000, so finding no elite shows that summoned monsters are exempt.
    for (int i = 0; i < 200; ++i) {
        EnemyLogic* minion = level.spawn(grunt, 0.0f, boss);
        EXPECT_FALSE(minion->elite);
        EXPECT_EQ(minion->summoner, boss);
    }
    // spawn() itself counts the minion on its summoner; the test never touches the counter.
    EXPECT_EQ(boss->minions, 200);
    // Only the boss itself started the boss music and story.
    int boss_stories = 0;
    for (const auto& c : view.calls) boss_stories += c.what == "offer_story" && c.text == "map2_boss";
    EXPECT_EQ(boss_stories, 1);
}

// ---- hits and resistances ----

TEST_F(RoundTest, HitEnemyAppliesArmourAndMagicResistance) {
    // Changes a copy, so the resistances do not leak into the data that enemy("grunt") handed out.
    auto armoured = std::make_shared<EnemyData>(*enemy("grunt"));
    armoured->armor = 0.5f;
    armoured->magic_resist = 0.25f;
    struct Case {
        int type;
        float left;
    };
    Level level(view, line_setup());
    for (const Case c : {Case{Damage::PHYSICAL, 25.0f}, Case{Damage::MAGIC, 22.5f}, Case{Damage::MIXED, 23.75f}}) {
        EnemyLogic* m = level.spawn(armoured);
        level.hit_enemy(*m, 10.0f, c.type);
        EXPECT_NEAR(m->hp, c.left, 1e-4) << c.type;
    }
    EXPECT_EQ(view.count("monster_flashed"), 3);
}

// ---- deaths and rewards ----

TEST_F(RoundTest, KillPaysRewardThroughEconomyWithCoinPopup) {
    Level level(view, line_setup("line_region2"));
    level.waves->current = 10;
    EnemyLogic* m = level.spawn(enemy("grunt"), 2.0f);
    double before = level.economy.gold;
    level.hit_enemy(*m, 1000.0f, Damage::MAGIC);
    // 4 × 1.1 × 1.1 = 4.84 gold. The economy books the fraction, while the popup checked below
    // shows a whole 5.
    double reward = 4.0 * 1.1 * 1.1;
    EXPECT_NEAR(level.economy.gold - before, reward, 1e-6);
    // The monster leaves the list during the hit itself, yet m is used again below and other tests
    // read is_alive() after further steps. The level must therefore keep dead monsters allocated
    // beyond their removal from this list.
    EXPECT_TRUE(level.enemies.empty());
    EXPECT_EQ(level.stats.killed, 1);
    ASSERT_NE(view.last("coin_popup"), nullptr);
    EXPECT_EQ(view.last("coin_popup")->a, 5.0f);
    EXPECT_TRUE(view.has("sound", "death"));
    EXPECT_EQ(view.count("monster_died"), 1);
    // A second hit on the dead monster changes nothing.
    level.hit_enemy(*m, 1000.0f, Damage::MAGIC);
    EXPECT_EQ(level.stats.killed, 1);
}

TEST_F(RoundTest, CursedEliteAndKillsListPayTheirFactors) {
    Level level(view, line_setup());
    // This map yields no random elites, so the elite bonus comes from make_elite() alone.
    EnemyLogic* m = level.spawn(enemy("grunt"), 2.0f);
    m->make_elite("fast");
    m->curse_timer = 2.0f;
    m->curse_gold = 0.5f;
    double before = level.economy.gold;
    // Outright kills skip resistances but not the death sequence.
    level.kill_enemy(*m);
    // 4 × 4.5 = 18 gold, a whole number this time, so popup and booking agree.
    EXPECT_NEAR(level.economy.gold - before, 4.0 * 4.5, 1e-6);
    EXPECT_EQ(view.last("coin_popup")->a, 18.0f);
}

TEST_F(RoundTest, OutrightKillIgnoresShieldAndMinionGuardButKeepsTheDeathSequence) {
    // Every hit of this tower banishes an undead monster outright.
    auto banisher = std::make_shared<TowerData>(*tower("zapper"));
    // Text and enum are separate plain fields, and assigning one does not update the other, so
    // both are set on the copy.
    banisher->effect = "cathedral";
    banisher->effect_id = TowerData::Effect::CATHEDRAL;
    struct Case {
        const char* name;
        const char* ability;
        float shield;
        int minions;
        bool revives;
    };
    // Two cases carry a protection that would weaken or block an ordinary hit and must die in the
    // first step. The third also has a shield but may revive once, which the outright kill must
    // still allow.
    for (const Case c :
         {Case{"shielded elite", "", 60.0f, 0, false}, Case{"lich with a minion", "lich", 0.0f, 1, false},
          Case{"shielded reassembler", "reassemble", 60.0f, 0, true}}) {
        SCOPED_TRACE(c.name);
        view.clear();
        Level level(view, line_setup());
        // Adds to the starting gold, since build_tower() returns null when the price cannot be
        // paid.
        level.economy.earn(100);
        ASSERT_NE(level.build_tower(banisher, Cell{8, 3}), nullptr);
        auto data = std::make_shared<EnemyData>(*enemy("grunt"));
        data->undead = true;
        data->ability = c.ability;
        EnemyLogic* m = level.spawn(data, 8.0f);
        // Holds the monster still beside the tower, so the later 1.5 seconds cannot carry it out
        // of range.
        m->stun_timer = 100.0f;
        m->shield = c.shield;
        m->minions = c.minions;
        // Read after the tower is paid for, so the difference holds the reward alone.
        const double before = level.economy.gold;
        // A single step suffices for the tower to aim, fire and kill.
        level.update(Level::STEP);
        EXPECT_EQ(m->is_alive(), c.revives);
        EXPECT_EQ(level.stats.killed, c.revives ? 0 : 1);
        EXPECT_EQ(view.count("coin_popup"), c.revives ? 0 : 1);
        if (c.revives) {
            EXPECT_FLOAT_EQ(m->hp, m->max_hp * 0.5f);
            EXPECT_EQ(level.economy.gold, before);
            // The next banishing shot finds no second revival.
            run(level, 1.5f);
            EXPECT_FALSE(m->is_alive());
        }
        // From here all cases must look alike: the reviver has now died for good too, and has been
        // counted and paid exactly once.
        EXPECT_GT(level.economy.gold, before);
        EXPECT_EQ(level.stats.killed, 1);
        EXPECT_EQ(view.count("coin_popup"), 1);
        EXPECT_EQ(view.count("monster_died"), 1);
    }
}

// The first deadly hit only triggers the revival: the monster keeps its place in the list and pays
// nothing. The second one kills it and pays 3 gold. Run for a plain skeleton and for one of rank
// 1, since only the ranked one announces its return by banner.
TEST_F(RoundTest, RevivedMonsterPaysOnlyAtItsFinalDeath) {
    Level level(view, line_setup());
    auto king = std::make_shared<EnemyData>(*enemy("skeleton"));
    king->rank = 1;
    king->display_name = "Knochenkönig";
    for (auto data : {enemy("skeleton"), king}) {
        view.clear();
        EnemyLogic* m = level.spawn(data, 3.0f);
        double before = level.economy.gold;
        level.hit_enemy(*m, 1000.0f, Damage::PHYSICAL);
        EXPECT_TRUE(m->is_alive());
        EXPECT_EQ(level.enemies.back(), m);
        EXPECT_EQ(level.economy.gold, before);
        EXPECT_EQ(view.count("coin_popup"), 0);
        EXPECT_EQ(view.has("banner", "Knochenkönig setzt sich neu zusammen!"), data->rank >= 1);
        level.hit_enemy(*m, 1000.0f, Damage::PHYSICAL);
        EXPECT_FALSE(m->is_alive());
        EXPECT_NEAR(level.economy.gold - before, 3.0, 1e-6);
        EXPECT_EQ(view.count("coin_popup"), 1);
    }
}

TEST_F(RoundTest, SplitPiecesAppearAfterTheStepNearTheParent) {
    Level level(view, line_setup());
    EnemyLogic* parent = level.spawn(enemy("splitter"), 6.0f);
    level.hit_enemy(*parent, 1000.0f, Damage::MAGIC);
    // The parent is gone at once but its pieces are still pending; they join the list during the
    // next update().
    EXPECT_TRUE(level.enemies.empty());
    level.update(Level::STEP);
    ASSERT_EQ(level.enemies.size(), 2u);
    for (EnemyLogic* piece : level.enemies) {
        EXPECT_EQ(piece->data->id, "grunt");
        // The band around the parent's 6.0 leaves room for each piece's own offset and for any
        // walking in the same step.
        EXPECT_GE(piece->distance, 5.5f);
        EXPECT_LE(piece->distance, 6.4f);
        EXPECT_FALSE(piece->elite);
    }
}

TEST_F(RoundTest, BurningMonsterWithDeathBlastExplodesWithItsAmountAfterTheStep) {
    for (bool burning : {true, false}) {
        SCOPED_TRACE(burning ? "burning" : "not burning");
        Level level(view, line_setup());
        EnemyLogic* blaster = level.spawn(enemy("grunt"), 4.0f);
        EnemyLogic* near = level.spawn(enemy("grunt"), 4.8f);
        EnemyLogic* far = level.spawn(enemy("grunt"), 6.0f);
        blaster->death_blast = 7.5f;
        if (burning) blaster->apply_dot("burn", 1.0f, 5.0f, Damage::MAGIC);
        level.hit_enemy(*blaster, 1000.0f, Damage::PHYSICAL);
        EXPECT_FLOAT_EQ(near->hp, 30.0f) << "the blast waits for the end of the step";
        level.update(Level::STEP);
        EXPECT_NEAR(near->hp, burning ? 22.5f : 30.0f, 1e-4f);
        EXPECT_FLOAT_EQ(far->hp, 30.0f) << "out of the 1.2 radius";
    }
}

// ---- towers struck ----

TEST_F(RoundTest, TowerStruckOrStungToZeroBecomesRuinThatKeepsItsCell) {
    for (bool sting : {false, true}) {
        view.clear();
        Level level(view, line_setup());
        TowerLogic* t = level.build_tower(tower("bolt"), TOWER_CELL);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(level.economy.display_gold(), 50);
        if (sting) {
            t->sting_timer = 5.0f;
            // At 60 steps a second this deals about 167 in one step, more than the bolt tower's
            // 100 hit points.
            t->sting_dps = 10000.0f;
            level.update(Level::STEP);
        } else {
            level.damage_tower(*t, 30.0f, Vec2(8.5f, 5.0f), "melee");
            // The blow of 30 must leave the tower standing; only the following 1000 turns it into
            // a ruin.
            EXPECT_EQ(level.towers.size(), 1u);
            level.damage_tower(*t, 1000.0f, Vec2(8.5f, 5.0f), "ranged");
        }
        EXPECT_TRUE(level.towers.empty()) << sting;
        ASSERT_EQ(level.ruins.size(), 1u);
        EXPECT_EQ(level.ruins[0].cost, 20);
        EXPECT_TRUE(level.grid->is_occupied(TOWER_CELL));
        EXPECT_EQ(view.count("ruin_added"), 1);
        EXPECT_TRUE(view.has("banner", "Bolzenturm wurde zerstört! Ruine antippen zum Aufräumen"));
        // The 50 gold left would just pay for another bolt tower, so it is the ruin on the cell
        // that causes the refusal.
        EXPECT_EQ(level.build_tower(tower("bolt"), TOWER_CELL), nullptr);
    }
}

TEST_F(RoundTest, BuildingNeedsFreeCellAndGold) {
    Level level(view, line_setup());
    EXPECT_EQ(level.build_tower(tower("bolt"), Cell{8, 4}), nullptr);  // on the route
    // Two bolt towers at 50 each use up the starting 100, which leaves the next attempt on a free
    // cell to fail for lack of gold.
    EXPECT_NE(level.build_tower(tower("bolt"), Cell{3, 3}), nullptr);
    EXPECT_NE(level.build_tower(tower("bolt"), Cell{4, 3}), nullptr);
    EXPECT_EQ(level.build_tower(tower("bolt"), Cell{5, 3}), nullptr);  // 0 gold left
    EXPECT_EQ(level.towers.size(), 2u);
    level.economy.earn(40);
    EXPECT_TRUE(level.upgrade_tower(*level.towers[0]));
    EXPECT_EQ(level.towers[0]->level, 2);
    EXPECT_FALSE(level.upgrade_tower(*level.towers[0]));  // at its top level
}

TEST_F(RoundTest, SellingCreditsTheValueAndFreesTheCellRepairPaysFirst) {
    Level level(view, line_setup());
    TowerLogic* t = level.build_tower(tower("bolt"), TOWER_CELL);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(level.repair_tower(*t));  // not damaged
    level.damage_tower(*t, 50.0f, Vec2(8.5f, 5.0f), "melee");
    // Read while the tower is still damaged, to compare with what repair_tower() then takes.
    const int cost = t->repair_cost();
    EXPECT_GT(cost, 0);
    double before = level.economy.gold;
    EXPECT_TRUE(level.repair_tower(*t));
    // The whole price is taken when the repair starts, not spread over its duration.
    EXPECT_NEAR(before - level.economy.gold, cost, 1e-9);
    EXPECT_FALSE(level.repair_tower(*t));  // already repairing
    // The extra 0.1 second carries the run past the end of the repair despite step rounding.
    run(level, TowerLogic::REPAIR_TIME + 0.1f);
    EXPECT_FALSE(t->is_damaged());

    before = level.economy.gold;
    EXPECT_TRUE(level.sell_tower(*t));
    // Selling returns 70 % of the 50 paid, 35 gold; the earlier damage and the repair do not alter
    // the value.
    EXPECT_NEAR(level.economy.gold - before, 50.0 * 0.7, 1e-4);
    EXPECT_EQ(view.last("coin_popup")->a, 35.0f);
    EXPECT_TRUE(level.towers.empty());
    EXPECT_FALSE(level.grid->is_occupied(TOWER_CELL));
}

// ---- citadel ----

TEST_F(RoundTest, BlowsAtTheCitadelGoThroughItsShieldFirst) {
    Level level(view, line_setup("line", "shielded"));
    // The shield fills once it has been incomplete for its interval.
    run(level, 10.1f);
    ASSERT_FLOAT_EQ(level.citadel->shield(), 100.0f);
    EnemyLogic* brute = level.spawn(enemy("brute"), 5.0f);
    auto run_until = [&](auto done) {
        // The cap of 1000 steps, about 17 seconds, lets a condition that never comes true end in
        // failed checks instead of a hang.
        for (int i = 0; i < 1000 && !done(); ++i) level.update(Level::STEP);
    };
    // Blows of 40 take the shield from 100 to 60 and then 20, so a limit of 30 stops right after
    // the second one.
    run_until([&] { return level.citadel->shield() < 30.0f; });
    EXPECT_EQ(brute->state, EnemyLogic::ATTACKING);
    // Reaching the citadel is counted on arrival, whether or not a blow has cost hit points.
    // is_flawless() below depends on the lost hit points, not on this count.
    EXPECT_EQ(level.stats.reached, 1);
    // Two blows of 40 absorbed by the shield of 100: no hit points lost, the round still flawless.
    EXPECT_FLOAT_EQ(level.citadel->hp(), 1000.0f);
    EXPECT_NEAR(level.citadel->shield(), 20.0f, 1e-3);
    EXPECT_TRUE(level.is_flawless());
    EXPECT_EQ(view.count("citadel_alarm"), 0);
    run_until([&] { return level.citadel->hp() < 1000.0f; });
    // The third blow of 40 is split: the last 20 of shield absorb half, and the other 20 take the
    // citadel from 1000 to 980.
    EXPECT_NEAR(level.citadel->hp(), 980.0f, 1e-3);
    EXPECT_FALSE(level.is_flawless());
    EXPECT_TRUE(view.has("sound", "citadel_hit"));
    EXPECT_EQ(view.last("set_citadel_hp")->a, level.citadel->hp());
    EXPECT_EQ(level.last_attacker()->id, "brute");
}

TEST_F(RoundTest, CitadelBoltsStrikeMonstersInRangeFromTheCrystal) {
    // A screen whose citadel figure floats its crystal high above the centre.
    struct CrystalScreen : RecordingPresenter {
        // The ground's y becomes z in the view, and height is the middle component. The citadel at
        // (18, 5) therefore gives a crystal at (18, 11.2, 5).
        Vec3 crystal_position(Vec2 c) const override { return {c.x, 11.2f, c.y}; }
        // Notes the starting point, then passes the call on so that the normal recording still
        // happens.
        void bolt(Vec3 from, Vec3 to, std::optional<Color> color, float width) override {
            starts.push_back(from);
            RecordingPresenter::bolt(from, to, color, width);
        }
        std::vector<Vec3> starts;
    } screen;
    LevelSetup s = line_setup();
    // A citadel file that cannot be found is reported as a problem, but the level still starts
    // with a built-in one.
    s.citadel = "data/citadel/missing_citadel";  // the built-in citadel shoots
    Level level(screen, s);
    EXPECT_TRUE(problem_mentions("missing_citadel"));
    EnemyLogic* m = level.spawn(enemy("grunt"), 12.0f);
    level.update(Level::STEP);
    EXPECT_LT(m->hp, m->max_hp);
    EXPECT_EQ(screen.count("citadel_flashed"), 1);
    ASSERT_EQ(screen.starts.size(), 1u);
    EXPECT_EQ(screen.starts[0], Vec3(18.0f, 11.2f, 5.0f));
}

TEST_F(RoundTest, FullPowerBarBringsCrystalRainOnEveryMonsterInRange) {
    Level level(view, line_setup("line", "rainy"));
    auto grunt = enemy("grunt");
    EnemyLogic* near_a = level.spawn(grunt, 13.0f);
    EnemyLogic* near_b = level.spawn(grunt, 12.5f);
    EnemyLogic* far = level.spawn(grunt, 2.0f);
    // Stunned monsters keep their distances, so who is in range does not change during the step.
    for (EnemyLogic* m : {near_a, near_b, far}) m->stun_timer = 100.0f;
    // One step covers the volley, the full bar and both strikes of the rain.
    level.update(Level::STEP);
    EXPECT_TRUE(view.has("banner", "✦ Kristallregen! ✦"));
    // The volley's bolt (1) hits the nearest; the rain strikes twice for 7 each in range.
    EXPECT_NEAR(near_a->max_hp - near_a->hp, 1.0f + 14.0f, 1e-3);
    EXPECT_NEAR(near_b->max_hp - near_b->hp, 14.0f, 1e-3);
    EXPECT_FLOAT_EQ(far->hp, far->max_hp);
    EXPECT_EQ(view.last("set_citadel_info")->b, 0.0f);  // the bar emptied
}

// ---- frame order ----

TEST_F(RoundTest, MonsterReleasedThisFrameWalksAndCanBeShotInIt) {
    Level level(view, line_setup());
    ASSERT_NE(level.build_tower(tower("bolt"), Cell{3, 3}), nullptr);
    ASSERT_TRUE(level.start_next_wave());
    level.update(Level::STEP);
    ASSERT_EQ(level.enemies.size(), 1u);
    EXPECT_GT(level.enemies[0]->distance, 0.0f);
    EXPECT_EQ(view.count("projectile_added"), 1);
}

TEST_F(RoundTest, MonsterKilledByDamageOverTimeIsNotShotAtLater) {
    Level level(view, line_setup());
    TowerLogic* t = level.build_tower(tower("bolt"), TOWER_CELL);
    EnemyLogic* m = level.spawn(enemy("grunt"), 8.0f);
    m->hp = 0.5f;
    // 60 per second is 1 hit point per step, more than the 0.5 left, so the monster dies in the
    // monsters' step before the tower gets its turn. The cooldown of 0 below confirms that no shot
    // was spent.
    m->apply_dot("burn", 60.0f, 2.0f, Damage::MAGIC);
    level.update(Level::STEP);
    EXPECT_EQ(level.stats.killed, 1);
    EXPECT_EQ(view.count("projectile_added"), 0);
    EXPECT_EQ(t->cooldown(), 0.0f);
    // Damage over time does not flash the monster.
    EXPECT_EQ(view.count("monster_flashed"), 0);
}

TEST_F(RoundTest, DefeatEndsTheFrameAtTheMonsterStep) {
    Level level(view, line_setup());
    auto killer = std::make_shared<EnemyData>(*enemy("brute"));
    // Far above the citadel's hit points, so the first blow ends the round.
    killer->citadel_damage = 1.0e6f;
    killer->id = "grak";
    level.spawn(killer, 15.0f);
    size_t frame_start = 0;
    for (int i = 0; i < 200 && !level.is_over(); ++i) {
        // Remembers where each frame's calls begin. After the loop it marks the start of the
        // defeat frame, and the check below looks at that frame only.
        frame_start = view.calls.size();
        level.update(Level::STEP);
    }
    ASSERT_TRUE(level.is_over());
    EXPECT_FALSE(level.is_won());
    // Boss bar and citadel steps come after the monsters' step: the defeat frame reached neither.
    for (size_t i = frame_start; i < view.calls.size(); ++i) {
        EXPECT_NE(view.calls[i].what, "set_citadel_info");
        EXPECT_NE(view.calls[i].what, "show_boss");
    }
    const auto* defeat = view.last("show_defeat");
    ASSERT_NE(defeat, nullptr);
    EXPECT_EQ(defeat->text, "Gegen Bosse: viele Türme an eine Stelle des Weges bauen.");
    EXPECT_TRUE(view.has("sound", "defeat"));
    EXPECT_FALSE(Progress::has_won(1, 1));
    double t = level.game_time();
    // Once the round is over, update() must return without advancing the game time.
    level.update(Level::STEP);
    EXPECT_EQ(level.game_time(), t);
}

// ---- end of round ----

TEST_F(RoundTest, AllWavesBeatenWinsWithStarsBookedInTheStore) {
    Level level(view, line_setup());
    TowerLogic* t = level.build_tower(tower("bolt"), TOWER_CELL);
    level.economy.earn(40);
    level.upgrade_tower(*t);
    ASSERT_TRUE(level.start_next_wave());
    // Only the first wave is started by hand; the second starts by itself when its countdown runs
    // out. Two waves of three monsters give the 6 kills.
    run(level, 60.0f);
    ASSERT_TRUE(level.is_won());
    EXPECT_EQ(level.stars(), 3);
    EXPECT_EQ(level.stats.killed, 6);
    EXPECT_EQ(level.stats.reached, 0);
    EXPECT_EQ(view.last("show_victory")->a, 3.0f);
    EXPECT_EQ(view.last("show_victory")->text, "flawless");
    EXPECT_EQ(Progress::stars(1, 1, "normal"), 3);
    // Booked on disk, in this test's user-data folder.
    Progress::reload();
    // The check before reload() could be met from memory; this one needs the result to have been
    // written to disk.
    EXPECT_EQ(Progress::stars(1, 1, "normal"), 3);
    EXPECT_TRUE(view.has("sound", "victory"));
    EXPECT_EQ(view.count("show_rewards"), 1);
}

// A wave that releases nothing brings no death to trigger the end of the round, so the level must
// still notice that the runner has finished. Only the first wave's 3 kills are counted.
TEST_F(RoundTest, LastWaveWithoutAnyKnownMonsterStillEndsTheRound) {
    Level level(view, line_setup());
    TowerLogic* t = level.build_tower(tower("bolt"), TOWER_CELL);
    level.economy.earn(40);
    level.upgrade_tower(*t);
    // The last wave names only monsters the content no longer has.
    for (WaveGroup& g : level.waves->waves->waves.back().groups) g.enemy = nullptr;
    ASSERT_TRUE(level.start_next_wave());
    run(level, 60.0f);
    EXPECT_EQ(level.waves->state, WaveRunner::FINISHED);
    EXPECT_TRUE(level.is_won());
    EXPECT_EQ(level.stats.killed, 3);
}

// ---- waves and texts ----

TEST_F(RoundTest, WaveStartsAnnounceNewMonstersThenTheLastWave) {
    Level level(view, line_setup());
    level.start_next_wave();
    EXPECT_TRUE(view.has("banner", "Neu: 👹 Grunzer\nSchwach, aber viele."));
    EXPECT_EQ(view.last("set_wave")->a, 1.0f);
    EXPECT_EQ(view.last("set_wave_button")->text, "");
    run(level, 4.0f);  // all three released
    level.update(Level::STEP);
    EXPECT_EQ(view.last("set_wave_button")->text, "⏩ Welle 2  (3 s)");
    // Outlasts the 3 second countdown on the button, so wave 2 starts without a call to
    // start_next_wave().
    run(level, 3.1f);
    EXPECT_TRUE(view.has("banner", "Letzte Welle!"));
    EXPECT_EQ(level.waves->current, 2);
}

TEST_F(RoundTest, BossBarShowsTheHighestRankAndHidesWithoutBoss) {
    Level level(view, line_setup());
    EnemyLogic* boss = level.spawn(enemy("boss"), 1.0f);
    // Stands at the same distance as the boss, so only rank can decide whose name the bar shows.
    level.spawn(enemy("grunt"), 1.0f);
    EXPECT_TRUE(view.has("music", "boss"));
    level.update(Level::STEP);
    ASSERT_NE(view.last("show_boss"), nullptr);
    EXPECT_EQ(view.last("show_boss")->text, "Großer Klotz");
    level.hit_enemy(*boss, 250.0f, Damage::PHYSICAL);
    level.update(Level::STEP);
    // The bar receives the remaining share, not hit points: this hit leaves about half.
    EXPECT_NEAR(view.last("show_boss")->a, 0.5f, 0.01f);
    level.hit_enemy(*boss, 1000.0f, Damage::PHYSICAL);
    level.update(Level::STEP);
    EXPECT_EQ(view.count("hide_boss"), 1);
    EXPECT_TRUE(view.has("offer_story", "map1_boss"));
}

// ---- determinism ----

TEST_F(RoundTest, SameSeedPlaysTheSameRoundAndAnotherSeedDiffers) {
    // Plays 600 steps, 10 seconds, and returns one long trace. Each step adds a value per living
    // monster, mixing its random sideways offset with its hit points, and then the gold. A
    // difference in spawning, damage, deaths or income therefore shows up in the values or the
    // length.
    auto play = [&](uint64_t seed) {
        // Reloads the content, so nothing a previous round changed in it can influence the next.
        fresh_content();
        NullPresenter quiet;
        LevelSetup s = line_setup();
        s.seed = seed;
        Level level(quiet, s);
        level.build_tower(tower("bolt"), TOWER_CELL);
        level.start_next_wave();
        std::vector<float> trace;
        for (int i = 0; i < 600; ++i) {
            level.update(Level::STEP);
            for (const EnemyLogic* m : level.enemies) trace.push_back(m->lateral + m->hp);
            trace.push_back(static_cast<float>(level.economy.gold));
        }
        return trace;
    };
    // Compares the floats exactly on purpose: rounds with equal seeds must match bit for bit, not
    // just closely.
    EXPECT_EQ(play(11), play(11));
    EXPECT_NE(play(11), play(12));
}

TEST_F(RoundTest, FasterSpeedRunsMoreStepsPerFrame) {
    Level level(view, line_setup());
    level.speed = 3;
    level.advance_frame();
    // A frame runs as many steps as the speed says, and the step length stays the same. Game speed
    // therefore never changes the size of a simulation step.
    EXPECT_NEAR(level.game_time(), 3.0 * Level::STEP, 1e-6);
    level.speed = 9;  // limited to 3
    level.advance_frame();
    EXPECT_NEAR(level.game_time(), 6.0 * Level::STEP, 1e-6);
    // A 30 fps frame at speed 1 is two steps; half a step waits for the next frame.
    level.speed = 1;
    level.advance(2.0f * Level::STEP);
    level.advance(0.5f * Level::STEP);
    // 6 steps so far plus 2 make 8. The half step is kept but not yet simulated, and the next half
    // completes step 9.
    EXPECT_NEAR(level.game_time(), 8.0 * Level::STEP, 1e-6);
    level.advance(0.5f * Level::STEP);
    EXPECT_NEAR(level.game_time(), 9.0 * Level::STEP, 1e-6);
    // 10 seconds would be 600 steps; the cap keeps a single call from running them all.
    level.advance(10.0f);  // a stall runs a bounded number of steps
    EXPECT_NEAR(level.game_time(), (9.0 + Level::MAX_STEPS_PER_FRAME) * Level::STEP, 1e-5);
}

}  // namespace eld::test
