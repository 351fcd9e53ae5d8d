// The daily reward window over a settable clock, without a window: the first opening records the
// first use, a month that starts on a Sunday has six blanks, the double switch doubles today's
// reward through the video hook, a catch-up counts, and the monthly bonus button appears once.
#include "src/ui/daily_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/clock.h"
#include "engine/core/user_files.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/toggle_button.h"
#include "src/progression/progress.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

using engine::CfgValue;

class DailyScreenTest : public ::testing::Test {
protected:
    test::TempDir user;
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        engine::UserFiles::set_root(user.path());
        Progress::reload();
        set_date(2026, 3, 10);  // March 2026 begins on a Sunday
    }
    void TearDown() override {
        engine::set_fake_wall_time(std::nullopt);
        Progress::reload();
    }
    static void set_date(int y, int m, int d) {
        std::tm parts{};
        parts.tm_year = y - 1900;
        parts.tm_mon = m - 1;
        parts.tm_mday = d;
        parts.tm_hour = 12;
        engine::set_fake_wall_time(int64_t(::timegm(&parts)));
    }
    static engine::Button* day(DailyScreen& s, int d) {
        return dynamic_cast<engine::Button*>(s.find("day_" + std::to_string(d)));
    }
};

TEST_F(DailyScreenTest, FirstOpeningMarksEarlierDaysAndLaysOutTheMonth) {
    DailyScreen screen;
    auto* grid = dynamic_cast<engine::Grid*>(screen.find("daily_grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->children().size(), 7u + 6u + 31u);
    EXPECT_EQ(Progress::get_int("daily", "first"), 20260310);
    EXPECT_EQ(day(screen, 9)->text(), "9\n–");
    EXPECT_FALSE(day(screen, 9)->enabled());
    EXPECT_EQ(day(screen, 10)->text(), "10 HEUTE\n🔷 5");
    EXPECT_TRUE(day(screen, 10)->enabled());
    EXPECT_EQ(day(screen, 15)->text(), "15\n💎 3");
    EXPECT_FALSE(day(screen, 15)->enabled());
    EXPECT_NE(screen.info().find("Abgeholt: 0 / 31 Tage\nNachholen per Video: noch 3"), std::string::npos);
}

TEST_F(DailyScreenTest, DoubleSwitchDoublesTodayAndACatchUpCounts) {
    Progress::set_value("daily", "first", int64_t(20260301));
    DailyScreen screen;
    dynamic_cast<engine::ToggleButton*>(screen.find("daily_double"))->set_toggled(true);
    screen.claim(10);
    EXPECT_EQ(Progress::runes(), 10);
    EXPECT_EQ(screen.gain(), "+ 🔷 10");
    EXPECT_EQ(screen.info().rfind("Abgeholt: 🔷 10\n\n", 0), 0u) << screen.info();
    screen.claim(10);  // refused: nothing changes
    EXPECT_EQ(Progress::runes(), 10);
    dynamic_cast<engine::ToggleButton*>(screen.find("daily_double"))->set_toggled(false);
    screen.claim(8);  // a missed Sunday, through the video
    screen.collect_freed();
    EXPECT_EQ(Progress::gems(), 3);
    EXPECT_EQ(DailyReward::catch_ups_used(2026, 3), 1);
    EXPECT_EQ(day(screen, 8)->text(), "8\n✅");
    EXPECT_EQ(day(screen, 7)->text(), "7\n📺 nachholen");
    // The gain rises and is gone after its time.
    screen.update(DailyScreen::GAIN_SECONDS + 0.1f);
    EXPECT_TRUE(screen.gain().empty());
}

TEST_F(DailyScreenTest, MonthlyBonusButtonAppearsOnceFromTwentyDays) {
    set_date(2026, 3, 25);
    CfgValue::List days;
    for (int d = 1; d <= 19; ++d) days.push_back(CfgValue(int64_t(d)));
    Progress::set_value("daily", "2026-03", days);
    DailyScreen screen;
    EXPECT_EQ(screen.find("daily_bonus"), nullptr);
    screen.claim(25);
    screen.collect_freed();
    ASSERT_NE(screen.find("daily_bonus"), nullptr);
    EXPECT_NE(screen.info().find("🏆 Monats-Belohnung bereit!"), std::string::npos);
    screen.take_bonus();
    screen.collect_freed();
    EXPECT_EQ(screen.find("daily_bonus"), nullptr);
    EXPECT_EQ(Progress::runes(), 5 + 60);
    EXPECT_EQ(Progress::gems(), 10);
    EXPECT_EQ(screen.info().rfind("🏆 Monats-Belohnung abgeholt!", 0), 0u);
    EXPECT_NE(screen.info().find("Ab 20 Tagen im Monat gibt es eine Extra-Belohnung."), std::string::npos);
}

}  // namespace
}  // namespace eld
