// Fusing towers through the round, its refusals, its replay and save; what each tower did this round.
#include <gtest/gtest.h>

#include <string>

#include "src/level/replay_player.h"
#include "src/level/round_save.h"
#include "tests/level/round_fixture.h"

using namespace eld;
using namespace eld::test;

namespace {

// Rich enough from the start to raise and fuse towers, so that a replay needs no gold from outside.
LevelSetup fusion_setup() {
    LevelSetup s = line_setup("line_rich");
    s.towers = {"data/towers/archer", "data/towers/cannon", "data/towers/frost"};
    return s;
}

std::shared_ptr<TowerData> base(const std::string& id) { return engine::load_record<TowerData>("data/towers/" + id); }

// Builds a tower and pays for its upgrades one by one. The round must hold enough gold for all of
// them, because the loop ends only at the top level. A refused build skips the loop and returns
// null, which the callers check.
TowerLogic* build_top(Level& level, const std::string& id, Cell cell) {
    TowerLogic* t = level.build_tower(base(id), cell);
    EXPECT_NE(t, nullptr) << id;
    while (t && !t->is_max_level()) EXPECT_TRUE(level.upgrade_tower(*t));
    return t;
}

class FusionRound : public RoundTest {};

}  // namespace

TEST_F(FusionRound, TwoNeighbouringTopTowersBecomeOneInTheKeptPlace) {
    Level level(view, fusion_setup());
    TowerLogic* archer = build_top(level, "archer", {8, 3});
    // One column and one row from the archer: a diagonal neighbour counts as a neighbour. The
    // frost tower stands four columns off.
    TowerLogic* cannon = build_top(level, "cannon", {9, 2});
    TowerLogic* far = build_top(level, "frost", {12, 3});
    ASSERT_TRUE(archer && cannon && far);
    // Added up before the fusion, which takes both old towers out of the round.
    const float paid = archer->invested + cannon->invested;

    auto options = level.fusion_options(*archer);
    ASSERT_EQ(options.size(), 1u) << "the frost tower is not a neighbour";
    const FusionOption& o = options[0];
    EXPECT_EQ(o.partner, cannon);
    ASSERT_TRUE(o.result);
    EXPECT_EQ(o.result->id, "sprengpfeil");
    EXPECT_EQ(o.label, o.result->display_name);
    EXPECT_EQ(o.cost, 300);
    EXPECT_TRUE(o.ok) << o.reason;

    const double gold = level.economy.gold;
    view.clear();
    // Starts with old text to show that a successful fusion empties the reason rather than leaving
    // it untouched.
    std::string reason = "old";
    TowerLogic* fused = level.fuse_towers(*archer, *cannon, &reason);
    ASSERT_NE(fused, nullptr);
    EXPECT_EQ(reason, "");
    EXPECT_DOUBLE_EQ(level.economy.gold, gold - 300.0);
    ASSERT_EQ(level.towers.size(), 2u);
    // The list was archer, cannon, frost. The fused tower takes index 0, the cannon's entry goes,
    // and the frost tower moves from 2 to 1.
    EXPECT_EQ(level.towers[0].get(), fused) << "in the kept tower's place";
    EXPECT_EQ(level.towers[1].get(), far);
    EXPECT_EQ(fused->cell, Cell(8, 3));
    EXPECT_EQ(fused->data->path, "data/fusions/sprengpfeil");
    EXPECT_EQ(fused->level, 1);
    // Carries over what both towers had cost, plus the 300 for the fusion.
    EXPECT_FLOAT_EQ(fused->invested, paid + 300.0f);
    EXPECT_FALSE(level.grid->is_buildable({8, 3}));
    EXPECT_TRUE(level.grid->is_buildable({9, 2})) << "the partner's cell is free again";
    // The view was cleared just before fusing, so these counts hold the fusion alone: two towers
    // leave and one new one arrives.
    EXPECT_EQ(view.count("tower_removed"), 2);
    EXPECT_EQ(view.count("tower_added"), 1);
    const ReplayAction& last = level.recording().actions.back();
    EXPECT_EQ(last.kind, ReplayAction::FUSE);
    // The action names towers by their place in the list before the fusion: the kept archer was 0
    // and the cannon 1.
    EXPECT_EQ(last.tower, 0);
    EXPECT_EQ(last.value, 1);

    // A fusion tower fuses no more.
    EXPECT_TRUE(level.fusion_options(*fused).empty());
    // Stands right beside the fused tower at (8, 3) and three columns from the other frost tower,
    // so only the fused one could be a partner.
    TowerLogic* next = build_top(level, "frost", {9, 3});
    ASSERT_NE(next, nullptr);
    auto from_frost = level.fusion_options(*next);
    ASSERT_EQ(from_frost.size(), 0u) << "its only neighbour is the fusion tower";
    EXPECT_EQ(level.fuse_towers(*next, *fused, &reason), nullptr);
    EXPECT_NE(reason.find("Grundtürme"), std::string::npos) << reason;
}

