#pragma once
// Base of every UI element: a node in the control tree with placement, size, look and input.
//
// Index: placement (anchors, offsets, grow), sizing (minimum size, container flags), state (visible,
// enabled, tint, mouse filter), the tree, the virtual hooks for subclasses.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect.h"

namespace eld::engine {

class UiRoot;

// How a control takes pointer events: STOP handles them and ends the event there, PASS handles
// them and lets the parent see them too, IGNORE lets them through to what lies below.
enum class MouseFilter { STOP, PASS, IGNORE };
// Which way a control grows when its placement is smaller than its minimum size.
enum class Grow { BEGIN, END, BOTH };
// Common placements inside the parent.
enum class Anchor { TOP_LEFT, TOP, TOP_RIGHT, LEFT, CENTER, RIGHT, BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT, FULL };

class Control {
public:
    Control();
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // --- tree
    template <typename T, typename... A>
    T* add(A&&... args) {
        auto child = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = child.get();
        add_child(std::move(child));
        return raw;
    }
    Control* add_child(std::unique_ptr<Control> child);
    // Removes the child at the end of the current event or frame, so a callback may remove itself.
    void queue_free();
    bool queued_for_free() const { return _free; }
    void clear_children();
    Control* parent() const { return _parent; }
    const std::vector<std::unique_ptr<Control>>& children() const { return _children; }
    // The first descendant (or this) with the name, depth first.
    Control* find(std::string_view name);
    bool is_ancestor_of(const Control* other) const;

    // --- placement (used when the parent is not a container)
    // Fractions of the parent's size for each edge, then pixel offsets from there (left, top, right, bottom).
    void set_anchors(float left, float top, float right, float bottom);
    void set_offsets(float left, float top, float right, float bottom);
    // A fixed size placed at the anchor preset with a margin from the parent's edges (ignored on
    // centred axes, where it shifts the control).
    void place(Anchor preset, Vec2 size, Vec2 margin = Vec2(0.0f));
    // A fixed rectangle relative to the parent's top-left corner.
    void place_at(Vec2 pos, Vec2 size);
    Grow grow_h = Grow::END;
    Grow grow_v = Grow::END;

    // --- sizing
    // A minimum size chosen by the screen; the control is never smaller than this or its content.
    Vec2 custom_min_size{0.0f, 0.0f};
    // In rows and columns: take a share of the spare room along the container's direction.
    bool expand = false;
    float stretch = 1.0f;
    // In rows and columns: fill the cross direction (else centred at the minimum size).
    bool fill_cross = true;
    Vec2 min_size() const { return _min; }

    // --- state
    std::string name;
    bool visible = true;
    MouseFilter mouse_filter = MouseFilter::IGNORE;
    // Multiplies the colours of this control and everything in it (fades, greyed cards).
    Color modulate{1.0f, 1.0f, 1.0f, 1.0f};
    void set_enabled(bool value) { _enabled = value; }
    bool enabled() const { return _enabled; }
    // Whether this and every ancestor are visible.
    bool visible_in_tree() const;
    // Where the layout put it, in UI pixels of the screen.
    const Rect& rect() const { return _rect; }

    // How far past a clipping control's rectangle a child may lie and still be drawn.
    static constexpr float CLIP_SLACK = 16.0f;
    // --- passes, driven by UiRoot
    void measure();
    void arrange(const Rect& r);
    void draw(DrawList& list);
    void update_tree(float dt);
    // Deletes the descendants queued for freeing; UiRoot calls it between events and frames.
    void collect_freed();

    // --- hooks for subclasses
    // Size the content needs (text, padding, children of a container).
    virtual Vec2 content_min_size() const;
    // Places the children inside rect(); the default places each by its anchors and offsets.
    virtual void arrange_children();
    virtual void draw_self(DrawList& list) { (void)list; }
    // Drawn after the children (focus rings, scroll bars).
    virtual void draw_over(DrawList& list) { (void)list; }
    virtual bool clips_children() const { return false; }
    // A pointer event aimed at this control (or bubbled up from a child). True when it used it.
    virtual bool on_input(const InputEvent& event, UiRoot& root) {
        (void)event;
        (void)root;
        return false;
    }
    // Ancestors of a control holding a finger see that finger's events first; returning true takes
    // the finger over (a scroll container taking a drag from a button in it).
    virtual bool intercept(const InputEvent& event, UiRoot& root) {
        (void)event;
        (void)root;
        return false;
    }
    // The finger this control held was taken away; drop the pressed look without acting.
    virtual void on_cancel() {}
    virtual void on_hover(bool inside) { (void)inside; }
    // Per frame, with real seconds (the UI runs while the game is paused).
    virtual void update(float dt) { (void)dt; }
    // Whether an ancestor may take this control's finger; false for a control being dragged.
    virtual bool yields_finger() const { return true; }
    // Extra space around the rect that still counts as a hit (small touch targets).
    float hit_margin = 0.0f;

    // Places a child by its anchors inside r.
    static Rect anchored(const Control& child, const Rect& r);

protected:
    friend class UiRoot;
    Rect _rect;
    bool _hovered = false;

private:
    Control* _parent = nullptr;
    std::vector<std::unique_ptr<Control>> _children;
    float _anchors[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float _offsets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 _min{0.0f, 0.0f};
    bool _enabled = true;
    bool _free = false;
};

}  // namespace eld::engine
