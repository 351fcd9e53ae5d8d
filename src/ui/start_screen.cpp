/*
 * Runs the home screen: a painted backdrop, the play button, a grid of menu buttons that open
 * overlays, and a banner for app updates. build() creates the widgets, fills the captions that
 * change and connects to the UpdateChecker last, because its stored status may be shown at once.
 * From then on the checker's callbacks write to the banner, and the download button acts on the
 * checker's current status. The listener holds a pointer to the screen, so it is removed on exit
 * and again, if still needed, in the destructor.
 */
#include "src/ui/start_screen.h"

#include <cmath>
#include <cstdio>

#include "engine/core/translation.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/engine.h"
#include "engine/platform/screen_switcher.h"
#include "engine/ui/box_container.h"
#include "engine/ui/canvas.h"
#include "engine/ui/confirm_dialog.h"
#include "engine/ui/grid.h"
#include "engine/ui/ui_system.h"
#include "src/core/presentation/update_checker.h"
#include "src/progression/daily_reward.h"
#include "src/progression/lang.h"
#include "src/progression/progress.h"
#include "src/progression/research.h"
#include "src/progression/settings.h"
#include "src/sound/sfx.h"
#include "src/ui/bestiary_screen.h"
#include "src/ui/chronicle_screen.h"
#include "src/ui/daily_screen.h"
#include "src/ui/menu_kit.h"
#include "src/ui/recipe_book.h"
#include "src/ui/region_window.h"
#include "src/ui/research_screen.h"
#include "src/ui/settings_screen.h"
#include "src/ui/shop_screen.h"
#include "src/ui/world_map_screen.h"

#ifndef ELD_VERSION_NAME
// Fallback for a build that doesn't define the version name; it shows in the log line and in the
// version label.
#define ELD_VERSION_NAME "0.0.0"
#endif

