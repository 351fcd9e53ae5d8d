#pragma once
// Hands each event to the stages in order: first-look hooks, the UI, then the unconsumed-event hooks.
#include <functional>
#include <vector>

#include "engine/input/input_event.h"

namespace eld::engine {

// The routing stages of one app. A handler returns true when it consumed the event, which ends it.
class InputRouter {
public:
    using Handler = std::function<bool(const InputEvent&)>;

    // The current screen's first look at every event, before the controls. Returns an id for remove().
    int add_first_look(Handler handler, int priority = 0);
    // Events no control took (round input, camera). Lower priority runs first.
    int add_unconsumed(Handler handler, int priority = 0);
    // The UI controls; one UI per app.
    void set_ui(Handler handler) { _ui = std::move(handler); }
    // Safe to call from inside a handler; the removed handler sees no further events.
    void remove(int id);
    void clear();

    // Returns true when any stage consumed the event.
    bool dispatch(const InputEvent& event);

private:
    struct Entry {
        int id = 0;
        int priority = 0;
        Handler handler;
        bool removed = false;
    };
    int _add(std::vector<Entry>& list, Handler handler, int priority);
    bool _run(std::vector<Entry>& list, const InputEvent& event);
    void _compact();

    std::vector<Entry> _first_look;
    std::vector<Entry> _unconsumed;
    Handler _ui;
    int _next_id = 1;
    // Nesting depth of dispatch(); removal compacts only at depth 0 so running loops stay valid.
    int _depth = 0;
};

}  // namespace eld::engine
