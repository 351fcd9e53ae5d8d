#pragma once
// TowerGain — what the next level of a tower adds: damage, range and rate, now and after the upgrade.
#include <optional>

namespace eld {

class TowerData;
class TowerLogic;

// The three numbers a player weighs before paying for an upgrade, each as it is now and as it will
// be one level up, with the tower's research factors applied (what the tower shows, not the bare
// definition). Temporary boosts (war cry, holy light, curses) are left out: they pass, the level stays.
struct TowerGain {
    float damage_now = 0.0f, damage_next = 0.0f;
    float range_now = 0.0f, range_next = 0.0f;
    float rate_now = 0.0f, rate_next = 0.0f;

    // None at the maximum level or outside 1..max_level.
    static std::optional<TowerGain> next_level(const TowerData& data, int level, float res_damage = 1.0f,
                                               float res_range = 1.0f, float res_rate = 1.0f);
    static std::optional<TowerGain> of(const TowerLogic& tower);
};

}  // namespace eld
