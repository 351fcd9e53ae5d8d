#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "src/level/null_presenter.h"

namespace eld {

// Writes down every call in order, for tests: what was called, its text and up to three numbers.
class RecordingPresenter : public NullPresenter {
public:
    struct Call {
        // The operation's name ("coin_popup", "banner", "set_gold" ...).
        std::string what;
        std::string text;
        float a = 0.0f, b = 0.0f, c = 0.0f;
        // The logic object concerned, when there is one.
        const void* object = nullptr;
    };

    std::vector<Call> calls;

    int count(std::string_view what) const;
    // The last call of that name, or null.
    const Call* last(std::string_view what) const;
    // Whether a call of that name carried this text.
    bool has(std::string_view what, std::string_view text) const;
    void clear() { calls.clear(); }

protected:
    void _note(const Note& call) override {
        calls.push_back(Call{std::string(call.what), std::string(call.text), call.a, call.b, call.c, call.object});
    }
};

}  // namespace eld
