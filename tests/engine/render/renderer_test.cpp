#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/custom_shader.h"
#include "engine/render/directional_light.h"
#include "engine/render/instanced_group.h"
#include "engine/render/mesh_node.h"
#include "engine/render/texture.h"
#include "render_fixture.h"

using namespace eld;
using namespace eld::engine;
using eld::test::RenderFixture;

namespace {

// Plain grey ground and a sun; the sky and glow are off so pixels show only the lit surfaces.
struct TestScene {
    Node root;
    Camera camera;
    Environment env;
    DirectionalLight* sun;

    TestScene() {
        env.draw_sky = false;
        env.glow = false;
        env.shadow_extent = 8.0f;
        root.add<MeshNode>(shapes::plane({20, 20}), make_material(Color(0.7f, 0.7f, 0.7f, 1.0f)));
        sun = root.add<DirectionalLight>();
        sun->energy = 1.5f;
    }
    Vec2 px(Vec3 p) const {
        auto s = camera.world_to_screen(p, Vec2(RenderFixture::W, RenderFixture::H));
        return s ? *s : Vec2(-1.0f);
    }
};

}  // namespace

using RenderTest = RenderFixture;

TEST_F(RenderTest, LitBoxIsBrighterOnTheSideFacingTheLight) {
    TestScene s;
    s.sun->direction = Vec3(-1.0f, -0.6f, 0.0f);  // light comes from +x
    auto* box = s.root.add<MeshNode>(shapes::box({2, 2, 2}), make_material(Color(0.8f, 0.8f, 0.8f, 1.0f)));
    box->position = Vec3(0, 1, 0);
    box->set_rotation_euler(Vec3(0.0f, glm::radians(45.0f), 0.0f));
    s.camera.look_at(Vec3(0, 2.2f, 7), Vec3(0, 1, 0));
    render(s.root, s.camera, s.env, "render_lit_box");
    // Points on the two faces that the camera sees: the +x side and the -x side of the turned box.
    Vec2 lit = s.px(Vec3(0.7f, 1.0f, 0.7f));
    Vec2 dark = s.px(Vec3(-0.7f, 1.0f, 0.7f));
    int b_lit = brightness(int(lit.x), int(lit.y));
    int b_dark = brightness(int(dark.x), int(dark.y));
    EXPECT_GT(b_lit, b_dark + 150) << "lit " << b_lit << " dark " << b_dark;
}

TEST_F(RenderTest, ShadowFallsUnderTheBoxAwayFromTheLight) {
    for (bool shadows : {true, false}) {
        TestScene s;
        s.sun->direction = Vec3(-0.5f, -1.0f, 0.0f);  // from +x, high
        s.sun->shadows = shadows;
        auto* box = s.root.add<MeshNode>(shapes::box({1.2f, 0.3f, 1.2f}), make_material(Color(0.8f, 0.2f, 0.2f, 1.0f)));
        box->position = Vec3(0, 2, 0);
        s.camera.look_at(Vec3(0, 9, 6), Vec3(0, 0, 0));
        render(s.root, s.camera, s.env, shadows ? "render_shadow_on" : "render_shadow_off");
        // The shadow sits where the light's ray through the box meets the ground: 1 unit towards -x.
        Vec2 shade = s.px(Vec3(-1.0f, 0.0f, 0.0f));
        Vec2 open = s.px(Vec3(2.5f, 0.0f, 0.0f));
        Vec2 below_but_lit = s.px(Vec3(1.4f, 0.0f, 0.0f));
        int b_shade = brightness(int(shade.x), int(shade.y));
        int b_open = brightness(int(open.x), int(open.y));
        int b_side = brightness(int(below_but_lit.x), int(below_but_lit.y));
        if (shadows) {
            EXPECT_LT(b_shade + 120, b_open) << "shade " << b_shade << " open " << b_open;
            EXPECT_NEAR(b_side, b_open, 30) << "ground right of the box is not shadowed";
        } else {
            EXPECT_NEAR(b_shade, b_open, 30);
        }
    }
}

TEST_F(RenderTest, InstancesCarryTheirOwnColours) {
    TestScene s;
    s.sun->direction = Vec3(0.0f, -1.0f, -0.3f);
    auto* group = s.root.add<InstancedGroup>(shapes::box({1, 1, 1}), make_material(Color(1.0f)));
    group->add_instance(glm::translate(glm::mat4(1.0f), Vec3(-1.5f, 0.5f, 0)), Color(1, 0, 0, 1));
    group->add_instance(glm::translate(glm::mat4(1.0f), Vec3(1.5f, 0.5f, 0)), Color(0, 0, 1, 1));
    s.camera.look_at(Vec3(0, 5, 6), Vec3(0, 0.5f, 0));
    render(s.root, s.camera, s.env, "render_instances");
    Vec2 a = s.px(Vec3(-1.5f, 1.0f, 0));
    Vec2 b = s.px(Vec3(1.5f, 1.0f, 0));
    const uint8_t* red = pixel(int(a.x), int(a.y));
    const uint8_t* blue = pixel(int(b.x), int(b.y));
    EXPECT_GT(red[0], red[2] + 80);
    EXPECT_GT(blue[2], blue[0] + 80);
}

TEST_F(RenderTest, CustomShaderParametersAndBrokenShaderFallback) {
    TestScene s;
    s.sun->direction = Vec3(0.0f, -1.0f, -0.3f);
    auto good = make_material(Color(1.0f));
    good->shader = CustomShader::from_source("test/tint", R"(
#ifdef FRAGMENT
uniform vec4 tint;
void material(inout Surface s) { s.albedo = vec3(0.0); s.emission = tint.rgb; }
#endif
)");
    good->set_param("tint", Vec4(0.0f, 0.8f, 0.0f, 1.0f));
    auto broken = make_material(Color(1.0f));
    broken->shader = CustomShader::from_source("test/broken", "#ifdef FRAGMENT\nvoid material(inout Surface s) { nonsense; }\n#endif\n");
    s.root.add<MeshNode>(shapes::box({1, 1, 1}), good)->position = Vec3(-1.5f, 0.5f, 0);
    s.root.add<MeshNode>(shapes::box({1, 1, 1}), broken)->position = Vec3(1.5f, 0.5f, 0);
    s.camera.look_at(Vec3(0, 5, 6), Vec3(0, 0.5f, 0));
    render(s.root, s.camera, s.env, "render_custom_shader");
    Vec2 a = s.px(Vec3(-1.5f, 1.0f, 0));
    Vec2 b = s.px(Vec3(1.5f, 1.0f, 0));
    const uint8_t* green = pixel(int(a.x), int(a.y));
    const uint8_t* magenta = pixel(int(b.x), int(b.y));
    EXPECT_GT(green[1], 120);
    EXPECT_GT(green[1], green[0] + 80);
    EXPECT_GT(magenta[0], 150);
    EXPECT_LT(magenta[1], 40);
    EXPECT_GT(magenta[2], 150);
    EXPECT_FALSE(broken->shader->usable());
}

TEST(Texture, MissingOrBrokenFileGivesTheFallback) {
    auto t = Texture::load("assets/textures/does_not_exist.png");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->is_fallback());
    EXPECT_TRUE(Texture::from_pixels(2, 2, {1, 2, 3})->is_fallback());  // wrong size of data
    EXPECT_FALSE(Texture::from_pixels(1, 1, {1, 2, 3, 4})->is_fallback());
}
