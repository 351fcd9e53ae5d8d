/*
 * Draws the current month from the state held by the daily reward code and sends taps back to it
 * as claims. The screen keeps no record of claimed days: after each paid claim build_month()
 * empties the grid and reads everything anew. A claim is either paid directly or waits for a
 * video's answer, and both ways end in _paid(), which starts the gain that update() animates.
 * open() hands the screen to the UI root, and close() has it removed there.
 */
#include "src/ui/daily_screen.h"

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_root.h"
#include "src/progression/progress.h"
#include "src/progression/progression_text.h"
#include "src/shop/store.h"
#include "src/sound/sfx.h"
#include "src/ui/hud_style.h"
#include "src/ui/menu_kit.h"
#include "src/ui/menu_screen.h"

namespace eld {

using namespace engine;

namespace {

constexpr Vec2 DAY_SIZE{168.0f, 112.0f};

std::string T(const char* source) { return ProgressionText::t(source); }

enum class DayKind { CLAIMED, FUTURE, BEFORE_START, TODAY, MISSED };

// The order of the tests matters. Claimed comes first, so today turns into CLAIMED once it is
// collected, and the start check is reached only by past days. What is left over is a missed day.
DayKind kind_of(int day, const CalendarDate& now) {
    if (DailyReward::is_claimed(now.year, now.month, day)) return DayKind::CLAIMED;
    if (day > now.day) return DayKind::FUTURE;
    if (day == now.day) return DayKind::TODAY;
    if (DailyReward::before_start(now.year, now.month, day, now)) return DayKind::BEFORE_START;
    return DayKind::MISSED;
}

}  // namespace

// Only a missed day leaves the switch without a text; its caption depends on the catch-ups used
// this month, by the same test that enables its button in build_month().
std::string DailyScreen::day_caption(int day, const CalendarDate& now) {
    const std::string reward = DailyReward::reward_text(DailyReward::reward(now.year, now.month, day));
    switch (kind_of(day, now)) {
        case DayKind::CLAIMED:
            return HudStyle::fmt("%d\n✅", day);
        case DayKind::FUTURE:
            return HudStyle::fmt("%d\n%s", day, reward.c_str());
        case DayKind::BEFORE_START:
            return HudStyle::fmt("%d\n–", day);
        case DayKind::TODAY:
            return HudStyle::fmt("%d HEUTE\n%s", day, reward.c_str());
        case DayKind::MISSED:
            break;
    }
    const bool left = DailyReward::catch_ups_used(now.year, now.month) < DailyReward::MAX_CATCH_UP;
    return HudStyle::fmt("%d\n%s", day, left ? T("📺 nachholen").c_str() : T("verpasst").c_str());
}

DailyScreen::DailyScreen() {
    name = "DailyScreen";
    set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    mouse_filter = MouseFilter::STOP;
    MenuKit::add_backdrop(this, 0.92f);
    auto* panel = MenuKit::add_panel(this);
    panel->set_anchors(0.5f, 0.0f, 0.5f, 1.0f);
    // Both side anchors sit at the centre, so these offsets give a fixed width of 1860, while top
    // and bottom keep 24 from the screen's edges.
    panel->set_offsets(-930.0f, 24.0f, 930.0f, -24.0f);
    panel->padding = Vec2(30.0f, 20.0f);
    auto* col = panel->add<Column>(14.0f);

    auto* top = col->add<Row>(18.0f);
    _heading = MenuKit::add_title(top, "", 50.0f);
    _heading->name = "daily_heading";
    _heading->set_align(HAlign::LEFT);
    _heading->expand = true;
    _double = top->add<ToggleButton>(T("📺 Mit Video doppelt (Test)"), false);
    _double->name = "daily_double";
    _double->label().set_size(28.0f);
    _double->style.font_size = 28.0f;
    _double->custom_min_size = Vec2(470.0f, 96.0f);
    auto* back = MenuKit::add_button(top, T("◀ Zurück"), "daily_back");
    MenuKit::set_font(back, 28.0f);
    back->custom_min_size = Vec2(250.0f, 96.0f);
    back->pressed.connect([this] { close(); });

    auto* body = col->add<Row>(28.0f);
    body->expand = true;
    // The columns keep their own width: 7 * 168 plus 6 gaps of 10 makes 1236, and the expanding
    // side column takes the rest of the row.
    _grid = body->add<Grid>(7, 10.0f, 10.0f);
    _grid->name = "daily_grid";
    _grid->stretch_columns = false;
    auto* side = body->add<Column>(18.0f);
    side->expand = true;
    _info = MenuKit::add_text(side, "", 28.0f);
    _info->name = "daily_info";
    _info->set_align(HAlign::LEFT, VAlign::TOP);
    _bonus_box = side->add<Column>(0.0f);

    // The gain of the last claim, drawn over everything and never in the way of a tap.
    _gain = MenuKit::add_title(this, "", 120.0f);
    _gain->name = "daily_gain";
    _gain->set_align(HAlign::CENTER, VAlign::CENTER);
    _gain->set_anchors(0.0f, 0.5f, 1.0f, 0.5f);
    _gain->set_offsets(0.0f, -100.0f, 0.0f, 100.0f);
    _gain->visible = false;
    // Comes last because it writes into the heading, the grid, the info text and the bonus box
    // made above.
    build_month();
}

DailyScreen* DailyScreen::open(UiRoot& root) {
    auto screen = std::make_unique<DailyScreen>();
    DailyScreen* raw = screen.get();
    raw->_root = &root;
    // The root owns the screen from here on; the raw pointer serves the key handler and the caller
    // until close() has the layer removed.
    root.push_layer(std::move(screen), true, [raw](const InputEvent& e) {
        if (!MenuScreen::is_back_key(e)) return false;
        raw->close();
        return true;
    });
    return raw;
}

void DailyScreen::close() {
    // Without a root there is nothing to close. The member is cleared before the signal goes out,
    // so a listener that calls close() again returns here instead of removing the layer twice.
    if (!_root) return;
    UiRoot* root = _root;
    _root = nullptr;
    *_alive = false;
    closed.emit();
    // Last step, as the root may destroy the screen here; no member is touched afterwards.
    root->remove_layer(this);
}

void DailyScreen::build_month(const std::string& message) {
    const CalendarDate now = DailyReward::today();
    // Months count from 1, the name table from 0: month 3 reads MONTHS[2], "März".
    _heading->set_text(HudStyle::fmt("🎁 Tägliche Belohnung – %s %d", T(MONTHS[now.month - 1]).c_str(), now.year));
    _grid->clear_children();
    for (const char* w : WEEKDAYS) {
        auto* l = MenuKit::add_text(_grid, T(w), 30.0f);
        l->wrap = false;
        l->set_align(HAlign::CENTER);
        l->set_color(theme().gold_light);
        l->custom_min_size = Vec2(DAY_SIZE.x, 50.0f);
    }
    // Empty cells push day 1 under its weekday. The header starts with Monday, so weekday() has to
    // count from Monday as 0: a month that begins on a Wednesday gets 2 blanks.
    for (int i = 0; i < DailyReward::weekday(now.year, now.month, 1); ++i)
        _grid->add<Control>()->custom_min_size = DAY_SIZE;
    const int days = DailyReward::days_in_month(now.year, now.month);
    for (int d = 1; d <= days; ++d) {
        // The kind picks both the look and whether the button reacts; only today and a missed day
        // with a catch-up left can be pressed.
        const DayKind kind = kind_of(d, now);
        auto* b = MenuKit::add_button(_grid, day_caption(d, now), "day_" + std::to_string(d),
                                      kind == DayKind::TODAY ? &MenuKit::choice() : &MenuKit::button());
        MenuKit::set_font(b, 26.0f);
        b->style.padding = Vec2(6.0f, 6.0f);
        b->custom_min_size = DAY_SIZE;
        switch (kind) {
            case DayKind::CLAIMED:
                b->set_enabled(false);
                break;
            case DayKind::FUTURE:
                b->set_enabled(false);
                b->modulate = Color(1.0f, 1.0f, 1.0f, 0.6f);
                break;
            case DayKind::BEFORE_START:
                b->set_enabled(false);
                b->modulate = Color(1.0f, 1.0f, 1.0f, 0.35f);
                break;
            case DayKind::TODAY:
                break;
            case DayKind::MISSED:
                b->set_enabled(DailyReward::catch_ups_used(now.year, now.month) < DailyReward::MAX_CATCH_UP);
                break;
        }
        // The day is captured by value because the loop variable is gone when the button is
        // pressed.
        b->pressed.connect([this, d] { claim(d); });
    }
    const int claimed = int(DailyReward::claimed_days(now.year, now.month).size());
    const int left = DailyReward::MAX_CATCH_UP - DailyReward::catch_ups_used(now.year, now.month);
    std::string info = HudStyle::fmt(
        "Jeden Tag einmal abholen.\nSonntags 💎 Edelsteine, sonst 🔷 Runen.\n\n"
        "Abgeholt: %d / %d Tage\nNachholen per Video: noch %d\n\n",
        claimed, days, left);
    // Emptied on each build, or the bonus button would pile up and stay after the bonus was taken.
    _bonus_box->clear_children();
    if (DailyReward::bonus_ready(now.year, now.month)) {
        info += T("🏆 Monats-Belohnung bereit!");
        auto* bonus = MenuKit::add_button(
            _bonus_box,
            HudStyle::fmt("🏆 Monats-Belohnung abholen\n🔷 %d + 💎 %d", DailyReward::BONUS_RUNES, DailyReward::BONUS_GEMS),
            "daily_bonus", &MenuKit::primary());
        MenuKit::set_font(bonus, 30.0f);
        bonus->custom_min_size.y = 130.0f;
        bonus->pressed.connect([this] { take_bonus(); });
    } else {
        info += HudStyle::fmt("Ab %d Tagen im Monat gibt es eine Extra-Belohnung.", DailyReward::BONUS_DAYS);
    }
    if (!message.empty()) info = message + "\n\n" + info;
    _info->set_text(info);
}

void DailyScreen::claim(int day) {
    const CalendarDate now = DailyReward::today();
    // Checked before the video starts, so nobody watches one for a day that cannot be claimed.
    if (!DailyReward::can_claim(now.year, now.month, day, now)) return;
    const bool twice = _double->toggled();
    // Only today's plain claim is paid at once. A missed day, or any day with the toggle on, goes
    // through the video.
    if (day == now.day && !twice) {
        _paid(DailyReward::claim(now.year, now.month, day, now), day);
        return;
    }
    // The weak pointer covers both ways the screen can be gone: lock() fails once it is destroyed,
    // and the flag reads false if it is closed but still in memory.
    std::weak_ptr<bool> alive = _alive;
    // The doubling is fixed at the tap; switching the toggle while the video runs changes nothing.
    Store::rewarded_video([this, alive, day, twice](bool earned) {
        const auto still = alive.lock();
        if (!earned || !still || !*still) return;
        const CalendarDate at = DailyReward::today();
        _paid(DailyReward::claim(at.year, at.month, day, at, twice), day);
    });
}

void DailyScreen::_paid(const DayReward& paid, int day) {
    (void)day;
    // An empty reward means nothing was paid: no sound, no rebuild and no gain.
    if (paid.empty()) return;
    Sfx::ui("coin");
    const std::string text = DailyReward::reward_text(paid);
    build_month(HudStyle::fmt("Abgeholt: %s", text.c_str()));
    _gain->set_text("+ " + text);
    _gain->visible = true;
    // Zero starts the animation in update(); a gain still showing is replaced and starts over.
    _gain_t = 0.0f;
}

void DailyScreen::take_bonus() {
    const CalendarDate now = DailyReward::today();
    // A refused bonus ends here, before any sound or message.
    if (!DailyReward::claim_bonus(now.year, now.month)) return;
    Sfx::ui("coin");
    build_month(T("🏆 Monats-Belohnung abgeholt!"));
    _gain->set_text(HudStyle::fmt("+ 🔷 %d  💎 %d", DailyReward::BONUS_RUNES, DailyReward::BONUS_GEMS));
    _gain->visible = true;
    _gain_t = 0.0f;
}

const std::string& DailyScreen::info() const { return _info->text(); }

const std::string& DailyScreen::gain() const {
    // The result is a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    return _gain->visible ? _gain->text() : none;
}

void DailyScreen::update(float dt) {
    // A negative time means no gain is running.
    if (_gain_t < 0.0f) return;
    _gain_t += dt;
    if (_gain_t >= GAIN_SECONDS) {
        _gain->visible = false;
        _gain_t = -1.0f;
        return;
    }
    // It pops in, rises while it is read, and fades over the last half second.
    const float t = _gain_t / GAIN_SECONDS;
    // Pop and fade both act on the alpha. At 0.9 seconds both are 1 and the rise is 80; at 1.55
    // seconds the fade is down to 0.5.
    const float pop = std::min(_gain_t / 0.15f, 1.0f);
    const float fade = std::clamp((GAIN_SECONDS - _gain_t) / 0.5f, 0.0f, 1.0f);
    const float rise = 160.0f * t;
    // Both offsets move by the same amount, so the label keeps its height of 200 while it rises.
    _gain->set_offsets(0.0f, -100.0f - rise, 0.0f, 100.0f - rise);
    _gain->modulate = Color(1.0f, 1.0f, 1.0f, pop * fade);
}

}  // namespace eld
