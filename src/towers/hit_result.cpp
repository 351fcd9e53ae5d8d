/*
 * Joins, empties and tests the bundle of effects one shot asks for. The three methods each go
 * through the full set of members, so a new member has to be added to all of them.
 */
#include "src/towers/hit_result.h"

namespace eld {

namespace {

template <class T>
void append(std::vector<T>& to, const std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

// other must be a different object, as a vector cannot insert a range of its own elements.
void HitResult::merge(const HitResult& other) {
    append(hits, other.hits);
    append(kills, other.kills);
    append(chain, other.chain);
    append(zones, other.zones);
    append(blasts, other.blasts);
    append(bolts, other.bolts);
    append(towers, other.towers);
    append(area, other.area);
    append(heal, other.heal);
    append(shields, other.shields);
    // Only one starfield and one ally fit in a result, so the one merged last wins.
    if (other.starfield) starfield = other.starfield;
    if (!other.ally.empty()) ally = other.ally;
}

void HitResult::clear() {
    hits.clear();
    kills.clear();
    chain.clear();
    zones.clear();
    blasts.clear();
    bolts.clear();
    towers.clear();
    area.clear();
    heal.clear();
    shields.clear();
    starfield.reset();
    ally.clear();
}

bool HitResult::empty() const {
    return hits.empty() && kills.empty() && chain.empty() && zones.empty() && blasts.empty() && bolts.empty() &&
           towers.empty() && area.empty() && heal.empty() && shields.empty() && !starfield && ally.empty();
}

}  // namespace eld
