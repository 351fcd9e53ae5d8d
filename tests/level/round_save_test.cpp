// Index: a rich round saved and resumed · saved values out of range · bad saves refused · the resumed
// round plays on as the uninterrupted one · endless waves regenerated · when the save goes.
#include "src/level/round_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/cfg_file.h"
#include "src/level/build_bot.h"
#include "src/level/level.h"
#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

// Saves rounds by starting a wave, then builds a second Level with resume set and compares it with
// the first. The file lies in the test's own user folder, so tests can edit its values through
// CfgFile or replace its text before the second Level reads it. A save that passes the checks
// restores towers, gold and citadel and waits before the saved wave; a bad one is set aside under
// another name and a fresh round begins. The first Level mostly lives in a block of its own, so it
// is gone before the resumed one is made.
class RoundSaveTest : public RoundTest {
protected:
    std::string save_path() const { return user_data.file(RoundSave::FILE_NAME); }
    std::string read_save() const {
        std::ifstream in(save_path());
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void write_save(const std::string& text) const { user_data.write(RoundSave::FILE_NAME, text); }
    // Counts by the start of the name, as the rest of it differs from one file set aside to the
    // next.
    int kept_aside_files() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(user_data.path()))
            if (e.path().filename().string().starts_with("round.cfg.bad-")) ++n;
        return n;
    }
    // Uses the game's own citadel record in place of the fixture's quiet one, and allows four
    // different towers so that a save has several kinds to bring back.
    static LevelSetup rich_setup() {
        LevelSetup s = line_setup();
        s.citadel = "data/citadel/citadel";
        s.towers = {FIXTURE + "towers/bolt", FIXTURE + "towers/mortar", FIXTURE + "towers/volley",
                    FIXTURE + "towers/zapper"};
        return s;
    }
    // Takes the setup by value, so the caller's own stays without the resume flag.
    static LevelSetup resume_of(LevelSetup s) {
        s.resume = true;
        return s;
    }
};

// The values of one tower, copied out so that they can still be compared after its Level is gone.
// The default comparison is exact, floats included: hit points or power that come back slightly
// rounded fail the test.
struct TowerSeen {
    std::string path;
    int level;
    Cell cell;
    float hp, invested, power;
    int targeting, shots;
    std::optional<Vec2> aim;
    bool operator==(const TowerSeen&) const = default;
};

std::vector<TowerSeen> towers_of(const Level& level) {
    std::vector<TowerSeen> out;
    // Keeps the order of level.towers, so comparing two lists also checks that the towers come
    // back in the order they were built.
    for (const auto& t : level.towers)
        out.push_back({t->data->path, t->level, t->cell, t->hp, t->invested, t->power, static_cast<int>(t->targeting),
                       t->shot_count, t->manual_point});
    return out;
}

}  // namespace

