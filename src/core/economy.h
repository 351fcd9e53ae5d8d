#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace eld {

// The round's gold. It keeps fractions (kill rewards are fractional); the player sees and pays whole
// amounts: costs are rounded half away from zero before they are compared and paid.
class Economy {
public:
    // Float noise below this never costs the player a displayed gold piece.
    static constexpr double TOLERANCE = 0.0001;

    explicit Economy(double start_gold = 0.0) : gold(start_gold) {}

    double gold = 0.0;

    int display_gold() const;
    bool can_afford(double cost) const;
    // False (and nothing changed) when the rounded cost is not affordable.
    bool spend(double cost);
    // Adds the amount unrounded; earn(0) only raises the notification.
    void earn(double amount);

    // Notification changed(displayed gold), after every spend and earn; returns an id for removal.
    int on_changed(std::function<void(int gold)> listener);
    void remove_listener(int id);

    // Gold for a kill: base × (1 + 0.1 × (region − 1)) × (1 + 0.01 × wave) × (1 + research bonus).
    static double kill_reward(double base_gold, int map_index, int wave, double research_bonus = 0.0);
    // A cost as it is compared and paid.
    static long long round_cost(double cost);

private:
    std::vector<std::pair<int, std::function<void(int)>>> _listeners;
    int _next_listener = 1;

    void _notify();
};

}  // namespace eld
