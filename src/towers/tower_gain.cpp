/*
 * Works out damage, range and fire rate at a level and one above it, each scaled by its research
 * factor; of() only unpacks a live tower for next_level().
 */
#include "src/towers/tower_gain.h"

#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"

namespace eld {

std::optional<TowerGain> TowerGain::next_level(const TowerData& d, int level, float res_damage, float res_range,
                                               float res_rate) {
    // The top level is refused too: with five costs, level 5 has no successor and at() would
    // merely repeat the last entry.
    if (level < 1 || level >= d.max_level()) return std::nullopt;
    TowerGain g;
    g.damage_now = TowerData::at(d.damage, level) * res_damage;
    g.damage_next = TowerData::at(d.damage, level + 1) * res_damage;
    g.range_now = TowerData::at(d.attack_range, level) * res_range;
    g.range_next = TowerData::at(d.attack_range, level + 1) * res_range;
    g.rate_now = TowerData::at(d.fire_rate, level) * res_rate;
    g.rate_next = TowerData::at(d.fire_rate, level + 1) * res_rate;
    return g;
}

std::optional<TowerGain> TowerGain::of(const TowerLogic& t) {
    if (!t.data) return std::nullopt;
    return next_level(*t.data, t.level, t.res_damage, t.res_range, t.res_rate);
}

}  // namespace eld