TEST_F(RoundSaveTest, RichRoundComesBackAtTheStartOfTheSavedWave) {
    std::vector<TowerSeen> saved_towers;
    double saved_gold = 0.0;
    float saved_hp = 0.0f;
    {
        Level level(view, rich_setup());
        level.economy.earn(2000);
        TowerLogic* bolt = level.build_tower(tower("bolt"), {8, 3});
        TowerLogic* mortar = level.build_tower(tower("mortar"), {4, 3});
        TowerLogic* volley = level.build_tower(tower("volley"), {10, 7});
        TowerLogic* zapper = level.build_tower(tower("zapper"), {12, 3});
        ASSERT_TRUE(bolt && mortar && volley && zapper);
        ASSERT_TRUE(level.upgrade_tower(*bolt));
        ASSERT_TRUE(level.upgrade_citadel());
        level.cycle_targeting(*volley);
        // These three values are set directly and differ from those of a newly built tower, so a
        // field left out of the save would show.
        mortar->manual_point = Vec2(6.5f, 5.0f);
        zapper->take_damage(37.5f);
        zapper->power = 0.4f;
        // Runs wave 1 to its end; wave 2's start writes the save.
        ASSERT_TRUE(level.start_next_wave());
        // Without a limit on the steps, a wave that did not end would hang the test.
        for (int i = 0; i < 60 * 30 && level.waves->state != WaveRunner::COUNTDOWN; ++i) level.update(Level::STEP);
        ASSERT_EQ(level.waves->state, WaveRunner::COUNTDOWN);
        // Done in the break before wave 2, so the damage is in the save. It also costs the round
        // its flawless state, which must still be lost after the resume.
        level.citadel->take_damage(100.0f);
        ASSERT_TRUE(level.start_next_wave());
        ASSERT_EQ(level.waves->current, 2);
        ASSERT_TRUE(RoundSave::has_save());
        // Read straight after the wave start that wrote the file, with no step in between, so
        // these are the values the save should hold.
        saved_towers = towers_of(level);
        saved_gold = level.economy.gold;
        saved_hp = level.citadel->hp();
        // Whatever happens later in the wave is not in the save.
        level.economy.earn(500);
        level.sell_tower(*bolt);
        run(level, 3.0f);
    }
    const auto info = RoundSave::info();
    EXPECT_EQ(info.at("map").as_int(), 1);
    EXPECT_EQ(info.at("stage").as_int(), 1);
    EXPECT_EQ(info.at("wave").as_int(), 2);
    EXPECT_EQ(info.at("difficulty").as_text(), "normal");
    EXPECT_FALSE(info.at("endless").as_bool());

    // Drops the calls of the first round; its four tower_added calls would otherwise be counted
    // with those of the resumed one.
    view.clear();
    Level resumed(view, resume_of(rich_setup()));
    ASSERT_TRUE(resumed.resumed());
    EXPECT_EQ(towers_of(resumed), saved_towers);
    EXPECT_EQ(resumed.economy.gold, saved_gold);
    EXPECT_EQ(resumed.citadel->level(), 2);
    EXPECT_FLOAT_EQ(resumed.citadel->hp(), saved_hp);
    EXPECT_FALSE(resumed.is_flawless());
    // The save names wave 2, but the round waits in BUILD with wave 1 as the last one begun, so
    // the next start brings wave 2 from its beginning.
    EXPECT_EQ(resumed.waves->current, 1);
    EXPECT_EQ(resumed.waves->state, WaveRunner::BUILD);
    EXPECT_TRUE(view.has("set_wave_button", "▶ Welle 2 starten"));
    EXPECT_TRUE(view.has("banner", "Runde fortgesetzt – Welle 2 beginnt neu"));
    EXPECT_EQ(view.count("tower_added"), 4);
    // The cells are taken again.
    EXPECT_FALSE(resumed.grid->is_buildable({8, 3}));
    // A resume leaves the file until the next wave start writes it anew.
    EXPECT_TRUE(RoundSave::has_save());
}

TEST_F(RoundSaveTest, SavedValuesAreLimitedAndUnbuildableCellsSkipped) {
    {
        Level level(view, rich_setup());
        level.economy.earn(500);
        ASSERT_NE(level.build_tower(tower("bolt"), {8, 3}), nullptr);
        ASSERT_NE(level.build_tower(tower("mortar"), {4, 3}), nullptr);
        ASSERT_TRUE(level.start_next_wave());
    }
    engine::CfgFile cfg;
    ASSERT_EQ(cfg.load(save_path()), engine::CfgFile::LoadResult::LOADED);
    engine::CfgValue towers = cfg.get("round", "towers");
    auto& list = *towers.as_list();
    // Level 9 of a two-level tower with far too many hit points; the other stands on the path.
    (*list[0].as_record())["level"] = 9;
    (*list[0].as_record())["hp"] = 1.0e6;
    (*list[1].as_record())["cell"] = glm::ivec2(6, 5);
    // Hands the changed list back to the file's data; the save below then writes it over the old
    // file.
    cfg.set("round", "towers", towers);
    cfg.set("round", "citadel_hp", 1.0e9);
    ASSERT_TRUE(cfg.save(save_path()));

    Level resumed(view, resume_of(rich_setup()));
    ASSERT_TRUE(resumed.resumed());
    // Two towers were saved. The mortar's cell was moved onto the path, so it is left out and the
    // bolt remains.
    ASSERT_EQ(resumed.towers.size(), 1u);
    // Level 9 is brought down to the tower's highest level, 2, and the hit points to the maximum
    // that belongs to that level.
    EXPECT_EQ(resumed.towers[0]->level, 2);
    EXPECT_FLOAT_EQ(resumed.towers[0]->hp, resumed.towers[0]->max_hp());
    EXPECT_FLOAT_EQ(resumed.citadel->hp(), resumed.citadel->max_hp());
}

