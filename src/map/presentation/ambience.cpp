/*
 * Decorates a map with drifting particles, circling birds, moving cloud quads and a themed sky and
 * sun, all looked up by theme name in two tables. setup() drops the old node tree, makes a new
 * root under the parent and hangs everything on it, so the pointer lists refer to nodes below that
 * root and are emptied with it. light() works from the theme and quality that setup() stored, so
 * it belongs after it. update() rebuilds when the quality setting has moved, then advances the
 * clock from which the birds' poses are computed and shifts the clouds.
 */
#include "src/map/presentation/ambience.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "engine/core/clock.h"
#include "engine/render/directional_light.h"
#include "engine/render/environment.h"
#include "engine/render/gpu_particles.h"
#include "engine/render/mesh_node.h"
#include "engine/render/texture.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/progression/settings.h"

namespace eld {

using namespace engine;

namespace {

constexpr float PI = 3.14159265f;

Color rgb(float r, float g, float b, float a = 1.0f) { return Color(r, g, b, a); }

// One particle layer of a theme; for flyers `level` is their height, for falling ones the top of
// the fall; velocity only for falling ones.
struct Layer {
    Ambience::Kind kind;
    int base;
    Color from, to;
    float level;
    float size;
    Vec3 velocity;
    bool glowing;
};

// What one theme holds: its particle layers and its number of birds. Both are base amounts that
// setup() scales by the particle multiplier of the quality.
struct ThemeLife {
    std::vector<Layer> layers;
    int birds = 0;
};

Layer flyers(int base, Color from, Color to, float height, float size, bool glowing) {
    return {Ambience::FLYERS, base, from, to, height, size, Vec3(0.0f), glowing};
}
Layer falling(int base, Color c, float size, Vec3 velocity, float top) {
    return {Ambience::FALLING, base, c, c, top, size, velocity, false};
}
Layer rising(int base, Color c, float size) { return {Ambience::RISING, base, c, c, 0.0f, size, Vec3(0.0f), false}; }

// Built once, on first use. A theme name without an entry gets no particles and no birds, but
// setup() still gives it clouds.
const std::map<std::string, ThemeLife>& lives() {
    static const std::map<std::string, ThemeLife> t = {
        {"meadow", {{flyers(24, rgb(1.0f, 0.85f, 0.3f), rgb(1.0f, 0.55f, 0.8f), 0.9f, 0.12f, false)}, 5}},
        {"forest", {{flyers(60, rgb(0.75f, 1.0f, 0.45f), rgb(0.5f, 1.0f, 0.8f), 1.2f, 0.06f, true)}, 2}},
        {"snow", {{falling(260, rgb(1.0f, 1.0f, 1.0f), 0.07f, Vec3(0.3f, -1.2f, 0.1f), 7.0f)}, 0}},
        {"desert", {{falling(140, rgb(0.95f, 0.82f, 0.55f, 0.7f), 0.05f, Vec3(2.5f, -0.1f, 0.6f), 1.5f)}, 2}},
        {"volcano",
         {{rising(160, rgb(1.0f, 0.45f, 0.1f), 0.06f),
           falling(120, rgb(0.35f, 0.32f, 0.32f, 0.8f), 0.06f, Vec3(0.4f, -0.6f, 0.2f), 6.0f)},
          0}},
        {"swamp", {{flyers(50, rgb(0.7f, 1.0f, 0.4f), rgb(0.4f, 0.9f, 0.6f), 1.0f, 0.06f, true)}, 0}},
        {"coast", {{falling(90, rgb(1.0f, 1.0f, 1.0f, 0.8f), 0.05f, Vec3(1.2f, -0.8f, 0.2f), 6.0f)}, 6}},
        {"sky", {{flyers(30, rgb(1.0f, 0.9f, 0.95f), rgb(0.8f, 0.9f, 1.0f), 1.0f, 0.1f, false)}, 6}},
        {"shadow", {{rising(120, rgb(0.65f, 0.4f, 1.0f), 0.05f)}, 0}},
        {"celestial",
         {{rising(100, rgb(1.0f, 0.9f, 0.5f), 0.05f),
           flyers(20, rgb(1.0f, 0.95f, 0.6f), rgb(0.8f, 0.85f, 1.0f), 1.0f, 0.08f, true)},
          0}},
    };
    return t;
}

// Rows are filled by position in the order of SkyRecord: top, horizon, sun colour, energy,
// ambient. The meadow row has to stay, because sky_for() fetches it with at(), which throws for a
// missing key.
const std::map<std::string, SkyRecord>& skies() {
    static const std::map<std::string, SkyRecord> t = {
        {"meadow", {rgb(0.22f, 0.47f, 0.88f), rgb(0.74f, 0.86f, 0.97f), rgb(1.0f, 0.96f, 0.88f), 1.1f, 0.55f}},
        {"forest", {rgb(0.3f, 0.45f, 0.62f), rgb(0.62f, 0.7f, 0.62f), rgb(0.9f, 1.0f, 0.88f), 0.95f, 0.6f}},
        {"snow", {rgb(0.5f, 0.7f, 0.92f), rgb(0.95f, 0.97f, 1.0f), rgb(0.92f, 0.96f, 1.0f), 1.15f, 0.6f}},
        {"desert", {rgb(0.25f, 0.5f, 0.85f), rgb(0.95f, 0.82f, 0.6f), rgb(1.0f, 0.9f, 0.65f), 1.25f, 0.55f}},
        {"volcano", {rgb(0.2f, 0.08f, 0.18f), rgb(0.95f, 0.45f, 0.15f), rgb(1.0f, 0.6f, 0.3f), 1.0f, 0.5f}},
        {"swamp", {rgb(0.32f, 0.46f, 0.46f), rgb(0.6f, 0.66f, 0.55f), rgb(0.95f, 1.0f, 0.75f), 0.95f, 0.6f}},
        {"coast", {rgb(0.1f, 0.4f, 0.85f), rgb(0.72f, 0.88f, 0.98f), rgb(1.0f, 1.0f, 1.0f), 1.15f, 0.6f}},
        {"sky", {rgb(0.35f, 0.6f, 1.0f), rgb(1.0f, 0.88f, 0.92f), rgb(1.0f, 0.96f, 0.9f), 1.2f, 0.65f}},
        {"shadow", {rgb(0.18f, 0.1f, 0.3f), rgb(0.62f, 0.5f, 0.78f), rgb(0.8f, 0.7f, 1.0f), 0.85f, 0.55f}},
        {"celestial", {rgb(0.3f, 0.3f, 0.75f), rgb(1.0f, 0.85f, 0.5f), rgb(1.0f, 0.95f, 0.8f), 1.25f, 0.65f}},
    };
    return t;
}

// Fractional part that does not go negative for negative input: frac(-0.25) is 0.75, because floor
// rounds down to -1.
float frac(float v) { return v - std::floor(v); }

// White in the middle, fully transparent at the rim.
std::shared_ptr<Texture> radial_gradient() {
    constexpr int N = 64;
    // Every byte starts at 255, so the colour is white throughout and the loop has only the alpha
    // byte to write.
    std::vector<uint8_t> px(static_cast<size_t>(N * N * 4), 255);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Measured at the texel's centre and mapped to -1..1: x = 0 gives -0.984 and x = 63
            // gives 0.984, so the disc is symmetric.
            const float dx = (x + 0.5f) / N * 2.0f - 1.0f, dy = (y + 0.5f) / N * 2.0f - 1.0f;
            // The corners lie about 1.39 from the middle. Without the cap, 1 - d * d would turn
            // negative there and could not be converted to a byte.
            const float d = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
            // Alpha falls with the square of the distance, slowly at first: halfway out it is
            // still 255 * 0.75, stored as 191.
            px[static_cast<size_t>((y * N + x) * 4 + 3)] = static_cast<uint8_t>(255.0f * (1.0f - d * d));
        }
    return Texture::from_pixels(N, N, std::move(px));
}

}  // namespace

