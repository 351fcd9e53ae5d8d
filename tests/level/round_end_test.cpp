// Index: booking once (table) · continue · give up · next stage · rune doubling.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "src/level/level.h"
#include "src/level/round_save.h"
#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

// Plays short rounds on the line map to their different ends and checks what each leaves behind:
// runes and records in Progress, the save file, and the calls the presenter recorded. RoundEndTest
// adds two helpers to the shared fixture, defend to bring about a win and strike to bring about a
// defeat; the tests then continue, give up, go to the next stage or double the runes on the ended
// Level. Progress, RoundSave and GameSession outlive a Level, so the tests that loop over cases
// set them anew in each pass.
constexpr Cell TOWER_CELL{8, 3};

// The presenter belongs to the test and not to a Level, so its counts add up over every round
// played in one test unless view is cleared in between.
class RoundEndTest : public RoundTest {
protected:
    // A monster that brings the citadel down with one blow, placed just before its wall.
    static void strike(Level& level, float blow = 1.0e6f, const char* id = "orc") {
        // The fixture hands out a shared pointer to a loaded record. The blow is set on a copy,
        // because writing through the pointer would change the record for everyone else who holds
        // it.
        auto killer = std::make_shared<EnemyData>(*enemy("grunt"));
        killer->citadel_damage = blow;
        killer->id = id;
        level.spawn(killer, 15.0f);
        run(level, 5.0f);
    }
    static void defend(Level& level) {
        // Extra gold so that the tower and its upgrade do not hang on what the map gives at the
        // start.
        level.economy.earn(200);
        TowerLogic* t = level.build_tower(tower("bolt"), TOWER_CELL);
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on and
        // fails at its own checks.
        ASSERT_NE(t, nullptr);
        level.upgrade_tower(*t);
    }
};

}  // namespace

