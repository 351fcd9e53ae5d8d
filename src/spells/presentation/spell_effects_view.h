#pragma once
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/instanced_group.h"
#include "engine/render/material.h"
#include "engine/render/node.h"

namespace eld {

class ShapeKit;
class StoneGuardian;

// What the spells leave in the world: meteors falling (a glowing rock with a trail), the burning
// craters they leave, flat rings spreading over the ground (frost nova, shockwave, wrath) and the
// stone guardians' figures. Rocks, craters and rings are instances of three groups, so a busy round
// draws them in a few calls; the guardians are figures of their own that read their logic each frame.
class SpellEffectsView {
public:
    static constexpr Color ROCK_COLOR{1.0f, 0.45f, 0.1f, 1.0f};
    static constexpr Color CRATER_COLOR{1.0f, 0.35f, 0.05f, 1.0f};
    static constexpr Color SCORCH_COLOR{0.08f, 0.05f, 0.04f, 0.85f};
    static constexpr Color STONE_COLOR{0.55f, 0.53f, 0.5f, 1.0f};
    static constexpr Color EYE_COLOR{0.35f, 0.7f, 1.0f, 1.0f};
    static constexpr float ROCK_RADIUS = 0.45f;
    // Seconds a ring takes to spread and fade.
    static constexpr float RING_SECONDS = 0.6f;
    // Seconds a guardian takes to rise from a tenth of its height.
    static constexpr float RISE_SECONDS = 0.35f;
    // The golem stands a little taller than a goblin.
    static constexpr float FIGURE_SCALE = 1.3f;

    SpellEffectsView(ShapeKit& kit, engine::Node& parent);
    ~SpellEffectsView();
    SpellEffectsView(const SpellEffectsView&) = delete;
    SpellEffectsView& operator=(const SpellEffectsView&) = delete;

    void meteor_falling(Vec3 from, Vec3 to, float seconds);
    void crater_added(int id, Vec3 at, float radius);
    void crater_removed(int id);
    void ring(Vec3 at, float radius, Color color);
    // The figure reads the guardian until guardian_removed; facing is the way it looks along the ground.
    void guardian_added(const StoneGuardian& guardian, Vec2 facing);
    void guardian_removed(const StoneGuardian& guardian);
    // The height of the ground at a point (hills); the round's effects come at ground level 0.
    std::function<float(Vec2)> ground_height;
    // Moves everything on by the game time that passed.
    void update(float game_dt);

    int meteors() const { return static_cast<int>(_meteors.size()); }
    int craters() const { return static_cast<int>(_craters.size()); }
    int rings() const { return static_cast<int>(_rings.size()); }
    int guardians() const { return static_cast<int>(_figures.size()); }

private:
    struct Meteor {
        Vec3 from, to;
        float seconds, t;
    };
    struct Crater {
        int id;
        Vec3 at;
        float radius, age;
    };
    struct Ring {
        Vec3 at;
        float radius, age;
        Color color;
    };
    struct Figure {
        const StoneGuardian* guardian;
        engine::Node* root;
        float age;
        float sway_phase;
        float yaw;
    };
    ShapeKit& _kit;
    engine::Node* _root = nullptr;
    engine::InstancedGroup* _rocks = nullptr;
    engine::InstancedGroup* _scorch = nullptr;
    engine::InstancedGroup* _embers = nullptr;
    engine::InstancedGroup* _ring_group = nullptr;
    engine::MaterialPtr _stone, _eyes;
    std::vector<Meteor> _meteors;
    std::vector<Crater> _craters;
    std::vector<Ring> _rings;
    std::vector<Figure> _figures;
    float _time = 0.0f;

    void _rebuild_instances();
    // The point lifted onto the ground there.
    Vec3 _on_ground(Vec3 at) const;
};

}  // namespace eld
