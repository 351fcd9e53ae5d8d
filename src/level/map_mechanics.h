#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace eld::engine {
class StateHasher;
class StateWriter;
class StateReader;
}  // namespace eld::engine

namespace eld {

class Level;
class LevelPresenter;
class TowerLogic;

// The special rule a map declares ("fog", "sandstorm", "lava"; "crystals" and hills act through the
// grid's range bonus alone), and on every map the ground's pull on the monsters: ice speeds them up,
// quicksand slows them down. The round creates it at set-up, steps it every frame before the towers'
// ranges are set, tells it every wave start and reads its range factors.
class MapMechanics {
public:
    static constexpr float FOG_MULT = 0.8f;
    static constexpr float FOG_RADIUS = 4.0f;
    static constexpr float FOG_SPEED = 0.35f;
    static constexpr int FOG_BANKS = 4;
    static constexpr int SANDSTORM_EVERY = 4;
    static constexpr float SANDSTORM_WARN = 4.0f;
    static constexpr float SANDSTORM_TIME = 15.0f;
    // The storm's sand-coloured veil over the screen, and how fast it comes and goes (per second).
    static constexpr float STORM_TINT = 0.28f;
    static constexpr float STORM_TINT_RATE = 0.4f;
    static constexpr float LAVA_EVERY = 22.0f;
    static constexpr float LAVA_WARN = 4.0f;
    static constexpr float LAVA_RADIUS = 2.0f;
    static constexpr float LAVA_DAMAGE = 120.0f;

    struct FogBank {
        Vec2 centre{0.0f};
        Vec2 velocity{0.0f};
    };
    struct LavaWarning {
        // Names the warning's glowing disc on the screen.
        int id = 0;
        Vec2 spot{0.0f};
        float seconds_left = 0.0f;
    };

    // Once, at the round's set-up; the round and its presenter must outlive the mechanics.
    void setup(Level& level, LevelPresenter& presenter);
    void update(float delta);
    void on_wave_started(int number);
    // Fog drift, storms, lava timers and warnings, and the mechanics' own generator.
    void hash_state(engine::StateHasher& hash) const;
    void save_state(engine::StateWriter& out) const;
    bool load_state(engine::StateReader& in);

    // FOG_MULT within FOG_RADIUS of any fog bank's centre, else 1.
    float fog_mult(Vec2 point) const;
    bool sandstorm_active() const { return _storm_time > 0.0f; }
    float storm_warning() const { return _storm_warning; }
    float storm_time() const { return _storm_time; }
    float storm_tint() const { return _tint; }
    float lava_timer() const { return _lava_timer; }
    const std::string& mechanic() const { return _mechanic; }
    const std::vector<FogBank>& fog_banks() const { return _fog; }
    const std::vector<LavaWarning>& lava_warnings() const { return _warnings; }

private:
    Level* _level = nullptr;
    LevelPresenter* _presenter = nullptr;
    std::string _mechanic;
    // Map extent in world units.
    Vec2 _extent{0.0f};
    // Seeded from the map, so a map's fog banks and lava spots come in the same order every round.
    engine::Pcg32 _rng;
    std::vector<FogBank> _fog;
    float _storm_warning = 0.0f;
    float _storm_time = 0.0f;
    float _tint = 0.0f;
    float _lava_timer = LAVA_EVERY;
    std::vector<LavaWarning> _warnings;
    int _next_warning = 1;
    // The towers an eruption strikes, reused so that a frame allocates nothing.
    std::vector<std::shared_ptr<TowerLogic>> _struck;

    template <class Self, class Fields>
    static void _visit(Self& self, Fields& fields);

    void _apply_terrain();
    void _drift_fog(float delta);
    void _update_storm(float delta);
    void _update_lava(float delta);
    void _erupt(Vec2 spot);
};

}  // namespace eld
