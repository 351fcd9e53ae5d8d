#pragma once
#include <string>
#include <vector>

namespace eld {

namespace engine {
class RecordReader;
class TextFields;
}  // namespace engine

// The citadel's definition, loaded from "data/citadel/citadel": per-level tables (entry 0 for
// level 1) of its crystal bolts, hit points, armour, shield and crystal rain. A default-made record
// holds the built-in values used when no file is given.
class CitadelData {
public:
    // Gold to reach each level (level 1 costs 0); the length is the number of levels.
    std::vector<float> costs{0, 150, 300, 500, 800};
    // Damage of one crystal bolt (magic) at level 1.
    float base_damage = 12.0f;
    // Bolts per second.
    float fire_rate = 1.0f;
    std::vector<float> damage_mult{1.0f, 1.5f, 1.5f, 1.5f, 1.5f};
    // Reach measured from the wall (the citadel's radius is added).
    std::vector<float> attack_range{5.0f, 5.0f, 6.25f, 6.25f, 6.25f};
    // Factor on the base hit points, which come from the difficulty.
    std::vector<float> max_hp_mult{1.0f, 1.25f, 1.25f, 1.5f, 1.5f};
    // Monsters struck per volley.
    std::vector<int> targets{1, 1, 1, 2, 2};
    // Fraction of each blow held back.
    std::vector<float> armor{0.0f, 0.0f, 0.0f, 0.2f, 0.2f};
    std::vector<float> mana_regen_mult{1.0f, 1.0f, 1.25f, 1.25f, 1.25f};
    // Crystal shield at each level (0 = none).
    std::vector<float> shield{0.0f, 0.0f, 0.0f, 0.0f, 150.0f};
    // Seconds until an incomplete shield is refilled.
    float shield_interval = 30.0f;
    // Power bar filling per volley (1.0 = full).
    float power_per_shot = 0.06f;
    // Damage of the crystal rain to every monster in reach.
    float rain_damage = 30.0f;
    // How often the crystal rain strikes.
    std::vector<int> rain_hits{1, 1, 1, 1, 2};
    // What each level brings, for the menu (entry i describes level i + 1).
    std::vector<std::string> level_texts{
        "Kristallblitz, 1 Ziel",
        "+50 % Schaden, +25 % max. Leben",
        "+25 % Reichweite, +25 % Mana",
        "2 Ziele, +25 % max. Leben, Rüstung −20 % Schaden",
        "Kristallschild alle 30 s, doppelter Kristallregen",
    };

    int max_level() const { return static_cast<int>(costs.size()); }
    // The entry for a level (1-based) of a per-level list: a level past the end reads the last
    // entry; an empty list means the property is absent and gives `absent`.
    static float at_level(const std::vector<float>& list, int level, float absent);
    static int at_level(const std::vector<int>& list, int level, int absent);
    // The menu text of a level; empty when there is none.
    const std::string& level_text(int level) const;

    void load(engine::RecordReader& r);
    // Shows the translated texts to the language's visitor.
    void visit_texts(engine::TextFields& fields);
};

}  // namespace eld
