// Story scenes: splitting lines, the seen flags and the dialog switch, speakers and their
// placeholders, portrait lookup, and the game's own scene list.
#include "src/story/story.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "engine/core/user_files.h"
#include "src/level/record_types.h"
#include "src/progression/progress.h"
#include "src/story/story_list.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

// Checks the story scenes against a four-entry list in a temporary content folder, then against
// the scenes of the source tree. The StoryTest fixture points the user files and the content root
// at temporary folders and reloads the shared Progress and Story state around each test, so flags
// set by one test don't reach the next. Entries 0 and 2 share an id and entry 3 has none, which is
// what the loading test counts on. A scene line reads speaker, mood, text, parted by bars.
const char* const SMALL_LIST = R"({"scenes": [
  {"id": "intro", "title": "Anfang", "when": "vorher",
   "lines": ["orlan|happy|Hallo.", "jorin|sad|Zeile mit | Strich | und mehr", "nobody|x|Wer bin ich?"]},
  {"id": "empty", "title": "Leer"},
  {"id": "intro", "title": "Doppelt", "lines": ["grak|angry|Zweite"]},
  {"title": "ohne id"}
]})";

// Roots are set and the list is written before the caches are cleared and the stores reloaded, as
// a reload done earlier would read the previous folders.
class StoryTest : public ::testing::Test {
protected:
    test::TempDir user, content_dir;
    void SetUp() override {
        engine::UserFiles::set_root(user.path());
        content_dir.write("data/story/story.json", SMALL_LIST);
        engine::content().set_installed_root(content_dir.path());
        engine::clear_record_caches();
        engine::ContentProblems::clear();
        Progress::reload();
        Story::reload();
    }
    // Content goes back to the source tree before the reloads, so Story doesn't keep the small
    // list for tests that follow in the same process.
    void TearDown() override {
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        engine::clear_record_caches();
        engine::ContentProblems::clear();
        Progress::reload();
        Story::reload();
    }
};

TEST_F(StoryTest, LinesSplitAtTheFirstTwoBarsOnly) {
    const auto intro = Story::scene("intro");
    ASSERT_TRUE(intro);
    ASSERT_EQ(intro->line_count(), 3);
    const StoryLine a = intro->line(0);
    EXPECT_EQ(a.speaker, "orlan");
    EXPECT_EQ(a.mood, "happy");
    EXPECT_EQ(a.text, "Hallo.");
    // Only two bars split: "jorin", "sad", and then everything left, with its own bars kept in the
    // text.
    const StoryLine b = intro->line(1);
    EXPECT_EQ(b.speaker, "jorin");
    EXPECT_EQ(b.text, "Zeile mit | Strich | und mehr");
    // Lines short of parts and indices out of range do not crash and give what there is.
    StoryScene odd;
    // With no bar the whole string is the text; with one bar the parts are speaker and text.
    odd.lines = {"nur Text", "grak|ohne Stimmung"};
    EXPECT_EQ(odd.line(0).text, "nur Text");
    EXPECT_EQ(odd.line(1).speaker, "grak");
    EXPECT_EQ(odd.line(1).text, "ohne Stimmung");
    // Two lines make 0 and 1 the valid indices, so 2 and -1 test both sides of the range and must
    // give an empty line.
    EXPECT_TRUE(odd.line(2).text.empty());
    EXPECT_TRUE(odd.line(-1).speaker.empty());
}

TEST_F(StoryTest, TheFirstSceneOfAnIdWinsAndBadEntriesAreReported) {
    const auto& all = Story::scenes();
    ASSERT_EQ(all.size(), 2u);  // the repeated id and the one without an id are dropped
    EXPECT_EQ(Story::scene("intro")->title, "Anfang");
    EXPECT_FALSE(Story::scene("missing"));
    std::set<std::string> keys;
    for (const auto& p : engine::ContentProblems::all()) keys.insert(p.key);
    // A repeated id is reported against the whole list, a missing one against its entry, counted
    // from 0: the fourth entry is scenes[3].
    EXPECT_TRUE(keys.count("scenes")) << "duplicate id";
    EXPECT_TRUE(keys.count("scenes[3].id")) << "scene without id";
}

