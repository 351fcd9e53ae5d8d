#pragma once
// A list of callbacks a control calls when something happened (pressed, toggled, value changed).
#include <functional>
#include <utility>
#include <vector>

namespace eld::engine {

// Callbacks run in the order connected. Emitting works on a copy, so a callback may connect or
// disconnect others.
template <typename... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;
    int connect(Fn fn) {
        _slots.push_back({_next, std::move(fn)});
        return _next++;
    }
    void disconnect(int id) {
        for (size_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].first == id) {
                _slots.erase(_slots.begin() + long(i));
                return;
            }
        }
    }
    void clear() { _slots.clear(); }
    bool empty() const { return _slots.empty(); }
    void emit(Args... args) const {
        if (_slots.empty()) return;
        const auto copy = _slots;
        for (const auto& s : copy) s.second(args...);
    }

private:
    std::vector<std::pair<int, Fn>> _slots;
    int _next = 1;
};

}  // namespace eld::engine
