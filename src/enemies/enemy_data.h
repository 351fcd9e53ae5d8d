#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace eld {
namespace engine {
class RecordReader;
class TextFields;
}  // namespace engine

// The definition of one monster type, loaded from data/enemies/<id>. Balancing lives in the files;
// these defaults only fill fields a file leaves out.
class EnemyData {
public:
    // Attack styles against towers (field tower_attack).
    enum TowerAttack { ATTACK_NONE = 0, ATTACK_MELEE = 1, ATTACK_RANGED = 2, ATTACK_SWOOP = 3 };

    // Monster id, also the file name; taken from the file name when the file does not say.
    std::string id;
    // The content path it was loaded from ("data/enemies/goblin"); empty for one made in code.
    std::string path;
    std::string display_name = "";
    // Hit points at wave 1 on Normal.
    float max_hp = 30.0f;
    // Cells per second.
    float speed = 1.6f;
    // Fraction of physical damage held back, 0..1.
    float armor = 0.0f;
    // Fraction of magic damage held back, 0..1.
    float magic_resist = 0.0f;
    // Base gold on death; the economy turns it into the reward.
    float gold = 1.0f;
    // Damage of one blow against the citadel.
    float citadel_damage = 1.0f;
    // Seconds from one blow at the citadel to the next; always above 0.
    float attack_interval = 1.0f;
    // Distance from the citadel wall at which it stops (melee 0.5).
    float attack_range = 0.5f;
    bool flying = false;
    // Golems and bosses: bear traps hold it briefly, springs and wind push it half as far.
    bool heavy = false;
    bool undead = false;
    // Immune to slowing and freezing.
    bool immune_slow = false;
    // Immune to burning and fire runes.
    bool immune_fire = false;
    float model_scale = 1.0f;
    Color body_color{0.25f, 0.45f, 0.15f, 1.0f};
    // Figure model id for the view.
    std::string model = "goblin";
    // 0 normal, 1 mini-boss, 2 boss.
    int rank = 0;
    // Symbol in the wave preview.
    std::string icon = "👺";
    // Hint shown at the first encounter.
    std::string tip = "";
    // First region in which the monster is met (bestiary).
    int map = 1;
    std::string description = "";
    // One of TowerAttack.
    int tower_attack = ATTACK_NONE;
    // Damage of one attack on a tower; 0 means 8 x citadel_damage.
    float tower_damage = 0.0f;
    // Reach of ranged and swoop attacks on towers.
    float tower_range = 3.0f;
    // Seconds between attacks on towers (it walks on meanwhile).
    float tower_interval = 4.0f;
    // Ability id ("sprint", "shield", "summon" ...); empty for none.
    std::string ability;
    // Strength of the ability; its meaning depends on the ability.
    float ability_power = 0.0f;
    // Seconds from one use of the ability to the next.
    float ability_period = 5.0f;
    // Monster summoned, or released on death; none by default.
    std::shared_ptr<EnemyData> spawn;
    int spawn_count = 0;
    // Fraction of physical damage that arrives (ghosts take less).
    float physical_taken = 1.0f;
    // Factor on burn damage.
    float fire_taken = 1.0f;
    // Flying height of the figure.
    float fly_height = 1.5f;

    // Reads the fields onto the defaults; out-of-range values are reported and clamped.
    void load(engine::RecordReader& r);
    // Shows the translated texts to the language's visitor.
    void visit_texts(engine::TextFields& fields);

    bool is_boss() const { return rank >= 1; }
    // Whether an ability id is one the game knows.
    static bool known_ability(const std::string& ability);
};

}  // namespace eld
