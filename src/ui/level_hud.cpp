/*
 * Lays out the round's overlay and keeps it in step with the game. The constructor hangs the bars,
 * the build strip, the panels and the banners on one full-screen control; after that the owner
 * pushes values in through the setters and the update calls. Touches go the other way: most button
 * and panel signals are passed on as the HUD's own, and the owner acts on them. Pause and speed
 * also act on the game clock right here. Cards and spell buttons come from set_towers, set_traps
 * and set_spells, and set_gold and update_spells later tint what those made.
 */
#include "src/ui/level_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/core/clock.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_system.h"
#include "src/core/economy.h"
#include "src/progression/settings.h"
#include "src/spells/spell_book.h"
#include "src/spells/spell_data.h"
#include "src/towers/tower_data.h"
#include "src/traps/trap_data.h"
#include "src/ui/coin_popups.h"
#include "src/ui/end_panel.h"
#include "src/ui/spell_button.h"
#include "src/ui/tower_menu.h"

namespace eld {

using namespace engine;

// The order of the builders counts. _build_spell_bar reads _left_handed, which _build_panels hands
// to the ring menu, and later children of _screen lie above earlier ones, so the banners come
// last.
LevelHud::LevelHud() {
    UiRoot& root = ui_system().root();
    _screen = root.screen().add<Control>();
    _screen->name = "hud";
    _screen->place(Anchor::FULL, Vec2(0.0f));
    _build_top();
    _build_spell_bar();
    _build_bottom();
    _build_panels();
    _build_banners();
}

// The tweens write through raw pointers into the labels and the alarm frame, so they are killed
// before those controls go. The pause and end panels do not hang on _screen; freeing it would not
// take them along.
LevelHud::~LevelHud() {
    if (_banner_tween) _banner_tween->kill();
    if (_alarm_tween) _alarm_tween->kill();
    if (_refusal_tween) _refusal_tween->kill();
    _pause_panel.reset();
    _end_panel.reset();
    if (_screen) _screen->queue_free();
}

// ---- layout: top ----

void LevelHud::_build_spell_bar() {
    // Read once per HUD: the spell bar, the wide emergency button and the ring menu share this
    // copy, so they stay on matching sides even if the setting changes during the round.
    _left_handed = Settings::left_handed();
    _spell_bar = _screen->add<Grid>(2, 6.0f, 6.0f);
    _spell_bar->name = "spell_bar";
    _spell_bar->stretch_columns = false;
    _spell_bar->mouse_filter = MouseFilter::IGNORE;
    if (_left_handed) {
        // Below gold and mana (the mana bar ends about 245 down), in reach of the left thumb.
        _spell_bar->place(Anchor::TOP_LEFT, Vec2(0.0f), Vec2(20.0f, 262.0f));
    } else {
        _spell_bar->place(Anchor::TOP_RIGHT, Vec2(0.0f), Vec2(20.0f, 116.0f));
        // The bar's width comes from its buttons; growing towards the left keeps its right edge 20
        // from the screen's edge.
        _spell_bar->grow_h = Grow::BEGIN;
    }
}

void LevelHud::_build_top() {
    auto* col = _screen->add<Column>(6.0f);
    col->place(Anchor::TOP_LEFT, Vec2(380.0f, 180.0f), Vec2(24.0f, 18.0f));
    col->fill_cross = false;
    _citadel_title = HudStyle::label(col, "Zitadelle · Stufe 1", 24.0f, "citadel_title");
    _citadel_title->set_align(HAlign::LEFT);
    _hp_bar = col->add<ProgressBar>();
    _hp_bar->name = "citadel_hp";
    _hp_bar->custom_min_size = Vec2(380.0f, 34.0f);
    _hp_bar->background = HudStyle::bar_back();
    _hp_bar->fill = Color(0.25f, 0.85f, 0.3f, 1.0f);
    _hp_bar->label().set_size(24.0f);
    _hp_bar->label().set_outline(LABEL_OUTLINE, OUTLINE);
    _power_bar = col->add<ProgressBar>();
    _power_bar->custom_min_size = Vec2(380.0f, 10.0f);
    _power_bar->set_range(0.0f, 1.0f);
    _power_bar->background = HudStyle::bar_back();
    // This bar is only 10 high, so the usual radius of 8 would be more than half of it.
    _power_bar->background.radius = 4.0f;
    _power_bar->fill = Color(0.45f, 0.9f, 1.0f, 1.0f);
    _gold = HudStyle::label(col, "💰 0", 34.0f, "gold");
    _gold->set_align(HAlign::LEFT);
    // Narrower than the column, kept to its left edge under the gold.
    auto* mana_row = col->add<Row>(0.0f);
    mana_row->mouse_filter = MouseFilter::IGNORE;
    _mana_bar = mana_row->add<ProgressBar>();
    _mana_bar->name = "mana_bar";
    _mana_bar->custom_min_size = Vec2(300.0f, 28.0f);
    _mana_bar->set_range(0.0f, SpellBook::MAX_MANA);
    // Bar and text start from START_MANA, so they read right before the first update_spells.
    _mana_bar->set_value(SpellBook::START_MANA);
    _mana_bar->background = HudStyle::bar_back();
    _mana_bar->fill = Color(0.3f, 0.55f, 1.0f, 1.0f);
    _mana_bar->label().set_size(20.0f);
    _mana_bar->label().set_outline(LABEL_OUTLINE, OUTLINE);
    _mana_bar->label().set_text(HudStyle::fmt("🔷 %d / %d", int(SpellBook::START_MANA), int(SpellBook::MAX_MANA)));

    auto* right = _screen->add<Row>(14.0f);
    right->place(Anchor::TOP_RIGHT, Vec2(234.0f, 80.0f), Vec2(20.0f, 20.0f));
    _speed = HudStyle::button(right, "1×", Vec2(110.0f, 80.0f), "speed_button");
    _pause = HudStyle::button(right, "⏸", Vec2(110.0f, 80.0f), "pause_button");
    _speed->pressed.connect([this] {
        // Steps 0, 1, 2 and back to 0, so SPEEDS needs three entries. The clock is set before
        // speed_changed goes out, so listeners already find the new scale.
        _speed_index = (_speed_index + 1) % 3;
        _speed->set_text(HudStyle::fmt("%d×", SPEEDS[_speed_index]));
        game_clock().set_time_scale(double(SPEEDS[_speed_index]));
        speed_changed.emit(SPEEDS[_speed_index]);
    });
    _pause->pressed.connect([this] { set_paused(true); });

    auto* wave_col = _screen->add<Column>(4.0f);
    wave_col->place(Anchor::TOP, Vec2(700.0f, 130.0f), Vec2(0.0f, 14.0f));
    _wave = HudStyle::label(wave_col, "Welle 0 / 0", 34.0f, "wave_counter");
    _wave->set_align(HAlign::CENTER);
    _preview = HudStyle::label(wave_col, "", 24.0f, "wave_preview");
    _preview->set_align(HAlign::CENTER);
    _boss_block = wave_col->add<Column>(2.0f);
    // Hidden until show_boss; hide_boss hides it again.
    _boss_block->visible = false;
    _boss_block->fill_cross = false;
    _boss_block->custom_min_size = Vec2(460.0f, 0.0f);
    _boss_name = HudStyle::label(_boss_block, "", 24.0f, "boss_name");
    _boss_name->set_color(Color(1.0f, 0.75f, 0.3f, 1.0f));
    _boss_bar = _boss_block->add<ProgressBar>();
    _boss_bar->custom_min_size = Vec2(460.0f, 24.0f);
    _boss_bar->set_range(0.0f, 1.0f);
    _boss_bar->background = HudStyle::bar_back();
    _boss_bar->fill = Color(0.85f, 0.15f, 0.35f, 1.0f);

    // The info line sits just above the build bar, which it mostly speaks about: the top centre
    // belongs to the wave counter, the preview and the boss block, however tall they grow.
    _info = HudStyle::label(_screen, "Turm aus der Leiste ziehen · Turm antippen = Menü · gedrückt halten = versetzen",
                            22.0f, "info_line");
    _info->place(Anchor::BOTTOM, Vec2(1600.0f, INFO_HEIGHT), Vec2(0.0f, BAR_HEIGHT + 6.0f));
    _info->set_align(HAlign::CENTER);
}

// Above the panels on the screen layer (the pause and end layers still cover it): banners, the
// refusal at the finger and the alarm frame.
void LevelHud::_build_banners() {
    // Two separate switches decide whether a banner or refusal is seen: the tweens fade
    // modulate.a, while pausing and the end panel flip visible. A text can thus be hidden in the
    // middle of its fade without touching the tween.
    _banners = _screen->add<Control>();
    _banners->name = "banner_layer";
    _banners->place(Anchor::FULL, Vec2(0.0f));
    _banners->mouse_filter = MouseFilter::IGNORE;

    _banner = HudStyle::label(_banners, "", 34.0f, "banner");
    _banner->set_outline(12.0f, OUTLINE);
    _banner->place(Anchor::CENTER, Vec2(1400.0f, 120.0f), Vec2(0.0f, -90.0f));
    _banner->set_align(HAlign::CENTER);
    _banner->modulate.a = 0.0f;

    _refusal = HudStyle::label(_banners, "", 30.0f, "refusal");
    _refusal->set_color(Color(1.0f, 0.82f, 0.75f, 1.0f));
    _refusal->set_align(HAlign::CENTER);
    _refusal->place_at(Vec2(0.0f), REFUSAL_SIZE);
    _refusal->modulate.a = 0.0f;

    BoxStyle frame;
    frame.fill = Color(0.0f);
    frame.border = 22.0f;
    frame.border_color = Color(1.0f, 0.1f, 0.05f, 0.85f);
    _alarm = _banners->add<Panel>(frame);
    _alarm->place(Anchor::FULL, Vec2(0.0f));
    // The frame spans the whole screen even at alpha 0, so it has to let touches through to
    // everything below it.
    _alarm->mouse_filter = MouseFilter::IGNORE;
    _alarm->modulate.a = 0.0f;
}

// ---- layout: bottom bar ----

void LevelHud::_build_bottom() {
    auto* bar = _screen->add<Row>(14.0f);
    bar->name = "bottom_bar";
    // Stretched along the bottom edge: 20 in from both sides, from BAR_HEIGHT above the screen's
    // bottom to 14 above it. That leaves BAR_HEIGHT - 14 of height, which is what the cards ask
    // for.
    bar->set_anchors(0.0f, 1.0f, 1.0f, 1.0f);
    bar->set_offsets(20.0f, -BAR_HEIGHT, -20.0f, -14.0f);
    // Touches on the bar, also on its gaps, never reach the map.
    bar->mouse_filter = MouseFilter::STOP;
    auto* tabs = bar->add<Column>(6.0f);
    tabs->fill_cross = false;
    _towers_tab = HudStyle::button(tabs, "🏰 Türme", Vec2(118.0f, 45.0f), "tab_towers", 20.0f);
    _towers_tab->pressed.connect([this] { show_tab(false); });
    // Without an unlocked trap the tab is shown but does nothing (set_traps enables it).
    _traps_tab = HudStyle::button(tabs, "🪤 Fallen", Vec2(118.0f, 45.0f), "tab_traps", 20.0f);
    _traps_tab->set_enabled(false);
    _traps_tab->pressed.connect([this] { show_tab(true); });
    _strip = bar->add<ScrollContainer>(true, false);
    _strip->name = "build_strip";
    _strip->show_bar = false;
    _strip->expand = true;
    _tower_row = _strip->add<Row>(10.0f);
    _trap_row = _strip->add<Row>(8.0f);
    _trap_row->name = "trap_row";
    // Must follow the making of both tabs, the strip and both rows, since show_tab touches them
    // all.
    show_tab(false);
    _grid_button = HudStyle::button(bar, "▦ Felder", Vec2(120.0f, 80.0f), "grid_button");
    _grid_button->fill_cross = false;
    _grid_button->pressed.connect([this] { grid_toggled.emit(); });
    ButtonStyle green = theme().button;
    // Only these two looks turn green; the others stay as the theme has them.
    for (BoxStyle* s : {&green.normal, &green.hover}) {
        s->fill = Color(0.2f, 0.55f, 0.25f, 0.92f);
        s->fill_bottom = Color(0.0f, 0.0f, 0.0f, -1.0f);
        s->radius = 12.0f;
        s->border = 3.0f;
        s->border_color = Color(1.0f, 0.9f, 0.4f, 1.0f);
    }
    green.font_size = 26.0f;
    // The holder keeps the button's room while it is hidden, so the grid button never moves.
    auto* holder = bar->add<Control>();
    holder->custom_min_size = Vec2(300.0f, 80.0f);
    holder->fill_cross = false;
    holder->mouse_filter = MouseFilter::STOP;
    _wave_button = holder->add<Button>("▶ Welle 1 starten", &green);
    _wave_button->place(Anchor::FULL, Vec2(0.0f));
    _wave_button->name = "wave_button";
    _wave_button->pressed.connect([this] { wave_button_pressed.emit(); });
}

// Adds one card per tower and skips null entries. The row is not cleared first, so a tower passed
// in again gets a second card. Cards start untinted; the next set_gold greys the ones that cost
// too much.
void LevelHud::set_towers(const std::vector<std::shared_ptr<const TowerData>>& towers) {
    for (const auto& t : towers) {
        if (!t) continue;
        Card card;
        card.data = t;
        // The rounded cost is kept in the card, so the price printed on it and the one set_gold
        // compares with are the same number.
        card.cost = static_cast<int>(Economy::round_cost(t->build_cost()));
        const std::string text = HudStyle::fmt("%s %s\n💰 %d", t->icon.c_str(), t->short_name.c_str(), card.cost);
        card.button = HudStyle::button(_tower_row, text, Vec2(124.0f, BAR_HEIGHT - 14.0f), "card_" + t->id, 21.0f);
        card.button->fill_cross = false;
        auto data = t;
        // Sent when the finger goes down, not on release, because the drag begins under the
        // finger. The handler holds its own shared pointer, which keeps the tower's data alive as
        // long as the button can fire.
        card.button->button_down.connect([this, data] { build_drag_started.emit(data); });
        _cards.push_back(card);
    }
}

// Works as set_towers does, but on the trap row, and also decides whether the traps tab can be
// used.
void LevelHud::set_traps(const std::vector<std::shared_ptr<const TrapData>>& traps) {
    for (const auto& t : traps) {
        if (!t) continue;
        TrapCard card;
        card.data = t;
        card.cost = static_cast<int>(Economy::round_cost(t->build_cost()));
        const std::string text = HudStyle::fmt("%s\n%s\n💰 %d", t->icon.c_str(), t->short_name.c_str(), card.cost);
        card.button = HudStyle::button(_trap_row, text, Vec2(122.0f, BAR_HEIGHT - 14.0f), "trap_" + t->id, 18.0f);
        card.button->fill_cross = false;
        auto data = t;
        card.button->button_down.connect([this, data] { trap_drag_started.emit(data); });
        _trap_cards.push_back(card);
    }
    // Counts the cards made, not the list's length: a list of nothing but null entries leaves the
    // tab disabled.
    _traps_tab->set_enabled(!_trap_cards.empty());
    show_tab(false);
}

// Only the tint changes; a grey card stays enabled and still starts a drag, so the owner has to
// check the price itself. Gold equal to the cost is enough: a card of 50 is bright at 50 and grey
// at 49.
void LevelHud::set_gold(int gold) {
    _gold->set_text(HudStyle::fmt("💰 %d", gold));
    for (Card& c : _cards) c.button->modulate = gold >= c.cost ? Color(1.0f) : HudStyle::GREY_CARD;
    for (TrapCard& c : _trap_cards) c.button->modulate = gold >= c.cost ? Color(1.0f) : HudStyle::GREY_CARD;
}

// Puts back just the index and the caption. The clock's time scale is left as it is and
// speed_changed is not sent.
void LevelHud::reset_speed() {
    _speed_index = 0;
    _speed->set_text("1×");
}

void LevelHud::set_info(const std::string& text) { _info->set_text(text); }

// A negative total stands for an endless round: with an empty tag, wave 3 of 10 gives "Welle 3 /
// 10" and 3 of -1 gives "Welle 3 / ∞" before translation. The tag goes straight in front, so it
// brings its own separator.
void LevelHud::set_wave(const std::string& level_tag, int current, int total) {
    const std::string t = total < 0 ? std::string("∞") : std::to_string(total);
    _wave->set_text(HudStyle::fmt("%sWelle %d / %s", level_tag.c_str(), current, t.c_str()));
}

void LevelHud::set_preview_text(const std::string& entries) {
    _preview->set_text(entries.empty() ? std::string() : HudStyle::fmt("Nächste: %s", entries.c_str()));
}

// An empty text hides the button and leaves its old caption in place.
void LevelHud::set_wave_button(const std::string& text) {
    _wave_button->visible = !text.empty();
    if (!text.empty()) _wave_button->set_text(text);
}

void LevelHud::show_boss(const std::string& name, float ratio) {
    _boss_block->visible = true;
    _boss_name->set_text(name);
    _boss_bar->set_value(std::clamp(ratio, 0.0f, 1.0f));
}

void LevelHud::hide_boss() { _boss_block->visible = false; }

// A new banner replaces the running one: the old tween is killed first, as two of them would pull
// the same alpha in different directions. Times are unscaled, so a faster game does not shorten
// the reading time. With seconds = 2 the banner takes 0.25 + 2 + 0.5 = 2.75 seconds in all.
void LevelHud::show_banner(const std::string& text, float seconds) {
    _banner->set_text(text);
    if (_banner_tween) _banner_tween->kill();
    _banner_tween = animator().tween(_life);
    _banner_tween->unscaled()
        ->property(&_banner->modulate.a, 1.0f, 0.25)
        ->interval(seconds)
        ->property(&_banner->modulate.a, 0.0f, 0.5);
}

void LevelHud::show_refusal(const std::string& text, Vec2 ui_pos) {
    _refusal->set_text(text);
    // Above the finger, which would hide it, and kept whole on the screen.
    const Vec2 screen = ui_system().root().size();
    // Centred on the touch point, with the lower edge REFUSAL_LIFT above it.
    Vec2 at = ui_pos - Vec2(REFUSAL_SIZE.x * 0.5f, REFUSAL_SIZE.y + REFUSAL_LIFT);
    // std::clamp needs an upper bound not below the lower one. For a box as wide as the screen the
    // raw bound would be -10, so it is raised to 10 and the text starts at the left margin.
    at.x = std::clamp(at.x, 10.0f, std::max(10.0f, screen.x - REFUSAL_SIZE.x - 10.0f));
    // The lower limit also keeps the text clear of the build bar.
    at.y = std::clamp(at.y, 10.0f, std::max(10.0f, screen.y - BAR_HEIGHT - REFUSAL_SIZE.y - 10.0f));
    _refusal->place_at(at, REFUSAL_SIZE);
    if (_refusal_tween) _refusal_tween->kill();
    // Set at once instead of faded in, so the reason shows right at the touch. It stays for 1.2
    // seconds and is gone after 1.6.
    _refusal->modulate.a = 1.0f;
    _refusal_tween = animator().tween(_life);
    _refusal_tween->unscaled()->interval(1.2)->property(&_refusal->modulate.a, 0.0f, 0.4);
}

void LevelHud::flash_alarm() {
    // A flash still running is left to finish, so calls that follow each other quickly do not
    // restart the 0.57 second pulse.
    if (_alarm_tween && !_alarm_tween->finished()) return;
    _alarm_tween = animator().tween(_life);
    _alarm_tween->unscaled()->property(&_alarm->modulate.a, 1.0f, 0.12)->property(&_alarm->modulate.a, 0.0f, 0.45);
}

void LevelHud::set_citadel_info(int level, float power, float shield) {
    // Called every frame: the title is formatted only when what it shows changes.
    const int shown_shield = shield > 0.0f ? static_cast<int>(std::ceil(shield)) : 0;
    // Level and shield are compared as they are shown: a shield falling from 12.9 to 12.1 stays 13
    // and formats nothing.
    if (level != _shown_level || shown_shield != _shown_shield) {
        _shown_level = level;
        _shown_shield = shown_shield;
        char buf[96];
        if (shown_shield > 0)
            std::snprintf(buf, sizeof buf, HudStyle::tr("Zitadelle · Stufe %d   🛡 %d"), level, shown_shield);
        else
            std::snprintf(buf, sizeof buf, HudStyle::tr("Zitadelle · Stufe %d"), level);
        _citadel_title->set_text(buf);
    }
    _power_bar->set_value(std::clamp(power, 0.0f, 1.0f));
}

void LevelHud::set_citadel_hp(float hp, float max_hp) {
    // The range is at least 1 wide, so a maximum of 0 does not give an empty range.
    _hp_bar->set_range(0.0f, std::max(max_hp, 1.0f));
    _hp_bar->set_value(hp);
    // Health is rounded up: a citadel with 0.3 left reads 1 and not 0.
    _hp_bar->set_text(HudStyle::fmt("%d / %d", static_cast<int>(std::ceil(hp)), static_cast<int>(std::lround(max_hp))));
    const float r = max_hp > 0.0f ? hp / max_hp : 0.0f;
    // Both limits belong to the better colour: of 100, 24 is red, 25 is amber and 50 is green.
    // Without a maximum the ratio counts as 0, hence red.
    _hp_bar->fill = r < 0.25f  ? Color(0.95f, 0.2f, 0.15f, 1.0f)
                    : r < 0.5f ? Color(1.0f, 0.75f, 0.1f, 1.0f)
                               : Color(0.25f, 0.85f, 0.3f, 1.0f);
}

// Both rows share one scroll strip, so it goes back to the start; otherwise the new row would open
// at the other row's position. Tints above 1 brighten the chosen tab.
void LevelHud::show_tab(bool traps) {
    _strip->set_scroll(Vec2(0.0f));
    _tower_row->visible = !traps;
    _trap_row->visible = traps;
    const Color bright(1.3f, 1.2f, 0.7f, 1.0f), dim(0.75f, 0.75f, 0.8f, 1.0f);
    _towers_tab->modulate = traps ? dim : bright;
    _traps_tab->modulate = traps ? bright : dim;
}

// Counts from 10 above the bar, so a finger just short of it is taken as being on it.
bool LevelHud::is_over_bar(Vec2 ui_pos) const { return ui_pos.y > ui_system().root().size().y - BAR_HEIGHT - 10.0f; }

// The content follows the finger, so moving right lowers the scroll: from 120, a dx of 30.4 gives
// 90, and a dx of 200 stops at 0.
void LevelHud::scroll_bar(float dx) {
    Vec2 s = _strip->scroll();
    s.x = std::max(0.0f, s.x - std::round(dx));
    _strip->set_scroll(s);
}

// ---- panels ----

void LevelHud::_build_panels() {
    // Coin popups float in a layer of their own below the ring menu, so that a busy wave never
    // hides the ring's texts (their labels are made as they are needed).
    auto* popup_layer = _screen->add<Control>();
    popup_layer->name = "popup_layer";
    popup_layer->place(Anchor::FULL, Vec2(0.0f));
    popup_layer->mouse_filter = MouseFilter::IGNORE;
    _popups = std::make_unique<CoinPopups>(popup_layer);
    _tower_menu = std::make_unique<TowerMenu>(_screen, _left_handed);
    _pause_panel = std::make_unique<PausePanel>();
    _end_panel = std::make_unique<EndPanel>();

    // The ring menu's and panels' signals are passed on, so the owner connects to the HUD alone
    // and needs to know nothing of the parts inside.
    _tower_menu->upgrade_pressed.connect([this] { upgrade_pressed.emit(); });
    _tower_menu->sell_pressed.connect([this] { sell_pressed.emit(); });
    _tower_menu->repair_pressed.connect([this] { repair_pressed.emit(); });
    _tower_menu->targeting_pressed.connect([this] { targeting_pressed.emit(); });
    _tower_menu->fusion_pressed.connect([this](int i) { fusion_pressed.emit(i); });
    // A greyed ring button says why, just above itself.
    _tower_menu->refused.connect([this](const std::string& reason, Vec2 at) {
        if (!reason.empty()) show_refusal(reason, at - Vec2(0.0f, 40.0f));
    });

    _pause_panel->resume_pressed.connect([this] { set_paused(false); });
    // The pause is lifted before the signal goes out, so the owner's handler starts with a running
    // clock and the pause panel hidden. Giving up below keeps the same order.
    _pause_panel->restart_pressed.connect([this] {
        set_paused(false);
        retry_pressed.emit();
    });
    _pause_panel->give_up_pressed.connect([this] {
        set_paused(false);
        give_up_pressed.emit();
    });

    // The end panel covers the round: no banner, no ring menu below it.
    _end_panel->showing.connect([this] {
        // Hides both through visible and leaves their tweens alone; hide_end or the end of a pause
        // brings them back.
        _banner->visible = _refusal->visible = false;
        _tower_menu->close();
    });
    _end_panel->retry_pressed.connect([this] { retry_pressed.emit(); });
    _end_panel->back_pressed.connect([this] { back_pressed.emit(); });
}

void LevelHud::add_popup_anchor(Vec3 world, int amount) { _popups->add(world, amount); }
void LevelHud::update(float dt, const std::function<std::optional<Vec2>(Vec3)>& project) {
    _popups->update(dt, project);
}

// Keeps the flag, the clock and the pause panel in step, so pausing should go through here and not
// straight to the clock.
void LevelHud::set_paused(bool value) {
    _paused = value;
    game_clock().set_paused(value);
    _pause_panel->set_shown(value);
    // The banners return only when neither cover is left: ending a pause while the end panel is up
    // keeps them hidden. hide_end checks the pause in the same way.
    _banner->visible = _refusal->visible = !value && !is_end_shown();
}

bool LevelHud::is_end_shown() const { return _end_panel && _end_panel->is_shown(); }

void LevelHud::show_victory(int stars, bool flawless, float hp, float max_hp) {
    _end_panel->show_victory(stars, flawless, hp, max_hp);
}
void LevelHud::show_defeat(int waves_done, int total, const std::string& tip) {
    _end_panel->show_defeat(waves_done, total, tip);
}
void LevelHud::show_rewards(int runes, int gems, const std::vector<std::string>& lines) {
    _end_panel->show_rewards(runes, gems, lines);
}
// These three return references and not copies, so they must not be kept beyond the life of the
// end panel.
const std::string& LevelHud::end_title() const { return _end_panel->title(); }
const std::string& LevelHud::end_stars() const { return _end_panel->stars(); }
const std::string& LevelHud::end_text() const { return _end_panel->text(); }

void LevelHud::hide_end() {
    _end_panel->hide();
    _banner->visible = _refusal->visible = !_paused;
}

}  // namespace eld