namespace eld {

using namespace engine;

namespace {

// Dusk over the hills with the Eldspire standing at the right, its crystal glowing.
void paint_home(DrawList& list, const Rect& r) {
    // Everything is painted back to front, as later shapes cover earlier ones. Most sizes are
    // shares of the height, so the scene keeps its proportions on wide and narrow screens.
    BoxStyle sky;
    sky.fill = Color(0.09f, 0.07f, 0.24f, 1.0f);
    sky.fill_bottom = Color(0.86f, 0.47f, 0.32f, 1.0f);
    draw_box(list, r, sky);
    const float w = r.size.x, h = r.size.y;
    const Vec2 o = r.pos;
    // A few stars in the dark top.
    for (int i = 0; i < 40; ++i) {
        // The fractional parts of these multiples scatter the stars without a random generator, so
        // each repaint puts them in the same places: star 1 lies at 0.618 of the width, star 2 at
        // 0.236. Vertically they stay in the top 35 percent.
        const float x = std::fmod(float(i) * 0.6180339f, 1.0f) * w;
        const float y = std::fmod(float(i) * 0.4142135f, 1.0f) * h * 0.35f;
        const float s = 2.0f + float(i % 3);
        list.rounded_rect(Rect(o + Vec2(x, y), Vec2(s)), s * 0.5f,
                          Color(1.0f, 0.95f, 0.8f, 0.55f + 0.1f * float(i % 4)));
    }
    // Far mountains, then two rows of hills.
    const auto ridge = [&](float base, float amp, float freq, float phase, Color c) {
        // Holds the 64 points of the ridge line and two bottom corners; more steps in the loop
        // need a larger array.
        Vec2 pts[66];
        int n = 0;
        for (int i = 0; i <= 63; ++i) {
            const float t = float(i) / 63.0f;
            // The two wave weights add up to 1, so the line stays within amp of base: the far
            // mountains, with 0.62 and 0.12, run between 0.50 and 0.74 of the height. The uneven
            // factors 2.7 and 1.9 keep the waves from repeating visibly.
            const float y =
                base - amp * (0.6f * std::sin(t * freq + phase) + 0.4f * std::sin(t * freq * 2.7f + phase * 1.9f));
            pts[n++] = o + Vec2(t * w, y * h);
        }
        // Right corner before left, so the outline runs around the area below the ridge without
        // crossing itself.
        pts[n++] = o + Vec2(w, h);
        pts[n++] = o + Vec2(0.0f, h);
        list.polygon(pts, n, c);
    };
    // From far to near: each ridge has a lower base and a smaller swing than the one before and
    // covers its foot.
    ridge(0.62f, 0.12f, 9.0f, 0.4f, Color(0.30f, 0.20f, 0.38f, 1.0f));
    ridge(0.74f, 0.06f, 6.0f, 2.1f, Color(0.20f, 0.30f, 0.22f, 1.0f));
    ridge(0.86f, 0.04f, 4.0f, 4.0f, Color(0.13f, 0.21f, 0.14f, 1.0f));
    // The tower: a tapered shaft on a hill at the right, battlements and the crystal.
    const float cx = o.x + w - h * 0.14f, base = o.y + h * 0.84f, top = o.y + h * 0.30f;
    // Half widths of the shaft at foot and top: at a height of 1000 it narrows from 120 to 80.
    const float bw = h * 0.06f, tw = h * 0.04f;
    const Vec2 shaft[4] = {{cx - bw, base}, {cx + bw, base}, {cx + tw, top}, {cx - tw, top}};
    list.polygon(shaft, 4, Color(0.16f, 0.12f, 0.2f, 1.0f));
    list.rect(Rect(Vec2(cx - tw * 1.35f, top - h * 0.03f), Vec2(tw * 2.7f, h * 0.035f)),
              Color(0.2f, 0.15f, 0.25f, 1.0f));
    for (int i = 0; i < 4; ++i)
        list.rect(Rect(Vec2(cx - tw * 1.35f + float(i) * tw * 0.77f, top - h * 0.055f), Vec2(tw * 0.42f, h * 0.03f)),
                  Color(0.2f, 0.15f, 0.25f, 1.0f));
    for (int i = 0; i < 3; ++i) {
        // Spreads the windows over the shaft at 0.25, 0.47 and 0.69 of the way down from the top.
        const float y = top + (base - top) * (0.25f + 0.22f * float(i));
        list.rounded_rect(Rect(Vec2(cx - 8.0f, y), Vec2(16.0f, 26.0f)), 8.0f, Color(1.0f, 0.78f, 0.4f, 0.9f));
    }
    const Vec2 gem(cx, top - h * 0.12f);
    // Four faint discs around one centre make the glow: they overlap most in the middle, so it
    // fades outwards. The opaque crystal has to be drawn after them.
    for (int i = 4; i >= 1; --i) {
        const float rad = h * 0.022f * float(i);
        list.rounded_rect(Rect(gem - Vec2(rad), Vec2(rad * 2.0f)), rad, Color(0.45f, 0.85f, 1.0f, 0.08f));
    }
    const float gs = h * 0.045f;
    const Vec2 crystal[4] = {
        {gem.x, gem.y - gs * 1.4f}, {gem.x + gs * 0.6f, gem.y}, {gem.x, gem.y + gs}, {gem.x - gs * 0.6f, gem.y}};
    list.polygon(crystal, 4, Color(0.55f, 0.92f, 1.0f, 1.0f));
    // Covers the right half of the crystal with a darker blue, which makes the flat shape look
    // cut.
    const Vec2 facet[3] = {{gem.x, gem.y - gs * 1.4f}, {gem.x + gs * 0.6f, gem.y}, {gem.x, gem.y + gs}};
    list.polygon(facet, 3, Color(0.3f, 0.7f, 0.95f, 1.0f));
}

}  // namespace

void register_start_screen(ScreenSwitcher& screens) {
    // The factory makes a new screen whenever it is called, so no widget or caption carries over
    // from an earlier visit.
    screens.register_scene(StartScreen::NAME, [] { return std::make_unique<StartScreen>(); });
}

std::string StartScreen::wallet_line() {
    return Translation::fill("⭐ %d    🔷 %s Runen    💎 %s",
                             {std::to_string(Progress::total_stars()), Translation::number(Progress::runes()),
                              Translation::number(Progress::gems())});
}

std::string StartScreen::duration_text(double seconds) { return ResearchScreen::time_text(seconds); }

// Finished research that hasn't been seen wins over research still running, so the red mark isn't
// hidden by a countdown. With several running, the time shown is that of the first in the list.
std::string StartScreen::research_caption() {
    if (Research::has_unseen()) return "🔴 Forschung – fertig!";
    const auto running = Research::active();
    if (!running.empty())
        return Translation::fill("🔬 Forschung (%s)", {duration_text(Research::remaining(running.front()))});
    return "🔬 Forschung";
}

// Language and settings come first, before any caption is made. The order at the end matters as
// well: the checker is connected when all labels and buttons its callbacks write to exist.
void StartScreen::build(Control& screen) {
    Lang::setup();
    Settings::apply();
    Sfx::music("menu");
    const int code = BuildSettings::get("eldspire/version_code");
    std::printf("Eldspire Startseite: Version %d, %s\n", code, ELD_VERSION_NAME);
    std::fflush(stdout);

    auto* bg = screen.add<Canvas>(paint_home);
    bg->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);

