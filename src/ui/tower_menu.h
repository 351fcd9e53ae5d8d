#pragma once
// TowerMenu — the ring menu around the selected tower, trap, citadel, ruin or obstacle: upgrade
// above, sell below, repair and targeting at the sides, fusion buttons in a column beside the ring,
// the selection's text under it. It shows a RingModel and reports the confirmed actions.
#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/signal.h"
#include "src/ui/ring_layout.h"
#include "src/ui/ring_model.h"

namespace eld {

// The menu only shows and reports: the round screen builds the model, opens, refreshes, moves and
// closes it, and carries out the actions. Selling, upgrading a master tower and fusing take a
// second tap. A greyed button still takes a tap: it says why it cannot act (`refused`).
class TowerMenu {
public:
    static constexpr float FONT = 22.0f;
    static constexpr float FUSION_FONT = 18.0f;
    static constexpr float TITLE_FONT = 20.0f;
    static constexpr float TITLE_WIDTH = 800.0f;
    // Smallest height of a button a thumb presses, in UI pixels (about 48 dp on a phone).
    static constexpr float THUMB = 112.0f;

    // Adds the (hidden) menu to parent, which outlives it.
    TowerMenu(engine::Control* parent, bool left_handed);
    TowerMenu(const TowerMenu&) = delete;
    TowerMenu& operator=(const TowerMenu&) = delete;

    engine::Signal<> upgrade_pressed;
    engine::Signal<> sell_pressed;
    engine::Signal<> targeting_pressed;
    engine::Signal<> repair_pressed;
    // Index into the model's fusion list last shown.
    engine::Signal<int> fusion_pressed;
    // A greyed button was tapped: its reason and the button's centre.
    engine::Signal<const std::string&, Vec2> refused;

    // Disarms every confirmation and shows the model; the caller follows with set_center.
    void open(const RingModel& model);
    // Shows the model anew, keeping the armed confirmations (a refresh for the same selection).
    void refresh(const RingModel& model);
    // Replaces only the fusion buttons (the round's offers changed), keeping an armed one that stays ready.
    void set_fusions(const std::vector<FusionButtonModel>& fusions);
    void close();
    bool is_open() const { return _root->visible; }
    // Moves the menu to the selection's screen point (called every frame, the camera moves).
    void set_center(Vec2 object);
    // A part of the HUD the menu leaves free (the spell bar); an empty rectangle for none.
    void set_keep_out(const engine::Rect& area);
    // The height of the ring and fusion buttons: at least THUMB (a phone's display may ask for more).
    void set_button_height(float height);

    // Read by tests and the round screen.
    const RingModel& model() const { return _model; }
    const RingLayout::Result& layout() const { return _layout; }
    engine::Button* button(RingSlot slot) const { return _buttons[size_t(slot)]; }
    engine::Button* fusion_button(int i) const {
        return i >= 0 && i < int(_fusions.size()) ? _fusions[size_t(i)] : nullptr;
    }
    int shown_fusions() const { return int(_model.fusions.size()); }
    const std::string& title_text() const { return _title->text(); }
    const engine::Label& title() const { return *_title; }
    bool sell_armed() const { return _sell_armed; }
    bool upgrade_armed() const { return _upgrade_armed; }
    int armed_fusion() const { return _armed_fusion; }
    bool is_left_handed() const { return _left_handed; }
    Vec2 object() const { return _object; }

private:
    // Disarms what the model no longer allows, then shows it.
    void _settle();
    void _show();
    void _relayout();
    void _tap(RingSlot slot);
    void _tap_fusion(int index);
    void _ensure_fusions(int count);

    engine::Control* _root = nullptr;
    std::array<engine::Button*, RING_SLOTS> _buttons{};
    engine::Label* _title = nullptr;
    std::vector<engine::Button*> _fusions;
    RingModel _model;
    bool _sell_armed = false;
    bool _upgrade_armed = false;
    int _armed_fusion = -1;
    bool _left_handed = false;
    float _button_height = THUMB;
    Vec2 _object{0.0f};
    RingLayout::Input _input;
    RingLayout::Result _layout;
};

}  // namespace eld
