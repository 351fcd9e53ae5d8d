// The research window over a small tree, without a window: the time texts, a level that finishes
// while the window is open, the undo button after its minute, and the cards of unlock researches.
#include "src/ui/research_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/button.h"
#include "tests/progression/progression_fixture.h"

namespace eld {
namespace {

using ResearchScreenTest = test::ProgressionTest;

TEST(ResearchTimeText, OverATableOfDurations) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c :
         {Case{0.0, "0 s"}, Case{0.2, "1 s"}, Case{59.5, "1 Min 0 s"}, Case{599.0, "9 Min 59 s"}, Case{600.0, "10 Min"},
          Case{3599.0, "59 Min"}, Case{3600.0, "1 Std 0 Min"}, Case{7500.0, "2 Std 5 Min"},
          Case{86400.0 + 3 * 3600.0, "1 T 3 Std"}, Case{-30.0, "0 s"}, Case{std::nan(""), "0 s"}})
        EXPECT_EQ(ResearchScreen::time_text(c.seconds), c.text) << c.seconds;
    // A far end time reads as days, never as a negative number.
    const std::string far = ResearchScreen::time_text(std::numeric_limits<double>::infinity());
    EXPECT_EQ(far, "0 s");
    EXPECT_EQ(ResearchScreen::time_text(1.0e300).find('-'), std::string::npos);
}

TEST_F(ResearchScreenTest, LevelFinishingWhileOpenIsBookedAtTheNextTick) {
    Progress::add_runes(100);
    ASSERT_TRUE(Research::start("quick"));
    ResearchScreen screen;
    EXPECT_NE(screen.slot_caption(0).find("Schnell → Stufe 1  ·  noch 7 Min 0 s"), std::string::npos)
        << screen.slot_caption(0);
    set_time(1'800'000'000 + 100);
    screen.update(ResearchScreen::TICK_SECONDS);
    EXPECT_NE(screen.slot_caption(0).find("noch 5 Min 20 s"), std::string::npos) << screen.slot_caption(0);
    set_time(1'800'000'000 + 7 * 60);
    screen.update(ResearchScreen::TICK_SECONDS);
    EXPECT_EQ(Research::level("quick"), 1);
    EXPECT_NE(screen.slot_caption(0).find("frei"), std::string::npos) << screen.slot_caption(0);
    EXPECT_TRUE(Research::unseen().empty());
}

TEST_F(ResearchScreenTest, UndoAfterItsMinuteIsRefusedAndTheButtonGoes) {
    Progress::add_runes(100);
    ASSERT_TRUE(Research::start("basic"));
    ResearchScreen screen;
    auto* undo = dynamic_cast<engine::Button*>(screen.find("slot_1_undo"));
    ASSERT_NE(undo, nullptr);
    set_time(1'800'000'000 + 61);
    screen.tick();
    // Only a rebuild takes the button away; pressing it now is refused and rebuilds.
    ASSERT_EQ(screen.find("slot_1_undo"), undo);
    undo->pressed.emit();
    EXPECT_EQ(Progress::runes(), 97);
    EXPECT_EQ(Research::active().size(), 1u);
    screen.collect_freed();
    EXPECT_EQ(screen.find("slot_1_undo"), nullptr);
    EXPECT_NE(screen.find("slot_1_gems"), nullptr);
}

TEST_F(ResearchScreenTest, UnlockCardsShowNoBonusAndNoCostOnceFree) {
    ResearchScreen screen;
    const ResearchData* unlock = Research::entry("unlock_poison");
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(ResearchScreen::card_text(*unlock).find("Bonus"), std::string::npos);
    EXPECT_NE(ResearchScreen::card_text(*unlock).find("🔒 gesperrt"), std::string::npos);
    // Too few runes: the research button is there but cannot be pressed, and the card says why.
    EXPECT_NE(ResearchScreen::card_text(*unlock).find("Zu wenig Runen"), std::string::npos);
    auto* start = dynamic_cast<engine::Button*>(screen.find("research_start_unlock_poison"));
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->enabled());
    Progress::set_value("research", "unlock_poison", int64_t(1));
    screen.rebuild();
    screen.collect_freed();
    EXPECT_NE(ResearchScreen::card_text(*unlock).find("✅ frei"), std::string::npos);
    EXPECT_EQ(ResearchScreen::card_text(*unlock).find("Kosten"), std::string::npos);
    EXPECT_EQ(screen.find("research_start_unlock_poison"), nullptr);
    EXPECT_NE(screen.find("research_reset_unlock_poison"), nullptr);
    // A percent research at its top shows its bonus as the maximum.
    Progress::set_value("research", "rune_bonus", int64_t(5));
    EXPECT_NE(ResearchScreen::card_text(*Research::entry("rune_bonus")).find("Bonus: +50 % (Maximum)"),
              std::string::npos);
}

}  // namespace
}  // namespace eld