    auto* col = screen.add<Column>(22.0f);
    col->name = "PlayColumn";
    col->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    col->grow_h = col->grow_v = Grow::BOTH;
    col->custom_min_size = Vec2(1260.0f, 0.0f);
    MenuKit::add_title(col, "Eldspire", 128.0f)->name = "Title";
    _subtitle = MenuKit::add_title(col, "", 38.0f);
    _subtitle->name = "Subtitle";
    _subtitle->set_color(theme().text);
    // Resuming itself happens on the world map, in the window of the saved round's region.
    const char* play_text = RegionWindow::saved_round_info().empty() ? PLAY_TEXT : PLAY_RESUME_TEXT;
    auto* play = MenuKit::add_button(col, play_text, "PlayButton", &MenuKit::primary());
    play->custom_min_size.y = 140.0f;
    play->pressed.connect([this] { go(WorldMapScreen::NAME); });

    // Three columns of 408 and two gaps of 18 make 1260, the width of the column around the grid;
    // change these numbers together.
    auto* grid = col->add<Grid>(3, 18.0f, 18.0f);
    grid->name = "MenuGrid";
    _research = MenuKit::add_button(grid, "🔬 Forschung", "menu_research");
    auto* bestiary = MenuKit::add_button(grid, "👹 Bestiarium", "menu_bestiary");
    auto* recipes = MenuKit::add_button(grid, "📖 Rezeptbuch", "menu_recipes");
    auto* chronicle = MenuKit::add_button(grid, "📜 Chronik", "menu_chronicle");
    auto* shop = MenuKit::add_button(grid, "🛒 Shop", "menu_shop");
    _daily = MenuKit::add_button(grid, "🎁 Tägliche Belohnung", "menu_daily");
    auto* settings = MenuKit::add_button(grid, "⚙ Einstellungen", "menu_settings");
    // Has to follow the last add_button() on the grid, as a button added later would keep its own
    // width.
    for (const auto& b : grid->children()) b->custom_min_size.x = 408.0f;
    // Research, shop and daily reward refresh the captions on closing, because runes, gems or the
    // red marks may have changed meanwhile. Bestiary and recipe book have no such hook.
    _research->pressed.connect(
        [this] { ResearchScreen::open(ui_system().root())->closed.connect([this] { refresh_buttons(); }); });
    bestiary->pressed.connect([] { BestiaryScreen::open(ui_system().root()); });
    recipes->pressed.connect([] { RecipeBook::open(ui_system().root()); });
    shop->pressed.connect(
        [this] { ShopScreen::open(ui_system().root())->closed.connect([this] { refresh_buttons(); }); });
    _daily->pressed.connect(
        [this] { DailyScreen::open(ui_system().root())->closed.connect([this] { refresh_buttons(); }); });
    chronicle->pressed.connect([this] { _open_chronicle(); });
    settings->pressed.connect([this] { _open_settings(); });

