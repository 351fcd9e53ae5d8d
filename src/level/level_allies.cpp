// Ground zones, allies and zombies in the round.
#include "src/level/level.h"

namespace eld {

// Ground zones join the round with the allies.
void Level::_update_zones(float) {}

// Master towers' periodic effects and allies join the round with the allies.
void Level::_update_masters_and_allies(float) {}

}  // namespace eld
