/*
 * Checks the saved progress from the stored file up to the rewards: how values are written, read
 * back and kept in range, what happens to a damaged file, which stages open and what a round pays.
 * The store is read from disk at the first access after a reload, so a test either writes
 * progress.cfg before it touches Progress or calls reload afterwards. The reward tests feed rounds
 * through record_result, which also accepts a stage that is still locked, so they can start in a
 * later region. The expected runes for waves are waves × 2 × a region factor × a difficulty
 * factor, with bonuses on top.
 */
#include "src/progression/progress.h"

#include <filesystem>

#include "engine/core/cfg_file.h"
#include "engine/core/translation.h"
#include "src/progression/game_session.h"
#include "tests/progression/progression_fixture.h"

namespace eld {
namespace {

using engine::CfgValue;

class ProgressTest : public test::ProgressionTest {
protected:
    // Wins a stage with the given stars (not flawless, 10 waves).
    static RoundResult win(int map, int stage, const char* diff, int stars = 1) {
        return Progress::record_result(map, stage, diff, true, stars, false, 10);
    }
    std::vector<std::string> bad_files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(user.path())) {
            std::string name = e.path().filename().string();
            if (name.rfind("progress.cfg.bad-", 0) == 0) out.push_back(name);
        }
        return out;
    }
};

TEST_F(ProgressTest, EveryValueTypeSurvivesAReloadFromDisk) {
    CfgValue::Record rec{{"id", "archer"}, {"start", 1.5}, {"ids", CfgValue::text_list({"a", "b"})}};
    std::vector<std::pair<std::string, CfgValue>> values = {{"i", int64_t(-42)},
                                                            {"r", 0.1},
                                                            {"b", true},
                                                            {"t", "Grüße \"x\"\n"},
                                                            {"l", CfgValue::List{1, "x", 2.5}},
                                                            {"rec", rec},
                                                            {"c", glm::ivec2(3, -4)},
                                                            {"p", CfgValue::point(1.5, 2)}};
    for (const auto& [k, v] : values) ASSERT_TRUE(Progress::set_value("misc", k, v));
    // Without the reload the reads could be answered from memory, and the text form on disk would
    // go untested.
    Progress::reload();
    for (const auto& [k, v] : values) EXPECT_EQ(Progress::get_value("misc", k), v) << k;
    EXPECT_TRUE(Progress::get_value("misc", "absent").is_none());
    EXPECT_EQ(Progress::get_value("misc", "absent", 7), CfgValue(7));
}

TEST_F(ProgressTest, NumbersConvertAndOtherWrongTypesReadAsTheirDefaults) {
    // No reload is needed after this write: SetUp dropped the loaded store, and the first read
    // below loads the file.
    user.write("progress.cfg",
               "[stars]\n_levels=true\n1_1_easy=\"three\"\n[wallet]\nrunes=true\ngems=2.6\n"
               "[settings]\nvibration=0\nleft_handed=1\nstory=\"no\"\n");
    EXPECT_EQ(Progress::stars(1, 1, "easy"), 0);
    EXPECT_EQ(Progress::runes(), 0);
    EXPECT_EQ(Progress::gems(), 3);  // numbers convert, rounded
    // A flag stored as a number reads by its value, not as the default.
    EXPECT_FALSE(Progress::get_bool("settings", "vibration", true));
    EXPECT_TRUE(Progress::get_bool("settings", "left_handed", false));
    // A text is neither flag nor number, so the caller's default comes back: true in this call,
    // false in the next.
    EXPECT_TRUE(Progress::get_bool("settings", "story", true));
    EXPECT_FALSE(Progress::get_bool("settings", "story", false));
    // Values of a wrong type are not damage: the file stays in use and is not moved aside.
    EXPECT_TRUE(Progress::kept_aside_path().empty());
}

