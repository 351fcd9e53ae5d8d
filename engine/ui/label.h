#pragma once
// A text on screen: font size, face, colour, outline, alignment, line breaks and word wrap.
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/text_layout.h"

namespace eld::engine {

// A label. It lets touches through, and shapes its text again only when text or style change.
class Label : public Control {
public:
    Label() = default;
    explicit Label(std::string text, float size = 0.0f);

    // Only a different text marks the label for shaping.
    void set_text(std::string_view text);
    const std::string& text() const { return _text; }
    // The text as shown: its translation when the active language has one.
    const std::string& shown_text() const;
    TextStyle& style() { return _style; }
    const TextStyle& style() const { return _style; }
    void set_size(float size) { _style.size = size; }
    void set_color(const Color& c) { _style.color = c; }
    void set_outline(float width, const Color& c) {
        _style.outline = width;
        _style.outline_color = c;
    }
    // Alignment of the text block inside the label's rect (line alignment follows h).
    void set_align(HAlign h, VAlign v = VAlign::CENTER) {
        _style.align = h;
        _valign = v;
    }
    // Breaks lines between words to fit the label's width.
    bool wrap = false;

    Vec2 content_min_size() const override;
    void arrange_children() override;
    void draw_self(DrawList& list) override;

    // The shaped text, shaped now if needed.
    const TextLayout& layout() const;
    // Where the text's box lies on screen after the last arrange.
    Rect text_rect() const;
    // How many times labels shaped their text since start (text is shaped only when it changes).
    static uint64_t shape_count();
    // True once after a wrapped label found its height changed by its new width.
    static bool take_relayout();

private:
    void _shape(float wrap_width) const;

    std::string _text;
    TextStyle _style;
    VAlign _valign = VAlign::CENTER;
    mutable TextLayout _layout;
    mutable bool _dirty = true;
    mutable TextStyle _shaped_style;
    mutable float _shaped_wrap = -1.0f;
    mutable float _shaped_scale = 0.0f;
    mutable uint32_t _shaped_language = 0;
};

}  // namespace eld::engine
