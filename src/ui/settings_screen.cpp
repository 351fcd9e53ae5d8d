/*
 * Builds the settings list and passes each change on the moment it is made, so there is no
 * separate save step. The constructor adds the rows through the helpers for choices, sliders and
 * switches, each of which takes a start value and a callback. Several callbacks then explain the
 * change in the info line beside the back button. open() hands the screen to the UI root as a
 * layer, and close() announces the end and removes that layer.
 */
#include "src/ui/settings_screen.h"

#include <cmath>
#include <cstdio>

#include "engine/core/translation.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_root.h"
#include "src/progression/lang.h"
#include "src/progression/settings.h"
#include "src/sound/sfx.h"
#include "src/story/story.h"
#include "src/ui/menu_kit.h"
#include "src/ui/menu_screen.h"

namespace eld {

using namespace engine;

namespace {

// One shared caption width makes the controls of the choice and slider rows start at the same x.
constexpr float CAPTION_W = 620.0f;

// Wrapping is off, so a long caption stays on one line. The label is returned because a switch row
// still has to stretch it.
Label* caption(Control* row, const std::string& text) {
    auto* l = MenuKit::add_text(row, text, 32.0f);
    l->wrap = false;
    l->set_align(HAlign::LEFT);
    l->custom_min_size = Vec2(CAPTION_W, MenuKit::TARGET);
    return l;
}

// Returns the inner row, not the panel, so callers add their controls side by side. The style is a
// copy of the theme's panel; changing it leaves other panels as they are.
Control* row_panel(Control* list) {
    BoxStyle s = theme().panel;
    s.radius = 14.0f;
    s.border = 1.0f;
    s.fill = Color(0.16f, 0.11f, 0.13f, 0.9f);
    s.fill_bottom.a = -1.0f;
    auto* p = list->add<Panel>(s);
    p->padding = Vec2(22.0f, 6.0f);
    // A drag or wheel on a row's caption scrolls the list.
    p->mouse_filter = MouseFilter::IGNORE;
    return p->add<Row>(16.0f);
}

}  // namespace

// The callbacks write to the info label, which is created after the rows. That works because the
// row helpers store the callbacks and do not run them while building.
SettingsScreen::SettingsScreen(std::string below) : _below(std::move(below)) {
    name = "SettingsScreen";
    const MenuKit::ListFrame frame = MenuKit::add_list_frame(this, 780.0f, TITLE, 56.0f, "settings_list", 12.0f);
    auto* col = frame.column;
    auto* list = frame.list;

    // The pick is stored before apply() runs, so the new quality is what gets applied. The option
    // order is the stored number: "Mittel" is 1.
    _choice(list, "🎨 Grafik", "quality", {"Niedrig", "Mittel", "Hoch"}, Settings::quality(), [this](int i) {
        Settings::set_quality(i);
        Settings::apply();
        _set_info(QUALITY_INFO);
    });
    int fps_index = 0;
    // fps_choice() first maps an unlisted rate to the first entry, so a button is highlighted even
    // then. The three labels must keep the order of FPS_CHOICES, because the index of the pressed
    // button selects the value.
    for (int i = 0; i < 3; ++i)
        if (Settings::FPS_CHOICES[i] == fps_choice(Settings::fps())) fps_index = i;
    _choice(list, "🎞 Bildrate", "fps", {"30 FPS", "60 FPS", "120 FPS"}, fps_index, [this](int i) {
        Settings::set_fps(Settings::FPS_CHOICES[i]);
        Settings::apply();
        _set_info(FPS_INFO);
    });
    _slider(list, "🎵 Musik", "vol_music", Sfx::volume("music"), [](double v) { Sfx::set_volume("music", v); });
    // The volume is set before the coin sound plays, so the player hears the new loudness while
    // moving the slider.
    _slider(list, "🔊 Effekte", "vol_sfx", Sfx::volume("sfx"), [](double v) {
        Sfx::set_volume("sfx", v);
        Sfx::fx("coin");
    });
    _slider(list, "🗣 Stimmen", "vol_voice", Sfx::volume("voice"), [](double v) { Sfx::set_volume("voice", v); });
    // The switch is stored before the pulse is requested, so the request already falls under the
    // new setting.
    _switch(list, "📳 Vibration", "vibration", Settings::vibration(), [](bool on) {
        Settings::set_setting("vibration", CfgValue(on));
        Settings::vibrate(40);
    });
    _switch(list, "💬 Dialoge der Geschichte zeigen", "story", Story::enabled(),
            [](bool on) { Story::set_enabled(on); });
    _switch(list, "✋ Linkshänder-Modus (Zauberleiste links)", "left_handed", Settings::left_handed(), [this](bool on) {
        Settings::set_setting("left_handed", CfgValue(on));
        _set_info(LEFT_INFO);
    });
    // Any language other than "en" highlights Deutsch, in line with the pick below, where every
    // index but 1 means "de".
    const int lang = Lang::current() == "en" ? 1 : 0;
    _choice(list, "🌍 Sprache", "lang", {"Deutsch", "English"}, lang, [this](int i) {
        const std::string id = i == 1 ? "en" : "de";
        // Tapping the current language again stops here, so nothing is rebuilt for a change that
        // did not happen.
        if (Lang::current() == id) return;
        // In a round, texts composed before keep their words until the screens are built anew.
        Lang::set_lang(id);
        // rfind with start 0 can match only at the very beginning, which makes this a prefix test.
        // A path such as "scenes/level/x" gets the notice, while "scenes/main/world_map" leads to
        // the signal.
        if (_below.rfind("scenes/level/", 0) == 0) {
            _set_info(LANG_ROUND_INFO);
        } else {
            // Nothing in this callback touches the screen after the signal; keep it last, in case
            // a listener replaces the screens.
            language_changed.emit();
        }
    });
    // This row changes no setting; its button puts the privacy text into the same info line the
    // other rows use.
    Control* privacy = row_panel(list);
    caption(privacy, "🔒 Datenschutz");
    auto* show = MenuKit::add_button(privacy, "Anzeigen", "privacy_button");
    show->custom_min_size.x = 260.0f;
    show->pressed.connect([this] { _set_info(privacy_text()); });

    // The way back and, beside it, what the last change means.
    auto* bottom = col->add<Row>(24.0f);
    auto* back = MenuKit::add_button(bottom, "◀ Zurück", "settings_back");
    back->custom_min_size.x = 320.0f;
    _info = MenuKit::add_text(bottom, "", 28.0f);
    _info->name = "settings_info";
    _info->set_color(theme().gold_light);
    _info->set_align(HAlign::LEFT);
    // The label takes the width the back button leaves, since its own minimum width is 0.
    _info->expand = true;
    _info->custom_min_size = Vec2(0.0f, MenuKit::TARGET);
    back->pressed.connect([this] { close(); });
}

// The raw pointer is taken before the move, as the unique_ptr is empty afterwards. From push_layer
// on the root owns the screen, and the returned pointer is good only until close().
SettingsScreen* SettingsScreen::open(UiRoot& root, const std::string& below) {
    auto screen = std::make_unique<SettingsScreen>(below);
    SettingsScreen* raw = screen.get();
    raw->_root = &root;
    root.push_layer(std::move(screen), true, [raw](const InputEvent& e) {
        // Other keys are passed on; the back key is consumed, so it closes the settings and does
        // nothing further.
        if (!MenuScreen::is_back_key(e)) return false;
        raw->close();
        return true;
    });
    return raw;
}

int SettingsScreen::fps_choice(int fps) {
    for (int f : Settings::FPS_CHOICES)
        if (f == fps) return f;
    return Settings::FPS_CHOICES[0];
}

// Rounds instead of cutting, because slider values are floats: 0.35f is slightly below 0.35 and
// would otherwise read 34 %.
std::string SettingsScreen::percent(double value) {
    return Translation::fill("%d %%", {std::to_string(int(std::lround(value * 100.0)))});
}

std::string SettingsScreen::privacy_text() {
    return "Testversion: keine Werbung, keine Daten werden gesammelt. Nur die Versionsnummer wird vom Update-Server "
           "abgefragt. Datenschutzerklärung und Einwilligung kommen mit der Veröffentlichung.";
}

const std::string& SettingsScreen::info() const { return _info->text(); }

void SettingsScreen::_set_info(const std::string& text) { _info->set_text(text); }

void SettingsScreen::close() {
    // An empty _root means the screen was never opened through open() or is already closing. It is
    // cleared before the signal, so a listener that calls close() again returns here and the layer
    // is removed once.
    if (!_root) return;
    UiRoot* root = _root;
    _root = nullptr;
    closed.emit();
    // Must stay last: the root owns this screen, so no member may be used once the layer is
    // removed. The local copy of the pointer is there because _root is already cleared.
    root->remove_layer(this);
}

// Works like a set of radio buttons: one pick restyles the whole row. A picked index outside the
// options highlights none. Names are id and index, such as "quality_0".
std::vector<Button*> SettingsScreen::_choice(Control* list, const std::string& text, const std::string& id,
                                             const std::vector<std::string>& options, int picked,
                                             std::function<void(int)> on_pick) {
    Control* row = row_panel(list);
    caption(row, text);
    // Shared, because each handler is connected while the list is still filling. The first
    // button's handler must later see the buttons added after it, which a copy would miss.
    auto buttons = std::make_shared<std::vector<Button*>>();
    for (size_t i = 0; i < options.size(); ++i) {
        auto* b = MenuKit::add_button(row, options[i], id + "_" + std::to_string(i),
                                      int(i) == picked ? &MenuKit::choice() : &MenuKit::button());
        b->custom_min_size.x = 250.0f;
        buttons->push_back(b);
        b->pressed.connect([buttons, i, on_pick] {
            for (size_t k = 0; k < buttons->size(); ++k) {
                Button* o = (*buttons)[k];
                o->style = k == i ? MenuKit::choice() : MenuKit::button();
            }
            // Runs after the restyling, so the row already shows the pick when the setting
            // changes.
            on_pick(int(i));
        });
    }
    return *buttons;
}

// The percent label is written once from the start value and then on each change, after on_change
// has run.
Slider* SettingsScreen::_slider(Control* list, const std::string& text, const std::string& id, double value,
                                std::function<void(double)> on_change) {
    Control* row = row_panel(list);
    caption(row, text);
    auto* s = row->add<Slider>(0.0f, 1.0f, float(value), 0.05f);
    s->name = id;
    s->custom_min_size = Vec2(560.0f, MenuKit::TARGET);
    s->expand = true;
    auto* pct = MenuKit::add_text(row, percent(value), 32.0f);
    pct->wrap = false;
    pct->custom_min_size = Vec2(130.0f, MenuKit::TARGET);
    pct->set_align(HAlign::RIGHT);
    s->value_changed.connect([pct, on_change](float v) {
        on_change(double(v));
        pct->set_text(percent(double(v)));
    });
    return s;
}

ToggleButton* SettingsScreen::_switch(Control* list, const std::string& text, const std::string& id, bool on,
                                      std::function<void(bool)> on_change) {
    Control* row = row_panel(list);
    auto* l = caption(row, text);
    // The stretched caption pushes the toggle to the right end of the row.
    l->expand = true;
    auto* t = row->add<ToggleButton>("", on);
    t->name = id;
    t->custom_min_size = Vec2(180.0f, MenuKit::TARGET);
    t->toggled_changed.connect([on_change](bool v) { on_change(v); });
    return t;
}

}  // namespace eld
