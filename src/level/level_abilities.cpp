// Monster abilities and their attacks on towers in the round.
#include "src/level/level.h"

namespace eld {

// Monster abilities join the round with their rule set.
void Level::_update_abilities(float) {}

}  // namespace eld
