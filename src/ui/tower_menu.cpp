/*
 * Keeps a copy of the RingModel and draws the ring from it. open, refresh and set_fusions change
 * that copy and go through _settle, which drops confirmations the model no longer supports, _show,
 * which sets captions and visibility, and _relayout, which asks RingLayout for the positions. Taps
 * come back through _tap and _tap_fusion: a greyed button emits refused, and an action that needs
 * confirming is armed by one tap and reported by the next. The armed state lives outside the
 * model, so a refresh can replace the model without losing it.
 */
#include "src/ui/tower_menu.h"

#include <algorithm>

#include "engine/ui/theme.h"
#include "engine/ui/ui_system.h"
#include "src/ui/hud_style.h"

namespace eld {

using namespace engine;

namespace {

// Indexed by the number of the RingSlot, like _buttons, so the order here has to follow the enum.
constexpr const char* SLOT_NAMES[RING_SLOTS] = {"ring_upgrade", "ring_repair", "ring_targeting", "ring_sell"};

BoxStyle box(Color fill, float radius, float border, Color border_color) {
    BoxStyle s;
    s.fill = fill;
    s.radius = radius;
    s.border = border;
    s.border_color = border_color;
    return s;
}

// The ring's pills: violet with a gold rim; pressed lighter; greyed when it cannot act.
ButtonStyle ring_style(float height) {
    ButtonStyle s = theme().button;
    const float r = height * 0.5f;
    const Color gold(1.0f, 0.85f, 0.4f, 1.0f);
    s.normal = s.hover = box(Color(0.18f, 0.12f, 0.32f, 0.88f), r, 3.0f, gold);
    s.pressed = box(Color(0.35f, 0.25f, 0.55f, 0.95f), r, 3.0f, gold);
    s.disabled = box(Color(0.2f, 0.2f, 0.22f, 0.75f), r, 3.0f, Color(0.5f, 0.5f, 0.5f, 1.0f));
    s.disabled.text = Color(0.78f, 0.78f, 0.8f, 1.0f);
    s.font_size = TowerMenu::FONT;
    s.padding = Vec2(10.0f, 6.0f);
    s.outline = 4.0f;
    s.outline_color = HudStyle::OUTLINE;
    return s;
}

// Starts from the ring's style and changes colours, font and corners. The height passed on only
// sets radii, and all four states get 20 here instead, so it leaves no trace in the result.
ButtonStyle fusion_style() {
    ButtonStyle s = ring_style(RingLayout::FUSION_SIZE.y);
    const Color pink(1.0f, 0.6f, 1.0f, 1.0f);
    s.normal = s.hover = box(Color(0.45f, 0.15f, 0.5f, 0.92f), 20.0f, 3.0f, pink);
    s.pressed.radius = 20.0f;
    s.disabled.radius = 20.0f;
    s.font_size = TowerMenu::FUSION_FONT;
    return s;
}

// The line after the first line break (a button's price line), or the whole text without one.
std::string second_line(const std::string& text) {
    // "Los", a break and "50" give "50"; with further breaks everything after the first one is
    // kept.
    const size_t nl = text.find('\n');
    return nl == std::string::npos ? text : text.substr(nl + 1);
}

}  // namespace

TowerMenu::TowerMenu(Control* parent, bool left_handed) : _left_handed(left_handed) {
    _root = parent->add<Control>();
    _root->name = "tower_menu";
    _root->place(Anchor::FULL, Vec2(0.0f));
    _root->mouse_filter = MouseFilter::IGNORE;
    _root->visible = false;

    _title = HudStyle::label(_root, "", TITLE_FONT, "ring_title");
    _title->wrap = true;
    _title->set_align(HAlign::CENTER, VAlign::TOP);
    _title->mouse_filter = MouseFilter::IGNORE;

    const ButtonStyle style = ring_style(_button_height);
    for (int i = 0; i < RING_SLOTS; ++i) {
        auto* b = _root->add<Button>("", &style);
        b->name = SLOT_NAMES[i];
        b->visible = false;
        const RingSlot slot = RingSlot(i);
        b->pressed.connect([this, slot] { _tap(slot); });
        _buttons[size_t(i)] = b;
    }
    _input.left_handed = left_handed;
}

void TowerMenu::set_button_height(float height) {
    // A height of 90 is raised to 112, one of 140 stays. The corner radius depends on the height,
    // so the styles are rebuilt too. A closed menu picks up the new height at the next open.
    _button_height = std::max(height, THUMB);
    const ButtonStyle style = ring_style(_button_height);
    for (Button* b : _buttons) b->style = style;
    const ButtonStyle fstyle = fusion_style();
    for (Button* b : _fusions) b->style = fstyle;
    if (is_open()) _relayout();
}

void TowerMenu::_ensure_fusions(int count) {
    // Grows on demand and never shrinks; the buttons not needed are hidden.
    const ButtonStyle style = fusion_style();
    // Buttons are only appended, so the index each handler captures stays equal to the button's
    // position, which is also the position in the model's fusion list.
    while (int(_fusions.size()) < count) {
        const int index = int(_fusions.size());
        auto* b = _root->add<Button>("", &style);
        b->name = "ring_fusion_" + std::to_string(index);
        b->visible = false;
        b->pressed.connect([this, index] { _tap_fusion(index); });
        _fusions.push_back(b);
    }
}

void TowerMenu::open(const RingModel& model) {
    // This has to happen before refresh: _settle keeps an armed action that is still allowed, so a
    // first tap on the last selection would otherwise count for this one.
    _sell_armed = _upgrade_armed = false;
    _armed_fusion = -1;
    _root->visible = true;
    refresh(model);
}

void TowerMenu::refresh(const RingModel& model) {
    _model = model;
    _settle();
}

void TowerMenu::set_fusions(const std::vector<FusionButtonModel>& fusions) {
    _model.fusions = fusions;
    _settle();
}

void TowerMenu::_settle() {
    // The cut comes first, so that an armed index beyond it is disarmed below.
    if (int(_model.fusions.size()) > RingLayout::MAX_FUSIONS) _model.fusions.resize(size_t(RingLayout::MAX_FUSIONS));
    // An armed action that went away (the tower reached its top level, the partner left) is disarmed.
    const RingOption* up = _model.option(RingSlot::UPGRADE);
    if (!up || !up->enabled || !up->confirm) _upgrade_armed = false;
    if (!_model.option(RingSlot::SELL)) _sell_armed = false;
    // size() is cast to int because -1, for nothing armed, would become a huge unsigned number in
    // the comparison. With two fusions an armed 2 is dropped, an armed 1 only if it is no longer
    // ready.
    if (_armed_fusion >= int(_model.fusions.size()) ||
        (_armed_fusion >= 0 && !_model.fusions[size_t(_armed_fusion)].ready))
        _armed_fusion = -1;
    _show();
}

void TowerMenu::_show() {
    _title->set_text(_model.title);
    for (int i = 0; i < RING_SLOTS; ++i) {
        Button* b = _buttons[size_t(i)];
        const RingOption* o = _model.option(RingSlot(i));
        b->visible = o != nullptr;
        if (!o) continue;
        std::string text = o->text;
        if (o->id == RingSlot::SELL && _sell_armed) text = HudStyle::fmt("Sicher?\n+%d 💰", _model.sell_value);
        if (o->id == RingSlot::UPGRADE && _upgrade_armed)
            text = HudStyle::fmt("Sicher?\n%s", second_line(o->text).c_str());
        b->set_text(text);
        // Greyed but still pressable, so that a tap can say why.
        if (o->enabled)
            b->shown_state.reset();
        else
            b->shown_state = Button::State::DISABLED;
    }
    // The buttons must exist before the loop below and before _relayout, which indexes _fusions by
    // the layout's count.
    _ensure_fusions(int(_model.fusions.size()));
    for (int i = 0; i < int(_fusions.size()); ++i) {
        Button* b = _fusions[size_t(i)];
        const bool shown = i < int(_model.fusions.size());
        b->visible = shown;
        if (!shown) continue;
        const FusionButtonModel& f = _model.fusions[size_t(i)];
        b->set_text(i == _armed_fusion ? HudStyle::fmt("Sicher? Fusion!\n%s", second_line(f.text).c_str()) : f.text);
        if (f.ready)
            b->shown_state.reset();
        else
            b->shown_state = Button::State::DISABLED;
    }
    _relayout();
}

void TowerMenu::close() {
    _root->visible = false;
    _sell_armed = _upgrade_armed = false;
    _armed_fusion = -1;
    for (Button* b : _fusions) b->visible = false;
    _model = RingModel{};
}

void TowerMenu::set_center(Vec2 object) {
    _object = object;
    if (is_open()) _relayout();
}

void TowerMenu::set_keep_out(const engine::Rect& area) {
    // This refers to the stored rectangle, so the comparison has to come before the assignment. An
    // unchanged area costs no new layout.
    const engine::Rect& was = _input.keep_out;
    if (was.pos == area.pos && was.size == area.size) return;
    _input.keep_out = area;
    if (is_open()) _relayout();
}

void TowerMenu::_relayout() {
    _input.object = _object;
    _input.screen = ui_system().root().size();
    _input.left_handed = _left_handed;
    _input.button = Vec2(RingLayout::BUTTON_SIZE.x, std::max(RingLayout::BUTTON_SIZE.y, _button_height));
    _input.fusion_button = Vec2(RingLayout::FUSION_SIZE.x, std::max(RingLayout::FUSION_SIZE.y, _button_height));
    // Read back from the buttons, so _show has to set their visibility before the layout runs.
    for (int i = 0; i < RING_SLOTS; ++i) _input.shown[size_t(i)] = _buttons[size_t(i)]->visible;
    _input.fusions = int(_model.fusions.size());
    // The title's height as last laid out (wrapped lines included); before that, one line per break.
    float h = _title->min_size().y;
    // Two lines without a measured height are taken as 2 * 20 * 1.35 = 54 pixels. An empty title
    // skips the estimate and gets height 0 below.
    if (h <= 0.0f && !_model.title.empty())
        h = float(1 + std::count(_model.title.begin(), _model.title.end(), '\n')) * TITLE_FONT * 1.35f;
    _input.title = Vec2(TITLE_WIDTH, _model.title.empty() ? 0.0f : h);
    RingLayout::place(_input, _layout);
    for (int i = 0; i < RING_SLOTS; ++i) {
        const engine::Rect& r = _layout.slots[size_t(i)];
        _buttons[size_t(i)]->place_at(r.pos, r.size);
    }
    for (int i = 0; i < _layout.fusion_count; ++i) {
        const engine::Rect& r = _layout.fusions[size_t(i)];
        _fusions[size_t(i)]->place_at(r.pos, r.size);
    }
    _title->custom_min_size = Vec2(TITLE_WIDTH, 0.0f);
    _title->place_at(_layout.title.pos, Vec2(TITLE_WIDTH, _input.title.y));
}

void TowerMenu::_tap(RingSlot slot) {
    const RingOption* o = _model.option(slot);
    if (!o || !is_open()) return;
    if (!o->enabled) {
        refused.emit(o->reason, _buttons[size_t(slot)]->rect().center());
        return;
    }
    // Tapping anything else takes back an armed sale or fusion.
    switch (slot) {
        case RingSlot::SELL:
            _upgrade_armed = false;
            _armed_fusion = -1;
            // The first tap arms and returns. The second disarms and redraws before it emits, so a
            // receiver that closes or refreshes the menu finds no sale still armed.
            if (!_sell_armed) {
                _sell_armed = true;
                _show();
                return;
            }
            _sell_armed = false;
            _show();
            sell_pressed.emit();
            return;
        case RingSlot::UPGRADE:
            _sell_armed = false;
            _armed_fusion = -1;
            // Without confirm a single tap upgrades; with it the first tap only arms.
            if (o->confirm && !_upgrade_armed) {
                _upgrade_armed = true;
                _show();
                return;
            }
            _upgrade_armed = false;
            _show();
            upgrade_pressed.emit();
            return;
        case RingSlot::TARGETING:
            targeting_pressed.emit();
            return;
        case RingSlot::REPAIR:
            repair_pressed.emit();
            return;
    }
}

void TowerMenu::_tap_fusion(int index) {
    if (!is_open() || index < 0 || index >= int(_model.fusions.size())) return;
    const FusionButtonModel& f = _model.fusions[size_t(index)];
    if (!f.ready) {
        refused.emit(f.reason, _fusions[size_t(index)]->rect().center());
        return;
    }
    _sell_armed = _upgrade_armed = false;
    // The index is compared, not just a flag: tapping fusion 1 while 0 is armed moves the question
    // to 1 instead of fusing.
    if (_armed_fusion != index) {
        _armed_fusion = index;
        _show();
        return;
    }
    _armed_fusion = -1;
    _show();
    fusion_pressed.emit(index);
}

}  // namespace eld