TEST_F(RoundSaveTest, BadSavesAreRefusedKeptAsideAndAFreshRoundStarts) {
    struct Case {
        const char* what;
        std::function<void(engine::CfgFile&)> spoil;  // null: the text below replaces the file
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"damaged", nullptr, "[round]\nmap=1\ntowers=[{data=\"x\", level=\n", "Spielstand beschädigt – neue Runde."},
        {"another map", [](engine::CfgFile& c) { c.set("round", "map", 3); }, "",
         "Spielstand gehört zu einer anderen Karte – neue Runde."},
        {"another stage", [](engine::CfgFile& c) { c.set("round", "stage", 4); }, "",
         "Spielstand gehört zu einer anderen Karte – neue Runde."},
        {"another save version", [](engine::CfgFile& c) { c.set("round", "version", RoundSave::VERSION + 1); }, "",
         "Spielstand passt nicht zu dieser Spielversion – neue Runde."},
        {"other content", [](engine::CfgFile& c) { c.set("round", "content", "0123456789abcdef"); }, "",
         "Spielstand passt nicht zu dieser Spielversion – neue Runde."},
        {"unknown tower",
         [](engine::CfgFile& c) {
             // Spoils the last tower in the list, the mortar. A reader that built towers while
             // reading would have placed the bolt by then, which the check for an empty tower list
             // would show.
             engine::CfgValue towers = c.get("round", "towers");
             (*towers.as_list()->back().as_record())["data"] = "data/towers/sky_castle";
             c.set("round", "towers", towers);
         },
         "", "Spielstand nennt einen unbekannten Turm – neue Runde."},
        {"field cut short", [](engine::CfgFile& c) { c.set("round", "round_state", "00ff"); }, "",
         "Spielstand beschädigt – neue Runde."},
        {"map mechanics cut short", [](engine::CfgFile& c) { c.set("round", "mechanics_state", "0a"); }, "",
         "Spielstand beschädigt – neue Runde."},
        {"unknown monster on the field",
         [](engine::CfgFile& c) {
             engine::CfgValue::Record m;
             m["data"] = "data/enemies/nobody";
             m["state"] = "";
             // Replaces the saved monsters with a single one whose record does not exist, while
             // the rest of the save stays as it was written.
             c.set("round", "monsters", engine::CfgValue::List{engine::CfgValue(m)});
         },
         "", "Spielstand beschädigt – neue Runde."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must begin with an empty folder, since the file set aside by the case before
        // would spoil the count of exactly one.
        for (const auto& e : std::filesystem::directory_iterator(user_data.path())) std::filesystem::remove(e.path());
        {
            Level level(view, rich_setup());
            level.economy.earn(500);
            ASSERT_NE(level.build_tower(tower("bolt"), {8, 3}), nullptr);
            ASSERT_NE(level.build_tower(tower("mortar"), {4, 3}), nullptr);
            ASSERT_TRUE(level.start_next_wave());
        }
        // Cases with a function change values in a file that still reads well; the first case has
        // none and puts broken text in its place.
        if (c.spoil) {
            engine::CfgFile cfg;
            ASSERT_EQ(cfg.load(save_path()), engine::CfgFile::LoadResult::LOADED);
            c.spoil(cfg);
            ASSERT_TRUE(cfg.save(save_path()));
        } else {
            write_save(c.text);
        }
        view.clear();
        Level level(view, resume_of(rich_setup()));
        EXPECT_FALSE(level.resumed());
        EXPECT_EQ(level.resume_refusal(), c.message);
        EXPECT_TRUE(view.has("banner", c.message));
        // A fresh round: the map's gold, no tower, wave 1 next; never half the towers.
        EXPECT_TRUE(level.towers.empty());
        // The map's own 100, without the 500 earned in the saved round: nothing of the refused
        // save gets through.
        EXPECT_EQ(level.economy.display_gold(), 100);
        EXPECT_EQ(level.waves->current, 0);
        EXPECT_FALSE(std::filesystem::exists(save_path()));
        EXPECT_EQ(kept_aside_files(), 1);
        EXPECT_FALSE(RoundSave::kept_aside_path().empty());
    }
}