    auto* version = screen.add<Label>("", 26.0f);
    version->name = "VersionLabel";
    version->set_text(Translation::fill("Version %s (%d)", {ELD_VERSION_NAME, std::to_string(code)}));
    version->set_color(theme().text_dim);
    version->set_outline(2.0f, Color(0.0f, 0.0f, 0.0f, 0.7f));
    version->place(Anchor::BOTTOM_LEFT, Vec2(500.0f, 50.0f), Vec2(28.0f, 18.0f));
    _info = screen.add<Label>("", 26.0f);
    _info->name = "InfoLabel";
    _info->set_outline(2.0f, Color(0.0f, 0.0f, 0.0f, 0.7f));
    _info->set_align(HAlign::CENTER, VAlign::CENTER);
    _info->place(Anchor::BOTTOM, Vec2(1100.0f, 50.0f), Vec2(0.0f, 18.0f));
    auto* check = MenuKit::add_button(&screen, "🔄 Nach Updates suchen", "CheckButton");
    check->place(Anchor::BOTTOM_RIGHT, Vec2(420.0f, MenuKit::TARGET), Vec2(28.0f, 18.0f));
    // Stays hidden until _connect_checker() finds a checker; it looks the button up by its name,
    // so the name must match there.
    check->visible = false;
    check->pressed.connect([this] { _check_pressed(); });
    auto* banner = screen.add<Panel>(theme().dialog);
    banner->name = "UpdateBanner";
    banner->padding = Vec2(24.0f, 12.0f);
    banner->place(Anchor::TOP, Vec2(1200.0f, 0.0f), Vec2(0.0f, 18.0f));
    // Shown by show_update_available() or show_update_ready(); the other callbacks just change
    // what is in it.
    banner->visible = false;
    _banner = banner;
    auto* row = banner->add<Row>(20.0f);
    _update_label = row->add<Label>("", 30.0f);
    _update_label->name = "UpdateLabel";
    _update_label->expand = true;
    _update_label->set_align(HAlign::LEFT, VAlign::CENTER);
    _download = MenuKit::add_button(row, "🔄 Jetzt aktualisieren", "DownloadButton", &MenuKit::primary());
    _download->custom_min_size.x = 380.0f;
    _download->pressed.connect([this] { _download_pressed(); });
    refresh_buttons();
    _connect_checker(screen);
}

// Covers a screen that is destroyed without exit(). After exit() the call does nothing, since the
// checker pointer is already null.
StartScreen::~StartScreen() { _disconnect_checker(); }

void StartScreen::exit() {
    _disconnect_checker();
    MenuScreen::exit();
}

// Registers the callbacks, then catches up on what the checker already knows. All the lambdas
// capture this, which is why the listener's number is kept for _disconnect_checker().
void StartScreen::_connect_checker(Control& screen) {
    _checker = UpdateChecker::instance();
    // Without a checker the screen works on without update functions.
    if (!_checker) return;
    screen.find("CheckButton")->visible = true;
    UpdateChecker::Listener l;
    l.update_available = [this](const std::string& name, bool needs_apk) { show_update_available(name, needs_apk); };
    l.download_progress = [this](int percent) { show_download_progress(percent); };
    l.update_status = [this](const std::string& text) { show_update_status(text); };
    l.update_failed = [this](const std::string& message) { show_update_failed(message); };
    l.update_ready = [this](const std::string& name) { show_update_ready(name); };
    _listener = _checker->add_listener(std::move(l));
    // A download that finished or an answer that came while another screen was open shows at once.
    const UpdateChecker::Status& st = _checker->status();
    // Asked first because a loaded version may still count as an available update; the other order
    // would offer the download again.
    if (st.ready_to_restart)
        show_update_ready(st.latest_version_name);
    else if (st.has_update)
        show_update_available(st.latest_version_name, st.needs_apk);
}

void StartScreen::_disconnect_checker() {
    // The checker may have ended with the loop before the screen goes.
    if (_checker && _listener >= 0 && UpdateChecker::instance() == _checker) _checker->remove_listener(_listener);
    // Resetting both makes further calls harmless and tells the button handlers that there is no
    // checker.
    _checker = nullptr;
    _listener = -1;
}

// The null check covers a call before build(). A version that needs a new app gets its own button
// caption and a hint; otherwise the hint is emptied, which also clears "Suche nach Updates …"
// after a manual check.
void StartScreen::show_update_available(const std::string& version_name, bool needs_apk) {
    if (!_banner) return;
    _banner->visible = true;
    _update_label->set_text(Translation::fill("✨ Neue Version %s ist da!", {version_name}));
    _download->set_text(needs_apk ? "⬇ Neue App laden" : "🔄 Jetzt aktualisieren");
    _download->set_enabled(true);
    _info->set_text(needs_apk ? "Diese Version braucht eine neue App (einmal installieren)." : "");
}

