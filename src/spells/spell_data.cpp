/*
 * Fills a spell definition from a record, handing each field's present value to the reader as the
 * fallback. Bad values are reported and replaced while loading carries on, so one pass can report
 * several problems.
 */
#include "src/spells/spell_data.h"

#include <cmath>

#include "engine/core/record_reader.h"
#include "engine/core/translation.h"

namespace eld {

namespace {

// A real that must not be negative: reported and replaced by the default.
float non_negative(engine::RecordReader& r, const char* key, float fallback) {
    float v = r.real(key, fallback);
    // NaN would slip through the comparison with 0, so finiteness is tested too.
    if (!std::isfinite(v) || v < 0.0f) {
        r.problem(key, "must be 0 or more");
        return fallback;
    }
    return v;
}

}  // namespace

void SpellData::load(engine::RecordReader& r) {
    id = r.text("id", id);
    // Read as a plain number and cast only once it is in range; otherwise kind keeps its earlier
    // value.
    const int k = r.integer("kind", kind);
    if (k < 0 || k >= KIND_COUNT) {
        r.problem("kind", "must lie between 0 and " + std::to_string(KIND_COUNT - 1));
    } else {
        kind = static_cast<Kind>(k);
    }
    display_name = r.text("display_name", display_name);
    short_name = r.text("short_name", short_name);
    icon = r.text("icon", icon);
    color = r.color("color", color);
    description = r.text("description", description);
    mana = non_negative(r, "mana", mana);
    cooldown = non_negative(r, "cooldown", cooldown);
    targeted = r.boolean("targeted", targeted);
    radius = non_negative(r, "radius", radius);
    power = non_negative(r, "power", power);
    duration = non_negative(r, "duration", duration);
    damage_type = r.integer("damage_type", damage_type);
    if (damage_type < 0 || damage_type > 2) {
        r.problem("damage_type", "must be 0 (physical), 1 (magic) or 2 (mixed)");
        // The bad number has already overwritten the field, so a fixed value is set here.
        damage_type = 1;
    }
    once_per_game = r.boolean("once_per_game", once_per_game);
    unlocked_at_start = r.boolean("unlocked_at_start", unlocked_at_start);
    sound_cast = r.text("sound_cast", sound_cast);
    if (id.empty()) r.problem("id", "is missing");
}

void SpellData::visit_texts(engine::TextFields& fields) {
    // Only texts the player reads are passed on; id, icon and sound_cast are left out.
    fields.text(display_name);
    fields.text(short_name);
    fields.text(description);
}

}  // namespace eld
