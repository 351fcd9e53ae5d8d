/*
 * Paints an island from fractions of the screen size and lays a button for each region over it,
 * using the same PLACES table for both. build creates the widgets, _refresh_places fills in what
 * depends on progress, and tick positions them whenever the screen size changed or a refresh asked
 * for it. Pressing a place opens the region window, whose on_start callback leads to start, which
 * sets up the session and leaves for the level. The captions and the hero's position are read from
 * Progress, so they need a refresh after it changes.
 */
#include "src/ui/world_map_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "engine/platform/screen_switcher.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_system.h"
#include "src/map/map_data.h"
#include "src/progression/game_session.h"
#include "src/progression/progress.h"
#include "src/ui/hud_style.h"
#include "src/ui/menu_kit.h"
#include "src/ui/region_window.h"
#include "src/ui/start_screen.h"

namespace eld {

using namespace engine;

// Region n is entry n - 1. Positions are fractions of the width and height, and the dashed path
// joins the entries in this order, so reordering them also redraws the path.
const std::array<WorldMapScreen::Place, 10> WorldMapScreen::PLACES = {{
    {Vec2(0.10f, 0.78f), "🌻", Color(0.45f, 0.80f, 0.30f, 1.0f)},
    {Vec2(0.27f, 0.68f), "🍄", Color(0.25f, 0.55f, 0.35f, 1.0f)},
    {Vec2(0.44f, 0.78f), "❄", Color(0.85f, 0.92f, 1.00f, 1.0f)},
    {Vec2(0.62f, 0.69f), "🏜", Color(0.95f, 0.80f, 0.50f, 1.0f)},
    {Vec2(0.84f, 0.75f), "🌋", Color(0.75f, 0.30f, 0.20f, 1.0f)},
    {Vec2(0.86f, 0.47f), "🐸", Color(0.40f, 0.55f, 0.30f, 1.0f)},
    {Vec2(0.66f, 0.40f), "🌊", Color(0.55f, 0.80f, 0.95f, 1.0f)},
    {Vec2(0.45f, 0.47f), "☁", Color(0.95f, 0.95f, 1.00f, 1.0f)},
    {Vec2(0.25f, 0.38f), "🌑", Color(0.35f, 0.25f, 0.50f, 1.0f)},
    {Vec2(0.40f, 0.20f), "✨", Color(0.95f, 0.85f, 0.45f, 1.0f)},
}};
const Color WorldMapScreen::SEA(0.35f, 0.65f, 0.9f, 1.0f);
const Color WorldMapScreen::LAND(0.55f, 0.78f, 0.4f, 1.0f);

namespace {

constexpr float PI = 3.14159265f;

// Whatever tr returns is used as the format, so it must take the same arguments in the same order
// as f. Text beyond 511 bytes is cut off.
std::string fmt(const char* f, auto... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, HudStyle::tr(f), args...);
    return buf;
}

ButtonStyle place_style(bool open) {
    ButtonStyle s = MenuKit::button();
    s.font_size = 26.0f;
    s.padding = Vec2(16.0f, 12.0f);
    for (BoxStyle* b : {&s.normal, &s.hover, &s.pressed}) {
        b->fill.a = 0.9f;
        b->fill_bottom.a = 0.9f;
        b->radius = 18.0f;
    }
    // Only the normal state gets the grey border; a locked place keeps the usual one while hovered
    // or pressed.
    if (!open) s.normal.border_color = Color(0.6f, 0.6f, 0.62f, 0.9f);
    return s;
}

}  // namespace

void register_world_map_screen(ScreenSwitcher& screens) {
    screens.register_scene(WorldMapScreen::NAME, [] { return std::make_unique<WorldMapScreen>(); });
}

std::string WorldMapScreen::region_name(int region) {
    const std::string path = GameSession::level_path(region, GameSession::STAGES);
    // The record's existence is checked before loading. If it is absent, does not load or has an
    // empty name, region 7 is called "Karte 7".
    if (content().exists(record_file(path)))
        if (const auto map = GameSession::load_map(region); map && !map->map_name.empty()) return map->map_name;
    return fmt("Karte %d", region);
}

std::string WorldMapScreen::place_caption(int region) {
    // The clamp protects only the table lookup: 0 uses the first entry and 11 the tenth, while the
    // calls below get the region as passed.
    const Place& p = PLACES[size_t(std::clamp(region, 1, 10) - 1)];
    const std::string name = region_name(region);
    if (!Progress::map_unlocked(region)) return fmt("🔒 %d. %s\ngesperrt", region, name.c_str());
    int won = 0;
    for (int s = 1; s <= GameSession::STAGES; ++s) won += Progress::has_won(region, s) ? 1 : 0;
    const int record = Progress::endless_record(region);
    const std::string extra = record > 0 ? fmt("\n∞ Welle %d", record) : std::string();
    return fmt("%s %d. %s\nLevel %d/%d · ⭐ %d/%d%s", p.icon, region, name.c_str(), won, GameSession::STAGES,
               Progress::map_stars(region), 60, extra.c_str());
}

