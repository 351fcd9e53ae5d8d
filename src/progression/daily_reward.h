#pragma once
// Index: dates · the month's claims · claiming · the monthly bonus.
#include <cstdint>
#include <string>
#include <vector>

namespace eld {

// A calendar day of the device's local calendar. number(): year × 10000 + month × 100 + day.
struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    int number() const { return year * 10000 + month * 100 + day; }
    bool operator==(const CalendarDate&) const = default;
};

// What one day pays: gems on a Sunday, runes on every other day (exactly one is above 0).
struct DayReward {
    int64_t runes = 0;
    int64_t gems = 0;
    bool empty() const { return runes == 0 && gems == 0; }
    bool operator==(const DayReward&) const = default;
};

// The monthly calendar of daily rewards, over the section "daily" of progress.cfg: today always,
// up to three missed days of this month through a rewarded video, and a bonus from 20 days on.
class DailyReward {
public:
    static constexpr int RUNES_PER_DAY = 5;
    static constexpr int GEMS_SUNDAY = 3;
    static constexpr int MAX_CATCH_UP = 3;
    static constexpr int BONUS_DAYS = 20;
    static constexpr int BONUS_RUNES = 60;
    static constexpr int BONUS_GEMS = 10;
    // The calendar keeps to years with four digits: a wall clock past them reads as their bound.
    static constexpr int FIRST_YEAR = 1970;
    static constexpr int LAST_YEAR = 9999;

    // --- dates
    static int days_in_month(int year, int month);
    // 0 = Monday … 6 = Sunday (proleptic Gregorian calendar).
    static int weekday(int year, int month, int day);
    static bool is_sunday(int year, int month, int day);
    // The device's local date on the settable wall clock.
    static CalendarDate today();
    // "%04d-%02d".
    static std::string month_key(int year, int month);

    // --- the month's claims
    // Claimed day numbers of the month in the order of claiming; entries that are no day of the
    // month are skipped (and stay in the file).
    static std::vector<int> claimed_days(int year, int month);
    static bool is_claimed(int year, int month, int day);
    static DayReward reward(int year, int month, int day);
    static std::string reward_text(const DayReward& reward);
    static int catch_ups_used(int year, int month);
    // Date number of the first use; records today when none is stored or the stored one lies after
    // today (the clock was set back).
    static int first_day(const CalendarDate& now);
    static bool before_start(int year, int month, int day, const CalendarDate& now);

    // --- claiming
    static bool can_claim(int year, int month, int day, const CalendarDate& now);
    static bool can_claim_today();
    // Pays the day (twice with double_it) and returns what was paid; empty when refused.
    static DayReward claim(int year, int month, int day, const CalendarDate& now, bool double_it = false);

    // --- the monthly bonus
    static bool bonus_ready(int year, int month);
    static bool claim_bonus(int year, int month);
};

}  // namespace eld
