/*
 * Reads one difficulty's factors from a record and replaces values a round could not use. Each bad
 * value is reported and falls back to the struct's own default, so loading goes on.
 */
#include "src/core/difficulty_data.h"

#include "engine/core/record_reader.h"
#include "engine/core/translation.h"

namespace eld {

void DifficultyData::load(engine::RecordReader& r) {
    display_name = r.text("display_name", display_name);
    enemy_hp_mult = r.number("enemy_hp_mult", enemy_hp_mult);
    start_gold_mult = r.number("start_gold_mult", start_gold_mult);
    citadel_hp = r.number("citadel_hp", citadel_hp);
    enemy_speed_mult = r.number("enemy_speed_mult", enemy_speed_mult);
    elite_bonus = r.number("elite_bonus", elite_bonus);
    // Factors below zero would heal monsters or stop them; keep a broken file playable.
    if (enemy_hp_mult <= 0.0) {
        r.problem("enemy_hp_mult", "must be above 0");
        enemy_hp_mult = 1.0;
    }
    // Zero is allowed here, unlike for the hit point and speed factors: the round then starts
    // without the stage's gold.
    if (start_gold_mult < 0.0) {
        r.problem("start_gold_mult", "must not be negative");
        start_gold_mult = 1.0;
    }
    if (citadel_hp <= 0.0) {
        r.problem("citadel_hp", "must be above 0");
        citadel_hp = 1000.0;
    }
    if (enemy_speed_mult <= 0.0) {
        r.problem("enemy_speed_mult", "must be above 0");
        enemy_speed_mult = 1.0;
    }
    // Both ends are valid. A bad bonus is not clamped to the nearest end: 1.5 becomes 0, not 1.
    if (elite_bonus < 0.0 || elite_bonus > 1.0) {
        r.problem("elite_bonus", "must lie in 0 to 1");
        elite_bonus = 0.0;
    }
}

void DifficultyData::visit_texts(engine::TextFields& fields) { fields.text(display_name); }

}  // namespace eld
