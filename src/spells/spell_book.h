#pragma once
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "src/spells/spell_data.h"

namespace eld {

class EnemyLogic;

// The player's mana and the spells' cooldowns for one round: whether a spell can be cast now and why
// not, the charge of a cast, and the target searches the spells use. Spells are known by their
// definition object (always the base definition, never a research-boosted copy).
class SpellBook {
public:
    static constexpr float MAX_MANA = 100.0f;
    static constexpr float START_MANA = 50.0f;
    static constexpr float REGEN_PER_SECOND = 1.0f;

    explicit SpellBook(std::vector<std::shared_ptr<const SpellData>> spells = {});

    float mana = START_MANA;
    // The spells of this round, in spell-bar order.
    std::vector<std::shared_ptr<const SpellData>> spells;
    // Factor on every cooldown (research makes them shorter).
    float cooldown_mult = 1.0f;

    // Mana grows by regen per second up to MAX_MANA; cooldowns run down.
    void update(float delta, float regen = 1.0f);
    // Clamped to 0..MAX_MANA.
    void add_mana(float amount);

    float cooldown_left(const SpellData& spell) const;
    // 1 just cast, 0 ready.
    float cooldown_ratio(const SpellData& spell) const;
    bool is_used(const SpellData& spell) const;
    bool can_cast(const SpellData& spell) const;
    // Why it cannot be cast now (German), or the empty text.
    std::string reason(const SpellData& spell) const;
    // Pays mana (or uses up the emergency spell) and starts the cooldown; false when it cannot be cast.
    bool cast(const SpellData& spell);
    // Puts a cooldown back as saved; 0 or less clears it.
    void set_cooldown(const SpellData& spell, float seconds);

    // Every living monster within the radius (inclusive), targetable or not. out is cleared first.
    static void enemies_in(std::span<EnemyLogic* const> enemies, Vec2 centre, float radius,
                           std::vector<EnemyLogic*>& out);
    // The living monster nearest the centre within the radius; on a tie the later one; null for none.
    static EnemyLogic* closest_enemy(std::span<EnemyLogic* const> enemies, Vec2 centre, float radius);
    // Every living monster striking the citadel or within its radius + margin of its centre.
    static void at_citadel(std::span<EnemyLogic* const> enemies, Vec2 citadel_centre, float citadel_radius,
                           float margin, std::vector<EnemyLogic*>& out);

private:
    // Remaining seconds per spell; a spell without an entry is ready.
    std::vector<std::pair<const SpellData*, float>> _cooldowns;
    // Emergency spells cast this round.
    std::vector<const SpellData*> _used;
};

}  // namespace eld
