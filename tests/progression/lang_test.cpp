// The language: which one a start chooses, the table's bad entries, and the texts of content records
// swapped to English and back in place.
#include "src/progression/lang.h"

#include <gtest/gtest.h>

#include "engine/core/translation.h"
#include "src/level/record_types.h"
#include "src/progression/settings.h"
#include "src/story/story_list.h"
#include "src/towers/tower_data.h"
#include "tests/progression/progression_fixture.h"

namespace eld {
namespace {

using engine::Translation;

// Every test begins with Lang reset and a small German content set beside an English table. The
// base SetUp has to run first, because it points the content root at content_dir, where the story,
// the tower and the table are then written.
class LangTest : public test::ProgressionTest {
protected:
    void SetUp() override {
        test::ProgressionTest::SetUp();
        Progress::reload();
        Lang::reset();
        register_record_types();
        content_dir.write("data/story/story.json", R"({"scenes": [{"id": "intro", "title": "Der Turm erwacht",
            "when": "", "lines": ["orlan|serious|Wach auf!", "jorin|happy|Ohne Eintrag", "Nur ein Satz",
            "orlan|nur ein Strich"]}]})");
        content_dir.write("data/towers/archer.json",
                          R"({"id": "archer", "display_name": "Bogenturm", "description": "Schießt schnell."})");
        // Three entries are there to go wrong: the placeholder of "Schlecht %d" changes from %d to
        // %s, "Zahl" holds a number instead of a text, and "Leer" translates to nothing.
        content_dir.write("localization/en.json", R"({"Der Turm erwacht": "The Tower Awakens", "Wach auf!": "Wake up!",
            "Nur ein Satz": "Just one line", "nur ein Strich": "only one bar", "Bogenturm": "Bow Tower",
            "Schießt schnell.": "Shoots fast.", "Welle %d von %d": "Wave %d of %d", "%d Welle": "%d wave",
            "%d Wellen": "%d waves", "Schlecht %d": "Bad %s", "Zahl": 5, "Leer": ""})");
        engine::clear_record_caches();
    }
    void TearDown() override {
        // The language state is static and would reach the next test, so it is reset before the
        // base puts the content root back.
        Lang::reset();
        test::ProgressionTest::TearDown();
    }
};

TEST_F(LangTest, TheStoredChoiceWinsElseTheDeviceLanguageDecides) {
    struct Case {
        const char* stored;
        const char* device;
        const char* expected;
    };
    for (const Case& c : {Case{"", "de", "de"}, Case{"", "fr", "en"}, Case{"", "", "en"}, Case{"en", "de", "en"},
                          Case{"de", "en", "de"}, Case{"xx", "de", "de"}, Case{"xx", "it", "en"}}) {
        // Written straight into the settings, past set_lang, so that an unknown code such as "xx"
        // can be stored. It then counts as no choice and the device decides: "de" gives German,
        // "it" gives English.
        Settings::set_setting("lang", engine::CfgValue(std::string(c.stored)));
        Lang::set_device_language(c.device);
        EXPECT_EQ(Lang::current(), c.expected) << "stored \"" << c.stored << "\", device \"" << c.device << "\"";
    }
    Lang::set_lang("en");
    EXPECT_EQ(Settings::lang(), "en");
    EXPECT_EQ(Lang::active(), "en");
    EXPECT_EQ(Lang::t("Bogenturm"), "Bow Tower");
}