TEST_F(RoundEndTest, EveryWayOutBooksTheRoundOnce) {
    struct Case {
        const char* what;
        std::function<void(Level&)> play;
        bool won;
        int runes;  // runes in the store afterwards
    };
    // Two waves on region 1, "normal": 2 runes per wave done, half again when flawless, 15 for the
    // first win.
    const Case cases[] = {
        {"victory",
         [](Level& l) {
             defend(l);
             l.start_next_wave();
             run(l, 60.0f);
         },
         true, 6 + 15},
        {"victory, then give-up from a late tap",
         [](Level& l) {
             defend(l);
             l.start_next_wave();
             run(l, 60.0f);
             l.give_up();
         },
         true, 21},
        {"defeat in wave 1 books 0 waves",
         [](Level& l) {
             // The wave still running pays nothing, so falling in wave 1 leaves 0 runes. In the
             // cases below wave 2 has begun, which leaves one wave done and 2 runes.
             l.start_next_wave();
             strike(l);
         },
         false, 0},
        {"defeat in wave 2 books 1 wave",
         [](Level& l) {
             l.start_next_wave();
             run(l, 5.0f);
             l.start_next_wave();
             strike(l);
         },
         false, 2},
        {"defeat, then give-up",
         [](Level& l) {
             l.start_next_wave();
             run(l, 5.0f);
             l.start_next_wave();
             strike(l);
             l.give_up();
         },
         false, 2},
        {"give-up in wave 2, twice",
         [](Level& l) {
             l.start_next_wave();
             run(l, 5.0f);
             l.start_next_wave();
             l.give_up();
             // The second call must change nothing: a second booking would show as 4 runes and as
             // two show_rewards calls.
             l.give_up();
         },
         false, 2},
        {"defeat in wave 2, continue, victory: all waves paid once",
         [](Level& l) {
             // Two waves at 2 runes and 15 for the first win make 19. The fall costs the flawless
             // bonus, and the 2 runes booked at the defeat are taken back by the continue;
             // otherwise the total would be 21.
             l.start_next_wave();
             run(l, 5.0f);
             l.start_next_wave();
             strike(l, 1.0e6f);
             ASSERT_TRUE(l.continue_after_defeat());
             // The one-blow monster was thrown back and stunned; a tower at the wall finishes it.
             defend(l);
             run(l, 60.0f);
         },
         true, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a reset the runes would add up from case to case, and the 15 for a first win
        // would be paid in the first winning case alone.
        Progress::reset_for_tests();
        RoundSave::testing = true;
        view.clear();
        {
            Level level(view, line_setup());
            c.play(level);
            EXPECT_TRUE(level.is_over());
            EXPECT_EQ(level.is_won(), c.won);
            EXPECT_EQ(Progress::runes(), c.runes);
            EXPECT_EQ(Progress::has_won(1, 1), c.won);
            // The end panel shows one booking (a continued round shows its two endings).
            EXPECT_EQ(view.count("show_rewards"), level.has_continued() ? 2 : 1);
            EXPECT_FALSE(RoundSave::has_save());
        }
        // The checks above are EXPECTs, which go on after a failure, so the flag is put back even
        // when a case fails.
        RoundSave::testing = false;
    }
}

TEST_F(RoundEndTest, ContinueOnceWithAQuarterOfTheCitadelAndTheMonstersThrownBack) {
    Level level(view, line_setup());
    // Refused while the round is still running: there is no defeat to continue from.
    EXPECT_FALSE(level.continue_after_defeat());
    level.start_next_wave();
    run(level, 5.0f);
    level.start_next_wave();
    auto killer = std::make_shared<EnemyData>(*enemy("grunt"));
    killer->citadel_damage = 1000.0f;
    // Enough hit points that the monster is still there after the defeat, since m is read again to
    // see it thrown back and stunned.
    killer->max_hp = 1.0e6f;
    killer->id = "orc";
    EnemyLogic* m = level.spawn(killer, 15.0f);
    run(level, 5.0f);
    ASSERT_TRUE(level.is_over());
    EXPECT_EQ(view.last("show_defeat")->text, "Ork-Krieger sind gepanzert – werte deine Türme auf!");
    EXPECT_EQ(Progress::runes(), 2);
    EXPECT_TRUE(view.has("add_end_button", "continue"));
    ASSERT_TRUE(level.can_continue());
    // Taken after the fall and before the continue, so the difference below is the throw of 4
    // alone.
    const float before = m->distance;

    ASSERT_TRUE(level.continue_after_defeat());
    EXPECT_FALSE(level.is_over());
    EXPECT_FLOAT_EQ(level.citadel->hp(), 0.25f * level.citadel->max_hp());
    // The defeat's runes are paid again at the real end.
    EXPECT_EQ(Progress::runes(), 0);
    EXPECT_NEAR(m->distance, before - 4.0f, 1e-4f);
    EXPECT_TRUE(m->is_stunned());
    EXPECT_TRUE(view.has("banner", "✨ Weiter geht's! Die Zitadelle hat 25 % Leben zurück."));
    EXPECT_EQ(view.count("hide_end"), 1);
    EXPECT_EQ(view.count("citadel_restored"), 1);
    EXPECT_FALSE(level.continue_after_defeat());

    // Falls again: no second continue, the round is booked again.
    run(level, 10.0f);
    ASSERT_TRUE(level.is_over());
    EXPECT_FALSE(level.can_continue());
    EXPECT_FALSE(level.continue_after_defeat());
    // Still 2 and not 4, because the continue had taken the first booking back to 0.
    EXPECT_EQ(Progress::runes(), 2);
    EXPECT_FALSE(level.is_flawless());
    // Offered at the first defeat only.
    EXPECT_EQ(view.count("add_end_button"), 1);
    EXPECT_EQ(view.count("show_defeat"), 2);
}

TEST_F(RoundEndTest, EndlessDefeatBooksTheRecordWithoutContinue) {
    LevelSetup s = line_setup();
    s.endless = true;
    Level level(view, s);
    level.start_next_wave();
    // Wave 2 comes by itself while the steps run. The limit on the steps lets the test fail, not
    // hang, if it does not come.
    for (int i = 0; i < 60 * 120 && level.waves->current < 2; ++i) level.update(Level::STEP);
    ASSERT_EQ(level.waves->current, 2);
    ASSERT_FALSE(level.is_over());
    strike(level);
    ASSERT_TRUE(level.is_over());
    EXPECT_FALSE(level.can_continue());
    // Wave 2 was running when the citadel fell, so the record counts the one wave done.
    EXPECT_EQ(Progress::endless_record(1), 1);
    EXPECT_EQ(view.count("show_defeat"), 0);
    EXPECT_EQ(view.count("add_end_button"), 0);
    ASSERT_NE(view.last("show_endless_end"), nullptr);
    EXPECT_EQ(view.last("show_endless_end")->a, 1.0f);
    EXPECT_EQ(view.last("show_endless_end")->b, 1.0f);
    EXPECT_FALSE(Progress::has_won(1, 1));
}

TEST_F(RoundEndTest, GiveUpBooksTheWavesDoneAndRemovesTheSave) {
    Level level(view, line_setup());
    level.start_next_wave();
    // Starting a wave writes the save, so there is a file for give_up to remove.
    ASSERT_TRUE(RoundSave::has_save());
    run(level, 5.0f);
    level.start_next_wave();
    level.give_up();
    EXPECT_TRUE(level.is_over());
    EXPECT_EQ(Progress::runes(), 2);
    EXPECT_FALSE(RoundSave::has_save());
    // Nothing is built or started after giving up.
    EXPECT_FALSE(level.start_next_wave());
    EXPECT_EQ(level.build_tower(tower("bolt"), TOWER_CELL), nullptr);
}

TEST_F(RoundEndTest, NextStageIsOfferedOnlyWhenOpenAndKeepsAnOpenDifficulty) {
    struct Case {
        const char* what;
        int map, stage;
        const char* difficulty;
        bool open;
        int next_map, next_stage;
        const char* label;
        const char* played_on;
        bool without_maps = false;
    };
    const Case cases[] = {
        {"stage 2 leads to stage 3", 1, 2, "normal", true, 1, 3, "▶ Nächstes Level", "normal"},
        {"stage 1 of region 1 leads to stage 2", 1, 1, "normal", true, 1, 2, "▶ Nächstes Level", "normal"},
        {"region 3's boss stage leads to region 4", 3, 5, "normal", true, 4, 1, "🗺 Nächste Karte", "normal"},
        // Played on a content root that holds the round's fixtures and no stage maps.
        {"a stage whose map is not in the content leads nowhere", 3, 5, "normal", false, 0, 0, "", "", true},
        {"region 10's boss stage leads nowhere", 10, 5, "normal", false, 0, 0, "", ""},
        {"a locked difficulty falls back to normal", 1, 2, "hard", true, 1, 3, "▶ Nächstes Level", "normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir bare;
        if (c.without_maps) {
            // The bare root gets the round's own fixtures and the difficulty records and nothing
            // else, so the line map can be played while the map of region 4 cannot be found.
            std::filesystem::create_directories(bare.file("tests/scenarios"));
            std::filesystem::create_directories(bare.file("data"));
            std::filesystem::copy(std::string(ELD_SOURCE_DIR) + "/tests/scenarios/content",
                                  bare.file("tests/scenarios/content"), std::filesystem::copy_options::recursive);
            std::filesystem::copy(std::string(ELD_SOURCE_DIR) + "/data/difficulty", bare.file("data/difficulty"),
                                  std::filesystem::copy_options::recursive);
        }
        // Must come before the session is started, because fresh_content also sets
        // GameSession::active to false. Calling it in every pass brings the full content back
        // after the bare case.
        fresh_content(c.without_maps ? bare.path() : std::string(ELD_SOURCE_DIR));
        Progress::reset_for_tests();
        Progress::set_value("test", "all_maps", false);
        GameSession::start(c.map, c.difficulty, false, false, c.stage);
        LevelSetup s = line_setup();
        // Keeps the round on the line map, although a session for the case's region and stage is
        // active.
        s.from_session = false;
        s.difficulty = c.difficulty;
        Level level(view, s);
        // The line map stands in for the case's stage.
        level.map_index = c.map;
        level.stage = c.stage;
        defend(level);
        level.start_next_wave();
        run(level, 60.0f);
        ASSERT_TRUE(level.is_won());
        const auto next = level.next_stage();
        // An ASSERT, because next is dereferenced further down and must hold a value there.
        ASSERT_EQ(next.has_value(), c.open);
        if (!c.open) {
            EXPECT_FALSE(level.start_next_stage());
            continue;
        }
        EXPECT_EQ(next->map, c.next_map);
        EXPECT_EQ(next->stage, c.next_stage);
        EXPECT_EQ(next->label, c.label);
        ASSERT_TRUE(level.start_next_stage());
        EXPECT_EQ(GameSession::map_index, c.next_map);
        EXPECT_EQ(GameSession::stage, c.next_stage);
        // In the last case the session started on "hard", which the freshly reset progress has not
        // opened, so the next stage is played on "normal".
        EXPECT_EQ(GameSession::difficulty, c.played_on);
        EXPECT_FALSE(GameSession::endless);
        EXPECT_FALSE(GameSession::resume);
        EXPECT_EQ(Progress::get_int("maps", "last"), c.next_map);
    }
    GameSession::active = false;
}

TEST_F(RoundEndTest, RunesAreDoubledOnceAfterAWin) {
    Level level(view, line_setup());
    // Refused before the round is won, when there are no runes to double.
    EXPECT_FALSE(level.double_runes());
    defend(level);
    level.start_next_wave();
    run(level, 60.0f);
    ASSERT_TRUE(level.is_won());
    // Two waves at 2 runes, half again for a flawless round, and 15 for the first win: 6 + 15 =
    // 21, doubled to 42 below.
    ASSERT_EQ(Progress::runes(), 21);
    EXPECT_TRUE(view.has("add_end_button", "double_runes"));
    // No game session: no next stage to offer.
    EXPECT_FALSE(view.has("add_end_button", "next_stage"));
    EXPECT_TRUE(level.double_runes());
    EXPECT_EQ(Progress::runes(), 42);
    EXPECT_TRUE(level.runes_doubled());
    EXPECT_TRUE(view.has("sound", "ui/coin"));
    EXPECT_FALSE(level.double_runes());
    EXPECT_EQ(Progress::runes(), 42);
}

}  // namespace eld::test
