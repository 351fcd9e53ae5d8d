/*
 * Supplies the default muzzle point here, where TowerLogic is a complete type.
 */
#include "src/level/level_presenter.h"

#include "src/towers/tower_logic.h"

namespace eld {

Vec3 LevelPresenter::muzzle_position(const TowerLogic& tower) const {
    return {tower.pos.x, MUZZLE_HEIGHT, tower.pos.y};
}

}  // namespace eld
