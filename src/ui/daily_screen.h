#pragma once
// The month of the daily calendar as a grid of day buttons: today is claimed at once, missed days
// through a rewarded video, the monthly bonus once it is ready; what a claim paid rises over the
// grid as a large gain that fades.
#include <memory>
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/signal.h"
#include "src/progression/daily_reward.h"

namespace eld::engine {
class Button;
class Grid;
class Label;
class ToggleButton;
class UiRoot;
}  // namespace eld::engine

namespace eld {

class DailyScreen : public engine::Control {
public:
    static constexpr const char* MONTHS[12] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    static constexpr const char* WEEKDAYS[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    // How long the gain stays on screen.
    static constexpr float GAIN_SECONDS = 1.8f;

    DailyScreen();
    static DailyScreen* open(engine::UiRoot& root);
    // The caption of day d's button at this moment.
    static std::string day_caption(int day, const CalendarDate& now);

    engine::Signal<> closed;
    void close();
    // Empties and fills the grid for today's month; a message stands in front of the info text.
    void build_month(const std::string& message = {});
    // Claims day d of the shown month (a catch-up or a doubled claim through the video hook).
    void claim(int day);
    void take_bonus();
    const std::string& info() const;
    // The gain shown by the last claim; empty when none is showing.
    const std::string& gain() const;
    void update(float dt) override;

private:
    void _paid(const DayReward& paid, int day);
    engine::UiRoot* _root = nullptr;
    engine::Label* _heading = nullptr;
    engine::ToggleButton* _double = nullptr;
    engine::Grid* _grid = nullptr;
    engine::Label* _info = nullptr;
    engine::Control* _bonus_box = nullptr;
    engine::Label* _gain = nullptr;
    float _gain_t = -1.0f;
    // Lets a video that reports after the screen went find it gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace eld