TEST_F(LangTest, ContentTextsTurnEnglishAndBackExactlyLineByLine) {
    const auto story = engine::load_record<StoryList>("data/story/story");
    const auto tower = engine::load_record<TowerData>("data/towers/archer");
    ASSERT_TRUE(story && tower && story->scenes.size() == 1);
    // Copies by value, taken while the texts are German: the switch rewrites the loaded records in
    // place, so a reference would change along with them.
    const StoryScene german_scene = *story->scenes[0];
    const TowerData german_tower = *tower;

    Lang::use("en");
    const StoryScene& scene = *story->scenes[0];
    EXPECT_EQ(scene.title, "The Tower Awakens");
    EXPECT_EQ(scene.when, "");
    // In a line with two bars only the text after the second is looked up. A line with one bar
    // stays whole, although "nur ein Strich" has an entry, and a line without bars is looked up
    // whole.
    const std::vector<std::string> english_lines = {"orlan|serious|Wake up!", "jorin|happy|Ohne Eintrag",
                                                    "Just one line", "orlan|nur ein Strich"};
    EXPECT_EQ(scene.lines, english_lines);
    EXPECT_EQ(tower->display_name, "Bow Tower");
    EXPECT_EQ(tower->description, "Shoots fast.");
    EXPECT_EQ(tower->short_name, german_tower.short_name);

    // A record loaded anew while English is on (caches dropped, a pack mounted) comes in English too.
    engine::clear_record_caches();
    const auto reloaded = engine::load_record<TowerData>("data/towers/archer");
    // tower still holds the record from before the caches were dropped, so two objects for the
    // same file are alive, and the switch back to German has to reach both.
    ASSERT_TRUE(reloaded && reloaded != tower);
    EXPECT_EQ(reloaded->display_name, "Bow Tower");

    Lang::use("de");
    EXPECT_EQ(scene.title, german_scene.title);
    EXPECT_EQ(scene.lines, german_scene.lines);
    EXPECT_EQ(tower->display_name, german_tower.display_name);
    EXPECT_EQ(tower->description, german_tower.description);
    EXPECT_EQ(reloaded->display_name, "Bogenturm");
    EXPECT_EQ(Lang::t("Bogenturm"), "Bogenturm");
}

TEST_F(LangTest, BadEntriesAreSkippedAndTemplatesTranslateBeforeTheyAreFilled) {
    Lang::use("en");
    const auto& problems = Lang::table_problems();
    // The empty translation is not listed as a problem: "Leer" just falls back to its German text.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("Schlecht %d"), std::string::npos);
    EXPECT_NE(problems[1].find("Zahl"), std::string::npos);
    EXPECT_EQ(Lang::t("Schlecht %d"), "Schlecht %d");
    EXPECT_EQ(Lang::t("Leer"), "Leer");
    // The table's key is the template with its %d marks; a text already filled, such as "Welle 3
    // von 5", would find no entry.
    EXPECT_EQ(Translation::fill("Welle %d von %d", {"3", "5"}), "Wave 3 of 5");
    Lang::use("de");
    EXPECT_EQ(Translation::fill("Welle %d von %d", {"3", "5"}), "Welle 3 von 5");
}

TEST_F(LangTest, NumbersAndCountsFollowTheLanguage) {
    Lang::use("de");
    EXPECT_EQ(Translation::number(12500), "12.500");
    EXPECT_EQ(Translation::number(-1234567), "-1.234.567");
    // A four-digit number stays ungrouped in German, while 12500 gets its dot.
    EXPECT_EQ(Translation::number(9999), "9999");
    EXPECT_EQ(Translation::decimal(2.5, 1), "2,5");
    EXPECT_EQ(Translation::count(1, "%d Welle", "%d Wellen"), "1 Welle");
    // The number chooses the singular or plural template and is itself filled in with the grouping
    // of the language.
    EXPECT_EQ(Translation::count(12000, "%d Welle", "%d Wellen"), "12.000 Wellen");
    Lang::use("en");
    EXPECT_EQ(Translation::number(12500), "12,500");
    EXPECT_EQ(Translation::decimal(2.5, 1), "2.5");
    EXPECT_EQ(Translation::count(1, "%d Welle", "%d Wellen"), "1 wave");
    EXPECT_EQ(Translation::count(3, "%d Welle", "%d Wellen"), "3 waves");
}

TEST_F(LangTest, AMissingOrMalformedTableLeavesEveryTextGerman) {
    for (const char* table : {"", "[1, 2]", "{\"Bogenturm\": "}) {
        Lang::reset();
        engine::clear_record_caches();
        if (*table) {
            content_dir.write("localization/en.json", table);
        } else {
            std::filesystem::remove(content_dir.file("localization/en.json"));
        }
        // Loaded before the switch, so the swap meets a record already in memory and has to leave
        // it German.
        const auto tower = engine::load_record<TowerData>("data/towers/archer");
        Lang::use("en");
        EXPECT_EQ(Lang::active(), "en");
        EXPECT_EQ(tower->display_name, "Bogenturm") << "table: " << table;
        EXPECT_EQ(Lang::t("Bogenturm"), "Bogenturm") << "table: " << table;
        // A missing file, which the empty string in the loop stands for, is not reported; a table
        // that is no JSON object or is cut off is.
        EXPECT_EQ(Lang::table_problems().empty(), *table == '\0') << "table: " << table;
    }
}

}  // namespace
}  // namespace eld
