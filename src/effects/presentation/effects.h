#pragma once
#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/node.h"
#include "src/effects/presentation/shape_kit.h"

namespace eld {

// Short-lived effects of the round: explosions, sparkles, lightning bolts and falling sticks. Each
// adds itself under the given parent, animates on the game clock and removes itself. Pieces of the
// same look share a material and fade through their tints, so a busy wave costs few draws.
class Effects {
public:
    static constexpr Color EXPLOSION_COLOR{1.0f, 0.6f, 0.15f, 1.0f};
    static constexpr Color BOLT_COLOR{0.5f, 0.95f, 1.0f, 1.0f};
    static constexpr Color SPARK_COLOR{1.0f, 0.85f, 0.3f, 1.0f};

    explicit Effects(ShapeKit& kit) : _kit(kit), _rng(4242) {}

    void explosion(engine::Node& parent, Vec3 pos, float radius, std::optional<Color> color = std::nullopt);
    // Placed under parent's own parent (one level above the object passed in).
    void sparkle(engine::Node& parent, Vec3 pos);
    // A sparkle put directly under host, for views without an Effects of their own; done (optional)
    // runs when it is removed.
    static void sparkle_at(ShapeKit& kit, engine::Pcg32& rng, engine::Node& host, Vec3 pos,
                           std::function<void()> done = {});
    // Nothing when the two points are closer than 0.01.
    void bolt(engine::Node& parent, Vec3 from, Vec3 to, std::optional<Color> color = std::nullopt, float width = 0.12f);
    void rain(engine::Node& parent, Vec3 center, float radius, std::optional<Color> color = std::nullopt);
    // Coin amounts are drawn as screen text by the HUD; the effect only forwards them.
    std::function<void(Vec3 pos, int amount)> on_coin;
    void coin_popup(Vec3 pos, int amount) {
        if (on_coin) on_coin(pos, amount);
    }

    // Pieces alive right now (for tests and the benchmark).
    int live_effects() const { return _live; }

private:
    ShapeKit& _kit;
    engine::Pcg32 _rng;
    int _live = 0;
    float _uniform(float a, float b) { return static_cast<float>(_rng.uniform_real(a, b)); }
    static float uniform(engine::Pcg32& rng, float a, float b) { return static_cast<float>(rng.uniform_real(a, b)); }
    void _done() { --_live; }
};

}  // namespace eld