TEST_F(ProgressTest, StoredNumbersOutsideTheirRangesReadByOneRulePerField) {
    // The wallet holds 64-bit balances up to a quadrillion either way; stars 0 to 3; an endless
    // record 0 up to the largest wave count an int holds. Values past a bound read as the bound.
    constexpr int64_t WALLET = 1'000'000'000'000'000;
    struct Row {
        const char* name;
        const char* file;
        int64_t runes;
        int64_t gems;
        int endless;
        int stars;
    };
    // 4294967296 is 2^32, one past what 32 unsigned bits hold, so a read cut to 32 bits would give
    // 0. The wallet keeps it whole, while the endless record stops at 2147483647.
    const Row rows[] = {
        {"past 32 bits", "[wallet]\nrunes=4294967296\ngems=4294967297\n[endless]\n1=4294967296\n", 4294967296,
         4294967297, 2147483647, 0},
        {"huge reals",
         "[wallet]\nrunes=1e300\ngems=-1e300\n[endless]\n1=1e300\n[stars]\n_levels=true\n1_1_easy=1e300\n", WALLET,
         -WALLET, 2147483647, 3},
        {"64-bit extremes",
         "[wallet]\nrunes=9223372036854775807\ngems=-9223372036854775808\n[endless]\n1=-9223372036854775808\n"
         "[stars]\n_levels=true\n1_1_easy=-9223372036854775808\n",
         WALLET, -WALLET, 0, 0},
        {"negative reals", "[wallet]\nruns=0\ngems=-2.5\n[endless]\n1=-1e300\n[stars]\n_levels=true\n1_1_easy=-1e300\n",
         0, -3, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        user.write("progress.cfg", r.file);
        Progress::reload();
        EXPECT_EQ(Progress::runes(), r.runes);
        // A stored -2.5 reads as -3: the half rounds away from zero.
        EXPECT_EQ(Progress::gems(), r.gems);
        EXPECT_EQ(Progress::endless_record(1), r.endless);
        EXPECT_EQ(Progress::stars(1, 1, "easy"), r.stars);
        // A gain adds to the whole stored balance and stops at the bound.
        Progress::add_runes(5);
        // With 4294967296 stored this gives 4294967301, while a balance already at the bound stays
        // there. The loss of 5 gems below stops at the lower bound in the same way.
        EXPECT_EQ(Progress::runes(), std::min(r.runes + 5, WALLET));
        Progress::add_gems(-5);
        EXPECT_EQ(Progress::gems(), std::max(r.gems - 5, -WALLET));
    }
}

TEST_F(ProgressTest, ADamagedFileIsKeptAsideAndTheGameStartsWithDefaults) {
    std::string good;
    {
        engine::CfgFile f;
        f.set("wallet", "runes", 500);
        good = f.serialize();
    }
    // The length 20 in the case with zeros is 16 characters of text plus four zero bytes, the last
    // being the literal's own terminator. Without an explicit length the string would end before
    // the first zero.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"cut at a line end", good.substr(0, good.find("runes"))},
        {"garbage", "\x7f\x45\x4c\x46 not a store at all ]]]"},
        {"binary zeros", std::string("[wallet]\nrunes=5\0\0\0", 20)},
        {"broken value", "[wallet]\nrunes=[1, 2\n"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // The folder is emptied for each case, so the one damaged file counted below belongs to
        // this case.
        std::filesystem::remove_all(user.path());
        std::filesystem::create_directories(user.path());
        user.write("progress.cfg", text);
        Progress::reload();
        // This read makes sure the store is loaded, which is what moves the damaged file aside, so
        // it has to come before bad_files() is asked.
        EXPECT_EQ(Progress::runes(), 0);
        ASSERT_EQ(bad_files().size(), 1u);
        EXPECT_EQ(Progress::kept_aside_path(), user.file(bad_files()[0]));
        EXPECT_EQ(user.read(bad_files()[0]), text);
        // The next write starts a new file and leaves the damaged one alone.
        Progress::add_runes(5);
        Progress::reload();
        EXPECT_EQ(Progress::runes(), 5);
        EXPECT_EQ(user.read(bad_files()[0]), text);
    }
}

TEST_F(ProgressTest, ALeftoverTemporaryFromAKilledSaveIsRemovedAtLoad) {
    user.write("progress.cfg.tmp4242", "half");
    user.write("progress.cfg.tmpnotes", "not ours");
    // Called for its side effect: the first access loads the store, and loading removes the
    // leftover with digits after ".tmp" but not the one with letters.
    Progress::runes();
    EXPECT_FALSE(std::filesystem::exists(user.file("progress.cfg.tmp4242")));
    EXPECT_TRUE(std::filesystem::exists(user.file("progress.cfg.tmpnotes")));
}

TEST_F(ProgressTest, InMemoryModeLeavesTheFileUntouched) {
    Progress::add_runes(10);
    std::string before = user.read("progress.cfg");
    Progress::reset_for_tests();
    EXPECT_EQ(Progress::runes(), 0);
    Progress::add_runes(99);
    EXPECT_EQ(Progress::runes(), 99);
    EXPECT_EQ(user.read("progress.cfg"), before);
}

TEST_F(ProgressTest, ABatchReachesTheDiskInOneWriteAtItsEnd) {
    Progress::add_runes(1);
    {
        // While the batch lives, changes stay in memory; its end at the close of the inner block
        // writes them together. The disk therefore still shows the 1 from before, and afterwards 1
        // + 10 = 11.
        Progress::Batch batch;
        Progress::add_runes(10);
        Progress::add_gems(2);
        engine::CfgFile on_disk;
        on_disk.load(Progress::file_path());
        EXPECT_EQ(on_disk.get_int("wallet", "runes"), 1);
    }
    engine::CfgFile on_disk;
    on_disk.load(Progress::file_path());
    EXPECT_EQ(on_disk.get_int("wallet", "runes"), 11);
    EXPECT_EQ(on_disk.get_int("wallet", "gems"), 2);
}

TEST_F(ProgressTest, RecipesAndMonstersAreDiscoveredOnce) {
    EXPECT_TRUE(Progress::discover_recipe("steam_tower"));
    EXPECT_FALSE(Progress::discover_recipe("steam_tower"));
    EXPECT_TRUE(Progress::discover_monster("grak_wolf"));
    Progress::reload();
    EXPECT_TRUE(Progress::knows_recipe("steam_tower"));
    // Recipes and monsters are separate lists: a discovered monster's id is not a known recipe.
    EXPECT_FALSE(Progress::knows_recipe("grak_wolf"));
    EXPECT_EQ(Progress::monsters(), std::vector<std::string>{"grak_wolf"});
}

TEST_F(ProgressTest, AFreshStoreOpensOnlyTheFirstStageOnEasyAndNormal) {
    EXPECT_TRUE(Progress::map_unlocked(1));
    // A number below the first region counts as open, and so does an unknown difficulty name such
    // as "nightmare" further down.
    EXPECT_TRUE(Progress::map_unlocked(0));
    EXPECT_FALSE(Progress::map_unlocked(2));
    EXPECT_TRUE(Progress::level_unlocked(1, 1));
    EXPECT_FALSE(Progress::level_unlocked(1, 2));
    EXPECT_FALSE(Progress::level_unlocked(2, 1));
    EXPECT_TRUE(Progress::difficulty_unlocked(1, 1, "easy"));
    EXPECT_TRUE(Progress::difficulty_unlocked(1, 1, "normal"));
    EXPECT_FALSE(Progress::difficulty_unlocked(1, 1, "hard"));
    EXPECT_FALSE(Progress::difficulty_unlocked(1, 1, "extreme"));
    EXPECT_TRUE(Progress::difficulty_unlocked(1, 1, "nightmare"));
    EXPECT_EQ(Progress::next_stage(1), 1);
}

TEST_F(ProgressTest, UnlockRules) {
    // A case lists the wins to record and then asks whether one stage on one difficulty is open,
    // which takes both the stage and the difficulty to be unlocked.
    struct Case {
        const char* what;
        std::vector<std::tuple<int, int, const char*>> wins;
        int map, stage;
        const char* diff;
        bool open;
    };
    const std::vector<Case> cases = {
        {"stage after a win on easy", {{1, 1, "easy"}}, 1, 2, "normal", true},
        {"two stages ahead", {{1, 1, "easy"}}, 1, 3, "normal", false},
        {"hard after normal", {{1, 1, "normal"}}, 1, 1, "hard", true},
        {"hard after easy only", {{1, 1, "easy"}}, 1, 1, "hard", false},
        {"extreme after hard", {{1, 1, "normal"}, {1, 1, "hard"}}, 1, 1, "extreme", true},
        {"extreme needs hard, not normal", {{1, 1, "normal"}}, 1, 1, "extreme", false},
        {"next stage opens on normal only", {{1, 1, "hard"}}, 1, 2, "hard", false},
        {"boss stage opens the next region", {{1, 5, "easy"}}, 2, 1, "normal", true},
        {"a region needs its predecessor's boss", {{1, 4, "normal"}}, 2, 1, "normal", false},
        {"a locked region keeps all its stages shut", {{2, 1, "normal"}}, 2, 2, "normal", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty store, so that wins of earlier cases can't open anything
        // in this one.
        Progress::reset_for_tests();
        for (const auto& [m, s, d] : c.wins) win(m, s, d);
        bool open = Progress::level_unlocked(c.map, c.stage) && Progress::difficulty_unlocked(c.map, c.stage, c.diff);
        EXPECT_EQ(open, c.open);
    }
    Progress::reset_for_tests();
    // This stored flag overrides the rules above: region 10 is open without a boss win, and
    // extreme without a win on hard.
    Progress::set_value("test", "all_maps", true);
    EXPECT_TRUE(Progress::map_unlocked(10));
    EXPECT_TRUE(Progress::level_unlocked(7, 4));
    EXPECT_TRUE(Progress::difficulty_unlocked(7, 4, "extreme"));
}

TEST_F(ProgressTest, WorkedExampleRegionThreeFirstWinWithThreeStars) {
    RoundResult r = Progress::record_result(3, 1, "normal", true, 3, false, 10);
    // 10 waves × 2 × 1.5 for region 3 give 30, and the first win adds 45. The five gems are for
    // reaching three stars the first time.
    EXPECT_EQ(r.runes, 75);
    EXPECT_EQ(r.gems, 5);
    EXPECT_TRUE(r.first_win);
    EXPECT_FALSE(r.new_record);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"Erster Sieg in diesem Level: +45 Bonus-Runen", "🔓 Level 2 frei!",
                                                 "Zum ersten Mal 3 Sterne: +5 💎"}));
    EXPECT_EQ(Progress::runes(), 75);
    EXPECT_EQ(Progress::gems(), 5);
    EXPECT_EQ(Progress::stars(3, 1, "normal"), 3);
}

