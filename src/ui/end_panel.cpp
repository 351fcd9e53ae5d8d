/*
 * Puts the end of a round on a hidden layer that it hands to the UI root. Each outcome sets title
 * and text and ends in _show(); rewards and the tower summary are then appended to the text
 * already there. Presses leave only as signals, and extra buttons are found by their id until
 * hide() forgets them.
 */
#include "src/ui/end_panel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/translation.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_system.h"
#include "src/ui/hud_style.h"

namespace eld {

using namespace engine;

EndPanel::EndPanel() {
    BoxStyle tint;
    tint.fill = Color(0.1f, 0.0f, 0.08f, 0.7f);
    auto layer = std::make_unique<Control>();
    layer->name = "end_panel";
    layer->place(Anchor::FULL, Vec2(0.0f));
    layer->visible = false;
    // Added before the column, so the tint lies behind the texts and buttons.
    _tint = layer->add<Panel>(tint);
    _tint->place(Anchor::FULL, Vec2(0.0f));
    auto* col = layer->add<Column>(20.0f);
    col->place(Anchor::CENTER, Vec2(1500.0f, 560.0f));
    _stars = HudStyle::label(col, "", 90.0f, "end_stars");
    _stars->set_color(Color(1.0f, 0.85f, 0.2f, 1.0f));
    _title = HudStyle::label(col, "Niederlage!", 80.0f, "end_title");
    _text = HudStyle::label(col, "Die Zitadelle ist gefallen.", 30.0f, "end_text");
    for (Label* l : {_stars, _title, _text}) l->set_align(HAlign::CENTER);
    auto* extra = col->add<Row>(20.0f);
    extra->align = BoxAlign::CENTER;
    _extra = extra;
    auto* row = col->add<Row>(20.0f);
    row->align = BoxAlign::CENTER;
    auto* again = HudStyle::button(row, "🔄 Nochmal", Vec2(260.0f, 90.0f), "retry_button");
    again->pressed.connect([this] { retry_pressed.emit(); });
    _back = HudStyle::button(row, "🗺 Weltkarte", Vec2(260.0f, 90.0f), "back_button");
    _back->pressed.connect([this] { back_pressed.emit(); });
    // The root owns the layer; the pointer kept here is for showing it and for removing it in the
    // destructor.
    _layer = ui_system().root().push_layer(std::move(layer));
}

EndPanel::~EndPanel() {
    if (_layer) ui_system().root().remove_layer(_layer);
}

void EndPanel::_show() {
    // Old extra buttons go before the signal is sent, so buttons that a listener adds during it
    // stay.
    if (_stale) {
        _extra->clear_children();
        _stale = false;
    }
    showing.emit();
    _layer->visible = true;
}

void EndPanel::show_victory(int stars, bool flawless, float hp, float max_hp) {
    // Keeps the line at three signs: 2 stars give "★★☆", and 5 count as 3.
    stars = std::clamp(stars, 0, 3);
    std::string line;
    for (int i = 0; i < 3; ++i) line += i < stars ? "★" : "☆";
    _stars->set_text(line);
    _title->set_text(flawless ? "Makellos!" : "Sieg!");
    // Rounded up, so a citadel that survived with 0.3 reads 1 and not 0.
    _text->set_text(HudStyle::fmt("Alle Wellen überstanden – Zitadelle: %d / %d Leben", static_cast<int>(std::ceil(hp)),
                                  static_cast<int>(std::lround(max_hp))));
    _tint->style.fill = Color(0.05f, 0.1f, 0.2f, 0.6f);
    _show();
}

void EndPanel::show_defeat(int waves_done, int total, const std::string& tip) {
    _stars->set_text("");
    _title->set_text("Niederlage!");
    _text->set_text(HudStyle::fmt("Die Zitadelle ist gefallen. Geschafft: %d von %d Wellen.\nTipp: %s", waves_done,
                                  total, tip.c_str()));
    _show();
}

// Appends to the current text, so it has to follow the call that shows the outcome, which would
// overwrite it. The rune line appears even for 0, the gem part only above 0.
void EndPanel::show_rewards(int runes, int gems, const std::vector<std::string>& lines) {
    std::string text = _text->text() + engine::Translation::count(runes, "\n\n🔷 +%d Rune", "\n\n🔷 +%d Runen");
    if (gems > 0) text += engine::Translation::count(gems, "   💎 +%d Edelstein", "   💎 +%d Edelsteine");
    for (const std::string& l : lines) text += "\n" + l;
    _text->set_text(text);
}

void EndPanel::show_tower_summary(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    std::string text = _text->text() + "\n";
    // Only the first line gets the trophy; lines beyond the limit are not listed but counted, so 3
    // too many end in "+3 weitere".
    for (size_t i = 0; i < lines.size() && i < SUMMARY_LINES; ++i) text += (i == 0 ? "\n🏆 " : "\n") + lines[i];
    if (lines.size() > SUMMARY_LINES)
        text += HudStyle::fmt("  · +%d weitere", static_cast<int>(lines.size() - SUMMARY_LINES));
    _text->set_text(text);
}

void EndPanel::show_endless_end(int waves, int record) {
    _stars->set_text("");
    _title->set_text("Endlos-Modus beendet");
    _text->set_text(HudStyle::fmt("Erreicht: Welle %d · Rekord: Welle %d", waves, record));
    _tint->style.fill = Color(0.08f, 0.04f, 0.16f, 0.7f);
    _show();
}

// Adding a known id only changes its text, which keeps a second button from appearing. Call it
// after the panel shows or from the showing signal: after hide(), the next _show() clears the
// whole row.
void EndPanel::add_button(const std::string& id, const std::string& text) {
    if (Button* b = button(id)) {
        b->set_text(text);
        return;
    }
    Button* b = HudStyle::button(_extra, text, Vec2(420.0f, 90.0f), id + "_button");
    // The id is captured by value, as the caller's string may be gone by the time of the press.
    b->pressed.connect([this, id] { button_pressed.emit(id); });
    _buttons.emplace_back(id, b);
}

// Returns false for an unknown id, which includes every id after hide().
bool EndPanel::set_button(const std::string& id, const std::string& text, bool enabled) {
    Button* b = button(id);
    if (!b) return false;
    b->set_text(text);
    b->set_enabled(enabled);
    return true;
}

Button* EndPanel::button(const std::string& id) const {
    for (const auto& [key, b] : _buttons)
        if (key == id) return b;
    return nullptr;
}

void EndPanel::hide() {
    _layer->visible = false;
    // Removed when the panel shows again: hide may run inside one of these buttons' own press.
    for (auto& entry : _buttons) entry.second->visible = false;
    // Forgotten at once although the buttons still exist hidden, so the same id gets a fresh
    // button next time instead of a pointer to one about to be cleared.
    _buttons.clear();
    _stale = true;
}

}  // namespace eld
