// The daily calendar over a table of dates on the settable wall clock: first use, catch-ups up to
// three, month ends, 29 February, a clock set back or thrown far away, the monthly bonus, and a
// month list holding entries this version cannot read.
#include "src/progression/daily_reward.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

#include "tests/progression/progression_fixture.h"

namespace eld {
namespace {

using engine::CfgValue;

class DailyRewardTest : public test::ProgressionTest {
protected:
    void SetUp() override {
        // Dates are read in local time; the table is written for UTC.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        ProgressionTest::SetUp();
    }
    // Noon of that day.
    static void set_date(int y, int m, int d) {
        std::tm parts{};
        parts.tm_year = y - 1900;
        parts.tm_mon = m - 1;
        parts.tm_mday = d;
        parts.tm_hour = 12;
        set_time(int64_t(::timegm(&parts)));
    }
};

TEST(DailyCalendar, MonthLengthsAndWeekdays) {
    struct Month {
        int year, month, days;
    };
    for (const Month& m : {Month{2028, 2, 29}, Month{2027, 2, 28}, Month{1900, 2, 28}, Month{2000, 2, 29},
                           Month{2027, 4, 30}, Month{2027, 12, 31}, Month{2027, 1, 31}})
        EXPECT_EQ(DailyReward::days_in_month(m.year, m.month), m.days) << m.year << "-" << m.month;
    EXPECT_EQ(DailyReward::weekday(2026, 12, 26), 5);  // a Saturday
    EXPECT_EQ(DailyReward::reward(2026, 12, 26), (DayReward{5, 0}));
    EXPECT_TRUE(DailyReward::is_sunday(2026, 12, 27));
    EXPECT_EQ(DailyReward::reward(2026, 12, 27), (DayReward{0, 3}));
    EXPECT_EQ(DailyReward::weekday(1970, 1, 1), 3);
    EXPECT_EQ(DailyReward::weekday(2028, 2, 29), 1);
    EXPECT_EQ(DailyReward::weekday(9999, 12, 31), 4);
    EXPECT_EQ(DailyReward::reward_text({0, 6}), "💎 6");
    EXPECT_EQ(DailyReward::reward_text({5, 0}), "🔷 5");
    EXPECT_EQ(DailyReward::month_key(2027, 3), "2027-03");
}

// One player's year on the calendar, step by step on one store: what each claim pays and what the
// wallet holds afterwards.
TEST_F(DailyRewardTest, ClaimsOverATableOfDates) {
    struct Step {
        const char* what;
        int y, m, d;     // the wall clock's date
        int day;         // day of that month claimed
        bool twice;      // with the video double
        DayReward paid;  // what the claim pays (empty: refused)
        int catch_ups;   // used this month afterwards
    };
    const Step steps[] = {
        {"first use: earlier days lie before the start", 2027, 3, 15, 14, false, {}, 0},
        {"today always", 2027, 3, 15, 15, false, {5, 0}, 0},
        {"today only once", 2027, 3, 15, 15, false, {}, 0},
        {"a future day", 2027, 3, 15, 16, false, {}, 0},
        {"first catch-up", 2027, 3, 19, 16, false, {5, 0}, 1},
        {"second catch-up, doubled", 2027, 3, 19, 17, true, {10, 0}, 2},
        {"third catch-up", 2027, 3, 19, 18, false, {5, 0}, 3},
        {"a fourth is refused", 2027, 3, 21, 20, false, {}, 3},
        {"today stays claimable, a Sunday doubled", 2027, 3, 21, 21, true, {0, 6}, 3},
        {"month end", 2027, 3, 31, 31, false, {5, 0}, 3},
        {"the old month lapsed", 2027, 4, 1, 31, false, {}, 0},
        {"a new month starts empty", 2027, 4, 1, 1, false, {5, 0}, 0},
        {"clock set back: a claimed day pays nothing", 2027, 3, 31, 31, false, {}, 3},
        {"clock set back: a claimed catch-up pays nothing", 2027, 3, 18, 18, false, {}, 3},
        {"clock set back: an unclaimed today pays once", 2027, 3, 20, 20, false, {5, 0}, 3},
        {"... and only once", 2027, 3, 20, 20, false, {}, 3},
        {"29 February of a leap year", 2028, 2, 29, 29, false, {5, 0}, 0},
        {"no 29 February in 2027", 2027, 2, 28, 29, false, {}, 0},
        {"30 February does not exist", 2028, 2, 29, 30, false, {}, 0},
    };
    int64_t runes = 0, gems = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        set_date(s.y, s.m, s.d);
        const CalendarDate now = DailyReward::today();
        ASSERT_EQ(now, (CalendarDate{s.y, s.m, s.d}));
        EXPECT_EQ(DailyReward::claim(now.year, now.month, s.day, now, s.twice), s.paid);
        runes += s.paid.runes;
        gems += s.paid.gems;
        EXPECT_EQ(Progress::runes(), runes);
        EXPECT_EQ(Progress::gems(), gems);
        EXPECT_EQ(DailyReward::catch_ups_used(now.year, now.month), s.catch_ups);
    }
    EXPECT_EQ(DailyReward::claimed_days(2027, 3), (std::vector<int>{15, 16, 17, 18, 21, 31, 20}));
}

TEST_F(DailyRewardTest, FirstUseMovesOnlyBackward) {
    set_date(2027, 3, 15);
    const CalendarDate mid = DailyReward::today();
    EXPECT_TRUE(DailyReward::before_start(2027, 3, 14, mid));
    EXPECT_FALSE(DailyReward::before_start(2027, 3, 15, mid));
    set_date(2027, 3, 20);
    EXPECT_EQ(DailyReward::first_day(DailyReward::today()), 20270315);
    // The clock set back before the first use takes the first use with it.
    set_date(2027, 3, 10);
    EXPECT_EQ(DailyReward::first_day(DailyReward::today()), 20270310);
    set_date(2027, 3, 20);
    EXPECT_EQ(DailyReward::first_day(DailyReward::today()), 20270310);
    // A stored value that is no date counts as none.
    Progress::set_value("daily", "first", int64_t(20271399));
    EXPECT_EQ(DailyReward::first_day(DailyReward::today()), 20270320);
}

TEST_F(DailyRewardTest, WallClockFarAwayPaysEachDayOnce) {
    for (int64_t t : {std::numeric_limits<int64_t>::max(), int64_t(-5'000'000'000), int64_t(32'503'680'000)}) {
        set_time(t);
        const CalendarDate now = DailyReward::today();
        EXPECT_TRUE(now.year >= DailyReward::FIRST_YEAR && now.year <= DailyReward::LAST_YEAR) << t;
        EXPECT_GE(now.day, 1);
        const int64_t before = Progress::runes() + Progress::gems();
        EXPECT_FALSE(DailyReward::claim(now.year, now.month, now.day, now).empty()) << t;
        EXPECT_TRUE(DailyReward::claim(now.year, now.month, now.day, now).empty()) << t;
        EXPECT_FALSE(DailyReward::can_claim_today());
        EXPECT_GT(Progress::runes() + Progress::gems(), before);
    }
}

TEST_F(DailyRewardTest, MonthlyBonusOnceFromTwentyDays) {
    set_date(2027, 3, 25);
    const CalendarDate now = DailyReward::today();
    CfgValue::List days;
    for (int d = 1; d <= 19; ++d) days.push_back(CfgValue(int64_t(d)));
    Progress::set_value("daily", "2027-03", days);
    EXPECT_FALSE(DailyReward::bonus_ready(2027, 3));
    EXPECT_FALSE(DailyReward::claim_bonus(2027, 3));
    ASSERT_FALSE(DailyReward::claim(2027, 3, 25, now).empty());
    EXPECT_TRUE(DailyReward::bonus_ready(2027, 3));
    EXPECT_TRUE(DailyReward::claim_bonus(2027, 3));
    EXPECT_EQ(Progress::runes(), 5 + DailyReward::BONUS_RUNES);
    EXPECT_EQ(Progress::gems(), DailyReward::BONUS_GEMS);
    EXPECT_FALSE(DailyReward::bonus_ready(2027, 3));
    EXPECT_FALSE(DailyReward::claim_bonus(2027, 3));
    EXPECT_EQ(Progress::runes(), 5 + DailyReward::BONUS_RUNES);
}

TEST_F(DailyRewardTest, UnreadableEntriesAreSkippedAndKept) {
    set_date(2027, 3, 25);
    const CalendarDate now = DailyReward::today();
    // A text, a day past the month's end, a duplicate and a real: none counts as a claimed day.
    CfgValue::List days{CfgValue("x"), CfgValue(int64_t(40)), CfgValue(int64_t(3)), CfgValue(int64_t(3)),
                        CfgValue(2.5)};
    Progress::set_value("daily", "2027-03", days);
    Progress::set_value("daily", "2027-03_catch", int64_t(-7));
    EXPECT_EQ(DailyReward::claimed_days(2027, 3), (std::vector<int>{3}));
    EXPECT_EQ(DailyReward::catch_ups_used(2027, 3), 0);
    EXPECT_TRUE(DailyReward::claim(2027, 3, 25, now).runes == 5);
    const CfgValue stored = Progress::get_value("daily", "2027-03");
    ASSERT_NE(stored.as_list(), nullptr);
    EXPECT_EQ(stored.as_list()->size(), days.size() + 1);
    EXPECT_EQ(stored.as_list()->front(), CfgValue("x"));
}

}  // namespace
}  // namespace eld
