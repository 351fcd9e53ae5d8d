#include "src/ui/level_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/core/clock.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_system.h"
#include "src/citadel/citadel_state.h"
#include "src/core/economy.h"
#include "src/progression/settings.h"
#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"

namespace eld {

using namespace engine;

namespace {

std::string fmt(const char* pattern, ...) {
    char buf[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buf, sizeof buf, pattern, args);
    va_end(args);
    return buf;
}

const Color GREY_CARD{0.6f, 0.6f, 0.6f, 0.8f};

BoxStyle bar_back() {
    BoxStyle s;
    s.fill = Color(0.15f, 0.05f, 0.1f, 0.8f);
    s.radius = 8.0f;
    s.border = 2.0f;
    s.border_color = Color(0.0f, 0.0f, 0.0f, 0.45f);
    return s;
}

}  // namespace

LevelHud::LevelHud() {
    UiRoot& root = ui_system().root();
    _screen = root.screen().add<Control>();
    _screen->name = "hud";
    _screen->place(Anchor::FULL, Vec2(0.0f));
    _build_top();
    _build_spell_bar();
    _build_bottom();
    _build_tower_panel();
    _build_site_panel();
    _build_pause();
    _build_end();
}

LevelHud::~LevelHud() {
    if (_banner_tween) _banner_tween->kill();
    if (_alarm_tween) _alarm_tween->kill();
    UiRoot& root = ui_system().root();
    if (_pause_layer) root.remove_layer(_pause_layer);
    if (_end_layer) root.remove_layer(_end_layer);
    if (_screen) _screen->queue_free();
}

Label* LevelHud::_label(Control* parent, const std::string& text, float size, const std::string& name) {
    auto* l = parent->add<Label>(text, size);
    l->set_color(TEXT_COLOR);
    l->set_outline(LABEL_OUTLINE, OUTLINE);
    l->style().face = FontFace::BOLD;
    l->name = name;
    return l;
}

Button* LevelHud::_button(Control* parent, const std::string& text, Vec2 size, const std::string& name, float font) {
    ButtonStyle style = theme().button;
    style.font_size = font;
    auto* b = parent->add<Button>(text, &style);
    b->custom_min_size = size;
    b->name = name;
    return b;
}

// ---- layout: top ----

void LevelHud::_build_spell_bar() {
    _left_handed = Settings::left_handed();
    _spell_bar = _screen->add<Grid>(2, 6.0f, 6.0f);
    _spell_bar->name = "spell_bar";
    _spell_bar->stretch_columns = false;
    _spell_bar->mouse_filter = MouseFilter::IGNORE;
    if (_left_handed) {
        // Below gold and mana, in reach of the left thumb.
        _spell_bar->place(Anchor::TOP_LEFT, Vec2(0.0f), Vec2(20.0f, 200.0f));
    } else {
        _spell_bar->place(Anchor::TOP_RIGHT, Vec2(0.0f), Vec2(20.0f, 116.0f));
        _spell_bar->grow_h = Grow::BEGIN;
    }
}

void LevelHud::_build_top() {
    auto* col = _screen->add<Column>(6.0f);
    col->place(Anchor::TOP_LEFT, Vec2(380.0f, 150.0f), Vec2(24.0f, 18.0f));
    col->fill_cross = false;
    _citadel_title = _label(col, "Zitadelle · Stufe 1", 24.0f, "citadel_title");
    _citadel_title->set_align(HAlign::LEFT);
    _hp_bar = col->add<ProgressBar>();
    _hp_bar->name = "citadel_hp";
    _hp_bar->custom_min_size = Vec2(380.0f, 34.0f);
    _hp_bar->background = bar_back();
    _hp_bar->fill = Color(0.25f, 0.85f, 0.3f, 1.0f);
    _hp_bar->label().set_size(24.0f);
    _hp_bar->label().set_outline(LABEL_OUTLINE, OUTLINE);
    _power_bar = col->add<ProgressBar>();
    _power_bar->custom_min_size = Vec2(380.0f, 10.0f);
    _power_bar->set_range(0.0f, 1.0f);
    _power_bar->background = bar_back();
    _power_bar->background.radius = 4.0f;
    _power_bar->fill = Color(0.45f, 0.9f, 1.0f, 1.0f);
    _gold = _label(col, "💰 0", 34.0f, "gold");
    _gold->set_align(HAlign::LEFT);

    auto* right = _screen->add<Row>(14.0f);
    right->place(Anchor::TOP_RIGHT, Vec2(234.0f, 80.0f), Vec2(20.0f, 20.0f));
    _speed = _button(right, "1×", Vec2(110.0f, 80.0f), "speed_button");
    _pause = _button(right, "⏸", Vec2(110.0f, 80.0f), "pause_button");
    _speed->pressed.connect([this] {
        _speed_index = (_speed_index + 1) % 3;
        _speed->set_text(fmt("%d×", SPEEDS[_speed_index]));
        game_clock().set_time_scale(double(SPEEDS[_speed_index]));
        speed_changed.emit(SPEEDS[_speed_index]);
    });
    _pause->pressed.connect([this] { set_paused(true); });

    auto* wave_col = _screen->add<Column>(4.0f);
    wave_col->place(Anchor::TOP, Vec2(700.0f, 130.0f), Vec2(0.0f, 14.0f));
    _wave = _label(wave_col, "Welle 0 / 0", 34.0f, "wave_counter");
    _wave->set_align(HAlign::CENTER);
    _preview = _label(wave_col, "", 24.0f, "wave_preview");
    _preview->set_align(HAlign::CENTER);
    _boss_block = wave_col->add<Column>(2.0f);
    _boss_block->visible = false;
    _boss_block->fill_cross = false;
    _boss_block->custom_min_size = Vec2(460.0f, 0.0f);
    _boss_name = _label(_boss_block, "", 24.0f, "boss_name");
    _boss_name->set_color(Color(1.0f, 0.75f, 0.3f, 1.0f));
    _boss_bar = _boss_block->add<ProgressBar>();
    _boss_bar->custom_min_size = Vec2(460.0f, 24.0f);
    _boss_bar->set_range(0.0f, 1.0f);
    _boss_bar->background = bar_back();
    _boss_bar->fill = Color(0.85f, 0.15f, 0.35f, 1.0f);

    _info = _label(_screen, "Turm aus der Leiste ziehen · Turm antippen = Menü · gedrückt halten = versetzen", 22.0f,
                   "info_line");
    _info->place(Anchor::TOP, Vec2(1600.0f, 40.0f), Vec2(0.0f, 170.0f));
    _info->set_align(HAlign::CENTER);

    _banner = _label(_screen, "", 34.0f, "banner");
    _banner->set_outline(12.0f, OUTLINE);
    _banner->place(Anchor::CENTER, Vec2(1400.0f, 120.0f), Vec2(0.0f, -90.0f));
    _banner->set_align(HAlign::CENTER);
    _banner->modulate.a = 0.0f;

    BoxStyle frame;
    frame.fill = Color(0.0f);
    frame.border = 22.0f;
    frame.border_color = Color(1.0f, 0.1f, 0.05f, 0.85f);
    _alarm = _screen->add<Panel>(frame);
    _alarm->place(Anchor::FULL, Vec2(0.0f));
    _alarm->mouse_filter = MouseFilter::IGNORE;
    _alarm->modulate.a = 0.0f;
}

// ---- layout: bottom bar ----

void LevelHud::_build_bottom() {
    auto* bar = _screen->add<Row>(14.0f);
    bar->name = "bottom_bar";
    bar->set_anchors(0.0f, 1.0f, 1.0f, 1.0f);
    bar->set_offsets(20.0f, -BAR_HEIGHT, -20.0f, -14.0f);
    // Touches on the bar, also on its gaps, never reach the map.
    bar->mouse_filter = MouseFilter::STOP;
    auto* tabs = bar->add<Column>(6.0f);
    tabs->fill_cross = false;
    _towers_tab = _button(tabs, "🏰 Türme", Vec2(118.0f, 45.0f), "tab_towers", 20.0f);
    _towers_tab->pressed.connect([this] { show_tab(false); });
    // Traps have no cards yet: their tab is shown but does nothing.
    _traps_tab = _button(tabs, "🪤 Fallen", Vec2(118.0f, 45.0f), "tab_traps", 20.0f);
    _traps_tab->set_enabled(false);
    _strip = bar->add<ScrollContainer>(true, false);
    _strip->name = "build_strip";
    _strip->show_bar = false;
    _strip->expand = true;
    _tower_row = _strip->add<Row>(10.0f);
    _trap_row = _strip->add<Row>(8.0f);
    _trap_row->name = "trap_row";
    show_tab(false);
    _grid_button = _button(bar, "▦ Felder", Vec2(120.0f, 80.0f), "grid_button");
    _grid_button->fill_cross = false;
    _grid_button->pressed.connect([this] { grid_toggled.emit(); });
    ButtonStyle green = theme().button;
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

void LevelHud::set_towers(const std::vector<std::shared_ptr<const TowerData>>& towers) {
    for (const auto& t : towers) {
        if (!t) continue;
        Card card;
        card.data = t;
        card.cost = static_cast<int>(Economy::round_cost(t->build_cost()));
        const std::string text = fmt("%s %s\n💰 %d", t->icon.c_str(), t->short_name.c_str(), card.cost);
        card.button = _button(_tower_row, text, Vec2(124.0f, BAR_HEIGHT - 14.0f), "card_" + t->id, 21.0f);
        card.button->fill_cross = false;
        auto data = t;
        card.button->button_down.connect([this, data] { build_drag_started.emit(data); });
        _cards.push_back(card);
    }
}

void LevelHud::set_gold(int gold) {
    _gold->set_text(fmt("💰 %d", gold));
    for (Card& c : _cards) c.button->modulate = gold >= c.cost ? Color(1.0f) : GREY_CARD;
}

void LevelHud::set_info(const std::string& text) { _info->set_text(text); }

void LevelHud::set_wave(const std::string& level_tag, int current, int total) {
    const std::string t = total < 0 ? std::string("∞") : std::to_string(total);
    _wave->set_text(fmt("%sWelle %d / %s", level_tag.c_str(), current, t.c_str()));
}

void LevelHud::set_preview_text(const std::string& entries) {
    _preview->set_text(entries.empty() ? std::string() : fmt("Nächste: %s", entries.c_str()));
}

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

void LevelHud::show_banner(const std::string& text, float seconds) {
    _banner->set_text(text);
    if (_banner_tween) _banner_tween->kill();
    _banner_tween = animator().tween(_life);
    _banner_tween->unscaled()
        ->property(&_banner->modulate.a, 1.0f, 0.25)
        ->interval(seconds)
        ->property(&_banner->modulate.a, 0.0f, 0.5);
}

void LevelHud::flash_alarm() {
    if (_alarm_tween && !_alarm_tween->finished()) return;
    _alarm_tween = animator().tween(_life);
    _alarm_tween->unscaled()->property(&_alarm->modulate.a, 1.0f, 0.12)->property(&_alarm->modulate.a, 0.0f, 0.45);
}

void LevelHud::set_citadel_info(int level, float power, float shield) {
    const std::string extra = shield > 0.0f ? fmt("   🛡 %d", static_cast<int>(std::ceil(shield))) : std::string();
    _citadel_title->set_text(fmt("Zitadelle · Stufe %d%s", level, extra.c_str()));
    _power_bar->set_value(std::clamp(power, 0.0f, 1.0f));
}

void LevelHud::set_citadel_hp(float hp, float max_hp) {
    _hp_bar->set_range(0.0f, std::max(max_hp, 1.0f));
    _hp_bar->set_value(hp);
    _hp_bar->set_text(fmt("%d / %d", static_cast<int>(std::ceil(hp)), static_cast<int>(std::lround(max_hp))));
    const float r = max_hp > 0.0f ? hp / max_hp : 0.0f;
    _hp_bar->fill = r < 0.25f  ? Color(0.95f, 0.2f, 0.15f, 1.0f)
                    : r < 0.5f ? Color(1.0f, 0.75f, 0.1f, 1.0f)
                               : Color(0.25f, 0.85f, 0.3f, 1.0f);
}

void LevelHud::show_tab(bool traps) {
    _strip->set_scroll(Vec2(0.0f));
    _tower_row->visible = !traps;
    _trap_row->visible = traps;
    const Color bright(1.3f, 1.2f, 0.7f, 1.0f), dim(0.75f, 0.75f, 0.8f, 1.0f);
    _towers_tab->modulate = traps ? dim : bright;
    _traps_tab->modulate = traps ? bright : dim;
}

bool LevelHud::is_over_bar(Vec2 ui_pos) const { return ui_pos.y > ui_system().root().size().y - BAR_HEIGHT - 10.0f; }

void LevelHud::scroll_bar(float dx) {
    Vec2 s = _strip->scroll();
    s.x = std::max(0.0f, s.x - std::round(dx));
    _strip->set_scroll(s);
}

// ---- tower panel ----

void LevelHud::_build_tower_panel() {
    BoxStyle style = theme().panel;
    _tower_panel = _screen->add<Panel>(style);
    _tower_panel->name = "tower_panel";
    _tower_panel->padding = Vec2(18.0f, 16.0f);
    _tower_panel->place(Anchor::RIGHT, Vec2(380.0f, 470.0f), Vec2(20.0f, -20.0f));
    _tower_panel->visible = false;
    auto* col = _tower_panel->add<Column>(10.0f);
    _panel_title = _label(col, "", 28.0f, "panel_title");
    _panel_stats = _label(col, "", 20.0f, "panel_stats");
    _upgrade = _button(col, "", Vec2(340.0f, 70.0f), "upgrade_button", 24.0f);
    _repair = _button(col, "", Vec2(340.0f, 64.0f), "repair_button", 22.0f);
    _targeting = _button(col, "", Vec2(340.0f, 64.0f), "targeting_button", 22.0f);
    _sell = _button(col, "", Vec2(340.0f, 64.0f), "sell_button", 22.0f);
    _upgrade->pressed.connect([this] { upgrade_pressed.emit(); });
    _repair->pressed.connect([this] { repair_pressed.emit(); });
    _targeting->pressed.connect([this] { targeting_pressed.emit(); });
    _sell->pressed.connect([this] { sell_pressed.emit(); });
}

void LevelHud::open_tower_panel(const TowerLogic& tower, int gold, bool on_left) {
    // The panel opens on the half of the screen away from the tower, so the tower stays in view.
    close_site_panel();
    _tower_panel->place(on_left ? Anchor::LEFT : Anchor::RIGHT, Vec2(380.0f, 470.0f), Vec2(20.0f, 20.0f));
    _tower_panel->visible = true;
    refresh_tower_panel(tower, gold);
}

void LevelHud::refresh_tower_panel(const TowerLogic& tower, int gold) {
    const TowerData& d = *tower.data;
    _panel_title->set_text(fmt("%s %s · %s %d", d.icon.c_str(), d.short_name.c_str(), tower.level_name(), tower.level));
    _panel_stats->set_text(fmt("⚔ %d   🎯 %.1f   ❤ %d / %d", static_cast<int>(std::lround(tower.damage())),
                               tower.attack_range(), static_cast<int>(std::ceil(tower.hp)),
                               static_cast<int>(std::lround(tower.max_hp()))));
    if (tower.is_max_level()) {
        _upgrade->set_text("★ Höchste Stufe");
        _upgrade->set_enabled(false);
    } else {
        const int cost = tower.upgrade_cost();
        _upgrade->set_text(fmt("⬆ Verbessern  💰 %d", cost));
        _upgrade->set_enabled(true);
        _upgrade->modulate = gold >= cost ? Color(1.0f) : GREY_CARD;
    }
    if (tower.is_repairing())
        _repair->set_text("🔧 Wird repariert …");
    else if (tower.is_damaged())
        _repair->set_text(fmt("🔧 Reparieren  💰 %d", tower.repair_cost()));
    else
        _repair->set_text("🔧 Unbeschädigt");
    _repair->set_enabled(tower.is_damaged() && !tower.is_repairing());
    _targeting->set_text(fmt("🎯 Ziel: %s", tower.targeting_name()));
    _sell->set_text(fmt("💰 Verkaufen  +%d", static_cast<int>(std::floor(tower.sell_value() + 0.0001f))));
}

void LevelHud::close_tower_panel() { _tower_panel->visible = false; }
bool LevelHud::is_tower_panel_open() const { return _tower_panel->visible; }

// ---- site panel (citadel, ruin, small obstacle) ----

namespace {
// Width and the citadel's height; the clearing panel has no title line and fewer text lines.
constexpr Vec2 SITE_PANEL_SIZE{400.0f, 300.0f};
constexpr float RUIN_PANEL_HEIGHT = 220.0f;
}  // namespace

void LevelHud::_build_site_panel() {
    _site_panel = _screen->add<Panel>(theme().panel);
    _site_panel->name = "site_panel";
    _site_panel->padding = Vec2(18.0f, 16.0f);
    _site_panel->visible = false;
    _place_site_panel(false, SITE_PANEL_SIZE.y);
    auto* col = _site_panel->add<Column>(12.0f);
    _site_title = _label(col, "", 28.0f, "site_title");
    _site_text = _label(col, "", 20.0f, "site_text");
    _site_text->wrap = true;
    _site_text->custom_min_size = Vec2(SITE_PANEL_SIZE.x - 36.0f, 0.0f);
    _site_action = _button(col, "", Vec2(SITE_PANEL_SIZE.x - 36.0f, 70.0f), "site_action_button", 24.0f);
    _site_action->pressed.connect([this] { upgrade_pressed.emit(); });
}

void LevelHud::_place_site_panel(bool on_left, float height) {
    // Like the tower panel: on the half of the screen away from what it is about.
    _site_panel->place(on_left ? Anchor::LEFT : Anchor::RIGHT, Vec2(SITE_PANEL_SIZE.x, height), Vec2(20.0f, 20.0f));
}

void LevelHud::open_citadel_panel(const CitadelState& citadel, int gold, bool on_left) {
    close_tower_panel();
    _place_site_panel(on_left, SITE_PANEL_SIZE.y);
    _site_panel->visible = true;
    _site_title->visible = true;
    refresh_citadel_panel(citadel, gold);
}

void LevelHud::refresh_citadel_panel(const CitadelState& c, int gold) {
    _site_title->set_text(fmt("🏰 Zitadelle · Stufe %d", c.level()));
    const auto& texts = c.data().level_texts;
    std::string next;
    if (!c.is_max_level() && size_t(c.level()) < texts.size()) next = "\nNächste Stufe: " + texts[size_t(c.level())];
    _site_text->set_text(fmt("❤ %d / %d   🎯 %.1f%s", static_cast<int>(std::ceil(c.hp())),
                             static_cast<int>(std::lround(c.max_hp())), c.attack_range(), next.c_str()));
    if (c.is_max_level()) {
        _site_action->set_text("★ Höchste Stufe");
        _site_action->set_enabled(false);
        _site_action->modulate = Color(1.0f);
        return;
    }
    const int cost = c.upgrade_cost();
    _site_action->set_text(fmt("⬆ Verbessern  💰 %d", cost));
    _site_action->set_enabled(true);
    _site_action->modulate = gold >= cost ? Color(1.0f) : GREY_CARD;
}

void LevelHud::open_ruin_panel(int cost, int gold, const std::string& caption, const std::string& text, bool on_left) {
    close_tower_panel();
    _place_site_panel(on_left, RUIN_PANEL_HEIGHT);
    _site_panel->visible = true;
    _site_cost = cost;
    _site_caption = caption;
    // The text says what it is; the button carries the caption and the price.
    _site_title->visible = false;
    _site_title->set_text("");
    _site_text->set_text(text);
    refresh_ruin_panel(gold);
}

void LevelHud::refresh_ruin_panel(int gold) {
    _site_action->set_text(fmt("%s  💰 %d", _site_caption.c_str(), _site_cost));
    _site_action->set_enabled(true);
    _site_action->modulate = gold >= _site_cost ? Color(1.0f) : GREY_CARD;
}

void LevelHud::close_site_panel() { _site_panel->visible = false; }
bool LevelHud::is_site_panel_open() const { return _site_panel->visible; }

// ---- coin popups ----

void LevelHud::add_popup_anchor(Vec3 world, int amount) {
    Popup* slot = nullptr;
    for (Popup& p : _popups) {
        if (!p.live) {
            slot = &p;
            break;
        }
    }
    if (!slot) {
        if (_popups.size() >= 40) return;
        _popups.push_back({});
        slot = &_popups.back();
        slot->label = _label(_screen, "", 26.0f);
        slot->label->set_color(Color(1.0f, 0.85f, 0.2f, 1.0f));
        slot->label->set_outline(6.0f, Color(0.35f, 0.2f, 0.0f, 1.0f));
        slot->label->set_align(HAlign::CENTER);
    }
    slot->live = true;
    slot->age = 0.0f;
    slot->world = world;
    slot->label->set_text(fmt("+%d 💰", amount));
    slot->label->visible = false;
}

void LevelHud::update(float dt, const std::function<std::optional<Vec2>(Vec3)>& project) {
    for (Popup& p : _popups) {
        if (!p.live) continue;
        p.age += dt;
        if (p.age >= 1.2f) {
            p.live = false;
            p.label->visible = false;
            continue;
        }
        const float k = std::min(p.age / 0.9f, 1.0f);
        const auto at = project(p.world + Vec3(0.0f, 1.2f + 1.0f * k, 0.0f));
        p.label->visible = at.has_value();
        if (!at) continue;
        // Popups from one spot fan out a little instead of covering each other.
        const float spread = float((&p - _popups.data()) % 5) * 24.0f - 48.0f;
        p.label->place_at(*at - Vec2(80.0f - spread, 20.0f), Vec2(160.0f, 40.0f));
        p.label->modulate.a = p.age < 0.3f ? 1.0f : std::max(0.0f, 1.0f - (p.age - 0.3f) / 0.9f);
    }
}

// ---- pause and end panels ----

void LevelHud::_build_pause() {
    BoxStyle tint;
    tint.fill = Color(0.05f, 0.03f, 0.12f, 0.65f);
    auto layer = std::make_unique<Control>();
    layer->name = "pause_panel";
    layer->place(Anchor::FULL, Vec2(0.0f));
    layer->visible = false;
    layer->add<Panel>(tint)->place(Anchor::FULL, Vec2(0.0f));
    auto* col = layer->add<Column>(18.0f);
    col->place(Anchor::CENTER, Vec2(360.0f, 560.0f));
    _label(col, "Pause", 70.0f)->set_align(HAlign::CENTER);
    auto* resume = _button(col, "▶ Weiter", Vec2(360.0f, 90.0f), "resume_button");
    resume->pressed.connect([this] { set_paused(false); });
    auto* restart = _button(col, "🔄 Neu starten", Vec2(360.0f, 90.0f), "restart_button");
    restart->pressed.connect([this] {
        set_paused(false);
        retry_pressed.emit();
    });
    auto* settings = _button(col, "⚙ Einstellungen", Vec2(360.0f, 90.0f), "settings_button");
    settings->set_enabled(false);
    _give_up = _button(col, GIVE_UP, Vec2(360.0f, 90.0f), "give_up_button");
    _give_up->pressed.connect([this] {
        if (_give_up->text() == GIVE_UP) {
            _give_up->set_text("Wirklich aufgeben?");
            return;
        }
        set_paused(false);
        give_up_pressed.emit();
    });
    _pause_layer = ui_system().root().push_layer(std::move(layer));
}

void LevelHud::_build_end() {
    BoxStyle tint;
    tint.fill = Color(0.1f, 0.0f, 0.08f, 0.7f);
    auto layer = std::make_unique<Control>();
    layer->name = "end_panel";
    layer->place(Anchor::FULL, Vec2(0.0f));
    layer->visible = false;
    // The tint stops every touch, so nothing below the panel reacts.
    _end_tint = layer->add<Panel>(tint);
    _end_tint->place(Anchor::FULL, Vec2(0.0f));
    auto* col = layer->add<Column>(20.0f);
    col->place(Anchor::CENTER, Vec2(1500.0f, 560.0f));
    _end_stars = _label(col, "", 90.0f, "end_stars");
    _end_stars->set_color(Color(1.0f, 0.85f, 0.2f, 1.0f));
    _end_title = _label(col, "Niederlage!", 80.0f, "end_title");
    _end_text = _label(col, "Die Zitadelle ist gefallen.", 30.0f, "end_text");
    for (Label* l : {_end_stars, _end_title, _end_text}) l->set_align(HAlign::CENTER);
    auto* row = col->add<Row>(20.0f);
    row->align = BoxAlign::CENTER;
    auto* again = _button(row, "🔄 Nochmal", Vec2(260.0f, 90.0f), "retry_button");
    again->pressed.connect([this] { retry_pressed.emit(); });
    auto* back = _button(row, "🗺 Weltkarte", Vec2(260.0f, 90.0f), "back_button");
    back->pressed.connect([this] { back_pressed.emit(); });
    _end_layer = ui_system().root().push_layer(std::move(layer));
}

void LevelHud::set_paused(bool value) {
    _paused = value;
    game_clock().set_paused(value);
    _pause_layer->visible = value;
    _banner->visible = !value && !is_end_shown();
    _give_up->set_text(GIVE_UP);
}

bool LevelHud::is_end_shown() const { return _end_layer && _end_layer->visible; }

void LevelHud::_show_end() {
    _banner->visible = false;
    close_tower_panel();
    close_site_panel();
    _end_layer->visible = true;
}

void LevelHud::show_victory(int stars, bool flawless, float hp, float max_hp) {
    stars = std::clamp(stars, 0, 3);
    std::string line;
    for (int i = 0; i < 3; ++i) line += i < stars ? "★" : "☆";
    _end_stars->set_text(line);
    _end_title->set_text(flawless ? "Makellos!" : "Sieg!");
    _end_text->set_text(fmt("Alle Wellen überstanden – Zitadelle: %d / %d Leben", static_cast<int>(std::ceil(hp)),
                            static_cast<int>(std::lround(max_hp))));
    _end_tint->style.fill = Color(0.05f, 0.1f, 0.2f, 0.6f);
    _show_end();
}

void LevelHud::show_defeat(int waves_done, int total, const std::string& tip) {
    _end_stars->set_text("");
    _end_title->set_text("Niederlage!");
    _end_text->set_text(
        fmt("Die Zitadelle ist gefallen. Geschafft: %d von %d Wellen.\nTipp: %s", waves_done, total, tip.c_str()));
    _show_end();
}

void LevelHud::show_rewards(int runes, int gems, const std::vector<std::string>& lines) {
    std::string text = _end_text->text() + fmt("\n\n🔷 +%d Runen", runes);
    if (gems > 0) text += fmt("   💎 +%d Edelsteine", gems);
    for (const std::string& l : lines) text += "\n" + l;
    _end_text->set_text(text);
}

void LevelHud::hide_end() {
    _end_layer->visible = false;
    _banner->visible = !_paused;
}

}  // namespace eld