TEST_F(ProgressTest, LinesAreTranslatedBeforeTheirNumbersAreFilledIn) {
    // The key is the German template with %d still in it; the filled line with +15 would find no
    // entry.
    engine::Translation::set_table({{"Erster Sieg in diesem Level: +%d Bonus-Runen", "First win: +%d bonus runes"}});
    RoundResult r = win(1, 1, "easy");
    // The table is taken out before the checks, as a failing ASSERT would leave the test at once
    // with the table still set.
    engine::Translation::take_table();
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines[0], "First win: +15 bonus runes");
}

TEST_F(ProgressTest, BossOfTheLastRegionPaysFourHundredAndOpensNothing) {
    RoundResult r = Progress::record_result(10, 5, "easy", true, 1, false, 0);
    // With no waves played, all 400 come from the first-win bonus. No region follows the tenth, so
    // no line announces a new map, unlike after the boss of region 1 below.
    EXPECT_EQ(r.runes, 400);
    EXPECT_EQ(r.lines, std::vector<std::string>{"Erster Sieg in diesem Level: +400 Bonus-Runen"});
    RoundResult boss1 = Progress::record_result(1, 5, "easy", true, 1, false, 0);
    EXPECT_EQ(boss1.lines.back(), "🗺 Neue Karte frei!");
}

