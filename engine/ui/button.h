#pragma once
// A pressable button with a caption and four looks: normal, hover, pressed, disabled.
#include <optional>
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/signal.h"
#include "engine/ui/theme.h"

namespace eld::engine {

// A button. A tap (press and release on it) emits `pressed`; `button_down` comes at the start of
// the touch. In toggle mode a tap flips `toggled` and emits `toggled_changed`.
class Button : public Control {
public:
    enum class State { NORMAL, HOVER, PRESSED, DISABLED };

    explicit Button(std::string text = {}, const ButtonStyle* style = nullptr);

    void set_text(std::string_view text) { _label->set_text(text); }
    const std::string& text() const { return _label->text(); }
    Label& label() { return *_label; }
    ButtonStyle style;

    bool toggle_mode = false;
    // Lets go of the finger right after button_down, so the drag that follows goes to the round's
    // input stage (a build card dragged onto the map). Such a button never emits pressed.
    bool hand_over_drag = false;
    bool toggled() const { return _toggled; }
    // Sets the toggle state; emits toggled_changed only when asked and the state changed.
    void set_toggled(bool value, bool emit = false);

    State state() const;
    // A look fixed by the screen regardless of touches (previews of every state).
    std::optional<State> shown_state;
    // Held down with the finger still on it.
    bool is_held() const { return _held && _inside; }

    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;
    Signal<bool> toggled_changed;

    Vec2 content_min_size() const override;
    void arrange_children() override;
    void draw_self(DrawList& list) override;
    bool on_input(const InputEvent& event, UiRoot& root) override;
    void on_cancel() override;

protected:
    // The box style for the current state (toggled buttons look pressed).
    const BoxStyle& current_box() const;
    Label* _label = nullptr;
    bool _held = false;
    bool _inside = false;
    bool _toggled = false;
};

}  // namespace eld::engine