TEST_F(RoundSaveTest, ResumedRoundPlaysOnAsTheUninterruptedOne) {
    // What one wave came to: gold and citadel hit points at its end, and the monsters killed and
    // let through during it.
    struct Line {
        int wave;
        double gold;
        int killed, reached;
        float hp;
        bool operator==(const Line&) const = default;
    };
    LevelSetup setup = line_setup("line_long_break");
    setup.towers = {FIXTURE + "towers/bolt", FIXTURE + "towers/zapper"};
    setup.seed = 11;
    // Elites (a draw of the round's own generator per monster) pay triple gold: the gold shows
    // whether the resumed round draws on where the saved one stopped.
    setup.difficulty = "extreme";
    constexpr int SAVE_AT = 3;
    // Plays until the round ends or wave stop_at begins, and adds one line for each wave that
    // ends. No change of wave leads to number 0, so a stop_at of 0 means playing to the end.
    auto play = [&](Level& level, BuildBot& bot, int stop_at, std::vector<Line>& lines) {
        // Kills and leaks are counted as differences from here, so the lines of a resumed round do
        // not depend on whether its totals were restored.
        RoundStats at_start = level.stats;
        for (int i = 0; i < 60 * 60 * 20 && !level.is_over(); ++i) {
            bot.think(Level::STEP);
            const int before = level.waves->current;
            level.update(Level::STEP);
            if (level.waves->current == before) continue;
            // The change from 0 to 1 ends no wave and gives no line. With five waves, the four
            // later changes and the line after the loop make five.
            if (before > 0)
                lines.push_back({before, level.economy.gold, level.stats.killed - at_start.killed,
                                 level.stats.reached - at_start.reached, level.citadel->hp()});
            at_start = level.stats;
            // Leaves before the bot thinks again, so its state still matches the save written at
            // this wave start.
            if (level.waves->current == stop_at) return;
        }
        lines.push_back({level.waves->current, level.economy.gold, level.stats.killed - at_start.killed,
                         level.stats.reached - at_start.reached, level.citadel->hp()});
    };

    std::vector<Line> whole;
    {
        Level level(view, setup);
        BuildBot bot(level);
        play(level, bot, 0, whole);
        ASSERT_TRUE(level.is_won());
    }
    ASSERT_EQ(whole.size(), 5u);

    std::vector<Line> first, rest;
    float timer = 0.0f;
    int built = 0, upgraded = 0;
    {
        Level level(view, setup);
        BuildBot bot(level);
        play(level, bot, SAVE_AT, first);
        ASSERT_EQ(level.waves->current, SAVE_AT);
        // The long breaks leave the field empty when a wave begins: nothing is lost by the save.
        ASSERT_TRUE(level.enemies.empty());
        ASSERT_TRUE(level.projectiles.empty());
        // The bot is not part of the Level or its save. Its state is carried over by hand, or it
        // would build at other moments than in the whole round.
        timer = bot.timer();
        built = bot.built();
        upgraded = bot.upgraded();
    }
    LevelSetup again = setup;
    again.resume = true;
    Level level(view, again);
    ASSERT_TRUE(level.resumed());
    BuildBot bot(level);
    bot.set_state(timer, built, upgraded);
    // Starts wave 3 before play is called, so the first line of rest belongs to wave 3, as it does
    // in expected.
    ASSERT_TRUE(level.start_next_wave());
    play(level, bot, 0, rest);
    ASSERT_TRUE(level.is_won());

    // Drops the lines of the waves before the saved one: with SAVE_AT 3 the first two go, and
    // waves 3, 4 and 5 stay.
    const std::vector<Line> expected(whole.begin() + (SAVE_AT - 1), whole.end());
    ASSERT_EQ(rest.size(), expected.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        SCOPED_TRACE(rest[i].wave);
        EXPECT_EQ(rest[i], expected[i]);
    }
}

TEST_F(RoundSaveTest, EndlessRoundRegeneratesItsWavesUpToTheSavedOne) {
    LevelSetup s = line_setup();
    s.endless = true;
    std::string wave12;
    {
        Level level(view, s);
        // As if eleven waves were behind the round.
        level.waves->current = 11;
        level.waves->state = WaveRunner::BUILD;
        ASSERT_TRUE(level.start_next_wave());
        ASSERT_EQ(level.waves->current, 12);
        // Writes the wave down as text, one piece per group; five monsters with the id grunt would
        // give "gruntx5;". Equal texts mean the same monsters, counts and order.
        for (const WaveGroup& g : level.waves->current_wave()->groups)
            wave12 += g.enemy->id + "x" + std::to_string(g.count) + ";";
    }
    EXPECT_TRUE(RoundSave::info().at("endless").as_bool());
    Level resumed(view, resume_of(s));
    ASSERT_TRUE(resumed.resumed());
    ASSERT_TRUE(resumed.start_next_wave());
    ASSERT_EQ(resumed.waves->current, 12);
    std::string again;
    for (const WaveGroup& g : resumed.waves->current_wave()->groups)
        again += g.enemy->id + "x" + std::to_string(g.count) + ";";
    EXPECT_EQ(again, wave12);
    // Two empty texts would be equal as well, so this makes sure that there was a wave to compare.
    EXPECT_FALSE(wave12.empty());
}

TEST_F(RoundSaveTest, AFreshRoundAndTheSessionsResumeFlag) {
    {
        Level level(view, rich_setup());
        ASSERT_TRUE(level.start_next_wave());
    }
    ASSERT_TRUE(RoundSave::has_save());
    // The world map's resume: the flag is used once.
    GameSession::start(1, "normal", false, true, 1);
    LevelSetup s = rich_setup();
    s.map = FIXTURE + "levels/line";
    {
        Level level(view, s);
        // Building the Level is enough to use the flag up; no step is needed.
        EXPECT_FALSE(GameSession::resume);
    }
    // Ends the session, so that the next round takes its settings from rich_setup alone.
    GameSession::active = false;
    // A round started fresh (a retry too) removes the save.
    Level fresh(view, rich_setup());
    // Making a Level without resume already deletes the file, before any wave is started.
    EXPECT_FALSE(fresh.resumed());
    EXPECT_FALSE(RoundSave::has_save());
    EXPECT_TRUE(RoundSave::info().empty());
}

}  // namespace eld::test
