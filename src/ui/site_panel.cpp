/*
 * Fills one shared panel with either the citadel's state or a ruin's clearing offer. The open
 * calls emit opening, place and show the panel, then hand over to the matching refresh call, which
 * sets the button and can be repeated as the gold changes. The panel doesn't record which kind is
 * open, so the caller must pair the refresh with the last open call and decide what action_pressed
 * means.
 */
#include "src/ui/site_panel.h"

#include <cmath>

#include "engine/ui/box_container.h"
#include "engine/ui/theme.h"
#include "src/citadel/citadel_state.h"
#include "src/ui/hud_style.h"

namespace eld {

using namespace engine;

SitePanel::SitePanel(Control* parent) {
    _panel = parent->add<Panel>(theme().panel);
    _panel->name = "site_panel";
    _panel->padding = Vec2(18.0f, 16.0f);
    _panel->visible = false;
    _place(false, SIZE.y);
    auto* col = _panel->add<Column>(12.0f);
    _title = HudStyle::label(col, "", 28.0f, "site_title");
    _text = HudStyle::label(col, "", 20.0f, "site_text");
    _text->wrap = true;
    // 36 is the padding of 18 on both sides, which leaves 364 of the 400 for text and button.
    _text->custom_min_size = Vec2(SIZE.x - 36.0f, 0.0f);
    _action = HudStyle::button(col, "", Vec2(SIZE.x - 36.0f, 70.0f), "site_action_button", 24.0f);
    _action->pressed.connect([this] { action_pressed.emit(); });
}

void SitePanel::_place(bool on_left, float height) {
    // Like the tower panel: on the half of the screen away from what it is about.
    _panel->place(on_left ? Anchor::LEFT : Anchor::RIGHT, Vec2(SIZE.x, height), Vec2(20.0f, 20.0f));
}

void SitePanel::open_citadel(const CitadelState& citadel, int gold, bool on_left) {
    opening.emit();
    _place(on_left, SIZE.y);
    _panel->visible = true;
    // open_ruin() hides the title, so it has to be switched on again here.
    _title->visible = true;
    refresh_citadel(citadel, gold);
}

void SitePanel::refresh_citadel(const CitadelState& c, int gold) {
    using S = HudStyle;
    _title->set_text(S::fmt("🏰 Zitadelle · Stufe %d", c.level()));
    const auto& texts = c.data().level_texts;
    std::string next;
    // The list counts from zero, so the current level is the index of the next level's text: at
    // level 1, entry 1 describes level 2. A list that is too short just drops the line.
    if (!c.is_max_level() && size_t(c.level()) < texts.size()) next = "\nNächste Stufe: " + texts[size_t(c.level())];
    // Rounded up, so a citadel with 0.2 hit points left shows 1 and not 0.
    _text->set_text(S::fmt("❤ %d / %d   🎯 %.1f%s", static_cast<int>(std::ceil(c.hp())),
                           static_cast<int>(std::lround(c.max_hp())), c.attack_range(), next.c_str()));
    if (c.is_max_level()) {
        _action->set_text("★ Höchste Stufe");
        _action->set_enabled(false);
        // Resets the grey that an earlier refresh may have left on the button.
        _action->modulate = Color(1.0f);
        return;
    }
    const int cost = c.upgrade_cost();
    _action->set_text(S::fmt("⬆ Verbessern  💰 %d", cost));
    _action->set_enabled(true);
    _action->modulate = gold >= cost ? Color(1.0f) : S::GREY_CARD;
}

void SitePanel::open_ruin(int cost, int gold, const std::string& caption, const std::string& text, bool on_left) {
    opening.emit();
    _place(on_left, RUIN_HEIGHT);
    _panel->visible = true;
    // Kept because refresh_ruin() gets nothing but the gold.
    _cost = cost;
    _caption = caption;
    // The text says what it is; the button carries the caption and the price.
    _title->visible = false;
    _title->set_text("");
    _text->set_text(text);
    refresh_ruin(gold);
}

void SitePanel::refresh_ruin(int gold) {
    _action->set_text(HudStyle::fmt("%s  💰 %d", _caption.c_str(), _cost));
    _action->set_enabled(true);
    // Gold equal to the cost counts as enough.
    _action->modulate = gold >= _cost ? Color(1.0f) : HudStyle::GREY_CARD;
}

void SitePanel::close() { _panel->visible = false; }
bool SitePanel::is_open() const { return _panel->visible; }

}  // namespace eld
