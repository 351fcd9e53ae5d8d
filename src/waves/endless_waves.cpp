/*
 * Builds the waves of an endless round from a region and a wave number. The monsters allowed for
 * the region are filtered out of a fixed list, and a generator seeded from the wave's own numbers
 * draws monsters and portals from them. Nothing is kept between calls, so a single wave can be
 * made again without its predecessors, provided the monster records, the portal count and the
 * order of draws are unchanged.
 */
#include "src/waves/endless_waves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/core/record_reader.h"
#include "engine/core/tuple_hash.h"

namespace eld {

namespace {

// Every monster of the game in bestiary order; the pools keep this order.
constexpr std::array<const char*, 30> BESTIARY_ORDER = {
    "goblin",     "wolf_rider",    "goblin_bomber", "orc",           "harpy",           "shaman",
    "shroomling", "forest_troll",  "skeleton",      "ice_wolf",      "ghost",           "ghost_knight",
    "scorpion",   "mummy",         "sand_digger",   "stone_golem",   "fire_imp",        "lava_golem",
    "drake",      "shadow_runner", "goblin_chief",  "mushroom_king", "bone_colossus",   "scorpion_queen",
    "lava_giant", "grak",          "ogre_king",     "lich",          "sandworm_mother", "pyraxis"};

// They arise from other monsters only.
bool excluded(const std::string& id) { return id == "shroomling_small" || id == "grak_wolf"; }

// An empty range gives 0 without using up a draw; that 0 is no valid index, so callers check for
// an empty pool first.
int pick(engine::Pcg32& rng, size_t size) {
    return size == 0 ? 0 : static_cast<int>(rng.next_u32() % static_cast<uint32_t>(size));
}

}  // namespace

std::vector<std::shared_ptr<EnemyData>> EndlessWaves::_pool(int map, int rank) {
    std::vector<std::shared_ptr<EnemyData>> out;
    for (const char* id : BESTIARY_ORDER) {
        auto data = engine::load_record<EnemyData>(std::string("data/enemies/") + id);
        if (!data || excluded(data->id.empty() ? id : data->id)) continue;
        if (data->rank == rank && data->map <= map) out.push_back(std::move(data));
    }
    return out;
}

std::shared_ptr<WaveSet> EndlessWaves::make_set(int map, int portals) {
    auto set = std::make_shared<WaveSet>();
    set->hp_per_wave = HP_PER_WAVE;
    set->waves.push_back(make_wave(map, 1, 0, portals));
    return set;
}

WaveData EndlessWaves::make_wave(int map, int number, int64_t seed_base, int portals) {
    // Each group draws its monster, then its portal, and the boss comes last. Adding or moving a
    // draw changes what the later ones give, and with it the waves of resumed rounds.
    engine::Pcg32 rng(engine::hash_tuple({map, number, seed_base}));
    portals = std::max(portals, 1);
    number = std::max(number, 1);
    WaveData wave;
    const auto normal = _pool(map, 0);
    const int kinds = std::min(1 + number / 4, 4);
    // Wave 10 has min(1 + 2, 4) = 3 kinds and a count of 6 + 14 = 20, so each group gets 20 / 3 =
    // 6 monsters. Two groups may draw the same monster.
    const int count = 6 + static_cast<int>(std::lround(number * 1.4));
    for (int k = 0; k < kinds && !normal.empty(); ++k) {
        WaveGroup g;
        g.enemy = normal[static_cast<size_t>(pick(rng, normal.size()))];
        g.count = std::max(count / kinds, 2);
        g.interval = g.enemy->speed < 2.0f ? 0.9f : 0.6f;
        g.delay = static_cast<float>(k) * 3.0f;
        g.portal = pick(rng, static_cast<size_t>(portals));
        wave.groups.push_back(std::move(g));
    }
    if (number % 5 == 0) {
        const auto bosses = _pool(map, number % 10 == 0 ? 2 : 1);
        if (!bosses.empty()) {
            WaveGroup g;
            g.enemy = bosses[static_cast<size_t>(pick(rng, bosses.size()))];
            // Integer division: one boss up to wave 29, two from wave 30, three from wave 60.
            g.count = 1 + number / 30;
            g.interval = 6.0f;
            g.delay = 6.0f;
            g.portal = pick(rng, static_cast<size_t>(portals));
            wave.groups.push_back(std::move(g));
        }
    }
    return wave;
}

}  // namespace eld