int WorldMapScreen::current_region() {
    // Clamped as a 64-bit number before the cast, since a huge stored value could otherwise wrap
    // into a valid-looking region. If 7 is stored and 5 to 7 are locked, the loop ends at 4;
    // region 1 is accepted without asking.
    int last = int(std::clamp<int64_t>(Progress::get_int("maps", "last", 1), 1, GameSession::REGIONS));
    // A store naming a locked region (damaged, or from an older rule set) puts the hero on the last open one.
    while (last > 1 && !Progress::map_unlocked(last)) --last;
    return last;
}

void WorldMapScreen::paint(DrawList& list, const Rect& r) {
    const Vec2 o = r.pos, size = r.size;
    list.rect(r, SEA);
    // Light ripples on the sea.
    for (int i = 0; i < 26; ++i) {
        // The fractional parts scatter the ripples without a random generator, so each repaint
        // puts them in the same spots. Ripple 2 lands at x = 1.336 - 1 = 0.336 and y = 0.804.
        const float x = std::fmod(float(i) * 0.618034f + 0.1f, 1.0f), y = std::fmod(float(i) * 0.377f + 0.05f, 1.0f);
        list.rounded_rect(Rect(o + Vec2(x, y) * size, Vec2(46.0f, 6.0f)), 3.0f, Color(0.8f, 0.92f, 1.0f, 0.35f));
    }
    Vec2 island[40];
    for (int i = 0; i < 40; ++i) {
        const float a = float(i) * 2.0f * PI / 40.0f;
        // The sine and cosine make the ellipse uneven, with rx between 0.44 and 0.50. At angle 0
        // rx is 0.47, so the point lies at x = 0.97; the shore, 2.5 % further out, is at about
        // 0.982.
        const float rx = 0.47f + 0.03f * std::sin(5.0f * a), ry = 0.42f + 0.04f * std::cos(3.0f * a);
        island[i] = o + Vec2(0.5f + std::cos(a) * rx, 0.52f + std::sin(a) * ry) * size;
    }
    // A sandy shore under the land.
    Vec2 shore[40];
    const Vec2 mid = o + Vec2(0.5f, 0.52f) * size;
    for (int i = 0; i < 40; ++i) shore[i] = mid + (island[i] - mid) * 1.025f;
    list.polygon(shore, 40, Color(0.93f, 0.85f, 0.6f, 1.0f));
    list.polygon(island, 40, LAND);
    // Taken from the height alone, so the discs stay round on any aspect ratio: a height of 1000
    // gives a radius of 130.
    const float disc = 0.13f * size.y;
    for (const Place& p : PLACES) {
        const Color c(glm::mix(Vec3(p.color), Vec3(LAND), 0.35f), 1.0f);
        const Vec2 c0 = o + p.pos * size;
        list.rounded_rect(Rect(c0 - Vec2(disc), Vec2(disc * 2.0f)), disc, c);
    }
    const Color brown(0.55f, 0.38f, 0.2f, 1.0f);
    for (size_t i = 0; i + 1 < PLACES.size(); ++i) {
        const Vec2 a = o + PLACES[i].pos * size, b = o + PLACES[i + 1].pos * size;
        // Each leg is cut into 14 parts and every second one drawn, which makes seven dashes. They
        // come after the discs and so lie on top of them.
        for (int k = 0; k < 14; k += 2) {
            const Vec2 seg[2] = {glm::mix(a, b, float(k) / 14.0f), glm::mix(a, b, float(k + 1) / 14.0f)};
            list.polyline(seg, 2, 6.0f, brown);
        }
    }
}

