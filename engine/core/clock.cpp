/*
 * Reads the real clocks, splits Unix time into local calendar days and keeps the scaled game time.
 * The wall clock can be replaced by a fixed value, which leaves the monotonic clocks untouched.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <ctime>

namespace eld::engine {
namespace {
std::optional<int64_t> g_fake_wall;
}

int64_t monotonic_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double monotonic_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t wall_time() {
    if (g_fake_wall) return *g_fake_wall;
    return static_cast<int64_t>(std::time(nullptr));
}

void set_fake_wall_time(std::optional<int64_t> unix_seconds) { g_fake_wall = unix_seconds; }

LocalDate local_date(int64_t unix_seconds) {
    std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm parts{};
    localtime_r(&t, &parts);
    LocalDate d;
    d.year = parts.tm_year + 1900;
    d.month = parts.tm_mon + 1;
    d.day = parts.tm_mday;
    // tm_wday counts from Sunday = 0, so Sunday becomes (0 + 6) % 7 = 6 and Monday 0.
    d.weekday = (parts.tm_wday + 6) % 7;
    return d;
}

int days_in_month(int year, int month) {
    static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 30;
    // 2000 is a leap year, 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

double GameClock::advance(double real_dt) {
    // A negative frame time adds nothing, so game time does not run backwards.
    if (_paused || real_dt <= 0.0) return 0.0;
    double dt = real_dt * _scale;
    _now += dt;
    return dt;
}

GameClock& game_clock() {
    static GameClock clock;
    return clock;
}

}  // namespace eld::engine
