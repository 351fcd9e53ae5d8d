#pragma once
// TrapData — the definition of one trap kind with its per-level lists, loaded from data/traps.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eld::engine {
class RecordReader;
class TextFields;
}  // namespace eld::engine

namespace eld {

// One trap kind as the content describes it. Per-level lists hold entry level - 1; costs[0] is the
// price of laying it and costs[n] the upgrade to level n + 1; the length of costs is the number of
// levels, and every other per-level list is fitted to it at load.
class TrapData {
public:
    enum Kind { SPIKES = 0, TAR = 1, BEAR = 2, FIRE_RUNE = 3, BLAST_RUNE = 4, SPRING = 5, NET = 6 };
    static constexpr int KIND_COUNT = 7;

    std::string id;
    // The content path it was loaded from ("data/traps/spikes"); empty for one made in code.
    std::string path;
    Kind kind = SPIKES;
    std::string display_name, short_name, icon;
    Color color{0.6f, 0.6f, 0.65f, 1.0f};
    bool unlocked_at_start = false;
    std::vector<float> costs{30, 25, 40};
    // Triggers; for tar, seconds of use.
    std::vector<float> durability{40, 55, 70};
    // Damage (spikes, blast rune), slow fraction (tar), hold seconds (bear trap), burn per second
    // (fire rune), knock-back in cells (spring trap), net seconds (net).
    std::vector<float> power{12, 18, 24};
    // Monsters caught at once (bear trap, spring trap, net).
    std::vector<float> targets{1, 1, 1};
    // Blast radius; the fire rune's burn jumping over to neighbours.
    std::vector<float> radius{0, 0, 0};
    // Poison of the spikes, flames in the tar.
    std::vector<float> dot_dps{0, 0, 0};
    float dot_seconds = 3.0f;
    // Seconds before it works again (blast rune; bear trap after letting go).
    std::vector<float> recharge{0, 0, 0};
    int damage_type = 0;  // Damage::PHYSICAL
    std::vector<std::string> level_texts{"", "", ""};

    int max_level() const { return static_cast<int>(costs.size()); }
    // Price of level n (1 = laying it), rounded half away from zero; -1 outside 1..max_level().
    int cost_of_level(int level) const;
    int build_cost() const { return cost_of_level(1); }
    // 0 for an empty list, otherwise the entry at level - 1 clamped into the list.
    static float at(const std::vector<float>& list, int level);

    void load(engine::RecordReader& r);
    // Shows the translated texts to the language's visitor.
    void visit_texts(engine::TextFields& fields);
};

}  // namespace eld
