/*
 * Offers each event to two priority-sorted handler lists with a single UI handler between them,
 * stopping at the first that returns true. Handlers may call back into the router while it is
 * running them, so removal only marks entries, and the marked ones are erased once no dispatch is
 * in progress.
 */
#include "engine/input/input_router.h"

#include <algorithm>

namespace eld::engine {

int InputRouter::_add(std::vector<Entry>& list, Handler handler, int priority) {
    Entry entry;
    const int id = _next_id++;
    entry.id = id;
    entry.priority = priority;
    entry.handler = std::move(handler);
    // Stable: equal priorities keep the order they were added in.
    auto at = std::upper_bound(list.begin(), list.end(), priority,
                               [](int p, const Entry& e) { return p < e.priority; });
    list.insert(at, std::move(entry));
    return id;
}

int InputRouter::add_first_look(Handler handler, int priority) { return _add(_first_look, std::move(handler), priority); }

int InputRouter::add_unconsumed(Handler handler, int priority) { return _add(_unconsumed, std::move(handler), priority); }

void InputRouter::remove(int id) {
    for (auto* list : {&_first_look, &_unconsumed}) {
        for (Entry& e : *list) {
            if (e.id == id) e.removed = true;
        }
    }
    if (_depth == 0) _compact();
}

void InputRouter::clear() {
    for (auto* list : {&_first_look, &_unconsumed}) {
        for (Entry& e : *list) e.removed = true;
    }
    _ui = nullptr;
    if (_depth == 0) _compact();
}

void InputRouter::_compact() {
    for (auto* list : {&_first_look, &_unconsumed}) {
        list->erase(std::remove_if(list->begin(), list->end(), [](const Entry& e) { return e.removed; }), list->end());
    }
}

bool InputRouter::_run(std::vector<Entry>& list, const InputEvent& event) {
    // Index loop: a handler may add entries, which can reallocate the vector.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].removed) continue;
        // Runs a copy, because an entry added by the handler can reallocate the vector and move
        // the stored function while it is still executing.
        Handler h = list[i].handler;
        if (h && h(event)) return true;
    }
    return false;
}

bool InputRouter::dispatch(const InputEvent& event) {
    ++_depth;
    bool consumed = _run(_first_look, event);
    if (!consumed && _ui) {
        // Copied for the same reason: the UI handler may call clear() or set_ui(), which would
        // otherwise replace the function in the middle of its own call.
        Handler ui = _ui;
        consumed = ui(event);
    }
    if (!consumed) consumed = _run(_unconsumed, event);
    --_depth;
    if (_depth == 0) _compact();
    return consumed;
}

}  // namespace eld::engine
