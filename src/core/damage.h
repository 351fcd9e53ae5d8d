#pragma once

namespace eld {

// The three damage types and the one formula by which armour and magic resistance reduce a hit.
class Damage {
public:
    enum Type { PHYSICAL = 0, MAGIC = 1, MIXED = 2 };

    // Armour and magic resistance are the fractions held back (0.4 = 40 % less). Any type value
    // other than PHYSICAL or MAGIC counts as MIXED: half through each.
    static float after_resist(float amount, int type, float armor, float magic_resist) {
        switch (type) {
            case PHYSICAL: return amount * (1.0f - armor);
            case MAGIC: return amount * (1.0f - magic_resist);
            default: return amount * 0.5f * (1.0f - armor) + amount * 0.5f * (1.0f - magic_resist);
        }
    }
};

}  // namespace eld
