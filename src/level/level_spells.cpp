// The spell book and stone guardians in the round.
#include "src/level/level.h"

namespace eld {

// The spell book joins the round with the spells.
void Level::_update_spellbook(float) {}

// Stone guardians join the round with the spells.
void Level::_hold_guardians(float) {}

}  // namespace eld
