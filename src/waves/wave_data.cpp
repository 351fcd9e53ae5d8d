/*
 * Reads a wave's groups from its record and adds them up for the preview and the total.
 */
#include "src/waves/wave_data.h"

#include "engine/core/record_reader.h"

namespace eld {

std::vector<WaveSummaryEntry> WaveData::summary() const {
    std::vector<WaveSummaryEntry> out;
    for (const WaveGroup& g : groups) {
        if (!g.enemy) continue;
        bool found = false;
        for (WaveSummaryEntry& e : out) {
            // Monsters are matched by pointer, not by id: groups of 5 and 2 sharing one record
            // become a single entry of 7, placed where the first of them stood.
            if (e.enemy == g.enemy) {
                e.count += g.count;
                found = true;
                break;
            }
        }
        if (!found) out.push_back({g.enemy, g.count});
    }
    return out;
}

int WaveData::total_count() const {
    int total = 0;
    for (const WaveGroup& g : groups) total += g.count;
    return total;
}

void WaveData::load(engine::RecordReader& r) {
    for (engine::RecordReader& item : r.objects("groups")) {
        WaveGroup g;
        g.load(item);
        // The monster did not resolve (already reported): the wave goes on without this group.
        if (g.enemy) groups.push_back(std::move(g));
    }
}

}  // namespace eld
