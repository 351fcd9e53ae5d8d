/*
 * Owns a stack of control trees, called layers, and routes input, updates, layout and drawing
 * through them. Input is offered from the top layer down, while drawing goes from the bottom up. A
 * finger captured by a control sends its moves and release there until the capture ends. Handlers
 * may queue controls or layers for removal while they run; the deletion waits for _collect, which
 * first clears captures and hover pointers into the doomed trees. Event positions are compared
 * directly with control rectangles, so they must be in UI pixels.
 */
#include "engine/ui/ui_root.h"

#include <algorithm>
#include "engine/ui/label.h"

namespace eld::engine {

// Layer 0 is the permanent screen; the loops that remove layers start at index 1 to spare it.
UiRoot::UiRoot() {
    Layer screen;
    screen.root = std::make_unique<Control>();
    screen.root->name = "screen";
    _layers.push_back(std::move(screen));
}

UiRoot::~UiRoot() = default;

float UiRoot::scale_for(int w, int h) {
    // The fallback also keeps set_screen_size from dividing by zero.
    if (w <= 0 || h <= 0) return 1.0f;
    return std::min(float(w) / BASE_WIDTH, float(h) / BASE_HEIGHT);
}

void UiRoot::set_screen_size(int w, int h) {
    _scale = scale_for(w, h);
    // The tighter axis comes out at its base length and the other gets the extra room: with a 1920
    // × 1080 base, a 2560 × 1080 window has scale 1 and size 2560 × 1080.
    _size = Vec2(float(std::max(1, w)), float(std::max(1, h))) / _scale;
}

// Takes ownership and puts the tree on top. The returned pointer is the handle for remove_layer
// and is valid until the layer is collected.
Control* UiRoot::push_layer(std::unique_ptr<Control> root, bool modal, std::function<bool(const InputEvent&)> on_key) {
    if (!root) return nullptr;
    // A modal layer stops every pointer event that reaches it, whatever lies under the finger.
    if (modal) root->mouse_filter = MouseFilter::STOP;
    Layer l;
    l.root = std::move(root);
    l.modal = modal;
    l.on_key = std::move(on_key);
    Control* raw = l.root.get();
    _layers.push_back(std::move(l));
    return raw;
}

void UiRoot::remove_layer(Control* root) {
    for (size_t i = 1; i < _layers.size(); ++i) {
        if (_layers[i].root.get() == root) {
            // Only marked here, since the call may come from a handler inside this very layer. An
            // unknown root changes nothing.
            _layers[i].removed = true;
            root->queue_free();
        }
    }
}

void UiRoot::reset() {
    screen().clear_children();
    for (size_t i = 1; i < _layers.size(); ++i) _layers[i].removed = true;
    // Upper layers are deleted before reset returns, unlike in remove_layer, so it must not be
    // called from a handler inside one of them.
    _collect();
}

void UiRoot::_forget(Control* gone) {
    // gone is a subtree about to be deleted: drop every pointer into it.
    for (Control*& c : _captures) {
        if (c && gone->is_ancestor_of(c)) c = nullptr;
    }
    if (_hovered && gone->is_ancestor_of(_hovered)) _hovered = nullptr;
}

void UiRoot::_scan_freed(Control* c) {
    for (auto& child : c->children()) {
        if (child->queued_for_free()) {
            // No need to go deeper: forgetting the child covers its whole subtree.
            _forget(child.get());
        } else {
            _scan_freed(child.get());
        }
    }
}

void UiRoot::_collect() {
    for (Layer& l : _layers) {
        if (l.removed) {
            _forget(l.root.get());
        } else {
            // Pointers into queued subtrees must be dropped before collect_freed deletes them.
            _scan_freed(l.root.get());
            l.root->collect_freed();
        }
    }
    _layers.erase(std::remove_if(_layers.begin() + 1, _layers.end(), [](const Layer& l) { return l.removed; }),
                  _layers.end());
}

Control* UiRoot::_hit_in(Control* c, Vec2 p) {
    if (!c->visible || c->queued_for_free()) return nullptr;
    const bool inside = c->rect().grown(c->hit_margin).contains(p);
    // Clipping containers hide what lies outside them; other children may stick out of their parent.
    if (c->clips_children() && !inside) return nullptr;
    // Later children are tried first and the deepest match wins, even when p lies outside this
    // control.
    for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) {
        if (Control* h = _hit_in(it->get(), p)) return h;
    }
    if (inside && c->mouse_filter != MouseFilter::IGNORE) return c;
    return nullptr;
}

Control* UiRoot::hit(Vec2 p) {
    for (auto it = _layers.rbegin(); it != _layers.rend(); ++it) {
        if (it->removed) continue;
        if (Control* h = _hit_in(it->root.get(), p)) return h;
        // A modal layer answers for points that miss its controls, so the layers below are not
        // reached.
        if (it->modal) return it->root.get();
    }
    return nullptr;
}

Control* UiRoot::captured(int finger) const {
    return finger >= 0 && finger < MAX_FINGERS ? _captures[finger] : nullptr;
}

void UiRoot::capture(int finger, Control* control) {
    if (finger >= 0 && finger < MAX_FINGERS) _captures[finger] = control;
}

