/*
 * Checks game time that scales and pauses, a wall clock that tests can override, calendar dates in
 * the local zone and a monotonic counter. The wall clock override outlives a call, so a test that
 * sets it must also release it.
 */
#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace eld::engine;

TEST(GameClock, ScalesAndStopsWhilePaused) {
    GameClock c;
    EXPECT_DOUBLE_EQ(c.advance(0.5), 0.5);
    c.set_time_scale(3.0);
    EXPECT_DOUBLE_EQ(c.advance(0.5), 1.5);
    c.set_paused(true);
    EXPECT_DOUBLE_EQ(c.advance(1.0), 0.0);
    c.set_paused(false);
    c.set_time_scale(-1.0);
    EXPECT_DOUBLE_EQ(c.advance(1.0), 0.0);
    // Only the first two steps count: 0.5 * 1 + 0.5 * 3 = 2.0. The paused step and the one at
    // scale -1 add nothing.
    EXPECT_DOUBLE_EQ(c.now(), 2.0);
}

TEST(WallClock, CanBeSetByTestsAndReleased) {
    set_fake_wall_time(1'700'000'000);
    EXPECT_EQ(wall_time(), 1'700'000'000);
    set_fake_wall_time(std::nullopt);
    EXPECT_NEAR(static_cast<double>(wall_time()), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST(LocalDate, GivesCalendarDayAndMondayBasedWeekday) {
    // local_date depends on the process time zone, and tzset makes the C library take up the new
    // TZ.
    setenv("TZ", "UTC", 1);
    tzset();
    LocalDate d = local_date(1'709'208'000);  // 2024-02-29 12:00 UTC, a Thursday
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
    // Monday is 0, so Thursday is 3.
    EXPECT_EQ(d.weekday, 3);
    EXPECT_EQ(days_in_month(2024, 2), 29);
    EXPECT_EQ(days_in_month(2023, 2), 28);
    EXPECT_EQ(days_in_month(1900, 2), 28);
    EXPECT_EQ(days_in_month(2000, 2), 29);
}

TEST(MonotonicClock, NeverGoesBack) {
    int64_t a = monotonic_ms();
    int64_t b = monotonic_ms();
    EXPECT_LE(a, b);
}
