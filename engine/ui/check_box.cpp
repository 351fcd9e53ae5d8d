/*
 * Draws a toggle-mode button as a square with a caption beside it, and leaves presses and toggling
 * to Button. Measuring and arranging both use BOX plus a 14 pixel gap, so the two have to change
 * together.
 */
#include "engine/ui/check_box.h"

namespace eld::engine {

CheckBox::CheckBox(std::string text, bool checked) : Button(std::move(text)) {
    toggle_mode = true;
    _toggled = checked;
    _label->set_align(HAlign::LEFT, VAlign::CENTER);
    style.font_size = theme().font_normal;
    style.face = FontFace::REGULAR;
}

Vec2 CheckBox::content_min_size() const {
    const Vec2 l = _label->min_size();
    // The height leaves 3 pixels above and below the box, 38 + 6 = 44, unless the caption is
    // taller.
    return Vec2(BOX + 14.0f + l.x, std::max(BOX + 6.0f, l.y));
}

void CheckBox::arrange_children() {
    const float x = _rect.left() + BOX + 14.0f;
    _label->arrange(Rect(x, _rect.top(), std::max(0.0f, _rect.right() - x), _rect.size.y));
}

void CheckBox::draw_self(DrawList& list) {
    const Theme& t = theme();
    const Rect box(_rect.left(), _rect.center().y - BOX * 0.5f, BOX, BOX);
    const bool on = _toggled;
    const bool lit = _hovered || (_held && _inside);
    const Color border = !enabled() ? t.text_dim : lit ? t.gold_light : t.gold;
    list.rounded_rect(box, 8.0f, on ? t.check_on : t.check_off, 3.0f, border);
    if (on) {
        // The tick: two strokes.
        const Vec2 c = box.pos;
        // Offsets from the box's top-left corner, fixed in pixels; they don't follow a change of
        // BOX.
        const Vec2 pts[3] = {c + Vec2(9.0f, 20.0f), c + Vec2(16.0f, 28.0f), c + Vec2(30.0f, 11.0f)};
        list.polyline(pts, 3, 5.0f, Color(0.12f, 0.07f, 0.05f, 1.0f));
    }
    _label->set_color(enabled() ? t.text : t.text_dim);
    _label->style().size = style.font_size;
    _label->style().face = style.face;
}

}  // namespace eld::engine
