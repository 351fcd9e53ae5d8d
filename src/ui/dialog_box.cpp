/*
 * Plays a scene line by line while the game clock stands still. play() builds the box, pauses the
 * clock and shows the first line; update() then reveals letters, and taps finish a line or fetch
 * the next one. Running out of lines, the skip button and the back key all end in _close(), which
 * restores the clock, tells the listeners and removes the layer.
 */
#include "src/ui/dialog_box.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/render/gl_context.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "src/story/story.h"
#include "src/ui/menu_kit.h"
#include "src/ui/menu_screen.h"

namespace eld {

using namespace engine;

namespace {

constexpr float PANEL_H = 290.0f;
constexpr float FRAME = 230.0f;
constexpr float SIDE_MARGIN = 60.0f;

}  // namespace

DialogBox::DialogBox(std::shared_ptr<const StoryScene> scene) : _scene(std::move(scene)) {
    name = "DialogBox";
    set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    mouse_filter = MouseFilter::STOP;
    BoxStyle dim;
    dim.fill = Color(0.0f, 0.0f, 0.0f, 0.35f);
    auto* layer = add<Panel>(dim);
    layer->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    layer->mouse_filter = MouseFilter::IGNORE;
    // Opaque, so the text stays readable over a busy round or the chronicle's list.
    BoxStyle speech = theme().dialog;
    speech.fill = Color(0.13f, 0.09f, 0.13f, 1.0f);
    speech.fill_bottom = Color(0.08f, 0.05f, 0.08f, 1.0f);
    _panel = add<Panel>(speech);
    _panel->mouse_filter = MouseFilter::IGNORE;
    // Half the width as corner radius turns the square frame into a disc. The colours are read at
    // drawing time, so _next_line() only has to set the two members.
    _frame = add<Canvas>([this](DrawList& list, const Rect& r) {
        list.rounded_rect(r, r.size.x * 0.5f, _frame_fill, 6.0f, _frame_border);
    });
    _picture = add<TextureRect>();
    // Asked with the current GL generation rather than storing a name, since names from a lost
    // context are no longer valid; 0 stands for no picture.
    _picture->texture = [this]() -> uint32_t { return _texture ? _texture->gl_name(gl_generation()) : 0; };
    _icon = add<Label>("", 120.0f);
    _icon->set_align(HAlign::CENTER);
    _name = add<Label>("", 40.0f);
    _name->style().face = FontFace::BOLD;
    _name->set_outline(3.0f, Color(0.05f, 0.02f, 0.05f, 0.9f));
    _text = MenuKit::add_text(this, "", 34.0f);
    _text->set_align(HAlign::LEFT, VAlign::TOP);
    _hint = add<Label>("", 28.0f);
    _hint->set_color(theme().gold);
    _hint->set_align(HAlign::RIGHT);
    _skip = MenuKit::add_button(this, SKIP_TEXT, "dialog_skip");
    _skip->pressed.connect([this] { skip(); });
}

DialogBox::~DialogBox() = default;

DialogBox* DialogBox::play(UiRoot& root, const std::string& id) {
    auto scene = Story::scene(id);
    // An unknown id leaves before the scene is marked or the clock is touched.
    if (!scene) return nullptr;
    auto box = std::make_unique<DialogBox>(scene);
    DialogBox* raw = box.get();
    raw->_root = &root;
    Story::mark_seen(id);
    // The earlier state is kept so that a scene played over a paused game leaves it paused.
    raw->_was_paused = game_clock().paused();
    game_clock().set_paused(true);
    root.push_layer(std::move(box), true, [raw](const InputEvent& e) {
        if (!MenuScreen::is_back_key(e)) return false;
        raw->skip();
        return true;
    });
    // Runs after the layer is in place, because _next_line() can lead to _close(), which needs the
    // root and the saved pause state.
    raw->_next_line();
    return raw;
}

// Places everything by hand, mirrored by the speaker's side. On a screen 1920 wide the panel spans
// 60 to 1860; a friend's frame takes 100 to 330 with text from 370 to 1816, any other speaker's
// takes 1590 to 1820 with text from 104 to 1550.
void DialogBox::arrange_children() {
    const Rect& r = _rect;
    const float w = r.size.x - 2.0f * SIDE_MARGIN;
    const Rect panel(Vec2(r.pos.x + SIDE_MARGIN, r.bottom() - PANEL_H - 40.0f), Vec2(w, PANEL_H));
    const float frame_x = _left ? panel.left() + 40.0f : panel.right() - 40.0f - FRAME;
    const Rect frame(Vec2(frame_x, panel.top() - 70.0f), Vec2(FRAME));
    const float text_l = _left ? frame.right() + 40.0f : panel.left() + 44.0f;
    const float text_r = _left ? panel.right() - 44.0f : frame.left() - 40.0f;
    const Rect name(Vec2(text_l, panel.top() + 18.0f), Vec2(text_r - text_l, 56.0f));
    const Rect text(Vec2(text_l, panel.top() + 82.0f), Vec2(text_r - text_l, PANEL_H - 150.0f));
    const Rect hint(Vec2(text_l, panel.bottom() - 58.0f), Vec2(text_r - text_l, 44.0f));
    const Vec2 skip_size = glm::max(_skip->min_size(), Vec2(300.0f, MenuKit::TARGET));
    for (auto& c : children()) {
        Control* k = c.get();
        // The dimming layer matches no case below and so keeps the whole screen.
        Rect at = r;
        if (k == _panel)
            at = panel;
        else if (k == _frame || k == _icon)
            at = frame;
        else if (k == _picture)
            at = Rect(frame.pos + Vec2(10.0f), frame.size - Vec2(20.0f));
        else if (k == _name)
            at = name;
        else if (k == _text)
            at = text;
        else if (k == _hint)
            at = hint;
        else if (k == _skip)
            at = Rect(Vec2(r.right() - skip_size.x - 30.0f, r.top() + 30.0f), skip_size);
        k->arrange(at);
    }
    _name->set_align(_left ? HAlign::LEFT : HAlign::RIGHT);
}

void DialogBox::_next_line() {
    if (_closed) return;
    ++_index;
    if (_index >= _scene->line_count()) {
        _close();
        return;
    }
    const StoryLine line = _scene->line(_index);
    const Color c = Story::speaker_color(line.speaker);
    _name->set_text(Story::speaker_name(line.speaker));
    _name->set_color(MenuKit::shade(c, 0.45f));
    _frame_fill = MenuKit::shade(c, -0.35f);
    _frame_border = MenuKit::shade(c, 0.30f);
    const std::string path = Story::portrait(line.speaker, line.mood);
    _texture = path.empty() ? nullptr : Texture::load(path);
    // A fallback image counts as no portrait; the speaker's icon is shown in its place.
    if (_texture && _texture->is_fallback()) _texture = nullptr;
    _icon->set_text(_texture ? std::string() : Story::speaker_icon(line.speaker));
    _picture->visible = _texture != nullptr;
    _left = Story::is_friend(line.speaker);
    _full = line.text;
    _letters.clear();
    // In UTF-8 the bytes after a letter's first one look like 10xxxxxx and are skipped. "Tür" has
    // 4 bytes and gives the offsets 0, 1 and 3.
    for (size_t i = 0; i < _full.size(); ++i)
        if ((static_cast<unsigned char>(_full[i]) & 0xC0) != 0x80) _letters.push_back(i);
    _shown = 0.0f;
    _show_letters();
    _hint->set_text(_index + 1 < _scene->line_count() ? HINT_MORE : HINT_LAST);
}

void DialogBox::_show_letters() {
    const size_t n = std::min(_letters.size(), size_t(std::floor(_shown)));
    // _letters[n] is where the first hidden letter starts: with n = 2, "Tür" is cut at byte 3 and
    // shows "Tü". A full count has no such entry and takes the whole text.
    _text->set_text(n >= _letters.size() ? _full : _full.substr(0, _letters[n]));
}

// An empty line is never typing, so a tap on it goes straight on.
bool DialogBox::is_typing() const { return !_closed && size_t(std::floor(_shown)) < _letters.size(); }

const std::string& DialogBox::shown_text() const { return _text->text(); }

const std::string& DialogBox::speaker_shown() const { return _name->text(); }

const std::string& DialogBox::portrait_icon() const { return _icon->text(); }

void DialogBox::update(float dt) {
    if (!is_typing()) return;
    // Fractions add up between frames: 0.1 seconds gives 4.5, which shows 4 letters.
    _shown += dt * CHARS_PER_SECOND;
    _show_letters();
}

void DialogBox::tap() {
    if (_closed) return;
    if (is_typing()) {
        _shown = float(_letters.size());
        _show_letters();
        return;
    }
    _next_line();
}

void DialogBox::skip() { _close(); }

bool DialogBox::on_input(const InputEvent& e, UiRoot& root) {
    (void)root;
    if (e.type == InputType::PRESS && (e.button == MOUSE_LEFT || e.button == MOUSE_NONE) && e.finger == 0) tap();
    // Every event counts as used, even those that are no tap, so none is passed on from here.
    return true;
}

void DialogBox::_close() {
    if (_closed) return;
    // Set first, so a listener that calls skip() or tap() finds the box closed and the signal goes
    // out once.
    _closed = true;
    // Restored before the signal, so a scene started by a listener saves the true pause state and
    // not this box's own.
    game_clock().set_paused(_was_paused);
    finished.emit();
    if (_root) _root->remove_layer(this);
}

}  // namespace eld
