#pragma once
// Index: constants · hit (one normal shot) · shared steps (per-victim step, chain, selection around a
// point, tower-versus-monster factor, beam ramp, suction, impact step) · super shots, periodic effects,
// contagion and the aura pass (tower_attack_super.cpp).
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "src/towers/hit_result.h"

namespace eld {

class EnemyLogic;
class TowerLogic;

// What a tower's normal shot does when it strikes: victims, damage, status effects and effects at the
// point of impact. It writes monsters' status fields and the tower's shot counters directly; damage,
// kills, zones and heals go out in a caller-owned HitResult for the round to apply. Holds no state
// beyond a reused victim list, so that a shot allocates nothing once the lists have grown.
class TowerAttack {
public:
    // Farthest jump of a chain lightning, and the damage factor per jump.
    static constexpr float CHAIN_RANGE = 1.9f;
    static constexpr float CHAIN_FALLOFF = 0.8f;
    // Reach of tower auras; also the base of the lifedrain radius.
    static constexpr float AURA_RANGE = 2.3f;
    // Seconds a flyer hit by knock-back stays on the ground.
    static constexpr float WIND_GROUND = 1.5f;
    // Seconds of armour shred from the armor_shred list.
    static constexpr float SHRED_TIME = 4.0f;
    // Extra damage per stack of an overcharged beam, and its stack limit.
    static constexpr float BEAM_RAMP = 0.3f;
    static constexpr int BEAM_MAX_STACKS = 8;
    static constexpr int INFERNO_MAX_STACKS = 15;
    static constexpr float FUSION_SUPER_RADIUS = 2.2f;
    static constexpr float FUSION_SUPER_MULT = 2.5f;
    // Monsters of at least this definition speed count as fast.
    static constexpr float FAST_SPEED = 2.4f;
    static constexpr float CONTAGION_RANGE = 0.8f;
    // A chain never strikes more monsters than this, even through a swamp.
    static constexpr int CHAIN_MAX_STRUCK = 40;
    // Half width of a piercing line, and how far past the tower's range it reaches.
    static constexpr float PIERCE_WIDTH = 0.45f;
    static constexpr float PIERCE_EXTRA = 1.0f;

    // One normal shot striking: target may be null or dead (a splash or lobbed shot still lands).
    // centre is the landing point for lobbed shots, the target's position otherwise. enemies is the
    // round's monster list in spawn order. record is cleared first and keeps its capacity.
    static void hit(TowerLogic& tower, EnemyLogic* target, Vec2 centre, std::span<EnemyLogic* const> enemies,
                    HitResult& record);

    // The per-victim step: amount after the tower-versus-monster factor and the effect rules, one hit
    // entry, the definition's status effects and the effect rules after the hit.
    static void on_hit(TowerLogic& tower, EnemyLogic& monster, float damage, HitResult& record);
    // A chain lightning from first with the given number of jumps, appended to record.
    static void chain(TowerLogic& tower, EnemyLogic* first, int jumps, float damage,
                      std::span<EnemyLogic* const> enemies, HitResult& record);
    // Living, targetable monsters within radius (inclusive), flyers only if allowed, in list order.
    static void around(Vec2 centre, float radius, bool flyers, std::span<EnemyLogic* const> enemies,
                       std::vector<EnemyLogic*>& out);
    // The tower's undead factor and fire immunity against this monster.
    static float versus(const TowerLogic& tower, const EnemyLogic& monster);
    // Damage factor of a beam on this target; updates the tower's beam target and stacks.
    static float beam_ramp(TowerLogic& tower, EnemyLogic* target, std::span<EnemyLogic* const> enemies);
    // Monsters on the line from the tower through the target (flyers included).
    static void piercing_line(const TowerLogic& tower, const EnemyLogic& target, std::span<EnemyLogic* const> enemies,
                              std::vector<EnemyLogic*>& out);
    // Pulls walkers near the centre along their own routes toward it.
    static void suction(const TowerLogic& tower, Vec2 centre, std::span<EnemyLogic* const> enemies);
    // Effects at the point of impact, once per shot after all victims.
    static void impact(TowerLogic& tower, EnemyLogic* target, Vec2 centre, float damage,
                       std::span<EnemyLogic* const> enemies, HitResult& record);

    // --- super shots, periodic effects, contagion and auras (tower_attack_super.cpp)
    // Radius and strength of a light tower's holy aura reach.
    static constexpr float HOLY_RANGE = AURA_RANGE * 1.5f;
    static constexpr float HOLY_TIME = 6.0f;
    static constexpr float CONTAGION_FACTOR = 0.8f;
    static constexpr float CONTAGION_TIME = 2.0f;
    static constexpr float CONTAGION_PASS_ON = 1.5f;

    // The full power bar's release: the base kind's own super shot, or for fusion and master towers a
    // reinforced blow of their own effect around the target (with their periodic effect, when they
    // have one). towers are all towers of the round. record is cleared first.
    static void super_shot(TowerLogic& tower, EnemyLogic* target, std::span<EnemyLogic* const> enemies,
                           std::span<TowerLogic* const> towers, HitResult& record);
    // The periodic effect of a fusion or master tower, appended to record (which is not cleared).
    static void periodic(TowerLogic& tower, std::span<EnemyLogic* const> enemies, HitResult& record);
    // Burn and poison pass from every contagious monster to its living neighbours.
    static void spread_contagion(std::span<EnemyLogic* const> enemies);
    // Sets every tower's aura values (damage factor, tailwind, steam, frost blessing, fire shield)
    // from scratch from the towers around it.
    static void apply_auras(std::span<TowerLogic* const> towers);
    // How far the tower's aura or lasting effect reaches at its level (0 for none): the ring its
    // view draws on the ground.
    static float aura_reach(const TowerLogic& tower);

private:
    static void _scaled_stun(EnemyLogic& monster, float p);
    static void _freeze_scaled(EnemyLogic& monster, float p);
};

}  // namespace eld