namespace eld {

using namespace engine;

// ---- spell bar ----

void LevelHud::set_spells(const std::vector<std::shared_ptr<const SpellData>>& spells) {
    // Only the first call counts, even one with an empty list. The flag also tells the area checks
    // below that the bar has been filled.
    if (_spells_set) return;
    _spells_set = true;
    std::shared_ptr<const SpellData> emergency;
    // Of several once-per-game spells the last one gets the wide button; the others go into the
    // grid like ordinary spells.
    for (const auto& s : spells)
        if (s && s->once_per_game) emergency = s;
    ButtonStyle style = theme().button;
    style.font_size = 17.0f;
    auto make = [&](Control* parent, const std::shared_ptr<const SpellData>& s, const std::string& text) {
        auto* b = parent->add<SpellButton>(s, text, &style);
        b->name = "spell_" + s->id;
        b->custom_min_size = Vec2(96.0f, 84.0f);
        // A targeted spell is dragged to its place and so starts when the finger goes down; one
        // without a target fires as a tap.
        if (s->targeted)
            b->button_down.connect([this, s] { spell_drag_started.emit(s); });
        else
            b->pressed.connect([this, s] { spell_tapped.emit(s); });
        _spell_buttons.push_back(b);
        return b;
    };
    for (const auto& s : spells) {
        if (!s || s == emergency) continue;
        make(_spell_bar, s,
             HudStyle::fmt("%s\n%s\n🔷 %d", s->icon.c_str(), s->short_name.c_str(),
                           static_cast<int>(Economy::round_cost(s->mana))));
    }
    if (!emergency) return;
    // An even count leaves the ordinary spells odd in number: the last cell stays empty.
    if (spells.size() % 2 == 0) {
        // Six spells with the emergency one leave five for the two columns, and the gap fills the
        // sixth cell. With seven, six fill three rows and no gap is made.
        auto* gap = _spell_bar->add<Control>();
        gap->name = "spell_gap";
        gap->custom_min_size = Vec2(96.0f, 84.0f);
        gap->mouse_filter = MouseFilter::IGNORE;
    }
    // Hangs on the screen and not in the grid, where it would have to fit into one column. The
    // holder is what _place_wide_button moves; the button merely fills it.
    _wide_holder = _screen->add<Control>();
    _wide_holder->name = "emergency_holder";
    _wide_holder->mouse_filter = MouseFilter::IGNORE;
    ButtonStyle gold = style;
    for (BoxStyle* b : {&gold.normal, &gold.hover, &gold.pressed}) {
        b->fill = Color(0.45f, 0.3f, 0.05f, 0.92f);
        b->fill_bottom = Color(0.0f, 0.0f, 0.0f, -1.0f);
        b->radius = 12.0f;
        b->border = 3.0f;
        b->border_color = Color(1.0f, 0.85f, 0.35f, 1.0f);
    }
    gold.font_size = 20.0f;
    auto* wide = _wide_holder->add<SpellButton>(
        emergency, HudStyle::fmt("%s %s\nkostenlos", emergency->icon.c_str(), emergency->short_name.c_str()), &gold);
    wide->name = "spell_" + emergency->id;
    wide->place(Anchor::FULL, Vec2(0.0f));
    if (emergency->targeted)
        wide->button_down.connect([this, emergency] { spell_drag_started.emit(emergency); });
    else
        wide->pressed.connect([this, emergency] { spell_tapped.emit(emergency); });
    // Listed with the others, so update_spells tints it and spell_bar_area counts it in.
    _spell_buttons.push_back(wide);
    _place_wide_button();
}

// Does nothing without an emergency spell.
void LevelHud::_place_wide_button() {
    if (!_wide_holder) return;
    const Rect& grid = _spell_bar->rect();
    // Until the grid has been laid out its height is 0 and a fixed top stands in. Later the button
    // sits 6 below the grid: with the grid at 116 and three rows of 84 with gaps of 6, that is 116
    // + 264 + 6 = 386.
    const float top = (grid.size.y > 0.0f ? grid.pos.y + grid.size.y : (_left_handed ? 200.0f : 116.0f)) + 6.0f;
    // The width of 198 matches the grid's two columns of 96 and the gap of 6.
    _wide_holder->place(_left_handed ? Anchor::TOP_LEFT : Anchor::TOP_RIGHT, Vec2(198.0f, 70.0f), Vec2(20.0f, top));
}

// Meant to be called again and again: the bar, cooldowns and tints are set on every call, while
// texts are formatted only when they change.
void LevelHud::update_spells(const SpellBook& book) {
    _mana_bar->set_value(book.mana);
    // Rounds down, but a value less than TOLERANCE short of 30 still reads 30 and not 29.
    const int mana = static_cast<int>(std::floor(book.mana + Economy::TOLERANCE));
    if (mana != _shown_mana) {
        _shown_mana = mana;
        _mana_bar->label().set_text(
            HudStyle::fmt("🔷 %d / %d", mana, static_cast<int>(std::lround(SpellBook::MAX_MANA))));
    }
    for (SpellButton* b : _spell_buttons) {
        // set_spells skips null entries, so each button has a spell to read.
        const SpellData& s = *b->spell();
        b->set_cooldown_ratio(book.cooldown_ratio(s));
        // Just a tint: the button still sends its signal, and the owner decides whether the cast
        // happens.
        b->modulate = book.can_cast(s) ? Color(1.0f) : SpellButton::DISABLED_TINT;
        // The flag lets the caption change once instead of being formatted on every call after the
        // spell is used.
        if (s.once_per_game && book.is_used(s) && !_emergency_used_shown) {
            _emergency_used_shown = true;
            b->set_text(HudStyle::fmt("%s %s\nbenutzt", s.icon.c_str(), s.short_name.c_str()));
        }
    }
    // The grid may have changed its size: the wide button follows it.
    _place_wide_button();
}

// The smallest box around the grid and the spell buttons, including the wide one outside the grid;
// gaps and an empty cell count as inside. Empty until set_spells has run.
Rect LevelHud::spell_bar_area() const {
    if (!_spells_set) return Rect();
    Rect box = _spell_bar->rect();
    for (const SpellButton* b : _spell_buttons) {
        const Rect& r = b->rect();
        // Both corners are taken from the old box before it is replaced. A grid at (100, 116) of
        // 198 by 264 and a wide button at (100, 386) of 198 by 70 give a box at (100, 116) of 198
        // by 340.
        const Vec2 lo = glm::min(box.pos, r.pos), hi = glm::max(box.pos + box.size, r.pos + r.size);
        box = Rect(lo, hi - lo);
    }
    return box;
}

bool LevelHud::is_over_spell_bar(Vec2 ui_pos) const {
    // Needed although the area would be empty: grown by 10, it would still cover a small square.
    if (!_spells_set) return false;
    return spell_bar_area().grown(10.0f).contains(ui_pos);
}

const std::string& LevelHud::mana_text() const { return _mana_bar->label().text(); }
// The bar's own value with its fraction, whereas the text beside it shows whole mana rounded down.
float LevelHud::mana_shown() const { return _mana_bar->value(); }

}  // namespace eld