TEST_F(FusionRound, RefusalsSpendNothingAndKeepBothTowers) {
    Level level(view, fusion_setup());
    level.economy.earn(20000);
    TowerLogic* archer = build_top(level, "archer", {8, 3});
    TowerLogic* low = level.build_tower(base("cannon"), {9, 3});
    // Columns 9 and 10 lie between this tower and the archer, so it is at its top level but no
    // neighbour. Each case thus breaks just one condition.
    TowerLogic* apart = build_top(level, "frost", {11, 3});
    ASSERT_TRUE(archer && low && apart);
    struct Case {
        const char* name;
        TowerLogic* other;
        double gold;
        const char* reason;
    };
    const Case cases[] = {
        {"a partner below its top level", low, 20000.0, "Stufe 5"},
        {"two cells apart", apart, 20000.0, "benachbarte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Plenty of gold in each case, so the refusal can only come from the level or the
        // distance.
        level.economy.gold = c.gold;
        const size_t actions = level.recording().actions.size();
        std::string reason;
        EXPECT_EQ(level.fuse_towers(*archer, *c.other, &reason), nullptr);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_DOUBLE_EQ(level.economy.gold, c.gold);
        EXPECT_EQ(level.towers.size(), 3u);
        EXPECT_EQ(level.recording().actions.size(), actions) << "a refused fusion is no input";
    }
    // Without the gold: the option says so before, the fusion refuses after.
    while (!low->is_max_level()) ASSERT_TRUE(level.upgrade_tower(*low));
    // One short of the 300 it costs. Set after the upgrades, which need gold of their own.
    level.economy.gold = 299.0;
    auto options = level.fusion_options(*archer);
    // The cannon, now at its top level, is offered even though it cannot be paid for; ok and
    // reason carry the refusal.
    ASSERT_EQ(options.size(), 1u);
    EXPECT_FALSE(options[0].ok);
    EXPECT_NE(options[0].reason.find("Nicht genug Gold (300"), std::string::npos) << options[0].reason;
    std::string reason;
    EXPECT_EQ(level.fuse_towers(*archer, *low, &reason), nullptr);
    EXPECT_EQ(reason, options[0].reason);
    EXPECT_DOUBLE_EQ(level.economy.gold, 299.0);
    EXPECT_EQ(level.towers.size(), 3u);
    // The partner's cell must stay taken, since a refused fusion leaves the cannon standing.
    EXPECT_FALSE(level.grid->is_buildable({9, 3}));
    EXPECT_EQ(level.fuse_towers(*archer, *archer, &reason), nullptr) << "a tower with itself";
}

TEST_F(FusionRound, AFusedRoundReplaysAndItsFusionTowerComesBackFromTheSave) {
    // Declared outside the block so that the recording outlives the round it was taken from.
    Replay recorded;
    {
        Level level(view, fusion_setup());
        // Two towers of the same kind fuse into a master tower, unlike the archer and cannon
        // above.
        TowerLogic* a = build_top(level, "frost", {8, 3});
        TowerLogic* b = build_top(level, "frost", {8, 2});
        ASSERT_TRUE(a && b);
        TowerLogic* master = level.fuse_towers(*a, *b);
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(master->data->tier, TowerData::MASTER);
        ASSERT_TRUE(level.upgrade_tower(*master));
        ASSERT_TRUE(level.start_next_wave());
        // The save is there once the wave has started, so it holds the master tower with its
        // upgrade already made.
        ASSERT_TRUE(RoundSave::has_save());
        for (int i = 0; i < 600 && !level.is_over(); ++i) level.update(Level::STEP);
        recorded = level.replay();
    }
    {
        LevelSetup s = fusion_setup();
        s.resume = true;
        Level resumed(view, s);
        ASSERT_TRUE(resumed.resumed()) << resumed.resume_refusal();
        // One tower, not two: the save brings back the result of the fusion and not its parts.
        ASSERT_EQ(resumed.towers.size(), 1u);
        EXPECT_EQ(resumed.towers[0]->data->path, "data/fusions/gletscher");
        EXPECT_EQ(resumed.towers[0]->level, 2);
        EXPECT_EQ(resumed.towers[0]->cell, Cell(8, 3));
    }
    std::string problem;
    // The recording goes through its text form and back, so the fusion must survive writing and
    // parsing too.
    auto read = Replay::parse(recorded.to_text(), "round.replay", problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_NE(recorded.to_text().find(" fuse 0 1"), std::string::npos);
    ReplayPlayer player(*read, "round.replay");
    auto setup = player.prepare("", problem);
    ASSERT_TRUE(setup) << problem;
    Level level(view, *setup);
    // Inputs are handed in before the end is tested, so those due at the last step are still
    // played. The recording stops after at most 600 steps, so the replay may end while the round
    // is still running; finish then gives the final verdict.
    for (;;) {
        ASSERT_TRUE(player.before_step(level, problem)) << problem;
        if (player.at_end(level) || level.is_over()) break;
        level.update(Level::STEP);
        ASSERT_TRUE(player.after_step(level, problem)) << problem;
    }
    EXPECT_TRUE(player.finish(level, problem)) << problem;
}

TEST_F(FusionRound, EachTowerCountsWhatItsHitsTookAndKilled) {
    Level level(view, line_setup());
    level.economy.earn(2000);
    TowerLogic* a = level.build_tower(tower("bolt"), {6, 3});
    TowerLogic* b = level.build_tower(tower("bolt"), {12, 3});
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(level.start_next_wave());
    for (int i = 0; i < 60 * 120 && !level.is_over(); ++i) level.update(Level::STEP);
    ASSERT_TRUE(level.is_won());
    EXPECT_GT(a->round_damage, 0.0f);
    EXPECT_GT(a->round_kills + b->round_kills, 0);
    // The two towers together may have fewer kills than the round counted but never more, as could
    // happen if one death were credited to both.
    EXPECT_LE(a->round_kills + b->round_kills, level.stats.killed);
    auto lines = level.tower_summary();
    ASSERT_EQ(lines.size(), 2u);
    const TowerLogic* best = a->round_damage >= b->round_damage ? a : b;
    // The summary puts the tower with the most damage first and cuts the number down to whole
    // points: 123.9 reads "123 Schaden".
    EXPECT_NE(lines[0].find(std::to_string(static_cast<int>(best->round_damage)) + " Schaden"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(std::to_string(best->round_kills) + " besiegt"), std::string::npos) << lines[0];
    EXPECT_EQ(view.count("show_tower_summary"), 1);
}

TEST_F(FusionRound, ASoldTowerKeepsItsLineInTheSummary) {
    Level level(view, line_setup());
    level.economy.earn(2000);
    TowerLogic* a = level.build_tower(tower("bolt"), {6, 3});
    TowerLogic* b = level.build_tower(tower("bolt"), {12, 3});
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(level.start_next_wave());
    // Runs until the tower has done real damage, so its line can be told from that of a tower that
    // never hit.
    for (int i = 0; i < 60 * 120 && a->round_damage < 100.0f; ++i) level.update(Level::STEP);
    ASSERT_GE(a->round_damage, 100.0f);
    // Written down before the sale, because the tower must not be read once it is sold.
    const std::string sold_damage = std::to_string(static_cast<int>(a->round_damage)) + " Schaden";
    ASSERT_TRUE(level.sell_tower(*a));
    const auto lines = level.tower_summary();
    ASSERT_EQ(lines.size(), 2u);
    // Lines are ordered by damage, and either tower may lead at this moment, so both are searched.
    EXPECT_TRUE(lines[0].find(sold_damage) != std::string::npos || lines[1].find(sold_damage) != std::string::npos)
        << sold_damage << " in\n"
        << lines[0] << "\n"
        << lines[1];
}
