/*
 * Shows a text whose layout is built on demand: measuring, arranging and drawing each ask _shape
 * for the width they need, and it rebuilds only when something the result depends on has changed.
 * The relayout flag and the shape counter are shared by all labels. A wrapped text's height
 * follows its width, so arranging can raise the flag to ask for another layout pass.
 */
#include "engine/ui/label.h"

#include <cmath>

#include "engine/core/translation.h"
#include "engine/ui/text_engine.h"
#include "engine/ui/theme.h"

namespace eld::engine {
namespace {
uint64_t g_shapes = 0;
bool g_relayout = false;
}  // namespace

// Reading clears the flag, so requests from several labels since the last call merge into one.
bool Label::take_relayout() {
    const bool v = g_relayout;
    g_relayout = false;
    return v;
}

uint64_t Label::shape_count() { return g_shapes; }

Label::Label(std::string text, float size) : _text(std::move(text)) {
    _style.size = size > 0.0f ? size : theme().font_normal;
    _style.color = theme().text;
}

// Compares the untranslated text; a change of language is noticed in _shape instead.
void Label::set_text(std::string_view text) {
    if (text == _text) return;
    _text.assign(text.data(), text.size());
    _dirty = true;
}

const std::string& Label::shown_text() const { return Translation::t(_text); }

void Label::_shape(float wrap_width) const {
    TextEngine& te = text_engine();
    const uint32_t language = Translation::generation();
    // Style edits through style() or the setters do not set _dirty, so the style is compared with
    // the copy last shaped. The atlas generation is checked because a reset page no longer holds
    // the glyphs where the old layout points. A wrap width of 0 stands for no wrapping.
    if (!_dirty && _shaped_style.same_shape(_style) && _shaped_wrap == wrap_width && _shaped_scale == te.scale() &&
        _layout.generation() == te.atlas().generation() && _shaped_language == language) {
        return;
    }
    _layout.build(te, shown_text(), _style, wrap_width);
    _shaped_language = language;
    _shaped_style = _style;
    _shaped_wrap = wrap_width;
    _shaped_scale = te.scale();
    _dirty = false;
    ++g_shapes;
}

const TextLayout& Label::layout() const {
    _shape(wrap ? _rect.size.x : 0.0f);
    return _layout;
}

Vec2 Label::content_min_size() const {
    // Before the first arrange the rect has no width, so the custom minimum stands in for it. The
    // reported width is 0, so a long wrapped text does not push its parent wider.
    if (wrap) {
        // Wrapped text is as wide as it is given; its height follows the last width.
        const float w = _rect.size.x > 0.0f ? _rect.size.x : custom_min_size.x;
        _shape(w);
        return Vec2(0.0f, _layout.size().y);
    }
    _shape(0.0f);
    return _layout.size();
}

void Label::arrange_children() {
    if (wrap) {
        _shape(_rect.size.x);
        // The height depends on the width just given: lay out again so the parent makes room.
        if (std::fabs(_layout.size().y - min_size().y) > 0.5f) g_relayout = true;
    }
    Control::arrange_children();
}

// Reads the last layout without shaping, which is why draw_self calls layout() first. A text 80
// wide, centred in a rect 200 wide, starts 60 from the left; one larger than the rect sticks out
// equally on both sides.
Rect Label::text_rect() const {
    const Vec2 s = _layout.size();
    float x = _rect.left();
    if (_style.align == HAlign::CENTER) x += (_rect.size.x - s.x) * 0.5f;
    if (_style.align == HAlign::RIGHT) x += _rect.size.x - s.x;
    float y = _rect.top();
    if (_valign == VAlign::CENTER) y += (_rect.size.y - s.y) * 0.5f;
    if (_valign == VAlign::BOTTOM) y += _rect.size.y - s.y;
    return Rect(Vec2(x, y), s);
}

void Label::draw_self(DrawList& list) {
    if (_text.empty()) return;
    const TextLayout& l = layout();
    // Whole device pixels keep glyphs sharp.
    const float sc = text_engine().scale();
    Vec2 origin = text_rect().pos;
    // At scale 1.5, x = 10.5 is device pixel 15.75; it rounds to 16 and goes back to about 10.67
    // UI pixels.
    origin = Vec2(std::round(origin.x * sc), std::round(origin.y * sc)) / sc;
    list.text(l, origin, _style.color, _style.outline_color);
}

}  // namespace eld::engine
