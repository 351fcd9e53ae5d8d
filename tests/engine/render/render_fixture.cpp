/*
 * Keeps one window and one renderer for a whole test suite and turns each render call into a frame
 * that tests can read. A frame is drawn, copied into _pixels, saved as a PNG and then swapped.
 * GroundScene supplies a lit ground, and its px turns world points into the coordinates that
 * brightness and pixel take.
 */
#include "render_fixture.h"

#include "engine/render/mesh_node.h"

namespace eld::test {

engine::Window* RenderFixture::_window = nullptr;
engine::Renderer* RenderFixture::_renderer = nullptr;
std::string RenderFixture::_problem;

void RenderFixture::SetUpTestSuite() {
    _window = new engine::Window();
    _renderer = new engine::Renderer();
    // The renderer is initialised only after the window exists, because it needs the context. A
    // failure is only recorded here; SetUp then fails each test with the reason.
    if (!_window->create("render test", W, H, &_problem) || !_renderer->init(&_problem)) {
        if (_problem.empty()) _problem = "no context";
    }
}

void RenderFixture::TearDownTestSuite() {
    // The renderer shuts down while the window, and with it the GL context, still exists.
    if (_renderer->ready()) _renderer->shutdown();
    delete _renderer;
    delete _window;
    _renderer = nullptr;
    _window = nullptr;
}

void RenderFixture::SetUp() { ASSERT_TRUE(_renderer->ready()) << "GL ES 3 context: " << _problem; }

void RenderFixture::render(engine::Node& root, const engine::Camera& cam, const engine::Environment& env,
                           const std::string& name) {
    int w = 0, h = 0;
    _window->drawable_size(&w, &h);
    // pixel indexes rows by W, so a drawable of another size would make every lookup wrong.
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    engine::Viewport vp{0, 0, W, H};
    _renderer->render(root, cam, env, vp, 0.0);
    // Pixels are read before the swap, after which the back buffer's content is no longer defined.
    ASSERT_TRUE(_renderer->read_pixels(vp, &_pixels));
    _renderer->save_screenshot(std::string(ELD_SOURCE_DIR) + "/build/screenshots/" + name + ".png", vp);
    _window->swap();
}

int RenderFixture::brightness(int x, int y) const {
    const uint8_t* p = pixel(x, y);
    return int(p[0]) + int(p[1]) + int(p[2]);
}

GroundScene::GroundScene(float ground_size, float shadow_extent) {
    env.draw_sky = false;
    env.glow = false;
    env.shadow_extent = shadow_extent;
    root.add<engine::MeshNode>(engine::shapes::plane({ground_size, ground_size}),
                               engine::make_material(Color(0.7f, 0.7f, 0.7f, 1.0f)));
    sun = root.add<engine::DirectionalLight>();
    sun->energy = 1.5f;
}

Vec2 GroundScene::px(Vec3 p) const {
    auto s = camera.world_to_screen(p, Vec2(RenderFixture::W, RenderFixture::H));
    return s ? *s : Vec2(-1.0f);
}

}  // namespace eld::test
