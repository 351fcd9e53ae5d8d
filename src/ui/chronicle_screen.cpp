/*
 * Lists the story scenes as buttons, seen ones open for replay and the rest locked with a hidden
 * title. Story holds what has been seen and whether dialogs are enabled, while the screen itself
 * keeps only the show-all switch. Any change to either goes through rebuild, which makes the rows
 * anew.
 */
#include "src/ui/chronicle_screen.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_root.h"
#include "src/story/story.h"
#include "src/ui/dialog_box.h"
#include "src/ui/menu_kit.h"
#include "src/ui/menu_screen.h"

namespace eld {

using namespace engine;

ChronicleScreen::ChronicleScreen() {
    name = "ChronicleScreen";
    const MenuKit::ListFrame frame = MenuKit::add_list_frame(this, 800.0f, TITLE, 48.0f, "chronicle_list", 10.0f);
    auto* col = frame.column;
    _list = frame.list;
    auto* bottom = col->add<Row>(14.0f);
    auto* dialogs = bottom->add<ToggleButton>("Dialoge im Spiel zeigen", Story::enabled());
    dialogs->name = "chronicle_dialogs";
    dialogs->label().set_size(30.0f);
    dialogs->style.font_size = 30.0f;
    dialogs->custom_min_size = Vec2(430.0f, MenuKit::TARGET);
    dialogs->toggled_changed.connect([](bool on) { Story::set_enabled(on); });
    auto* reset = MenuKit::add_button(bottom, "↺ Alle Dialoge neu zeigen", "chronicle_reset");
    reset->pressed.connect([this] {
        // Locks the rows again unless all are being shown. Rebuilding from this handler does not
        // destroy the pressed button, which sits outside the list.
        Story::mark_all_unseen();
        rebuild();
    });
    auto* all = MenuKit::add_button(bottom, "👁 Alle zeigen (Test)", "chronicle_show_all");
    all->pressed.connect([this] { set_show_all(!_show_all); });
    auto* back = MenuKit::add_button(bottom, "◀ Zurück", "chronicle_back");
    back->expand = true;
    back->pressed.connect([this] { close(); });
    for (Button* b : {reset, all, back}) MenuKit::set_font(b, 30.0f);
    rebuild();
}

ChronicleScreen* ChronicleScreen::open(UiRoot& root) {
    auto screen = std::make_unique<ChronicleScreen>();
    ChronicleScreen* raw = screen.get();
    raw->_root = &root;
    root.push_layer(std::move(screen), true, [raw](const InputEvent& e) {
        if (!MenuScreen::is_back_key(e)) return false;
        raw->close();
        return true;
    });
    return raw;
}

void ChronicleScreen::rebuild() {
    _list->clear_children();
    for (const auto& scene : Story::scenes()) {
        const bool open = _show_all || Story::is_seen(scene->id);
        // The condition for the scene stays readable on locked rows; only its title is hidden.
        const std::string text = open ? "▶  " + scene->title + "   ·   " + scene->when : "🔒  ???   ·   " + scene->when;
        auto* b = MenuKit::add_button(_list, text, "scene_" + scene->id);
        MenuKit::set_font(b, 30.0f);
        b->label().set_align(HAlign::LEFT);
        b->set_enabled(open);
        // A copy for the handler, so the row does not depend on the scene object.
        const std::string id = scene->id;
        b->pressed.connect([this, id] { replay(id); });
    }
}

void ChronicleScreen::set_show_all(bool on) {
    _show_all = on;
    rebuild();
}

DialogBox* ChronicleScreen::replay(const std::string& id) {
    // Checks again although locked rows are disabled, since callers can pass any id. Yields null
    // for an unknown or locked scene, and when the screen was not made through open.
    if (!_root || !Story::scene(id) || !(_show_all || Story::is_seen(id))) return nullptr;
    return DialogBox::play(*_root, id);
}

void ChronicleScreen::close() {
    if (!_root) return;
    UiRoot* root = _root;
    // Clearing _root first makes a repeated close harmless; removing the layer comes last, as it
    // may destroy this object.
    _root = nullptr;
    closed.emit();
    root->remove_layer(this);
}

}  // namespace eld
