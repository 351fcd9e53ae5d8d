// The dialog box and the story player without a window: typing, taps, skipping, the pause it
// holds, the placeholders for unknown speakers, and scenes waiting for the one before them.
#include "src/ui/dialog_box.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "engine/core/user_files.h"
#include "engine/ui/ui_root.h"
#include "src/progression/progress.h"
#include "src/story/story.h"
#include "src/ui/story_player.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

// Each line is written as speaker, mood and text, split by bars. The scenes cover two known
// speakers with a two-byte letter, a speaker the game does not know, and a scene with no "lines"
// entry at all.
const char* const SCENES = R"({"scenes": [
  {"id": "two", "title": "Zwei", "lines": ["orlan|happy|Hallo Welt", "grak|angry|Ä!"]},
  {"id": "stranger", "title": "Fremd", "lines": ["nobody|x|Wer?"]},
  {"id": "silent", "title": "Still"}
]})";

class DialogBoxTest : public ::testing::Test {
protected:
    test::TempDir user, content_dir;
    engine::UiRoot root;
    void SetUp() override {
        engine::UserFiles::set_root(user.path());
        content_dir.write("data/story/story.json", SCENES);
        // The root must point at the test's scenes and the caches must be empty before
        // Story::reload, or the story could be built from the real content.
        engine::content().set_installed_root(content_dir.path());
        engine::clear_record_caches();
        Progress::reload();
        Story::reload();
        engine::game_clock().set_paused(false);
    }
    void TearDown() override {
        // The game clock is shared by the whole process, so a test that ends early with a box open
        // would otherwise leave it paused for the next one.
        engine::game_clock().set_paused(false);
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        engine::clear_record_caches();
        Progress::reload();
        Story::reload();
    }
};

TEST_F(DialogBoxTest, TypesLettersATapCompletesTheLineTheNextGoesOn) {
    int finished = 0;
    DialogBox* box = DialogBox::play(root, "two");
    ASSERT_TRUE(box);
    box->finished.connect([&] { ++finished; });
    EXPECT_TRUE(Story::is_seen("two")) << "seen from the moment it opens";
    EXPECT_TRUE(engine::game_clock().paused());
    EXPECT_EQ(box->speaker_shown(), "Orlan");
    EXPECT_TRUE(box->portrait_left());
    EXPECT_EQ(box->shown_text(), "");
    // Typing runs at 45 letters a second and shows whole letters only: 0.1 s gives 4.5, cut down
    // to the four of "Hall".
    box->update(0.1f);  // 4.5 letters
    EXPECT_EQ(box->shown_text(), "Hall");
    box->tap();
    EXPECT_EQ(box->shown_text(), "Hallo Welt");
    EXPECT_EQ(box->line_index(), 0);
    box->tap();
    EXPECT_EQ(box->line_index(), 1);
    EXPECT_EQ(box->speaker_shown(), "Grak");
    EXPECT_FALSE(box->portrait_left());
    // A letter of two bytes is shown whole or not at all.
    box->update(1.0f / 45.0f);
    EXPECT_EQ(box->shown_text(), "Ä");
    // Typing ends by itself here, so a single tap is enough to leave the last line and close the
    // box.
    box->update(1.0f);
    EXPECT_FALSE(box->is_typing());
    box->tap();
    EXPECT_TRUE(box->is_closed());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(engine::game_clock().paused());
    // A closed box can still be called, and skipping it again must not emit the signal twice.
    box->skip();
    EXPECT_EQ(finished, 1) << "finished once only";
}

TEST_F(DialogBoxTest, AnAlreadyPausedGameStaysPausedAndSkippingEndsTheScene) {
    // The pause is set before the box opens. Closing must restore the state found then, not simply
    // let the clock run.
    engine::game_clock().set_paused(true);
    DialogBox* box = DialogBox::play(root, "two");
    ASSERT_TRUE(box);
    box->skip();
    EXPECT_TRUE(box->is_closed());
    EXPECT_TRUE(engine::game_clock().paused());
}

TEST_F(DialogBoxTest, EmptyUnknownAndStrangeScenes) {
    EXPECT_EQ(DialogBox::play(root, "nothing"), nullptr);
    EXPECT_FALSE(engine::game_clock().paused());
    // The box is already closed when play returns, so a caller has to check is_closed instead of
    // waiting for a signal it connects afterwards.
    DialogBox* silent = DialogBox::play(root, "silent");
    ASSERT_TRUE(silent);
    EXPECT_TRUE(silent->is_closed()) << "a scene without lines closes at once";
    EXPECT_FALSE(engine::game_clock().paused());
    DialogBox* stranger = DialogBox::play(root, "stranger");
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->speaker_shown(), "nobody");
    EXPECT_EQ(stranger->portrait_icon(), "❔");
    stranger->skip();
}

TEST_F(DialogBoxTest, ThePlayerQueuesScenesAndPlaysEachOnce) {
    StoryPlayer player(root);
    player.offer("two");
    ASSERT_TRUE(player.is_playing());
    DialogBox* first = player.box();
    // Waits in the queue, since the first box is still open. The next offer is dropped because a
    // scene counts as seen from its opening, even while it is playing.
    player.offer("stranger");
    player.offer("two");  // seen already
    EXPECT_EQ(player.box(), first);
    // Ending a scene starts the waiting one within the same call, so player.box() must be asked
    // again instead of using the old pointer.
    first->skip();
    ASSERT_TRUE(player.is_playing());
    EXPECT_EQ(player.box()->speaker_shown(), "nobody");
    player.box()->skip();
    EXPECT_FALSE(player.is_playing());
    // Dialogs switched off: nothing plays.
    Story::mark_all_unseen();
    // The scenes were marked unseen just before, so the refusal can only come from this switch and
    // not from "two" having been seen.
    Story::set_enabled(false);
    player.offer("two");
    EXPECT_FALSE(player.is_playing());
}

}  // namespace
}  // namespace eld