void WorldMapScreen::build(Control& screen) {
    _map_layer = screen.add<Canvas>([](DrawList& l, const Rect& r) { paint(l, r); });
    _map_layer->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);

    auto* title = MenuKit::add_title(&screen, "Eldara", 72.0f);
    title->set_align(HAlign::LEFT);
    title->place(Anchor::TOP_LEFT, Vec2(500.0f, 100.0f), Vec2(36.0f, 14.0f));
    _wallet = MenuKit::add_title(&screen, StartScreen::wallet_line(), 38.0f);
    _wallet->name = "wallet";
    _wallet->set_align(HAlign::RIGHT);
    _wallet->place(Anchor::TOP_RIGHT, Vec2(900.0f, 100.0f), Vec2(36.0f, 14.0f));

    for (int m = 1; m <= GameSession::REGIONS; ++m) {
        auto* b = screen.add<Button>("", nullptr);
        b->name = "place_" + std::to_string(m);
        // _window is still null here; the handler reads the member when pressed, after build has
        // set it.
        b->pressed.connect([this, m] { _window->open(m); });
        _places[size_t(m - 1)] = b;
    }
    _hero = screen.add<Label>("🧙", 64.0f);
    _hero->name = "hero";

    auto* home = MenuKit::add_button(&screen, "◀ Startseite", "home_button");
    home->place(Anchor::BOTTOM_LEFT, Vec2(340.0f, MenuKit::TARGET), Vec2(28.0f, 22.0f));
    home->pressed.connect([this] { go(StartScreen::NAME); });
    auto* test = screen.add<ToggleButton>("🔓 Alles frei (Test)", Progress::get_bool("test", "all_maps"));
    test->name = "all_maps_toggle";
    test->style = MenuKit::button();
    test->custom_min_size.y = MenuKit::TARGET;
    test->place(Anchor::BOTTOM_RIGHT, Vec2(430.0f, MenuKit::TARGET), Vec2(28.0f, 22.0f));
    test->toggled_changed.connect([this](bool on) {
        Progress::set_value("test", "all_maps", CfgValue(on));
        _refresh_places();
        // Opening the same region again lets the window show the changed unlock state.
        if (_window->is_open()) _window->open(_window->region());
    });

    // The window lies over a dimmed map and takes the taps meant for it.
    _dimmer = MenuKit::add_backdrop(&screen, 0.5f);
    _dimmer->visible = false;
    _window = screen.add<RegionWindow>();
    _window->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    _window->grow_h = _window->grow_v = Grow::BOTH;
    _window->on_start = [this](const RegionWindow::Start& s) {
        start(s.region, s.stage, s.difficulty, s.endless, s.resume);
    };
    _refresh_places();
}

void WorldMapScreen::_refresh_places() {
    for (int m = 1; m <= GameSession::REGIONS; ++m) {
        Button* b = _places[size_t(m - 1)];
        const bool open = Progress::map_unlocked(m);
        b->style = place_style(open);
        b->label().set_size(26.0f);
        b->set_text(place_caption(m));
        b->modulate = open ? Color(1.0f) : Color(0.7f, 0.7f, 0.75f, 1.0f);
    }
    _wallet->set_text(StartScreen::wallet_line());
    // A zero size differs from the real one, so the next tick lays everything out again and moves
    // the hero if the current region changed.
    _laid_out = Vec2(0.0f);
}

void WorldMapScreen::_layout_places() {
    const Vec2 size = ui_system().root().size();
    if (size == _laid_out) return;
    _laid_out = size;
    for (int m = 1; m <= GameSession::REGIONS; ++m) {
        Button* b = _places[size_t(m - 1)];
        // On a 1920 by 1080 screen region 1 is centred at (192, 842.4), the middle of its painted
        // disc.
        const Vec2 c = PLACES[size_t(m - 1)].pos * size;
        const float h = MenuKit::TARGET + 14.0f;
        b->place_at(c - Vec2(PLACE_W, h) * 0.5f, Vec2(PLACE_W, h));
    }
    const Vec2 c = PLACES[size_t(current_region() - 1)].pos * size;
    // Centres the 80 pixel hero on the button's right edge, with 62 pixels above its top and 18
    // overlapping it. The button height is repeated here and has to match the one in the loop.
    _hero->place_at(c + Vec2(PLACE_W * 0.5f - 40.0f, -(MenuKit::TARGET + 14.0f) * 0.5f - 62.0f), Vec2(80.0f, 80.0f));
}

void WorldMapScreen::tick(float dt) {
    (void)dt;
    _layout_places();
    // Followed each tick instead of in the open and close calls, so the dimmer goes away however
    // the window was closed.
    _dimmer->visible = _window->is_open();
}

void WorldMapScreen::start(int region, int stage, const std::string& difficulty, bool endless, bool resume) {
    // The order differs from this method's own parameters, and endless and resume are both bool,
    // so swapping them would still compile. The session and the last region are set before the
    // scene is left.
    GameSession::start(region, difficulty, endless, resume, stage);
    Progress::set_value("maps", "last", CfgValue(region));
    go("scenes/level/level");
}

void WorldMapScreen::back() {
    // With the window open, back closes only that; a second back leaves the map.
    if (_window->is_open()) {
        _window->close();
        return;
    }
    go(StartScreen::NAME);
}

}  // namespace eld
