#pragma once
// Index: AllyEvent (what an ally asks of the round) · Ally: kinds and constants, state, start, one frame.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "src/map/path_line.h"

namespace eld {

class EnemyLogic;
class TowerLogic;

// What an ally needs the round for: typed damage to a monster, and a zombie's collapse.
struct AllyEvent {
    enum Kind {
        // Physical damage of amount to the monster (a boulder rolling over it, a zombie's blow).
        HIT,
        // A zombie fell apart at pos: a small green explosion.
        COLLAPSE,
    };
    Kind kind = HIT;
    EnemyLogic* monster = nullptr;
    float amount = 0.0f;
    Vec2 pos{0.0f};
};

// A figure fighting on the player's side: a master tower's phoenix or boulder, which runs from the
// citadel back along a route toward the portal and strikes every monster it meets once, or a zombie
// risen from a poisoned monster, which shambles back and strikes one monster a second until its life
// runs out. The round owns allies in a pool; start() makes a pooled one new without allocating.
class Ally {
public:
    enum Kind { PHOENIX = 0, BOULDER = 1, ZOMBIE = 2 };
    static constexpr const char* KIND_NAMES[] = {"phoenix", "boulder", "zombie"};

    // Cells per second back toward the portal.
    static constexpr float PHOENIX_SPEED = 3.0f, BOULDER_SPEED = 4.0f, ZOMBIE_SPEED = 0.8f;
    // Phoenix and boulder start this far before the route's end, at the citadel.
    static constexpr float START_BEFORE_END = 0.5f;
    // Reach of a phoenix or boulder, and of a zombie's blow.
    static constexpr float REACH = 1.0f, ZOMBIE_REACH = 0.7f;
    static constexpr float BURN_TIME = 4.0f;
    static constexpr float PUSH = 1.0f, BOSS_PUSH = 0.3f;
    static constexpr float ZOMBIE_LIFE = 6.0f;
    // A zombie strikes at most once per this many seconds, stunning its victim briefly.
    static constexpr float ZOMBIE_PAUSE = 1.0f, ZOMBIE_STUN = 0.3f;

    Kind kind = PHOENIX;
    // The owner, whose effect power the ally strikes with; kept so that a zombie goes on with its
    // tower's values after the tower left the round.
    std::shared_ptr<TowerLogic> tower;
    std::shared_ptr<const PathLine> path;
    // Distance along path.
    float dist = 0.0f;
    // Where it started, for its bar: a phoenix or boulder wears down as it nears the portal.
    float start_dist = 0.0f;
    // Zombies: seconds of life left and seconds until the next blow.
    float life = 0.0f;
    float cd = 0.0f;
    // Monsters a phoenix or boulder has struck already (each is struck once).
    std::vector<const EnemyLogic*> hit;

    Ally();
    // Makes this ally new: a phoenix or boulder at the citadel end of route, or a zombie at the
    // distance on the dead monster's route. Keeps the hit list's room.
    void start(Kind what, std::shared_ptr<TowerLogic> owner, std::shared_ptr<const PathLine> route, float at);

    // One frame. where holds each monster's position, in alive's order; a monster thrown back gets
    // its new one. tower_in_round: whether the owner is still in the round's tower list (a phoenix or
    // boulder goes with its tower). Events for the round are appended to out. False once it is gone.
    bool update(float delta, std::span<EnemyLogic* const> alive, std::span<Vec2> where, bool tower_in_round,
                std::vector<AllyEvent>& out);

    Vec2 position() const;
    // 0..1 for its bar: a zombie's life left, a phoenix's or boulder's way left to the portal.
    float health() const;
    bool is_gone() const { return _gone; }
    // A monster that died is dropped from the hit list (its place may hold a new monster later).
    void forget(const EnemyLogic* monster);

private:
    bool _gone = false;

    bool _update_zombie(float delta, std::span<EnemyLogic* const> alive, std::span<const Vec2> where,
                        std::vector<AllyEvent>& out);
};

}  // namespace eld