TEST_F(ProgressTest, RepeatedWinsKeepTheBestStarsAndPayOneTimeRewardsOnce) {
    win(2, 3, "hard", 3);
    RoundResult again = win(2, 3, "hard", 1);
    EXPECT_EQ(Progress::stars(2, 3, "hard"), 3);
    EXPECT_FALSE(again.first_win);
    EXPECT_EQ(again.gems, 0);
    EXPECT_EQ(again.runes, 35);  // 10 × 2 × 1.25 × 1.4
    EXPECT_TRUE(again.lines.empty());
    // Three stars on another difficulty of the same stage pay again, by that difficulty's rate.
    RoundResult easy = win(2, 3, "easy", 3);
    // A first win counts once per stage across the difficulties: the win on hard has used it up,
    // although easy had not been won before.
    EXPECT_FALSE(easy.first_win);
    EXPECT_EQ(easy.gems, 5);
}

TEST_F(ProgressTest, ExtremeGemsOnlyWhileTheExtremeStarsWereZero) {
    RoundResult first = win(4, 2, "extreme", 2);
    // The amount is 10 plus 1 for each region after the first, so region 4 gives 10 + 3 = 13. A
    // boss stage adds 15: region 10, stage 5 gives 10 + 9 + 15 = 34.
    EXPECT_EQ(first.gems, 13);
    RoundResult second = win(4, 2, "extreme", 3);
    EXPECT_EQ(second.gems, 15);  // only the 3-star gems
    struct Row {
        int map, stage, gems;
    };
    for (Row row : {Row{1, 1, 10}, Row{1, 5, 25}, Row{10, 4, 19}, Row{10, 5, 34}})
        EXPECT_EQ(Progress::extreme_gems(row.map, row.stage), row.gems);
}

