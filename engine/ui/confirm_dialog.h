#pragma once
// A modal question with a title, a text and two buttons; Escape cancels, Enter confirms.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/signal.h"

namespace eld::engine {

class UiRoot;

// The dialog layer: a dimmed screen with a centred panel. It closes itself on either answer.
class ConfirmDialog : public Control {
public:
    ConfirmDialog(std::string title, std::string text, std::string ok_text = "OK", std::string cancel_text = "Abbrechen");

    // Pushes a new dialog as a modal layer of root and returns it (owned by root).
    static ConfirmDialog* open(UiRoot& root, std::string title, std::string text, std::string ok_text = "OK",
                               std::string cancel_text = "Abbrechen");

    Signal<> confirmed;
    Signal<> canceled;
    void confirm();
    void cancel();
    bool is_open() const { return _root != nullptr; }

    Button& ok_button() { return *_ok; }
    Button& cancel_button() { return *_cancel; }
    Label& title_label() { return *_title; }
    Label& text_label() { return *_text; }

    void draw_self(DrawList& list) override;
    void arrange_children() override;
    // Widest the panel gets; narrower places (an inline preview) shrink it.
    float panel_width = 760.0f;

private:
    Control* _panel = nullptr;
    void _close();
    UiRoot* _root = nullptr;
    Label* _title = nullptr;
    Label* _text = nullptr;
    Button* _ok = nullptr;
    Button* _cancel = nullptr;
};

}  // namespace eld::engine
