#pragma once
#include <memory>
#include <vector>

#include "src/waves/wave_group.h"

namespace eld {
namespace engine {
class RecordReader;
}

// One line of the wave preview: a monster and how many of it come in the wave.
struct WaveSummaryEntry {
    std::shared_ptr<EnemyData> enemy;
    int count = 0;
};

// One wave: its groups, released side by side from the wave's start.
class WaveData {
public:
    std::vector<WaveGroup> groups;

    // One entry per distinct monster in order of first appearance, counts added up.
    std::vector<WaveSummaryEntry> summary() const;
    int total_count() const;

    // Reads a wave object; a group whose monster does not resolve is reported and left out.
    void load(engine::RecordReader& r);
};

}  // namespace eld
