#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/renderer.h"

namespace eld::test {

// One small window with a GL ES 3 context and a renderer for every render test of a program.
class RenderFixture : public ::testing::Test {
public:
    static constexpr int W = 160;
    static constexpr int H = 120;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Renders one frame of root and reads it back; also saves it as build/screenshots/<name>.png.
    void render(engine::Node& root, const engine::Camera& cam, const engine::Environment& env, const std::string& name);
    // Brightness (r + g + b) of a pixel, x right, y down from the top-left.
    int brightness(int x, int y) const;
    const uint8_t* pixel(int x, int y) const { return &_pixels[size_t(y * W + x) * 4]; }

protected:
    static engine::Window* _window;
    static engine::Renderer* _renderer;
    static std::string _problem;
    std::vector<uint8_t> _pixels;
};

// Plain grey ground and a sun; the sky and glow are off so pixels show only the lit surfaces.
struct GroundScene {
    engine::Node root;
    engine::Camera camera;
    engine::Environment env;
    engine::DirectionalLight* sun;

    explicit GroundScene(float ground_size = 20.0f, float shadow_extent = 8.0f);
    // Pixel position of a world point in the fixture's frame, (-1, -1) when behind the camera.
    Vec2 px(Vec3 p) const;
};

}  // namespace eld::test
