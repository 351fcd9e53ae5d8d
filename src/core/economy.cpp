/*
 * Keeps fractional gold but compares, pays and shows whole pieces; spend and earn change the
 * balance and then tell the listeners the displayed amount.
 */
#include "src/core/economy.h"

#include <algorithm>
#include <cmath>

namespace eld {

// With 9.99995 gold this shows 10, and a cost of 10 can be paid, leaving the balance a hair below
// zero.
int Economy::display_gold() const { return static_cast<int>(std::floor(gold + TOLERANCE)); }

long long Economy::round_cost(double cost) { return std::llround(cost); }

bool Economy::can_afford(double cost) const { return display_gold() >= round_cost(cost); }

bool Economy::spend(double cost) {
    if (!can_afford(cost)) return false;
    gold -= static_cast<double>(round_cost(cost));
    _notify();
    return true;
}

void Economy::earn(double amount) {
    if (std::isfinite(amount)) gold += amount;
    _notify();
}

int Economy::on_changed(std::function<void(int gold)> listener) {
    int id = _next_listener++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void Economy::remove_listener(int id) {
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

void Economy::_notify() {
    int shown = display_gold();
    for (size_t i = 0; i < _listeners.size(); ++i)
        if (_listeners[i].second) _listeners[i].second(shown);
}

double Economy::kill_reward(double base_gold, int map_index, int wave, double research_bonus) {
    // Base 10 in region 3 at wave 20 with bonus 0.1 gives 10 * 1.2 * 1.2 * 1.1 = 15.84.
    return base_gold * (1.0 + 0.1 * (map_index - 1)) * (1.0 + 0.01 * wave) * (1.0 + research_bonus);
}

}  // namespace eld