// Walks from the target towards the root until a control uses the event, is disabled, or has the
// STOP filter.
bool UiRoot::_bubble(Control* target, const InputEvent& e) {
    for (Control* c = target; c; c = c->parent()) {
        if (!c->enabled() && c->mouse_filter != MouseFilter::IGNORE) return true;  // disabled: swallow
        if (c->mouse_filter == MouseFilter::IGNORE) continue;
        if (c->on_input(e, *this)) return true;
        if (c->mouse_filter == MouseFilter::STOP) return true;
    }
    return false;
}

bool UiRoot::handle(const InputEvent& e) {
    bool used = false;
    if (e.type == InputType::KEY_DOWN || e.type == InputType::KEY_UP) {
        for (auto it = _layers.rbegin(); it != _layers.rend(); ++it) {
            if (it->removed) continue;
            if (it->on_key) {
                // The copy stays alive while it runs, even if the handler adds a layer and the
                // vector moves its elements.
                auto fn = it->on_key;
                if (fn(e)) {
                    used = true;
                    break;
                }
            }
            // A modal layer ends the search even when it did not use the key, so keys do not leak
            // to the screen below.
            if (it->modal) {
                used = true;
                break;
            }
        }
        _collect();
        return used;
    }
    const int f = e.finger;
    Control* held = captured(f);
    if (held && (e.type == InputType::MOVE || e.type == InputType::RELEASE)) {
        // Ancestors see the finger first, outermost first, and may take it (drag to scroll).
        Control* chain[64];
        int depth = 0;
        // Filled from the inside out, so reading it backwards visits the outermost of up to 64
        // ancestors first.
        for (Control* p = held->parent(); p && depth < 64; p = p->parent()) chain[depth++] = p;
        Control* taker = nullptr;
        if (held->yields_finger()) {
            for (int i = depth - 1; i >= 0 && !taker; --i) {
                if (chain[i]->visible_in_tree() && chain[i]->intercept(e, *this)) taker = chain[i];
            }
        }
        if (taker) {
            // The old holder is cancelled rather than sent the event; the taker already saw it in
            // intercept.
            held->on_cancel();
            capture(f, taker);
        } else {
            held->on_input(e, *this);
        }
        // Checked again because on_input may itself have changed the capture, and a new holder
        // must keep it.
        if (e.type == InputType::RELEASE && captured(f) == (taker ? taker : held)) {
            // Released fingers belong to nobody, unless the taker holds on (inertia runs on its own).
            capture(f, nullptr);
        }
        _collect();
        return true;
    }
    switch (e.type) {
    case InputType::PRESS: {
        Control* target = hit(e.position);
        if (target) {
            // Ancestors learn where a press began, so they can take the drag later.
            for (Control* p = target; p; p = p->parent()) p->intercept(e, *this);
            used = _bubble(target, e);
        }
        break;
    }
    case InputType::MOVE: {
        if (e.held) {
            // A drag that began outside the UI passes over controls untouched.
            used = false;
            break;
        }
        Control* target = hit(e.position);
        // on_hover is called only when the target changes, with the old control told before the
        // new one.
        if (target != _hovered) {
            if (_hovered) {
                _hovered->_hovered = false;
                _hovered->on_hover(false);
            }
            _hovered = target;
            if (_hovered) {
                _hovered->_hovered = true;
                _hovered->on_hover(true);
            }
        }
        used = target && target->mouse_filter == MouseFilter::STOP;
        break;
    }
    case InputType::WHEEL: {
        Control* target = hit(e.position);
        used = target && _bubble(target, e);
        break;
    }
    case InputType::RELEASE:
        // No control holds this finger: its press went to the world, and so does its release.
        used = false;
        break;
    default:
        break;
    }
    _collect();
    return used;
}

void UiRoot::update(float dt) {
    // The size is read again on each turn, so a layer pushed during an update is included in the
    // same pass.
    for (size_t i = 0; i < _layers.size(); ++i) {
        if (!_layers[i].removed) _layers[i].root->update_tree(dt);
    }
    _collect();
}

void UiRoot::layout() {
    _collect();
    // A label may ask for another pass once its width is known, since wrapping can change its
    // height. Three passes are the limit, so labels that keep asking cannot hang the frame.
    for (int pass = 0; pass < 3; ++pass) {
        _relayout = false;
        for (Layer& l : _layers) {
            l.root->measure();
            l.root->arrange(Rect(Vec2(0.0f), _size));
        }
        if (Label::take_relayout()) _relayout = true;
        if (!_relayout) break;
    }
}

void UiRoot::draw(DrawList& list) {
    for (Layer& l : _layers) {
        if (!l.removed) l.root->draw(list);
    }
}

Control* UiRoot::find(std::string_view name) {
    // Top layer first, so a name in an open dialog wins over the same name on the screen.
    for (auto it = _layers.rbegin(); it != _layers.rend(); ++it) {
        if (it->removed) continue;
        if (Control* c = it->root->find(name)) return c;
    }
    return nullptr;
}

std::optional<Vec2> UiRoot::center_of(std::string_view name) {
    Control* c = find(name);
    if (!c || !c->visible_in_tree()) return std::nullopt;
    return c->rect().center();
}

}  // namespace eld::engine
