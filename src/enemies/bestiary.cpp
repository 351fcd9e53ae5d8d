/*
 * Turns a monster's definition into short display texts. level_word and speed_word sort plain
 * numbers into German source words, which stats_text translates and fills into its one-line
 * profile, while hints checks the same fields one by one and translates each line it adds. The
 * definition is only read, so the texts can be built at any time.
 */
#include "src/enemies/bestiary.h"

#include <cmath>

#include "engine/core/record_reader.h"
#include "engine/core/translation.h"
#include "src/enemies/enemy_data.h"

namespace eld {

std::vector<std::string> Bestiary::ids() { return {IDS.begin(), IDS.end()}; }

std::shared_ptr<EnemyData> Bestiary::data(const std::string& id) {
    return engine::load_record<EnemyData>("data/enemies/" + id);
}

const char* Bestiary::level_word(float v) {
    // Each bound belongs to the higher word: 0.2 is already "mittel", 0.4 "hoch" and 0.6 "sehr
    // hoch".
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
    // The screens join the hints into one text, so each is shown in the active language here.
    std::vector<std::string> out;
    const auto add = [&out](const char* hint) { out.push_back(engine::Translation::t(hint)); };
    // The same 0.4 at which level_word starts to say "hoch", so hint and profile agree.
    if (d.armor >= 0.4f) add("Gepanzert → Magie nutzen");
    if (d.magic_resist >= 0.4f) add("Magieresistent → Physisch nutzen");
    if (d.physical_taken < 1.0f) add("Körperlos → Magie nutzen");
    if (d.flying) add("Fliegt → nur Türme gegen Flieger");
    if (d.undead) add("Untot → Licht-Türme stark");
    if (d.immune_fire) add("Immun gegen Feuer");
    if (d.immune_slow) add("Immun gegen Verlangsamen/Einfrieren");
    if (d.fire_taken > 1.0f) add("Doppelter Feuerschaden");
    switch (d.tower_attack) {
        case EnemyData::ATTACK_MELEE:
            add("Greift Türme am Weg an");
            break;
        case EnemyData::ATTACK_RANGED:
            add("Greift Türme aus der Ferne an");
            break;
        case EnemyData::ATTACK_SWOOP:
            add("Greift Türme im Sturzflug an");
            break;
        default:
            break;
    }
    return out;
}

std::string Bestiary::stats_text(const EnemyData& d) {
    using engine::Translation;
    const char* rank = d.rank == 1 ? "Mini-Boss · " : d.rank >= 2 ? "Boss · " : "";
    // The seven arguments must keep the order of the placeholders; numbers too are passed as
    // strings, rounded first, so 12.5 gold reads 13.
    return Translation::fill("%sab Karte %d · Leben %s · Tempo %s · Rüstung %s · Magieres. %s · Gold %d",
                             {d.rank >= 1 ? Translation::t(rank) : std::string(), std::to_string(d.map),
                              Translation::number(std::lround(d.max_hp)), Translation::t(speed_word(d.speed)),
                              Translation::t(level_word(d.armor)), Translation::t(level_word(d.magic_resist)),
                              std::to_string(std::lround(d.gold))});
}

}  // namespace eld
