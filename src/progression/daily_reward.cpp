/*
 * Pays one reward per calendar day and a bonus per month, keeping its records under one section of
 * Progress. Claims are checked against a date passed in as now, which today() derives from the
 * device clock. A claim first passes can_claim(), then writes the day, any catch-up count and the
 * payment inside one batch. The monthly bonus rests on the same list of claimed days plus a flag
 * of its own.
 */
#include "src/progression/daily_reward.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/cfg_value.h"
#include "engine/core/clock.h"
#include "src/progression/progress.h"

namespace eld {
namespace {

using engine::CfgValue;

constexpr const char* SECTION = "daily";
// 9999-12-31 23:59:59 UTC: localtime has a year for every second up to here.
constexpr int64_t LAST_SECOND = 253'402'300'799;

// The month test must come before days_in_month(), so that a broken stored date never asks for the
// length of month 0 or 13.
bool valid(int year, int month, int day) {
    return year >= DailyReward::FIRST_YEAR && year <= DailyReward::LAST_YEAR && month >= 1 && month <= 12 && day >= 1 &&
           day <= DailyReward::days_in_month(year, month);
}

// Days since 1970-01-01 of a Gregorian date.
int64_t days_from_civil(int64_t y, int m, int d) {
    // January and February count to the year before, which puts the leap day at the end of the
    // shifted year. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

int DailyReward::days_in_month(int year, int month) { return engine::days_in_month(year, month); }

int DailyReward::weekday(int year, int month, int day) {
    // 1970-01-01 was a Thursday (3).
    const int64_t days = days_from_civil(year, month, day);
    // Monday is 0 and Sunday 6. The + 7 keeps dates before 1970 in range, since % may be negative:
    // day -1 gives (-1 + 10) % 7 = 2, a Wednesday.
    return int(((days % 7) + 7 + 3) % 7);
}

bool DailyReward::is_sunday(int year, int month, int day) { return weekday(year, month, day) == 6; }

CalendarDate DailyReward::today() {
    const int64_t t = std::clamp<int64_t>(engine::wall_time(), 0, LAST_SECOND);
    const engine::LocalDate d = engine::local_date(t);
    CalendarDate out{d.year, d.month, d.day};
    // Local time may step just past either end of the range.
    if (out.year < FIRST_YEAR) out = {FIRST_YEAR, 1, 1};
    if (out.year > LAST_YEAR) out = {LAST_YEAR, 12, 31};
    return out;
}

std::string DailyReward::month_key(int year, int month) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02d", year, month);
    return buf;
}

// Reads the stored list leniently: entries that are not integers, lie outside the month or repeat
// are skipped, so the size is a count of distinct days. The order is that of claiming, not of the
// calendar.
std::vector<int> DailyReward::claimed_days(int year, int month) {
    std::vector<int> out;
    const CfgValue list = Progress::get_value(SECTION, month_key(year, month));
    const auto* items = list.as_list();
    if (!items) return out;
    const int last = days_in_month(year, month);
    for (const CfgValue& item : *items) {
        if (item.kind() != CfgValue::Kind::INT) continue;
        const int64_t d = item.as_int(0);
        if (d < 1 || d > last || std::find(out.begin(), out.end(), int(d)) != out.end()) continue;
        out.push_back(int(d));
    }
    return out;
}

bool DailyReward::is_claimed(int year, int month, int day) {
    const auto days = claimed_days(year, month);
    return std::find(days.begin(), days.end(), day) != days.end();
}

DayReward DailyReward::reward(int year, int month, int day) {
    DayReward r;
    if (is_sunday(year, month, day))
        r.gems = GEMS_SUNDAY;
    else
        r.runes = RUNES_PER_DAY;
    return r;
}

std::string DailyReward::reward_text(const DayReward& r) {
    char buf[48];
    if (r.gems > 0)
        std::snprintf(buf, sizeof buf, "💎 %lld", static_cast<long long>(r.gems));
    else
        std::snprintf(buf, sizeof buf, "🔷 %lld", static_cast<long long>(r.runes));
    return buf;
}

int DailyReward::catch_ups_used(int year, int month) {
    // A count edited below 0 gives no extra catch-ups.
    return int(Progress::get_int_in(SECTION, month_key(year, month) + "_catch", 0, MAX_CATCH_UP));
}

// Not a pure read: a stored date that is missing, impossible or later than now is replaced by
// today's and saved. The number packs the date in decimal, so 20240315 splits into 2024, 3 and 15.
int DailyReward::first_day(const CalendarDate& now) {
    const int stored = int(Progress::get_int_in(SECTION, "first", 0, 99'991'231));
    const int today_number = now.number();
    const bool is_date = valid(stored / 10000, (stored / 100) % 100, stored % 100);
    if (is_date && stored <= today_number) return stored;
    Progress::set_value(SECTION, "first", int64_t(today_number));
    return today_number;
}

bool DailyReward::before_start(int year, int month, int day, const CalendarDate& now) {
    return CalendarDate{year, month, day}.number() < first_day(now);
}

bool DailyReward::can_claim(int year, int month, int day, const CalendarDate& now) {
    if (!valid(year, month, day) || year != now.year || month != now.month || day > now.day) return false;
    if (is_claimed(year, month, day)) return false;
    // Today needs neither a catch-up nor a look at the first day; only earlier days of the current
    // month do.
    if (day == now.day) return true;
    return catch_ups_used(year, month) < MAX_CATCH_UP && !before_start(year, month, day, now);
}

bool DailyReward::can_claim_today() {
    const CalendarDate now = today();
    return can_claim(now.year, now.month, now.day, now);
}

// A refused claim returns an empty reward and writes nothing.
DayReward DailyReward::claim(int year, int month, int day, const CalendarDate& now, bool double_it) {
    if (!can_claim(year, month, day, now)) return {};
    const std::string key = month_key(year, month);
    // Day, catch-up count and wallet reach the disk together: a crash never pays a day twice.
    Progress::Batch batch;
    if (day != now.day) Progress::set_value(SECTION, key + "_catch", int64_t(catch_ups_used(year, month) + 1));
    // Appended to the stored list as it is, so entries this version cannot read are kept.
    CfgValue list = Progress::get_value(SECTION, key);
    CfgValue::List items = list.as_list() ? *list.as_list() : CfgValue::List{};
    items.push_back(CfgValue(int64_t(day)));
    Progress::set_value(SECTION, key, std::move(items));
    DayReward paid = reward(year, month, day);
    // Doubling changes only this payment, and the returned value is what the wallet received.
    const int factor = double_it ? 2 : 1;
    paid.runes *= factor;
    paid.gems *= factor;
    if (paid.runes) Progress::add_runes(paid.runes);
    if (paid.gems) Progress::add_gems(paid.gems);
    return paid;
}

// Caught-up days count like days claimed on time.
bool DailyReward::bonus_ready(int year, int month) {
    return int(claimed_days(year, month).size()) >= BONUS_DAYS &&
           !Progress::get_bool(SECTION, month_key(year, month) + "_bonus");
}

// No current date is compared here, so an earlier month's unclaimed bonus stays claimable; the
// flag limits it to one payment.
bool DailyReward::claim_bonus(int year, int month) {
    if (!bonus_ready(year, month)) return false;
    Progress::Batch batch;
    Progress::set_value(SECTION, month_key(year, month) + "_bonus", true);
    Progress::add_runes(BONUS_RUNES);
    Progress::add_gems(BONUS_GEMS);
    return true;
}

}  // namespace eld
