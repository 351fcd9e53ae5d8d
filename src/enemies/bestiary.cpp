#include "src/enemies/bestiary.h"

#include <cmath>
#include <cstdio>

#include "engine/core/record_reader.h"
#include "src/enemies/enemy_data.h"

namespace eld {

std::vector<std::string> Bestiary::ids() { return {IDS.begin(), IDS.end()}; }

std::shared_ptr<EnemyData> Bestiary::data(const std::string& id) {
    return engine::load_record<EnemyData>("data/enemies/" + id);
}

const char* Bestiary::level_word(float v) {
    if (v <= 0.0f) return "keine";
    if (v < 0.2f) return "niedrig";
    if (v < 0.4f) return "mittel";
    if (v < 0.6f) return "hoch";
    return "sehr hoch";
}

const char* Bestiary::speed_word(float speed) {
    if (speed < 1.2f) return "langsam";
    if (speed > 2.2f) return "schnell";
    return "mittel";
}

std::vector<std::string> Bestiary::hints(const EnemyData& d) {
    std::vector<std::string> out;
    if (d.armor >= 0.4f) out.emplace_back("Gepanzert → Magie nutzen");
    if (d.magic_resist >= 0.4f) out.emplace_back("Magieresistent → Physisch nutzen");
    if (d.physical_taken < 1.0f) out.emplace_back("Körperlos → Magie nutzen");
    if (d.flying) out.emplace_back("Fliegt → nur Türme gegen Flieger");
    if (d.undead) out.emplace_back("Untot → Licht-Türme stark");
    if (d.immune_fire) out.emplace_back("Immun gegen Feuer");
    if (d.immune_slow) out.emplace_back("Immun gegen Verlangsamen/Einfrieren");
    if (d.fire_taken > 1.0f) out.emplace_back("Doppelter Feuerschaden");
    switch (d.tower_attack) {
        case EnemyData::ATTACK_MELEE:
            out.emplace_back("Greift Türme am Weg an");
            break;
        case EnemyData::ATTACK_RANGED:
            out.emplace_back("Greift Türme aus der Ferne an");
            break;
        case EnemyData::ATTACK_SWOOP:
            out.emplace_back("Greift Türme im Sturzflug an");
            break;
        default:
            break;
    }
    return out;
}

std::string Bestiary::stats_text(const EnemyData& d) {
    const char* rank = d.rank == 1 ? "Mini-Boss · " : d.rank >= 2 ? "Boss · " : "";
    char text[320];
    std::snprintf(text, sizeof text, "%sab Karte %d · Leben %d · Tempo %s · Rüstung %s · Magieres. %s · Gold %d", rank,
                  d.map, static_cast<int>(std::lround(d.max_hp)), speed_word(d.speed), level_word(d.armor),
                  level_word(d.magic_resist), static_cast<int>(std::lround(d.gold)));
    return text;
}

}  // namespace eld
