/*
 * Builds a dimmed layer with a centred panel and reports one answer through confirmed or canceled.
 * Buttons and keys both end in confirm() or cancel(), which treat _root as the open flag: open()
 * sets it, _close() clears it, and further calls return at once. A dialog built without open() has
 * no root, so its buttons emit no answer.
 */
#include "engine/ui/confirm_dialog.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_root.h"

namespace eld::engine {

ConfirmDialog::ConfirmDialog(std::string title, std::string text, std::string ok_text, std::string cancel_text) {
    const Theme& t = theme();
    name = "confirm_dialog";
    place(Anchor::FULL, Vec2(0.0f));
    auto* panel = add<Panel>(t.dialog);
    _panel = panel;
    panel->padding = Vec2(40.0f, 30.0f);
    panel->place(Anchor::CENTER, Vec2(760.0f, 0.0f));
    auto* col = panel->add<Column>(22.0f);
    _title = col->add<Label>(std::move(title), t.font_large);
    _title->style().face = FontFace::BOLD;
    _title->set_color(t.gold);
    _title->set_align(HAlign::CENTER);
    _text = col->add<Label>(std::move(text), t.font_normal);
    _text->wrap = true;
    _text->set_align(HAlign::CENTER);
    auto* row = col->add<Row>(24.0f);
    row->align = BoxAlign::CENTER;
    _cancel = row->add<Button>(std::move(cancel_text));
    _cancel->name = "dialog_cancel";
    _cancel->custom_min_size = Vec2(240.0f, 76.0f);
    _ok = row->add<Button>(std::move(ok_text), &t.button_primary);
    _ok->name = "dialog_ok";
    _ok->custom_min_size = Vec2(240.0f, 76.0f);
    _ok->pressed.connect([this] { confirm(); });
    _cancel->pressed.connect([this] { cancel(); });
}

ConfirmDialog* ConfirmDialog::open(UiRoot& root, std::string title, std::string text, std::string ok_text,
                                   std::string cancel_text) {
    auto d = std::make_unique<ConfirmDialog>(std::move(title), std::move(text), std::move(ok_text), std::move(cancel_text));
    ConfirmDialog* raw = d.get();
    // Set before the layer is pushed, so the dialog already counts as open when root receives it.
    raw->_root = &root;
    root.push_layer(std::move(d), true, [raw](const InputEvent& e) {
        if (e.type != InputType::KEY_DOWN) return true;
        if (e.key == SDLK_ESCAPE || e.key == SDLK_AC_BACK) raw->cancel();
        if (e.key == SDLK_RETURN || e.key == SDLK_KP_ENTER) raw->confirm();
        return true;
    });
    return raw;
}

void ConfirmDialog::_close() {
    // _root is written and a signal emitted after this call, so the dialog has to stay alive until
    // confirm() or cancel() returns.
    if (_root) _root->remove_layer(this);
    _root = nullptr;
}

void ConfirmDialog::confirm() {
    if (!_root) return;
    // Closing first lets a handler see is_open() as false, and a second answer from inside it does
    // nothing.
    _close();
    confirmed.emit();
}

void ConfirmDialog::cancel() {
    if (!_root) return;
    _close();
    canceled.emit();
}

void ConfirmDialog::arrange_children() {
    // Leaves 20 pixels free on either side but asks for at least 200: with panel_width 760, a 600
    // wide place gives 560 and a 1000 wide one gives 760. The zero height below grows to the
    // content.
    const float w = std::max(200.0f, std::min(panel_width, _rect.size.x - 40.0f));
    _panel->place(Anchor::CENTER, Vec2(w, 0.0f));
    Control::arrange_children();
}

void ConfirmDialog::draw_self(DrawList& list) { list.rect(_rect, theme().dimmer); }

}  // namespace eld::engine