// The reference points into the static table, so it stays valid after the call and after any later
// setup().
const SkyRecord& Ambience::sky_for(const std::string& theme) {
    auto it = skies().find(theme);
    return it != skies().end() ? it->second : skies().at("meadow");
}

// Builds nothing yet: until setup() has made a root, update() returns at once.
Ambience::Ambience(ShapeKit& kit, Node& parent)
    : _kit(kit),
      _parent(parent),
      _rng(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

Ambience::~Ambience() { _clear(); }

// Detaching the root takes particles, birds and clouds off the scene in one step. _cloud_material,
// _time and the pointers from light() are kept on purpose for the next setup().
void Ambience::_clear() {
    if (_root) {
        if (Node* p = _root->parent()) p->detach_child(_root);
        _root = nullptr;
    }
    _emitters.clear();
    _birds.clear();
    _phases.clear();
    _wings.clear();
    _clouds.clear();
}

void Ambience::setup(Vec2 map_size, const std::string& theme) { setup(map_size, theme, Settings::quality()); }

// May be called again for another map. A quality passed here that differs from the setting lasts
// only until the next update(), which compares the stored value with Settings::quality() and
// rebuilds on a difference.
void Ambience::setup(Vec2 map_size, const std::string& theme, int quality) {
    _clear();
    _size = map_size;
    _theme = theme;
    _quality = std::clamp(quality, int(Settings::LOW), int(Settings::HIGH));
    _root = _parent.add<Node>();
    _root->name = "ambience";
    const double m = Settings::particle_mult(_quality);
    // The tiny addend catches products that rounding leaves just below a whole number:
    // 2.9999999999 still counts as 3 instead of 2.
    auto count = [m](int base) { return static_cast<int>(std::floor(base * m + 1e-9)); };
    const float w = map_size.x, d = map_size.y;
    const double now = game_clock().now();

    auto it = lives().find(theme);
    if (it != lives().end()) {
        uint32_t seed = 17;
        for (const Layer& l : it->second.layers) {
            const int n = count(l.base);
            if (n <= 0) continue;
            auto* p = _root->add<GpuParticles>();
            p->amount = n;
            // Layers of one theme get different seeds, 17 and 18 for the volcano's two, so they do
            // not start from the same random state.
            p->seed = seed++;
            p->gravity = Vec3(0.0f);
            p->size_start = p->size_end = l.size;
            p->color_start = l.from;
            p->color_end = l.to;
            p->fade_edges = true;
            p->additive = false;
            p->energy = l.glowing ? 2.5f : 1.0f;
            // Never culled over the map: the particles roam all of it.
            p->cull_radius = 0.0f;
            switch (l.kind) {
                case FLYERS:
                    p->lifetime = 6.0f;
                    p->position = Vec3(w * 0.5f, l.level, d * 0.5f);
                    p->emission_box = Vec3(w * 0.5f, l.level * 0.5f, d * 0.5f);
                    p->direction = Vec3(0.0f, 1.0f, 0.0f);
                    p->spread = PI;
                    p->speed_min = 0.1f;
                    p->speed_max = 0.4f;
                    p->color_per_particle = true;
                    p->turbulence = 2.0f;
                    p->turbulence_scale = 3.0f;
                    break;
                case FALLING: {
                    // Direction and speed are handed over separately, so a falling layer needs a
                    // velocity other than zero or the division below fails. Snow's (0.3, -1.2,
                    // 0.1) has a speed of about 1.24, which gives a range of 0.87 to 1.61.
                    const float speed = glm::length(l.velocity);
                    p->lifetime = 7.0f;
                    p->position = Vec3(w * 0.5f, l.level * 0.5f, d * 0.5f);
                    p->emission_box = Vec3(w * 0.6f, l.level * 0.5f, d * 0.6f);
                    p->direction = l.velocity / speed;
                    p->spread = 15.0f * PI / 180.0f;
                    p->speed_min = 0.7f * speed;
                    p->speed_max = 1.3f * speed;
                    p->turbulence = 0.6f;
                    break;
                }
                case RISING:
                    p->lifetime = 4.0f;
                    p->position = Vec3(w * 0.5f, 0.2f, d * 0.5f);
                    p->emission_box = Vec3(w * 0.5f, 0.1f, d * 0.5f);
                    p->direction = Vec3(0.0f, 1.0f, 0.0f);
                    p->spread = 20.0f * PI / 180.0f;
                    p->speed_min = 0.6f;
                    p->speed_max = 1.4f;
                    break;
            }
            // Already in full swing when the round starts.
            p->emit_start = now - p->lifetime;
            _emitters.push_back(p);
        }
        _add_birds(count(it->second.birds));
    }
    if (theme != "volcano" && theme != "shadow" && _quality > Settings::LOW) _add_clouds();
    // Gives the birds their poses now; otherwise they would stay where add() put them until the
    // next update().
    _place_birds();
}

// A wing hangs 0.18 to the side of its hinge, so turning the hinge swings it about the body. The
// hinge of the +x wing is stored first: _place_birds() finds the pair of bird i at 2 * i and 2 * i
// + 1, and needs one phase per bird.
void Ambience::_add_birds(int count) {
    for (int i = 0; i < count; ++i) {
        auto* bird = _root->add<Node>();
        bird->name = "bird";
        for (float side : {1.0f, -1.0f}) {
            auto* hinge = bird->add<Node>();
            MeshNode* wing =
                _kit.part(hinge, ShapeKit::BOX, Vec3(0.18f * side, 0.0f, 0.0f), Vec3(0.35f, 0.02f, 0.14f), BIRD_COLOR);
            wing->cast_shadow = false;
            _wings.push_back(hinge);
        }
        _birds.push_back(bird);
        // This one number decides the bird's circle, speed, starting angle and wing beat.
        _phases.push_back(static_cast<float>(_rng.uniform_real(0.0, 10.0)));
    }
}

void Ambience::_add_clouds() {
    // Made on first need and shared by all clouds, also by those of later rebuilds.
    if (!_cloud_material) {
        _cloud_material = std::make_shared<Material>();
        _cloud_material->albedo = Color(0.1f, 0.12f, 0.2f, 0.12f);
        _cloud_material->unshaded = true;
        _cloud_material->transparent = true;
        _cloud_material->receive_shadows = false;
        _cloud_material->texture = radial_gradient();
    }
    for (int i = 0; i < CLOUDS; ++i) {
        auto* cloud = _root->add<MeshNode>(_kit.mesh(ShapeKit::QUAD), _cloud_material);
        cloud->name = "cloud";
        cloud->cast_shadow = false;
        // The upright quad laid flat on the ground.
        cloud->rotation = glm::angleAxis(-PI * 0.5f, Vec3(1.0f, 0.0f, 0.0f));
        cloud->scale = Vec3(static_cast<float>(_rng.uniform_real(6.0, 10.0)),
                            static_cast<float>(_rng.uniform_real(4.0, 7.0)), 1.0f);
        cloud->position = Vec3(static_cast<float>(_rng.uniform_real(0.0, _size.x)), CLOUD_HEIGHT,
                               static_cast<float>(_rng.uniform_real(0.0, _size.y)));
        _clouds.push_back(cloud);
    }
}

void Ambience::light(Environment& env, DirectionalLight& sun) {
    _environment = &env;
    _sun = &sun;
    const SkyRecord& s = sky_for(_theme);
    const bool fine = _quality > Settings::LOW;
    env.sky_top = s.top;
    env.sky_horizon = s.horizon;
    // Halfway between the horizon and a fixed green: snow's (0.95, 0.97, 1.0) becomes (0.70, 0.81,
    // 0.70).
    env.sky_ground = glm::mix(s.horizon, Color(0.45f, 0.65f, 0.40f, 1.0f), 0.5f);
    env.ambient_energy = s.ambient;
    env.glow = fine;
    env.glow_intensity = 0.6f;
    // Pitched down by 55 degrees, turned by -35 degrees.
    const float pitch = -55.0f * PI / 180.0f, yaw = -35.0f * PI / 180.0f;
    // Works out to about (0.33, -0.82, -0.47), a vector of length 1 pointing down from the sun.
    sun.direction = Vec3(-std::cos(pitch) * std::sin(yaw), std::sin(pitch), -std::cos(pitch) * std::cos(yaw));
    sun.color = s.sun;
    sun.energy = s.energy;
    sun.shadows = fine;
}

void Ambience::update(float delta) {
    if (!_root) return;
    if (Settings::quality() != _quality) {
        const Vec2 size = _size;
        const std::string theme = _theme;
        setup(size, theme);
        // setup() leaves sky and sun alone, so glow and shadows have to be set again for the new
        // quality. Skipped as long as light() has not been called.
        if (_environment && _sun) light(*_environment, *_sun);
    }
    if (delta > 0.0f) _time += delta;
    _place_birds();
    for (Node* c : _clouds) {
        c->position.x += CLOUD_SPEED * delta;
        // On a map 20 wide a cloud passing x = 28 reappears at -8 with its z unchanged.
        if (c->position.x > _size.x + CLOUD_WRAP) c->position.x = -CLOUD_WRAP;
    }
}

// Each pose follows from _time and the bird's phase alone, with nothing carried over between
// calls, so calling it twice does no harm.
void Ambience::_place_birds() {
    const float t = static_cast<float>(_time);
    for (size_t i = 0; i < _birds.size(); ++i) {
        const float ph = _phases[i];
        // Circle centres stay between 30 and 70 percent of the map on both axes. Phase 5 gives
        // frac(1.85) = 0.85, so x is 0.64 of the width, and frac(3.05) = 0.05, so z is 0.32 of the
        // depth.
        const Vec3 c(_size.x * (0.3f + 0.4f * frac(0.37f * ph)), 0.0f, _size.y * (0.3f + 0.4f * frac(0.61f * ph)));
        // Radius from 4 up to 8; phase 5 gives 4 + 3 = 7.
        const float r = 4.0f + std::fmod(3.0f * ph, 4.0f);
        // Turns by 0.25 to 0.4 radians per second. Phase 5 gives 0.3, about 21 seconds for a full
        // circle.
        const float a = t * (0.25f + std::fmod(ph, 0.15f)) + 2.0f * PI * ph;
        const Vec3 p = c + Vec3(r * std::cos(a), 5.5f + 0.6f * std::sin(0.7f * t + ph), r * std::sin(a));
        Node* bird = _birds[i];
        bird->position = p;
        // (-sin a, cos a) is the tangent of the circle, so the bird looks where it is flying.
        bird->face_towards(p + Vec3(-std::sin(a), 0.0f, std::cos(a)));
        const float f = 0.6f * std::sin(9.0f * t + 10.0f * ph);
        // The wings lie on opposite sides of the body, so they need opposite angles to rise and
        // fall together.
        _wings[2 * i]->rotation = glm::angleAxis(f, Vec3(0.0f, 0.0f, 1.0f));
        _wings[2 * i + 1]->rotation = glm::angleAxis(-f, Vec3(0.0f, 0.0f, 1.0f));
    }
}

int Ambience::particle_count() const {
    int n = 0;
    for (const GpuParticles* p : _emitters) n += p->amount;
    return n;
}

}  // namespace eld
