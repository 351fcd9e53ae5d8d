#pragma once
#include <string>

namespace eld::engine {
class RecordReader;
class TextFields;
}  // namespace eld::engine

namespace eld {

// One difficulty of the campaign ("data/difficulty/<id>"): the factors a round applies on top of a
// stage's own numbers.
struct DifficultyData {
    std::string display_name = "Normal";
    // Factor on every monster's hit points.
    double enemy_hp_mult = 1.0;
    // Factor on the stage's start gold.
    double start_gold_mult = 1.0;
    // The citadel's base hit points.
    double citadel_hp = 1000.0;
    // Factor on every monster's speed.
    double enemy_speed_mult = 1.0;
    // Added chance of elite monsters.
    double elite_bonus = 0.0;

    void load(engine::RecordReader& r);
    // Shows the translated texts to the language's visitor.
    void visit_texts(engine::TextFields& fields);
};

}  // namespace eld
