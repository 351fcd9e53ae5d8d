// Traps on the routes in the round.
#include "src/level/level.h"

namespace eld {

// Traps join the round with the trap rules.
void Level::_update_traps(float) {}

}  // namespace eld
