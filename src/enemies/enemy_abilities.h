#pragma once
// Index: AbilityTower (a tower as the monsters see it) · AbilityEvent (what the round carries out)
// · EnemyAbilities: constants, tower attacks, the per-frame rule.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eld {

class EnemyData;
class EnemyLogic;
class PathLine;

// A tower as monster abilities see it. The round fills one per tower each frame (in build order) and
// keeps `standing` current when a tower falls during the step; the rules never touch the tower itself
// but ask the round to, through events naming its index.
struct AbilityTower {
    Vec2 pos{0.0f};
    bool standing = true;
    // Hidden in steam: no monster attacks it (the rain of fire still finds it).
    bool shrouded = false;
    // Holds light in its recipe: stealthed monsters near it are revealed.
    bool light = false;
    // Draws melee attackers first.
    bool fortress = false;
};

// One thing a monster's ability or attack asks of the round.
struct AbilityEvent {
    enum Kind {
        SPAWN,        // data x count near distance on path, minions of summoner when set
        TOWER_HIT,    // damage to tower from `from` in style
        HEAL,         // effect at pos
        BURROW,       // effect at pos
        SURFACE,      // effect at pos
        STOMP,        // effect at pos
        LAVA,         // effect at pos
        EAT_TRAPS,    // traps within radius of pos are eaten
        SANDSTORM,    // the round's own sandstorm for time seconds
        BANNER,       // text
        TOWER_CURSE,  // tower shoots slower for at least time seconds
        TOWER_STUN,   // tower stunned for at least time seconds
        TOWER_STING,  // tower poisoned: time seconds at damage per second
        TOWER_DRAIN,  // damage straight off the tower (no hit effect); it may fall
        KIND_COUNT
    };
    enum Style { MELEE, RANGED, SWOOP, FIRE, STOMP_HIT, LAVA_HIT, STYLE_COUNT };

    Kind kind = BANNER;
    std::shared_ptr<const EnemyData> data;
    int count = 0;
    float distance = 0.0f;
    EnemyLogic* summoner = nullptr;
    std::shared_ptr<const PathLine> path;
    // Index into the towers given to update; -1 for none.
    int tower = -1;
    float damage = 0.0f;
    Vec2 from{0.0f};
    Style style = MELEE;
    Vec2 pos{0.0f};
    float radius = 0.0f;
    float time = 0.0f;
    std::string text;

    static const char* kind_name(Kind kind);
    // "melee", "ranged", "swoop", "fire", "stomp", "lava".
    static const std::string& style_name(Style style);
};

// What monsters do besides walking and striking the citadel: their abilities and their attacks on
// towers. Stateless; it changes the monster (and its neighbours when healing) and reports the rest.
class EnemyAbilities {
public:
    using Towers = std::span<const AbilityTower>;
    using Monsters = std::span<EnemyLogic* const>;

    // Melee monsters reach towers this close (right beside the route).
    static constexpr float MELEE_REACH = 1.35f;
    // Seconds a monster stands still after attacking a tower.
    static constexpr float ATTACK_PAUSE = 0.8f;
    // Towers holding light reveal stealthed monsters this close.
    static constexpr float REVEAL_RANGE = 3.2f;
    // Where the grak's wolf comes from when the rider is thrown off.
    static constexpr const char* GRAK_WOLF = "data/enemies/grak_wolf";

    // One frame of the monster, after every monster has moved; others are the round's living
    // monsters (itself included). Events are appended to out, which is not cleared: with room
    // reserved, a frame allocates nothing (banners aside).
    static void update(EnemyLogic& monster, float delta, Monsters others, Towers towers,
                       std::vector<AbilityEvent>& out);
    // The same, as a fresh list (tests and tools).
    static std::vector<AbilityEvent> update(EnemyLogic& monster, float delta, Monsters others, Towers towers);

    // 0 none, 1 melee, 2 ranged, 3 swoop; an elite breaker without an attack of its own goes melee.
    static int attack_mode(const EnemyLogic& monster);
    static float tower_damage(const EnemyLogic& monster);
    // Index of the tower it would attack now, or -1.
    static int pick_tower(const EnemyLogic& monster, Towers towers);

private:
    static void _attack_towers(EnemyLogic& monster, Towers towers, std::vector<AbilityEvent>& out);
    static void _ability(EnemyLogic& monster, float delta, Monsters others, Towers towers,
                         std::vector<AbilityEvent>& out);
};

}  // namespace eld
