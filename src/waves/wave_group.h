#pragma once
#include <memory>

#include "src/enemies/enemy_data.h"

namespace eld {
namespace engine {
class RecordReader;
}

// One group of like monsters in a wave: which monster, how many, how far apart, from which portal.
class WaveGroup {
public:
    // The monster of this group; a group without one releases nothing.
    std::shared_ptr<EnemyData> enemy;
    int count = 5;
    // Seconds from one release of the group to the next.
    float interval = 1.0f;
    // Seconds after the wave's start before the first release.
    float delay = 0.0f;
    // Portal the group comes from (0 is the map's main portal).
    int portal = 0;

    // Reads a group object; bad counts and times are reported and clamped.
    void load(engine::RecordReader& r);
};

}  // namespace eld
