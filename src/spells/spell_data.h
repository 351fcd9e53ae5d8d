#pragma once
#include <string>

#include "engine/core/math.h"

namespace eld::engine {
class RecordReader;
class TextFields;
}  // namespace eld::engine

namespace eld {

// The definition of one spell, loaded from data/spells: what it costs, how long it cools down, whether
// it is dragged onto the map or tapped, and the strength, length and area its kind reads.
class SpellData {
public:
    enum Kind {
        LIGHTNING = 0,
        METEOR = 1,
        FROST_NOVA = 2,
        REPAIR_RAIN = 3,
        SHOCKWAVE = 4,
        WAR_CRY = 5,
        TIME_WARP = 6,
        STONE_GUARDIAN = 7,
        WRATH = 8,
    };
    static constexpr int KIND_COUNT = 9;

    std::string id;
    Kind kind = LIGHTNING;
    std::string display_name, short_name;
    std::string icon = "✨";
    Color color{0.5f, 0.9f, 1.0f, 1.0f};
    // Shown on the info line while the spell is dragged.
    std::string description;
    float mana = 30.0f;
    // Seconds before it can be cast again.
    float cooldown = 15.0f;
    // Dragged from the bar onto the map; otherwise a tap casts it at once.
    bool targeted = true;
    // The area its kind works on (the circle shown while dragging).
    float radius = 1.5f;
    // Damage, a fraction or a factor, by kind.
    float power = 0.0f;
    // Seconds its effect lasts, by kind (for wrath: the knock-back).
    float duration = 0.0f;
    int damage_type = 1;  // Damage::MAGIC
    // The emergency spell: once per round, free of mana.
    bool once_per_game = false;
    bool unlocked_at_start = false;
    // Kept for a cast sound of its own.
    std::string sound_cast;

    void load(engine::RecordReader& r);
    // Shows the translated texts to the language's visitor.
    void visit_texts(engine::TextFields& fields);
};

}  // namespace eld
