#include "src/ui/codex_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "src/enemies/enemy_data.h"
#include "src/progression/progression_text.h"
#include "src/towers/tower_data.h"
#include "src/ui/hud_style.h"

namespace eld {

using namespace engine;

namespace {

constexpr const char* ORDER[] = {
    "goblin",     "wolf_rider",    "goblin_bomber", "orc",           "harpy",           "shaman",
    "shroomling", "forest_troll",  "skeleton",      "ice_wolf",      "ghost",           "ghost_knight",
    "scorpion",   "mummy",         "sand_digger",   "stone_golem",   "fire_imp",        "lava_golem",
    "drake",      "shadow_runner", "goblin_chief",  "mushroom_king", "bone_colossus",   "scorpion_queen",
    "lava_giant", "grak",          "ogre_king",     "lich",          "sandworm_mother", "pyraxis"};

std::string T(const char* source) { return ProgressionText::t(source); }

std::string level_word(float v) {
    if (v <= 0.0f) return T("keine");
    if (v < 0.2f) return T("niedrig");
    if (v < 0.4f) return T("mittel");
    if (v < 0.6f) return T("hoch");
    return T("sehr hoch");
}

// Record paths of one content folder, without the ".json".
std::vector<std::string> record_paths(const std::string& folder) {
    std::vector<std::string> out;
    for (const std::string& f : content().list(folder))
        if (f.size() > 5 && f.compare(f.size() - 5, 5, ".json") == 0)
            out.push_back(folder + "/" + f.substr(0, f.size() - 5));
    return out;
}

}  // namespace

std::vector<std::shared_ptr<const EnemyData>> CodexSource::bestiary_entries() {
    std::vector<std::shared_ptr<const EnemyData>> known, other;
    for (const char* id : ORDER) {
        const std::string path = std::string("data/enemies/") + id;
        if (!content().exists(path + ".json")) continue;
        if (auto e = load_record<EnemyData>(path)) known.push_back(e);
    }
    for (const std::string& path : record_paths("data/enemies")) {
        const std::string id = path.substr(path.rfind('/') + 1);
        if (std::find(std::begin(ORDER), std::end(ORDER), id) != std::end(ORDER)) continue;
        if (auto e = load_record<EnemyData>(path)) other.push_back(e);
    }
    std::stable_sort(other.begin(), other.end(), [](const auto& a, const auto& b) {
        return a->map != b->map ? a->map < b->map : a->rank < b->rank;
    });
    known.insert(known.end(), other.begin(), other.end());
    return known;
}

std::vector<std::string> CodexSource::hints(const EnemyData& d) {
    std::vector<std::string> out;
    if (d.armor >= 0.4f) out.push_back(T("Gepanzert → Magie nutzen"));
    if (d.magic_resist >= 0.4f) out.push_back(T("Magieresistent → Physisch nutzen"));
    if (d.physical_taken < 1.0f) out.push_back(T("Körperlos → Magie nutzen"));
    if (d.flying) out.push_back(T("Fliegt → nur Türme gegen Flieger"));
    if (d.undead) out.push_back(T("Untot → Licht-Türme stark"));
    if (d.immune_fire) out.push_back(T("Immun gegen Feuer"));
    if (d.immune_slow) out.push_back(T("Immun gegen Verlangsamen/Einfrieren"));
    if (d.fire_taken > 1.0f) out.push_back(T("Doppelter Feuerschaden"));
    if (d.tower_attack == EnemyData::ATTACK_MELEE) out.push_back(T("Greift Türme am Weg an"));
    if (d.tower_attack == EnemyData::ATTACK_RANGED) out.push_back(T("Greift Türme aus der Ferne an"));
    if (d.tower_attack == EnemyData::ATTACK_SWOOP) out.push_back(T("Greift Türme im Sturzflug an"));
    return out;
}

std::string CodexSource::stats_text(const EnemyData& d) {
    const std::string rank = d.rank == 1 ? T("Mini-Boss · ") : d.rank == 2 ? T("Boss · ") : "";
    const std::string speed = d.speed < 1.2f ? T("langsam") : d.speed > 2.2f ? T("schnell") : T("mittel");
    return HudStyle::fmt(T("%sab Karte %d · Leben %d · Tempo %s · Rüstung %s · Magieres. %s · Gold %d").c_str(),
                         rank.c_str(), d.map, int(std::lround(d.max_hp)), speed.c_str(), level_word(d.armor).c_str(),
                         level_word(d.magic_resist).c_str(), int(std::lround(d.gold)));
}

std::vector<std::shared_ptr<const TowerData>> CodexSource::recipe_entries() {
    std::vector<std::shared_ptr<const TowerData>> out;
    for (const char* folder : {"data/fusions", "data/towers"})
        for (const std::string& path : record_paths(folder)) {
            auto t = load_record<TowerData>(path);
            if (!t || t->tier == TowerData::BASE || t->recipe.size() < 2) continue;
            const int a = t->recipe[0], b = t->recipe[1];
            if (a < 0 || b < 0 || a >= TowerData::KIND_COUNT || b >= TowerData::KIND_COUNT) continue;
            out.push_back(t);
        }
    return out;
}

std::shared_ptr<const TowerData> CodexSource::recipe_result(int a, int b) {
    std::shared_ptr<const TowerData> found;
    // A later definition of the same pair replaces the earlier one.
    for (const auto& t : recipe_entries())
        if (std::minmax(t->recipe[0], t->recipe[1]) == std::minmax(a, b)) found = t;
    return found;
}

std::string CodexSource::pair_label(int a, int b) {
    const auto [lo, hi] = std::minmax(a, b);
    if (lo < 0 || hi >= TowerData::KIND_COUNT) return {};
    return HudStyle::fmt(T("%s + %s").c_str(), T(TowerData::KIND_NAMES[size_t(lo)]).c_str(),
                         T(TowerData::KIND_NAMES[size_t(hi)]).c_str());
}

}  // namespace eld