void StartScreen::show_download_progress(int percent) {
    if (!_update_label) return;
    // The doubled percent sign is an escaped one in the pattern: 42 gives "42 %".
    _update_label->set_text(Translation::fill("⏳ Neue Version wird geladen … %d %%", {std::to_string(percent)}));
}

void StartScreen::show_update_status(const std::string& text) {
    if (_update_label) _update_label->set_text(text);
}

void StartScreen::show_update_failed(const std::string& message) {
    if (!_update_label) return;
    _update_label->set_text(Translation::fill("⚠ %s", {message}));
    // _download_pressed() disabled the button; without this the player couldn't try again after a
    // failure.
    _download->set_enabled(true);
}

// Turns the download button into the quit button. The caption alone doesn't do it:
// _download_pressed() decides by ready_to_restart in the checker's status.
void StartScreen::show_update_ready(const std::string& version_name) {
    if (!_banner) return;
    _banner->visible = true;
    _update_label->set_text(Translation::fill("✅ Version %s geladen – App neu öffnen!", {version_name}));
    _download->set_text("⏻ App beenden");
    _download->set_enabled(true);
    _info->set_text("Nach dem Beenden die App einfach wieder öffnen – dann läuft die neue Version.");
}

// One button with two jobs: it quits the app when an update is loaded, and otherwise starts the
// update.
void StartScreen::_download_pressed() {
    if (!_checker) return;
    if (_checker->status().ready_to_restart) {
        // The boot entry mounts the new content at the next start.
        if (engine() && engine()->loop) engine()->loop->quit();
        return;
    }
    // Disabled before the update starts, so a second press can't start it twice. The order also
    // lets a failure reported from within apply_update() enable the button again.
    _download->set_enabled(false);
    _checker->apply_update();
    // The download page opened in the browser: nothing runs here that would enable it again.
    if (_checker && _checker->status().needs_apk) _download->set_enabled(true);
}

// Starts a check and the wait for its answer. Pressing again restarts the wait from the full time.
void StartScreen::_check_pressed() {
    if (!_checker) return;
    _info->set_text("Suche nach Updates …");
    _checker->check_now();
    _check_left = CHECK_ANSWER_S;
}

// A negative _check_left means that no wait is running. With 0.010 left and a step of 0.016 it
// drops to -0.006, the code below runs once, and the next tick leaves at the first line.
void StartScreen::tick(float dt) {
    if (_check_left < 0.0f) return;
    _check_left -= dt;
    if (_check_left >= 0.0f) return;
    // An update found in the meantime has its own text from the callbacks, which this message must
    // not overwrite.
    if (_checker && !_checker->status().has_update && !_checker->status().ready_to_restart)
        _info->set_text("Du hast die neueste Version.");
}

// Rewrites the captions that depend on progress. It runs at the end of build() and after the
// overlays that may change them; the null checks allow a call before the widgets exist.
void StartScreen::refresh_buttons() {
    if (_research) _research->set_text(research_caption());
    if (_subtitle) _subtitle->set_text(wallet_line());
    if (_daily) _daily->set_text(DailyReward::can_claim_today() ? "🔴 Tägliche Belohnung" : "🎁 Tägliche Belohnung");
}

void StartScreen::_open_settings() {
    // A new language needs every caption built anew: the screen opens again.
    SettingsScreen::open(ui_system().root(), NAME)->language_changed.connect([this] { go(NAME); });
}

void StartScreen::_open_chronicle() { ChronicleScreen::open(ui_system().root()); }

void StartScreen::back() {
    // Back on the home screen asks before the app closes.
    auto* dialog = ConfirmDialog::open(ui_system().root(), "Eldspire beenden?", "Dein Fortschritt ist gespeichert.",
                                       "Beenden", "Weiterspielen");
    // Quitting hangs on the confirmed signal alone, so dismissing the dialog leaves the screen as
    // it was. Without an engine or loop, confirming does nothing.
    dialog->confirmed.connect([this] {
        if (engine() && engine()->loop) engine()->loop->quit();
    });
}

}  // namespace eld
