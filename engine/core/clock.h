#pragma once
#include <cstdint>
#include <optional>

namespace eld::engine {

// Milliseconds of a monotonic real clock (drives UI that runs while the game is paused).
int64_t monotonic_ms();
double monotonic_seconds();

// Wall clock in Unix seconds. Research and daily rewards read it through this one function, so
// tests can set it.
int64_t wall_time();
void set_fake_wall_time(std::optional<int64_t> unix_seconds);

// A calendar day in local time. weekday: 0 = Monday … 6 = Sunday.
struct LocalDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int weekday = 3;
};
LocalDate local_date(int64_t unix_seconds);
int days_in_month(int year, int month);

// Game time: scaled by the time scale and stopped while paused. Rounds, tweens and one-shot timers
// run on it.
class GameClock {
public:
    // Turns a real frame time into game time and advances the clock; 0 while paused.
    double advance(double real_dt);
    double now() const { return _now; }
    void set_paused(bool paused) { _paused = paused; }
    bool paused() const { return _paused; }
    // Negative scales are clamped to 0.
    void set_time_scale(double scale) { _scale = scale < 0.0 ? 0.0 : scale; }
    double time_scale() const { return _scale; }

private:
    double _now = 0.0;
    double _scale = 1.0;
    bool _paused = false;
};

// The game-wide clock.
GameClock& game_clock();

}  // namespace eld::engine
