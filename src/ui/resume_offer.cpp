/*
 * Builds a hidden full-screen layer once, and show() fills in its text and makes it visible.
 * Either button hides the layer and emits its signal, leaving the actual resuming or restarting to
 * the owner.
 */
#include "src/ui/resume_offer.h"

#include <memory>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_system.h"
#include "src/ui/hud_style.h"

namespace eld {

using namespace engine;

ResumeOffer::ResumeOffer() {
    BoxStyle tint;
    tint.fill = Color(0.03f, 0.05f, 0.12f, 0.65f);
    auto layer = std::make_unique<Control>();
    layer->name = "resume_offer";
    layer->place(Anchor::FULL, Vec2(0.0f));
    layer->visible = false;
    layer->add<Panel>(tint)->place(Anchor::FULL, Vec2(0.0f));
    auto* col = layer->add<Column>(24.0f);
    col->place(Anchor::CENTER, Vec2(900.0f, 420.0f));
    HudStyle::label(col, "Gespeicherte Runde gefunden", 60.0f)->set_align(HAlign::CENTER);
    _text = HudStyle::label(col, "", 32.0f, "resume_text");
    _text->set_align(HAlign::CENTER);
    auto* row = col->add<Row>(24.0f);
    row->align = BoxAlign::CENTER;
    auto* resume = HudStyle::button(row, "▶ Fortsetzen", Vec2(340.0f, 90.0f), "resume_round_button");
    // Hidden before the signal goes out, so a listener already finds is_shown() false and may call
    // show() again.
    resume->pressed.connect([this] {
        hide();
        resume_pressed.emit();
    });
    auto* fresh = HudStyle::button(row, "✖ Neu beginnen", Vec2(340.0f, 90.0f), "fresh_round_button");
    fresh->pressed.connect([this] {
        hide();
        fresh_pressed.emit();
    });
    // Ownership passes to the UI root; _layer only points to it.
    _layer = ui_system().root().push_layer(std::move(layer));
}

ResumeOffer::~ResumeOffer() {
    // The button handlers hold a pointer to this object, so the layer must not stay behind when it
    // goes.
    if (_layer) ui_system().root().remove_layer(_layer);
}

void ResumeOffer::show(int wave, const std::string& difficulty_name) {
    _text->set_text(HudStyle::fmt("Welle %d · %s – dort weiterspielen?", wave, difficulty_name.c_str()));
    _layer->visible = true;
}

}  // namespace eld