TEST_F(ProgressTest, FlawlessPaysHalfMoreRunesAndItsGemsOnce) {
    RoundResult r = Progress::record_result(1, 1, "normal", true, 2, true, 10);
    // 10 waves × 2 give 20, raised by half to 30; the first-win bonus of 15 is added afterwards
    // and is not raised.
    EXPECT_EQ(r.runes, 30 + 15);
    EXPECT_EQ(r.gems, 3);
    EXPECT_EQ(r.lines.front(), "Makellos: +50 % Runen");
    RoundResult again = Progress::record_result(1, 1, "normal", true, 2, true, 10);
    EXPECT_EQ(again.gems, 0);
    EXPECT_TRUE(Progress::get_bool("flawless", Progress::stage_key(1, 1, "normal")));
}

TEST_F(ProgressTest, ALostRoundPaysOnlyItsWavesAndShowsAtMostTheResearchLine) {
    RoundResult none = Progress::record_result(1, 1, "normal", false, 0, false, 0);
    EXPECT_EQ(none.runes, 0);
    EXPECT_TRUE(none.lines.empty());
    RoundResult some = Progress::record_result(1, 1, "extreme", false, 0, false, 3);
    // 3 waves × 2 × 2 for extreme make 12; the lost round adds no first-win bonus and stores no
    // stars.
    EXPECT_EQ(some.runes, 12);
    EXPECT_EQ(Progress::stars(1, 1, "extreme"), 0);
    Progress::set_value("research", "rune_bonus", 2);  // +20 % with the small tree
    RoundResult researched = Progress::record_result(1, 1, "normal", false, 0, false, 0);
    EXPECT_EQ(researched.runes, 0);
    // The research line appears even when the bonus multiplies 0 runes.
    EXPECT_EQ(researched.lines, std::vector<std::string>{"Forschung Runenkunde: +20 %"});
    RoundResult waves = Progress::record_result(1, 1, "easy", false, 0, false, 5);
    EXPECT_EQ(waves.runes, 9);  // 5 × 2 × 0.75 × 1.2 = 9
}

TEST_F(ProgressTest, EndlessRecordOnlyForAStrictlyHigherCount) {
    // The last argument marks an endless round. 12 waves × 2 × 1.5 for region 3 give the 36 runes.
    RoundResult first = Progress::record_result(3, 5, "normal", false, 0, false, 12, true);
    EXPECT_TRUE(first.new_record);
    EXPECT_EQ(first.lines, std::vector<std::string>{"Neuer Endlos-Rekord: Welle 12!"});
    EXPECT_EQ(first.runes, 36);
    // Passed as won, flawless and with three stars, yet an endless round pays no gems and stores
    // no stars. Reaching 12 again does not beat the record of 12.
    RoundResult equal = Progress::record_result(3, 5, "normal", true, 3, true, 12, true);
    EXPECT_FALSE(equal.new_record);
    EXPECT_EQ(equal.gems, 0);
    EXPECT_EQ(Progress::endless_record(3), 12);
    EXPECT_EQ(Progress::stars(3, 5, "normal"), 0);
}

TEST_F(ProgressTest, ACompleteGameHasSixHundredStars) {
    Progress::Batch batch;
    for (int m = 1; m <= GameSession::REGIONS; ++m)
        for (int s = 1; s <= GameSession::STAGES; ++s)
            for (const char* d : GameSession::DIFFICULTIES) win(m, s, d, 3);
    // 10 regions × 5 stages × 4 difficulties × 3 stars make 600, so one region holds 60.
    EXPECT_EQ(Progress::total_stars(), 600);
    EXPECT_EQ(Progress::map_stars(4), 60);
    EXPECT_EQ(Progress::next_stage(4), 5);
}

TEST_F(ProgressTest, LegacyStarsMoveToTheBossStageOnce) {
    // These keys name only a region and a difficulty. Loading copies each to stage 5 of its
    // region, so 2_hard also becomes 2_5_hard, and the copied stars count as a boss win that opens
    // region 3.
    user.write("progress.cfg", "[stars]\n2_hard=3\n1_easy=1\n[flawless]\n2_hard=true\n");
    EXPECT_EQ(Progress::stars(2, 5, "hard"), 3);
    EXPECT_EQ(Progress::stars(1, 5, "easy"), 1);
    EXPECT_TRUE(Progress::get_bool("flawless", "2_5_hard"));
    EXPECT_TRUE(Progress::map_unlocked(3));
    // The legacy keys stay, and a changed legacy value is not copied a second time.
    Progress::set_value("stars", "2_hard", 1);
    Progress::reload();
    EXPECT_EQ(Progress::stars(2, 5, "hard"), 3);
    EXPECT_EQ(Progress::get_int("stars", "2_hard"), 1);
}

}  // namespace
}  // namespace eld