TEST_F(StoryTest, ShouldPlayNeedsDialogsOnAnExistingSceneNotSeenYet) {
    EXPECT_TRUE(Story::enabled());
    EXPECT_TRUE(Story::should_play("intro"));
    EXPECT_FALSE(Story::should_play("missing"));
    Story::mark_seen("intro");
    EXPECT_TRUE(Story::is_seen("intro"));
    EXPECT_FALSE(Story::should_play("intro"));
    // A scene without lines still counts as playable; only its existence, its flag and the switch
    // matter.
    EXPECT_TRUE(Story::should_play("empty"));
    Story::set_enabled(false);
    EXPECT_FALSE(Story::should_play("empty"));
    // The fallback passed here is true, so false can only come from a stored value.
    EXPECT_EQ(Progress::get_bool("settings", "story", true), false);
    Story::set_enabled(true);
    Story::mark_all_unseen();
    EXPECT_TRUE(Story::should_play("intro"));
    // The flags live in the store file.
    Story::mark_seen("empty");
    // Reading the store again would lose a flag that mark_seen had kept in memory only.
    Progress::reload();
    EXPECT_TRUE(Story::is_seen("empty"));
}

TEST_F(StoryTest, UnknownSpeakersGetTheirIdTheQuestionIconAndGrey) {
    EXPECT_EQ(Story::speaker_name("ogre"), "Ogerkönig");
    EXPECT_EQ(Story::speaker_icon("jorin"), "👦");
    EXPECT_FLOAT_EQ(Story::speaker_color("pyraxis").r, 0.85f);
    EXPECT_EQ(Story::speaker_name("nobody"), "nobody");
    EXPECT_EQ(Story::speaker_icon("nobody"), "❔");
    // Equal channels mean grey of whatever brightness, so the shade can change without breaking
    // this test.
    const Color grey = Story::speaker_color("nobody");
    EXPECT_FLOAT_EQ(grey.r, grey.g);
    EXPECT_FLOAT_EQ(grey.g, grey.b);
    EXPECT_TRUE(Story::is_friend("orlan"));
    EXPECT_TRUE(Story::is_friend("jorin"));
    EXPECT_FALSE(Story::is_friend("lich"));
    EXPECT_FALSE(Story::is_friend("nobody"));
}

// Files are added from the least to the most preferred with no reload between, so each lookup must
// notice the new file. Their content is just "x": the lookup goes by name and doesn't need a
// readable image.
TEST_F(StoryTest, PortraitsPreferTheMoodImageThenThePlainOneThenNone) {
    EXPECT_EQ(Story::portrait("jorin", "happy"), "");
    content_dir.write("assets/portraits/jorin.webp", "x");
    EXPECT_EQ(Story::portrait("jorin", "happy"), "assets/portraits/jorin.webp");
    content_dir.write("assets/portraits/jorin.png", "x");
    EXPECT_EQ(Story::portrait("jorin", "happy"), "assets/portraits/jorin.png");
    // The mood outranks the file type: a jpg for the mood beats a plain png, while among the plain
    // ones png beats webp.
    content_dir.write("assets/portraits/jorin_happy.jpg", "x");
    EXPECT_EQ(Story::portrait("jorin", "happy"), "assets/portraits/jorin_happy.jpg");
    // No image exists for "sad", so the plain one is used; grak has no file at all and gets an
    // empty path.
    EXPECT_EQ(Story::portrait("jorin", "sad"), "assets/portraits/jorin.png");
    EXPECT_EQ(Story::portrait("grak", "happy"), "");
}

// The game's own scenes: every line names a known speaker with all three parts, and the scenes the
// round asks for exist.
TEST(StoryContent, TheShippedScenesLoadCleanlyWithKnownSpeakers) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    engine::clear_record_caches();
    // Emptied before loading so that the check for no problems at the end sees only what this load
    // reports.
    engine::ContentProblems::clear();
    register_record_types();
    Story::reload();
    const std::string type_path = Story::LIST_PATH;
    std::string type;
    ASSERT_TRUE(engine::RecordRegistry::find(type_path, &type));
    EXPECT_EQ(type, "StoryList");
    ASSERT_FALSE(Story::scenes().empty());
    for (const auto& s : Story::scenes()) {
        EXPECT_FALSE(s->title.empty()) << s->id;
        EXPECT_GT(s->line_count(), 0) << s->id;
        for (int i = 0; i < s->line_count(); ++i) {
            const StoryLine l = s->line(i);
            EXPECT_TRUE(Story::is_known_speaker(l.speaker)) << s->id << " line " << i << ": " << l.speaker;
            EXPECT_FALSE(l.mood.empty()) << s->id << " line " << i;
            EXPECT_FALSE(l.text.empty()) << s->id << " line " << i;
        }
    }
    for (const char* id : {"intro", "map1_start", "map1_boss", "map1_win", "outro"})
        EXPECT_TRUE(Story::scene(id)) << id;
    EXPECT_TRUE(engine::ContentProblems::all().empty());
    Story::reload();
}

}  // namespace
}  // namespace eld
