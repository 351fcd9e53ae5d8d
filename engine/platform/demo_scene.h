#pragma once
#include "engine/platform/scene.h"

namespace eld::engine {

// Test scene "demo": a lit ground with a path, 200 instanced boxes and cylinders casting shadows,
// glowing spheres with bloom and point lights, a particle fountain, the sky gradient and a slowly
// orbiting camera. Shows every renderer feature at once.
class DemoScene : public Scene {
public:
    void enter(Engine& engine) override;
    void update(double real_dt) override;

private:
    double _time = 0.0;
};

}  // namespace eld::engine
