#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/node.h"

namespace eld::engine {
class GpuParticles;
class DirectionalLight;
struct Environment;
}  // namespace eld::engine

namespace eld {

class ShapeKit;

// The sky and sun of a landscape.
struct SkyRecord {
    Color top;      // overhead
    Color horizon;  // at the horizon, and the ground side of it
    Color sun;      // sun light colour
    float energy;   // sun light strength
    float ambient;  // ambient light from the sky
};

// What makes a round's landscape feel alive without touching the game: drifting particles per theme
// (butterflies, fireflies, snowfall, blowing sand, embers and ash ...), birds circling high above the
// map and soft cloud shadows moving across it, and the sky and light of each theme. The amount
// follows the graphics quality, and a change of the setting rebuilds it on the next frame.
class Ambience {
public:
    enum Kind { FLYERS, FALLING, RISING };
    static constexpr int CLOUDS = 4;
    static constexpr float CLOUD_SPEED = 0.6f;
    static constexpr float CLOUD_HEIGHT = 0.12f;
    // Clouds leave the map this far beyond its edge and come back from as far before it.
    static constexpr float CLOUD_WRAP = 8.0f;
    static constexpr Color BIRD_COLOR{0.25f, 0.22f, 0.28f, 1.0f};

    // The theme's sky; the meadow's for an unknown theme.
    static const SkyRecord& sky_for(const std::string& theme);

    Ambience(ShapeKit& kit, engine::Node& parent);
    ~Ambience();
    Ambience(const Ambience&) = delete;
    Ambience& operator=(const Ambience&) = delete;

    // Builds particles, birds and clouds for the map (its world size) and theme at the settings'
    // quality, or at the one given.
    void setup(Vec2 map_size, const std::string& theme);
    void setup(Vec2 map_size, const std::string& theme, int quality);
    // Sky gradient, ambient light, glow and the sun of the theme; glow and shadows only above Low.
    // Both are remembered and set anew when the quality changes; they must outlive the ambience.
    void light(engine::Environment& environment, engine::DirectionalLight& sun);
    // Game seconds: birds circle, clouds drift. Rebuilds first when the quality setting changed.
    void update(float delta);

    int quality() const { return _quality; }
    const std::vector<engine::GpuParticles*>& emitters() const { return _emitters; }
    // Particles alive at once over all emitters.
    int particle_count() const;
    int bird_count() const { return static_cast<int>(_birds.size()); }
    int cloud_count() const { return static_cast<int>(_clouds.size()); }
    const std::vector<engine::Node*>& clouds() const { return _clouds; }
    const std::vector<engine::Node*>& birds() const { return _birds; }
    engine::Node* root() const { return _root; }

private:
    ShapeKit& _kit;
    engine::Node& _parent;
    engine::Node* _root = nullptr;
    Vec2 _size{0.0f};
    std::string _theme;
    int _quality = -1;
    double _time = 0.0;
    // Bird phases and cloud places need no seed: they may differ from run to run.
    engine::Pcg32 _rng;
    std::vector<engine::GpuParticles*> _emitters;
    std::vector<engine::Node*> _birds;
    std::vector<float> _phases;
    // Each bird's two wing hinges, in bird order.
    std::vector<engine::Node*> _wings;
    std::vector<engine::Node*> _clouds;
    engine::MaterialPtr _cloud_material;
    engine::Environment* _environment = nullptr;
    engine::DirectionalLight* _sun = nullptr;

    void _clear();
    void _add_birds(int count);
    void _add_clouds();
    void _place_birds();
};

}  // namespace eld
