#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/window.h"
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

}  // namespace eld::test
