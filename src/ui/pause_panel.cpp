/*
 * Builds a hidden full-screen layer with a tint and a column of buttons, then hands it to the UI
 * root. Button presses are passed on as the panel's signals, so the listeners decide what happens.
 * The layer stays in place between pauses; showing and hiding only flips its visibility and resets
 * the give-up button.
 */
#include "src/ui/pause_panel.h"

#include <memory>

#include "engine/ui/box_container.h"
#include "engine/ui/panel.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_system.h"
#include "src/ui/hud_style.h"

namespace eld {

using namespace engine;

PausePanel::PausePanel() {
    BoxStyle tint;
    tint.fill = Color(0.05f, 0.03f, 0.12f, 0.65f);
    auto layer = std::make_unique<Control>();
    layer->name = "pause_panel";
    layer->place(Anchor::FULL, Vec2(0.0f));
    layer->visible = false;
    layer->add<Panel>(tint)->place(Anchor::FULL, Vec2(0.0f));
    auto* col = layer->add<Column>(18.0f);
    col->place(Anchor::CENTER, Vec2(360.0f, 670.0f));
    HudStyle::label(col, "Pause", 70.0f)->set_align(HAlign::CENTER);
    auto* resume = HudStyle::button(col, "▶ Weiter", Vec2(360.0f, 90.0f), "resume_button");
    resume->pressed.connect([this] { resume_pressed.emit(); });
    auto* restart = HudStyle::button(col, "🔄 Neu starten", Vec2(360.0f, 90.0f), "restart_button");
    restart->pressed.connect([this] { restart_pressed.emit(); });
    auto* settings = HudStyle::button(col, "⚙ Einstellungen", Vec2(360.0f, 90.0f), "settings_button");
    settings->pressed.connect([this] { settings_pressed.emit(); });
    auto* map = HudStyle::button(col, "🗺 Weltkarte", Vec2(360.0f, 90.0f), "pause_map_button");
    map->pressed.connect([this] { world_map_pressed.emit(); });
    _give_up = HudStyle::button(col, GIVE_UP, Vec2(360.0f, 90.0f), "give_up_button");
    _give_up->pressed.connect([this] {
        // The caption itself is the state: the first press swaps it, the next finds it changed and
        // reports. It stays changed until set_shown() restores it.
        if (_give_up->text() == GIVE_UP) {
            _give_up->set_text("Wirklich aufgeben?");
            return;
        }
        give_up_pressed.emit();
    });
    _layer = ui_system().root().push_layer(std::move(layer));
}

PausePanel::~PausePanel() {
    // The button handlers capture this, so the layer must not outlive the panel.
    if (_layer) ui_system().root().remove_layer(_layer);
}

void PausePanel::set_shown(bool value) {
    _layer->visible = value;
    _give_up->set_text(GIVE_UP);
}

}  // namespace eld
