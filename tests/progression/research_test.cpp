/*
 * Drives research through its public calls: a start takes runes and puts a timed record into one
 * of two slots, an update books the finished level, and undo, gems, a video or a reset change that
 * course. The state lives in Progress under "research", "research_spent" and "research_active", so
 * tests also write there directly to set up levels or broken records. Time moves only through
 * set_time, which makes waiting for minutes or days instant. The last test loads the installed
 * tree in place of the fixture's content and has to drop it again when done.
 */
#include "src/progression/research.h"

#include <cmath>

#include "engine/core/translation.h"
#include "tests/progression/progression_fixture.h"

namespace eld {
namespace {

using engine::CfgValue;
// Seconds since 1970 at which the clock stands when a test begins: "quick", started before any
// set_time, has 1 s of its 420 s left at T0 + 419.
constexpr int64_t T0 = 1'800'000'000;
constexpr int64_t DAY = 86400;

// Both helpers write to the store past the research rules, so a test reaches a state without
// paying or waiting for it.
class ResearchTest : public test::ProgressionTest {
protected:
    // Adds the difference to the present balance, which may be negative: with 7 runes held,
    // runes(100) adds 93 and runes(0) takes 7 away.
    static void runes(int n) { Progress::add_runes(n - Progress::runes()); }
    // Checks no cost, requirement or maximum, which is what lets a test store a level of 50 for a
    // line that ends at 1.
    static void level(const char* id, int lv) { Progress::set_value("research", id, lv); }
};

TEST_F(ResearchTest, CostsAndDurationsOfTheDefaultLine) {
    const ResearchData* d = Research::entry("basic");
    ASSERT_NE(d, nullptr);
    // The steps match 3 × 1.15^l rounded to the nearest whole rune: l = 3 gives 4.56, so 5, and l
    // = 19 gives 42.7, so 43. The sum below catches a change in the rounding of any single step.
    const int expected[20] = {3, 3, 4, 5, 5, 6, 7, 8, 9, 11, 12, 14, 16, 18, 21, 24, 28, 32, 37, 43};
    int sum = 0;
    for (int l = 0; l < 20; ++l) {
        EXPECT_EQ(d->cost(l), expected[l]) << "level " << l;
        sum += d->cost(l);
    }
    EXPECT_EQ(sum, 306);
    EXPECT_NEAR(d->seconds(0), 300.0, 1e-6);
    // Durations grow by a constant factor from 300 s at level 0 to 300 × 576 = 172800 s, two days,
    // at level 19. The exponent is l / 19 because twenty levels have nineteen steps between them.
    EXPECT_NEAR(d->seconds(10), 300.0 * std::pow(576.0, 10.0 / 19.0), 1e-6);
    EXPECT_NEAR(d->seconds(19), 2880.0 * 60.0, 1e-6);
    EXPECT_NEAR(Research::entry("quick")->seconds(0), 7 * 60.0, 1e-9);
}

TEST_F(ResearchTest, BonusTexts) {
    ResearchData d;
    struct Row {
        double per_level;
        int level;
        const char* text;
    };
    // The text shows the total of per_level × level, with a decimal only where one is needed: 0.05
    // × 3 is "+15 %", 0.025 × 3 is "+7,5 %". A total of zero still gets its plus sign, while a
    // per_level of zero has no percentage to show and falls back to the level number.
    for (Row r : {Row{0.05, 3, "+15 %"}, Row{0.025, 3, "+7,5 %"}, Row{-0.02, 3, "-6 %"}, Row{0.05, 0, "+0 %"},
                  Row{-0.015, 1, "-1,5 %"}, Row{0.0, 4, "Stufe 4"}}) {
        d.per_level = r.per_level;
        EXPECT_EQ(d.bonus_text(r.level), r.text) << r.per_level << " × " << r.level;
    }
    // An entry that unlocks something shows its state instead of a number; per_level is still 0
    // from the last row, yet "Stufe" no longer appears.
    d.unlocks = "data/towers/poison";
    EXPECT_EQ(d.bonus_text(0), "gesperrt");
    EXPECT_EQ(d.bonus_text(1), "frei");
}

TEST_F(ResearchTest, BonusTextsTakeTheLanguagesDecimalMark) {
    // The second mark is the decimal one, as "+7.5%" shows. The percent sign's spacing comes from
    // the translated pattern "%s%%", not from the formatting code.
    engine::Translation::set_table({{"Stufe %d", "Level %d"}, {"%s %%", "%s%%"}}, ',', '.');
    ResearchData d;
    struct Row {
        double per_level;
        int level;
        const char* text;
    };
    for (Row r : {Row{0.025, 3, "+7.5%"}, Row{-0.015, 1, "-1.5%"}, Row{0.05, 3, "+15%"}, Row{0.0, 4, "Level 4"}}) {
        d.per_level = r.per_level;
        EXPECT_EQ(d.bonus_text(r.level), r.text) << r.per_level << " × " << r.level;
    }
    // The table outlives the test, so it is taken out again; the other tests here compare with the
    // German texts. The checks above are EXPECT, which lets a mismatch still reach this line.
    engine::Translation::take_table();
}

// Several reasons can hold at once and the first in a fixed order is reported. With no runes,
// "advanced" names its missing requirement and not the runes, so the requirement is looked at
// earlier.
TEST_F(ResearchTest, BlockReasonsInTheirOrder) {
    runes(0);
    EXPECT_EQ(Research::block_reason("nothing_like_it"), "Unbekannt");
    EXPECT_EQ(Research::block_reason("advanced"), "Erst Grundlagen erforschen");
    EXPECT_EQ(Research::block_reason("basic"), "Zu wenig Runen");
    runes(100);
    EXPECT_TRUE(Research::start("basic"));
    EXPECT_EQ(Research::block_reason("basic"), "Wird gerade erforscht");
    EXPECT_TRUE(Research::start("quick"));
    // "basic" and "quick" fill both slots. The refused start after this must cost nothing, hence
    // 100 - 3 - 2 = 95 runes.
    EXPECT_EQ(Research::block_reason("rune_bonus"), "Forschungsplatz belegt");
    EXPECT_FALSE(Research::start("rune_bonus"));
    EXPECT_EQ(Progress::runes(), 100 - 3 - 2);
    // "quick" is still in its slot here, and the slots are full, so the answer shows that a
    // reached maximum outranks both of those reasons.
    level("quick", 1);
    EXPECT_EQ(Research::block_reason("quick"), "Fertig erforscht");
}

TEST_F(ResearchTest, AStartedLevelIsBookedWhenItsTimeIsUp) {
    runes(10);
    ASSERT_TRUE(Research::start("quick"));
    // A copy taken from the list, so it keeps its start and end whatever the later calls do to the
    // stored record.
    auto rec = Research::active().at(0);
    EXPECT_EQ(rec.end - rec.start, 420.0);
    set_time(T0 + 419);
    EXPECT_TRUE(Research::update().empty());
    EXPECT_NEAR(Research::remaining(Research::active().at(0)), 1.0, 1e-9);
    set_time(T0 + 420);
    // Reading a level books nothing; the next update does, and it survives a restart.
    EXPECT_EQ(Research::level("quick"), 0);
    // has_unseen does the booking here, as no update() is called after the clock reaches 420. The
    // end itself counts as finished: 419 s books nothing, 420 s does.
    EXPECT_TRUE(Research::has_unseen());
    // Throws away the state in memory and reads the saved one, so the level, the 2 runes spent and
    // the unseen mark below must have reached the disk.
    Progress::reload();
    EXPECT_EQ(Research::level("quick"), 1);
    EXPECT_EQ(Research::spent("quick"), 2.0);
    EXPECT_TRUE(Research::active().empty());
    EXPECT_EQ(Research::unseen(), std::vector<std::string>{"quick"});
    Research::mark_seen();
    EXPECT_FALSE(Research::has_unseen());
}

// The limit is inclusive: 60 s after the start undo still works, 61 s after it does not. A slot
// that holds nothing is refused. The first undo brings 7 runes back to 10; the refused one leaves
// the second start paid, at 7.
TEST_F(ResearchTest, UndoWithinTheMinuteRefundsInFull) {
    runes(10);
    ASSERT_TRUE(Research::start("basic"));
    set_time(T0 + 60);
    EXPECT_TRUE(Research::can_undo(Research::active().at(0)));
    EXPECT_FALSE(Research::undo(1));
    EXPECT_TRUE(Research::undo(0));
    EXPECT_EQ(Progress::runes(), 10);
    EXPECT_TRUE(Research::active().empty());
    ASSERT_TRUE(Research::start("basic"));
    set_time(T0 + 60 + 61);
    EXPECT_FALSE(Research::undo(0));
    EXPECT_EQ(Progress::runes(), 7);
}

TEST_F(ResearchTest, FinishingWithGemsCostsOneGemPerStartedTenMinutes) {
    runes(100);
    ASSERT_TRUE(Research::start("basic"));  // 300 s
    ResearchRecord r = Research::active().at(0);
    struct Row {
        double left;
        int gems;
    };
    // The price is the time left divided by 600 s, rounded up, and at least 1: 600 s costs 1, 601
    // s costs 2, and a time already over costs 1. Only the copy r is changed, so the stored
    // research keeps its 300 s.
    for (Row row : {Row{0, 1}, Row{-50, 1}, Row{1, 1}, Row{600, 1}, Row{601, 2}, Row{3600, 6}}) {
        r.end = Research::now() + row.left;
        EXPECT_EQ(Research::gem_cost(r), row.gems) << row.left << " s left";
    }
    EXPECT_FALSE(Research::finish_with_gems(0));  // no gems
    EXPECT_EQ(Research::active().size(), 1u);
    Progress::add_gems(1);
    // A slot that does not exist must leave the gem alone; otherwise the next call could not pay
    // its price of 1.
    EXPECT_FALSE(Research::finish_with_gems(5));
    EXPECT_TRUE(Research::finish_with_gems(0));
    EXPECT_EQ(Progress::gems(), 0);
    EXPECT_EQ(Research::level("basic"), 1);
    EXPECT_TRUE(Research::active().empty());
}

TEST_F(ResearchTest, TheVideoTakesHalfAnHourOff) {
    runes(100);
    // At this level the run is far longer than the 1800 s taken off, so the full half hour shows
    // in the difference.
    level("basic", 12);  // 300 × 576^(12/19) s, about 2.9 h
    ASSERT_TRUE(Research::start("basic"));
    double before = Research::remaining(Research::active().at(0));
    Research::speed_up_video(0);
    EXPECT_NEAR(Research::remaining(Research::active().at(0)), before - 1800.0, 1e-6);
    Research::speed_up_video(3);  // no such slot: nothing happens
    level("quick", 0);
    ASSERT_TRUE(Research::start("quick"));  // 7 minutes: one video finishes it
    // The 420 s run falls below zero, and speed_up_video books it itself: reading a level books
    // nothing, yet the level is 1 without an update. "basic" stays in its slot.
    Research::speed_up_video(1);
    EXPECT_EQ(Research::level("quick"), 1);
    EXPECT_EQ(Research::active().size(), 1u);
}

TEST_F(ResearchTest, ResetIsBlockedByDependentsAndRefundsSixtyPercent) {
    EXPECT_EQ(Research::reset_block_reason("basic"), "Noch nicht erforscht");
    level("basic", 3);
    // The refund is worked out from the runes recorded as spent, not from the level, so both have
    // to be stored.
    Progress::set_value("research_spent", "basic", 43.0);
    level("advanced", 1);
    EXPECT_EQ(Research::reset_block_reason("basic"), "Aufbau baut darauf auf");
    EXPECT_FALSE(Research::reset("basic"));
    level("advanced", 0);
    runes(100);
    // A dependent blocks the reset while it is merely running, too. Its requirement is met by the
    // stored level 3 of "basic", and the undo below frees the slot again.
    ASSERT_TRUE(Research::start("advanced"));
    EXPECT_EQ(Research::reset_block_reason("basic"), "Aufbau baut darauf auf");
    ASSERT_TRUE(Research::undo(0));
    ASSERT_TRUE(Research::start("basic"));
    EXPECT_EQ(Research::reset_block_reason("basic"), "Läuft gerade");
    ASSERT_TRUE(Research::undo(0));
    runes(0);
    // 60 % of 43 is 25.8, cut down to 25. The undone start of "basic" left no trace in the runes
    // spent, or the refund would be higher.
    EXPECT_EQ(Research::reset_refund("basic"), 25);
    EXPECT_TRUE(Research::reset("basic"));
    EXPECT_EQ(Progress::runes(), 25);
    EXPECT_EQ(Research::level("basic"), 0);
    EXPECT_EQ(Research::spent("basic"), 0.0);
}

TEST_F(ResearchTest, ClockJumpsNeverGiveNegativeTimesOrLevelsAboveTheMaximum) {
    runes(100);
    ASSERT_TRUE(Research::start("basic"));
    ASSERT_TRUE(Research::start("quick"));
    // Back by three days: the levels keep their own durations instead of waiting three days more.
    set_time(T0 - 3 * DAY);
    // With the clock behind a record's start, the start is pulled back to now and the end with it.
    // Without that, "basic" would show three days plus 300 s remaining.
    for (const auto& r : Research::active()) {
        EXPECT_GE(Research::now() - r.start, 0.0);
        EXPECT_LE(Research::remaining(r), Research::entry(r.id)->seconds(0) + 1e-9);
    }
    // Forward by days: both are booked once, at most to their maximum.
    set_time(T0 + 5 * DAY);
    // Five days cover both durations many times over, yet each record yields one level. The empty
    // second update and the 95 runes show that nothing is booked, charged or refunded again.
    EXPECT_EQ(Research::update().size(), 2u);
    EXPECT_EQ(Research::level("quick"), 1);
    EXPECT_TRUE(Research::update().empty());
    EXPECT_EQ(Progress::runes(), 95);
    // A doubled record from an older save cannot push a level past the maximum.
    CfgValue::Record rec{{"id", "quick"}, {"start", 0.0}, {"end", 1.0}, {"cost", 2.0}};
    // The same finished record twice would add two levels to a line whose maximum is 1.
    Progress::set_value("research_active", "list", CfgValue::List{rec, rec});
    Research::update();
    EXPECT_EQ(Research::level("quick"), 1);
    // The maximum also holds on reading: the store has 50, level() answers 1.
    level("quick", 50);
    EXPECT_EQ(Research::level("quick"), 1);
    EXPECT_TRUE(Research::is_maxed("quick"));
}

// Writes numbers of absurd size, and values that are no number, straight into the store and checks
// what comes out in prices, refunds and times. The ranges must be applied before any cast to an
// integer, since converting a double that does not fit is undefined in C++.
TEST_F(ResearchTest, HostileStoredNumbersStayInTheirRanges) {
    // A record's cost is at most the dearest step any research can cost; its start lies between
    // 1970 and the year 5000, its end at most 366 days after it; runes spent at most the wallet's bound.
    constexpr int64_t DEAREST_STEP = 1'000'000'000;
    constexpr double LONGEST = 366.0 * DAY;
    constexpr int64_t WALLET = 1'000'000'000'000'000;
    const double nan = std::nan("");
    auto record = [](double start, double end, double cost) {
        return CfgValue::Record{{"id", "basic"}, {"start", start}, {"end", end}, {"cost", cost}};
    };
    struct Row {
        const char* name;
        CfgValue::Record stored;
        double cost;
        double duration;
    };
    const Row rows[] = {
        {"huge cost", record(double(T0), double(T0 + 100), 1e300), double(DEAREST_STEP), 100.0},
        {"negative cost", record(double(T0), double(T0 + 100), -1e300), 0.0, 100.0},
        {"cost not a number", record(double(T0), double(T0 + 100), nan), 0.0, 100.0},
        {"end ages away", record(double(T0), 1e300, 3.0), 3.0, LONGEST},
        // A start that no clock could give is taken as now.
        {"start ages ago", record(-1e300, double(T0 + 100), 3.0), 3.0, 100.0},
        {"start ages ahead", record(1e300, 1e300, 3.0), 3.0, LONGEST},
        {"start not a number", record(nan, double(T0 + 100), 3.0), 3.0, 100.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Starts from an empty wallet, so that after the undo the balance equals the refunded cost
        // alone.
        runes(0);
        Progress::set_value("research_active", "list", CfgValue::List{r.stored});
        auto active = Research::active();
        ASSERT_EQ(active.size(), 1u);
        EXPECT_EQ(active[0].cost, r.cost);
        EXPECT_DOUBLE_EQ(active[0].end - active[0].start, r.duration);
        // Even the longest duration gives a modest price: 366 days are 31,622,400 s, so 52,704
        // gems.
        EXPECT_EQ(Research::gem_cost(active[0]), int(std::ceil(Research::remaining(active[0]) / 600.0)));
        EXPECT_LE(Research::gem_cost(active[0]), int(std::ceil(LONGEST / 600.0)));
        // What was read into range is kept so: a start taken as now stays where it was put.
        set_time(T0 + 10);
        // If the start were set to now at each reading, it would move to T0 + 10 here, and a
        // broken record would stay undoable and unfinished for good.
        EXPECT_EQ(Research::active().at(0).start, active[0].start);
        // Back at T0 the undo is within its minute, and the next row finds the clock its numbers
        // are built on.
        set_time(T0);
        ASSERT_TRUE(Research::undo(0));
        EXPECT_EQ(Progress::runes(), int64_t(r.cost));
    }
    // Runes spent: a huge value refunds 60 % of the bound, a broken one nothing.
    level("basic", 1);
    Progress::set_value("research_active", "list", CfgValue::List{});
    // The bound is 10^15 runes, so the two huge values refund 6 × 10^14. Dividing before
    // multiplying keeps the expected value in exact integers.
    for (const auto& [stored, refund] :
         std::vector<std::pair<CfgValue, int64_t>>{{1e300, WALLET / 10 * 6},
                                                   {CfgValue(int64_t(9223372036854775807)), WALLET / 10 * 6},
                                                   {-1e300, 0},
                                                   {nan, 0}}) {
        Progress::set_value("research_spent", "basic", stored);
        EXPECT_EQ(Research::reset_refund("basic"), refund);
    }
    runes(0);
    // The last row left a value that is no number as the runes spent; the reset still goes through
    // and pays nothing.
    ASSERT_TRUE(Research::reset("basic"));
    EXPECT_EQ(Progress::runes(), 0);
}

TEST_F(ResearchTest, StoredResearchThatLeftTheTreeIsIgnoredAndKept) {
    CfgValue::Record gone{{"id", "old_line"}, {"start", double(T0)}, {"end", double(T0 + 10)}, {"cost", 5.0}};
    CfgValue::Record broken{{"start", "yesterday"}};
    // Three kinds of leftover: a well-formed record of an unknown id, one without an id and with
    // text as its start, and an entry that is no record at all.
    Progress::set_value("research_active", "list", CfgValue::List{gone, broken, 17});
    level("old_line", 9);
    EXPECT_EQ(Research::level("old_line"), 0);
    EXPECT_EQ(Research::bonus("old_line"), 0.0);
    EXPECT_TRUE(Research::active().empty());
    runes(100);
    EXPECT_TRUE(Research::start("basic"));
    EXPECT_TRUE(Research::start("quick"));  // the old record takes no slot
    set_time(T0 + DAY);
    EXPECT_EQ(Research::update().size(), 2u);
    // Still in the file, should a later content pack bring the line back.
    auto stored = Progress::get_value("research_active", "list");
    ASSERT_NE(stored.as_list(), nullptr);
    // Starting and booking rewrote the list, and only the record with an id was carried over; the
    // one without an id and the bare 17 are gone.
    ASSERT_EQ(stored.as_list()->size(), 1u);
    EXPECT_EQ(stored.as_list()->at(0).field("id").as_text(), "old_line");
}

TEST_F(ResearchTest, TowerMultiplierAveragesTheRecipeKinds) {
    // tower_mult works on any type with these members, so no full tower definition is needed here.
    struct Tower {
        std::string id;
        int kind = 0, tier = 0;
        std::vector<int> recipe;
    };
    level("archer_damage", 2);  // +20 %
    level("frost_damage", 1);   // +30 %
    EXPECT_NEAR(Research::tower_mult(Tower{"archer", 0, 0, {}}, "damage"), 1.2, 1e-9);
    // The recipe lists tower kinds, 0 for archer and 2 for frost: (1.2 + 1.3) / 2 = 1.25. The same
    // kind twice averages to itself, 1.2, and does not multiply to 1.44. With an empty recipe the
    // tower's own line counts.
    EXPECT_NEAR(Research::tower_mult(Tower{"ice_arrow", 0, 1, {0, 2}}, "damage"), 1.25, 1e-9);
    EXPECT_NEAR(Research::tower_mult(Tower{"archer_master", 0, 2, {0, 0}}, "damage"), 1.2, 1e-9);
    EXPECT_NEAR(Research::tower_mult(Tower{"frost", 2, 0, {}}, "range"), 1.0, 1e-9);
}

TEST_F(ResearchTest, UnlocksFollowFreeTowersResearchAndTheTestSwitch) {
    EXPECT_TRUE(Research::tower_unlocked("fire"));
    EXPECT_FALSE(Research::tower_unlocked("poison"));
    level("unlock_poison", 1);
    EXPECT_TRUE(Research::tower_unlocked("poison"));
    // The second argument opens a spell or trap without any research.
    EXPECT_FALSE(Research::spell_unlocked("meteor", false));
    EXPECT_TRUE(Research::spell_unlocked("meteor", true));
    EXPECT_FALSE(Research::trap_unlocked("net_trap", false));
    Progress::set_value("test", "all_unlocked", true);
    EXPECT_TRUE(Research::trap_unlocked("net_trap", false));
    EXPECT_TRUE(Research::tower_unlocked("light"));
    // The switch opens content but gives no bonus levels, so the citadel still starts at 1.
    EXPECT_EQ(Research::citadel_start_level(), 1);
}

TEST_F(ResearchTest, SpellBoostsByKindAndMilestone) {
    enum { SHOCKWAVE = 4, STONE_GUARDIAN = 7 };
    SpellBoost none = Research::spell_boost("shockwave", SHOCKWAVE, 2.0, 3.0, 1.0);
    EXPECT_FALSE(none.changed);
    level("spell_shockwave", 10);  // per_level 0: only the milestone
    // The three numbers are power, duration and radius. At level 10 the milestone widens the
    // radius from 1.0 to 1.4 and leaves the power at 2.0.
    SpellBoost wave = Research::spell_boost("shockwave", SHOCKWAVE, 2.0, 3.0, 1.0);
    EXPECT_TRUE(wave.changed);
    EXPECT_DOUBLE_EQ(wave.power, 2.0);
    EXPECT_DOUBLE_EQ(wave.radius, 1.4);
    level("spell_stone_guardian", 10);  // ×2
    SpellBoost guard = Research::spell_boost("stone_guardian", STONE_GUARDIAN, 300.0, 8.0, 1.0);
    EXPECT_DOUBLE_EQ(guard.power, 600.0);
    EXPECT_DOUBLE_EQ(guard.duration, 30.0);

    struct Spell {
        std::string id = "stone_guardian";
        int kind = STONE_GUARDIAN;
        float power = 300, duration = 8, radius = 1;
    };
    auto original = std::make_shared<const Spell>();
    // A boost goes into a new object, because the definition is shared and must keep its power of
    // 300. Without a boost the same pointer comes back, and no copy is made.
    auto boosted = Research::boosted_spell(original);
    EXPECT_NE(boosted, original);
    EXPECT_FLOAT_EQ(boosted->power, 600.0f);
    EXPECT_FLOAT_EQ(original->power, 300.0f);
    level("spell_stone_guardian", 0);
    EXPECT_EQ(Research::boosted_spell(original), original);
}

TEST_F(ResearchTest, ANewContentPackBringsItsTreeWhenTheCachesAreCleared) {
    ASSERT_NE(Research::entry("basic"), nullptr);
    content_dir.write("data/research/research.json", R"({"entries": [{"id": "fresh"}]})");
    EXPECT_NE(Research::entry("basic"), nullptr);  // loaded once per run
    // Writing the file alone changes nothing for a tree already loaded; the next lookup after this
    // call reads it again. Entry pointers fetched earlier should not be used past this point.
    engine::clear_record_caches();
    EXPECT_EQ(Research::entry("basic"), nullptr);
    EXPECT_NE(Research::entry("fresh"), nullptr);
}

// The installed tree: every id the rounds read exists, and the content has no problems.
TEST(ResearchContent, TheInstalledTreeHoldsTheIdsTheGameReads) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    // Old problems are cleared before the tree is loaded anew, so that those reported further down
    // belong to the installed content.
    engine::clear_record_caches();
    engine::ContentProblems::clear();
    Research::reload_definitions();
    std::vector<std::string> ids = {"rune_bonus",  "start_gold",     "gold_kill",     "cooldown",       "mana_regen",
                                    "citadel_hp",  "citadel_damage", "citadel_range", "citadel_charge", "citadel_start",
                                    "fusion_cost", "sell_value",     "repair_cost"};
    // Builds the names the way they must stand in the data, such as "archer_damage": tower id,
    // underscore, stat.
    for (const char* t : Research::TOWER_IDS)
        for (const char* stat : {"damage", "range", "rate", "hp"}) ids.push_back(std::string(t) + "_" + stat);
    for (const char* t : {"lightning", "poison", "catapult", "arcane", "wind", "light"})
        ids.push_back(std::string("unlock_") + t);
    for (const auto& id : ids) EXPECT_NE(Research::entry(id), nullptr) << id;
    for (const auto& p : engine::ContentProblems::all()) ADD_FAILURE() << p.to_text();
    // Every requirement can be met: no research waits on one that comes later in a cycle.
    for (const auto& e : Research::entries()) {
        std::string at = e->id;
        // Follows the requirements from each entry to one that has none. A cycle would never end,
        // so a chain of 100 steps is taken as one and stops the test.
        for (int steps = 0; !at.empty(); ++steps) {
            ASSERT_LT(steps, 100) << e->id << " has a requirement cycle";
            at = Research::entry(at)->requires_id;
        }
    }
    // Definitions are kept for the whole run, so the installed tree is dropped here for the tests
    // that bring their own.
    Research::reload_definitions();
    engine::clear_record_caches();
}

}  // namespace
}  // namespace eld
