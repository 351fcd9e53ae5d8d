#pragma once
// CoinPopups — gold amounts floating up from world points, kept in a small pool of labels.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"

namespace eld {

// The labels live on the given parent and are reused once faded; at most MAX_LABELS exist, further
// amounts are dropped while all are in flight.
class CoinPopups {
public:
    static constexpr size_t MAX_LABELS = 40;

    // parent outlives the popups and holds their labels.
    explicit CoinPopups(engine::Control* parent) : _parent(parent) {}

    void add(Vec3 world, int amount);
    // Advances popups (game seconds) and moves each to where project() puts its anchor.
    void update(float dt, const std::function<std::optional<Vec2>(Vec3)>& project);

private:
    struct Popup {
        engine::Label* label = nullptr;
        Vec3 world{0.0f};
        float age = 0.0f;
        bool live = false;
    };

    engine::Control* _parent = nullptr;
    std::vector<Popup> _popups;
};

}  // namespace eld
