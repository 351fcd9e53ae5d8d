/*
 * Draws small scenes through a real GL ES context and judges them by a few pixels, with wide
 * margins instead of exact colours. A test usually fills a GroundScene, aims its camera, calls
 * render, and then projects known world points with px to find the pixels to compare. The camera
 * must stay unchanged between the frame and the projection. The tests on RenderFixture share one
 * renderer, so a setting changed on it has to be put back. Pointers from pixel refer to the last
 * frame and must not be kept across another render.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/custom_shader.h"
#include "engine/render/directional_light.h"
#include "engine/render/gpu_particles.h"
#include "engine/render/instanced_group.h"
#include "engine/render/label_3d.h"
#include "engine/render/mesh_node.h"
#include "engine/render/texture.h"
#include "render_fixture.h"

using namespace eld;
using namespace eld::engine;
using eld::test::GroundScene;
using eld::test::RenderFixture;

using RenderTest = RenderFixture;

TEST_F(RenderTest, LitBoxIsBrighterOnTheSideFacingTheLight) {
    GroundScene s;
    // direction is the way the light travels, not the way to the sun.
    s.sun->direction = Vec3(-1.0f, -0.6f, 0.0f);  // light comes from +x
    auto* box = s.root.add<MeshNode>(shapes::box({2, 2, 2}), make_material(Color(0.8f, 0.8f, 0.8f, 1.0f)));
    box->position = Vec3(0, 1, 0);
    // The turn points a vertical edge at the camera, so two side faces are visible at once. Their
    // centres lie at about (0.71, 1, 0.71) and (-0.71, 1, 0.71), which is where the samples are
    // taken.
    box->set_rotation_euler(Vec3(0.0f, glm::radians(45.0f), 0.0f));
    s.camera.look_at(Vec3(0, 2.2f, 7), Vec3(0, 1, 0));
    render(s.root, s.camera, s.env, "render_lit_box");
    // Points on the two faces that the camera sees: the +x side and the -x side of the turned box.
    Vec2 lit = s.px(Vec3(0.7f, 1.0f, 0.7f));
    Vec2 dark = s.px(Vec3(-0.7f, 1.0f, 0.7f));
    int b_lit = brightness(int(lit.x), int(lit.y));
    int b_dark = brightness(int(dark.x), int(dark.y));
    // The right face's normal (0.71, 0, 0.71) meets the light at a cosine of about 0.61, while the
    // left face points away from it and gets no direct light.
    EXPECT_GT(b_lit, b_dark + 150) << "lit " << b_lit << " dark " << b_dark;
}

TEST_F(RenderTest, ShadowFallsUnderTheBoxAwayFromTheLight) {
    // The second pass is the control: with shadows off the same spot must be as bright as open
    // ground, which shows that the darkening comes from the shadow and not from the view or the
    // surface.
    for (bool shadows : {true, false}) {
        GroundScene s;
        s.sun->direction = Vec3(-0.5f, -1.0f, 0.0f);  // from +x, high
        s.sun->shadows = shadows;
        auto* box = s.root.add<MeshNode>(shapes::box({1.2f, 0.3f, 1.2f}), make_material(Color(0.8f, 0.2f, 0.2f, 1.0f)));
        box->position = Vec3(0, 2, 0);
        // From here the box does not hide the shaded spot: the line of sight to (-1, 0, 0) passes
        // the box's height of 2 at z = 1.33, in front of its edge at 0.6.
        s.camera.look_at(Vec3(0, 9, 6), Vec3(0, 0, 0));
        render(s.root, s.camera, s.env, shadows ? "render_shadow_on" : "render_shadow_off");
        // The shadow sits where the light's ray through the box meets the ground: 1 unit towards -x.
        Vec2 shade = s.px(Vec3(-1.0f, 0.0f, 0.0f));
        Vec2 open = s.px(Vec3(2.5f, 0.0f, 0.0f));
        // This point lies on the side towards the light, just outside the box's half width of 0.6,
        // so a shadow cast the wrong way would show up here.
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
    GroundScene s;
    s.sun->direction = Vec3(0.0f, -1.0f, -0.3f);
    // The material is white, so any tint in the picture has to come from the instances.
    auto* group = s.root.add<InstancedGroup>(shapes::box({1, 1, 1}), make_material(Color(1.0f)));
    group->add_instance(glm::translate(glm::mat4(1.0f), Vec3(-1.5f, 0.5f, 0)), Color(1, 0, 0, 1));
    group->add_instance(glm::translate(glm::mat4(1.0f), Vec3(1.5f, 0.5f, 0)), Color(0, 0, 1, 1));
    s.camera.look_at(Vec3(0, 5, 6), Vec3(0, 0.5f, 0));
    render(s.root, s.camera, s.env, "render_instances");
    // The boxes are centred at y = 0.5 with half height 0.5, so y = 1.0 samples the middle of each
    // top face, which the light from above reaches.
    Vec2 a = s.px(Vec3(-1.5f, 1.0f, 0));
    Vec2 b = s.px(Vec3(1.5f, 1.0f, 0));
    const uint8_t* red = pixel(int(a.x), int(a.y));
    const uint8_t* blue = pixel(int(b.x), int(b.y));
    EXPECT_GT(red[0], red[2] + 80);
    EXPECT_GT(blue[2], blue[0] + 80);
}

TEST_F(RenderTest, CustomShaderParametersAndBrokenShaderFallback) {
    GroundScene s;
    s.sun->direction = Vec3(0.0f, -1.0f, -0.3f);
    auto good = make_material(Color(1.0f));
    // The albedo is set to black so that the emitted tint alone decides the colour, whatever the
    // light does. The guard keeps the function out of any stage that does not define FRAGMENT.
    good->shader = CustomShader::from_source("test/tint", R"(
#ifdef FRAGMENT
uniform vec4 tint;
void material(inout Surface s) { s.albedo = vec3(0.0); s.emission = tint.rgb; }
#endif
)");
    // The name has to match the uniform declared in the source above.
    good->set_param("tint", Vec4(0.0f, 0.8f, 0.0f, 1.0f));
    auto broken = make_material(Color(1.0f));
    // The undeclared name makes the GLSL compile fail on purpose.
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
    // A material whose shader fails is still drawn, in magenta: red and blue high, green low. The
    // good box in the same frame shows that one bad shader does not spoil the other draws.
    EXPECT_GT(magenta[0], 150);
    EXPECT_LT(magenta[1], 40);
    EXPECT_GT(magenta[2], 150);
    EXPECT_FALSE(broken->shader->usable());
}

TEST(Texture, MissingOrBrokenFileGivesTheFallback) {
    auto t = Texture::load("assets/textures/does_not_exist.png");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->is_fallback());
    // A 2 by 2 image needs 2 * 2 * 4 = 16 bytes and gets 3; the 1 by 1 image below gets exactly
    // its 4.
    EXPECT_TRUE(Texture::from_pixels(2, 2, {1, 2, 3})->is_fallback());  // wrong size of data
    EXPECT_FALSE(Texture::from_pixels(1, 1, {1, 2, 3, 4})->is_fallback());
}

TEST_F(RenderTest, BlendingCutOutBillboardAndOverlay) {
    GroundScene s;
    s.env.ambient_energy = 0.0f;
    s.sun->direction = Vec3(0.0f, -0.3f, -1.0f);  // light from the camera's side
    s.camera.look_at(Vec3(0, 1, 8), Vec3(0, 1, 0));
    // Unshaded materials keep their own colour, so the channel checks do not depend on the sun.
    auto unlit = [](Color c) {
        auto m = make_material(c);
        m->unshaded = true;
        return m;
    };
    // Left: half-transparent red in front of blue gives a mix.
    s.root.add<MeshNode>(shapes::quad({1, 1}), unlit({0, 0, 1, 1}))->position = Vec3(-2, 1, -1);
    // Alpha 0.5 leaves about half red and half blue, so both channels must be clearly present.
    // Seen from the camera, the line through this quad's centre meets the blue one at x = -2.25,
    // still inside its span of -2.5 to -1.5.
    auto glass = unlit({1, 0, 0, 0.5f});
    glass->transparent = true;
    s.root.add<MeshNode>(shapes::quad({1, 1}), glass)->position = Vec3(-2, 1, 0);
    // Middle: a cut-out quad whose alpha is below the cut shows the blue behind.
    s.root.add<MeshNode>(shapes::quad({1, 1}), unlit({0, 0, 1, 1}))->position = Vec3(0, 1, -1);
    // Alpha 0.2 is below the cut of 0.5, so the whole quad vanishes. Were it drawn, its yellow
    // would raise the red channel that is checked to be low.
    auto cut = unlit({1, 1, 0, 0.2f});
    cut->alpha_cut = 0.5f;
    s.root.add<MeshNode>(shapes::quad({1, 1}), cut)->position = Vec3(0, 1, 0);
    // Right: an overlay green quad behind a wall still shows; a billboard turned away still faces us.
    s.root.add<MeshNode>(shapes::box({1.2f, 1.2f, 0.2f}), unlit({0.2f, 0.2f, 0.2f, 1}))->position = Vec3(2, 1, 0.5f);
    // The line from the camera to the quad's centre crosses the wall's front at about x = 1.64,
    // within the wall's span of 1.4 to 2.6. Without the overlay flag the grey wall would hide the
    // green.
    auto over = unlit({0, 1, 0, 1});
    over->overlay = true;
    s.root.add<MeshNode>(shapes::quad({0.5f, 0.5f}), over)->position = Vec3(2, 1, -1);
    auto board = unlit({1, 1, 1, 1});
    board->billboard = true;
    auto* b = s.root.add<MeshNode>(shapes::quad({0.6f, 0.6f}), board);
    b->position = Vec3(0, 2.6f, 0);
    b->set_rotation_euler(Vec3(0, glm::radians(180.0f), 0));  // back face towards the camera
    render(s.root, s.camera, s.env, "render_blend_cut_overlay");
    auto at = [&](Vec3 p) {
        Vec2 q = s.px(p);
        return pixel(int(q.x), int(q.y));
    };
    const uint8_t* mix = at({-2, 1, 0});
    EXPECT_GT(mix[0], 80);
    EXPECT_GT(mix[2], 80);
    const uint8_t* through = at({0, 1, 0});
    EXPECT_LT(through[0], 40);
    EXPECT_GT(through[2], 150);
    const uint8_t* green = at({2, 1, -1});
    EXPECT_GT(green[1], 150);
    EXPECT_LT(green[0], 60);
    // The sum can reach 765, so 600 asks for nearly full white.
    EXPECT_GT(brightness(int(s.px({0, 2.6f, 0}).x), int(s.px({0, 2.6f, 0}).y)), 600);
}

TEST_F(RenderTest, LostContextRebuildsEverythingAndDrawsTheSame) {
    GroundScene s;
    s.sun->direction = Vec3(-1.0f, -0.6f, 0.0f);
    s.root.add<MeshNode>(shapes::box({2, 2, 2}), make_material(Color(0.8f, 0.5f, 0.2f, 1.0f)))->position = Vec3(0, 1, 0);
    s.camera.look_at(Vec3(0, 3, 7), Vec3(0, 1, 0));
    render(s.root, s.camera, s.env, "render_before_context_loss");
    // This must be a copy, because the next render overwrites _pixels.
    std::vector<uint8_t> before = _pixels;
    uint32_t old_generation = _renderer->context_generation();
    // What the app loop does after SDL_RENDER_DEVICE_RESET: forget every name, new context, init.
    _renderer->forget_context();
    std::string problem;
    ASSERT_TRUE(_window->recreate_context(&problem)) << problem;
    ASSERT_TRUE(_renderer->init(&problem)) << problem;
    EXPECT_NE(_renderer->context_generation(), old_generation);
    render(s.root, s.camera, s.env, "render_after_context_loss");
    Vec2 p = s.px(Vec3(0, 1, 1));
    // Two blank frames would also match each other, so the box itself is checked first.
    EXPECT_GT(brightness(int(p.x), int(p.y)), 100);
    int differ = 0;
    // Counts colour bytes that moved by more than 8, which tolerates small rounding differences.
    // Fewer than one in a hundred may differ: for 160 * 120 * 4 = 76800 bytes the limit is 768.
    for (size_t i = 0; i < before.size(); ++i) differ += std::abs(int(before[i]) - int(_pixels[i])) > 8;
    EXPECT_LT(differ, int(before.size() / 100));
}

TEST_F(RenderTest, ParticlesShowFromTheFirstFrameAndOneShotEnds) {
    GroundScene s;
    // With ambient light and sun both off the ground stays dark, so brightness at the sampled
    // point comes from the particles.
    s.env.ambient_energy = 0.0f;
    s.sun->energy = 0.0f;
    s.camera.look_at(Vec3(0, 2, 8), Vec3(0, 2, 0));
    auto* p = s.root.add<GpuParticles>();
    p->amount = 200;
    // Without speed or gravity the particles stay near the node, within the emission radius, and
    // cover the sampled centre.
    p->speed_min = p->speed_max = 0.0f;
    p->gravity = Vec3(0.0f);
    p->emission_radius = 0.8f;
    p->size_start = p->size_end = 0.4f;
    p->color_start = p->color_end = Color(1, 1, 1, 1);
    p->position = Vec3(0, 2, 0);
    p->emit_start = -5.0;  // running for a while: every particle alive
    render(s.root, s.camera, s.env, "render_particles");
    Vec2 c = s.px(Vec3(0, 2, 0));
    EXPECT_GT(brightness(int(c.x), int(c.y)), 300);
    // Nothing else changes between the two frames, so the dark pixel can only come from the ended
    // burst.
    p->one_shot = true;  // a burst that ended long ago draws nothing
    render(s.root, s.camera, s.env, "render_particles_done");
    EXPECT_LT(brightness(int(c.x), int(c.y)), 60);
}

TEST(CustomShader, MissingFileIsUnusableNotFatal) {
    auto s = CustomShader::load("assets/shaders/does_not_exist.glsl");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->usable());
    // A failed load is remembered like a good one: asking again for the same path gives the same
    // object.
    EXPECT_EQ(CustomShader::load("assets/shaders/does_not_exist.glsl"), s);
}

TEST_F(RenderTest, SharedMeshAndMaterialBatchIntoOneDrawAndBlendedDrawFarToNear) {
    // Returns the draw calls of a frame with the given number of equal boxes, laid out in rows of
    // ten. Mesh and material are created once outside the loop, since sharing them is what allows
    // the batch.
    auto draws_with = [&](int boxes) {
        GroundScene s;
        s.env.shadow_extent = 10.0f;
        auto mesh = shapes::box({0.5f, 0.5f, 0.5f});
        auto mat = make_material(Color(0.9f, 0.4f, 0.1f, 1.0f));
        for (int i = 0; i < boxes; ++i) {
            s.root.add<MeshNode>(mesh, mat)->position = Vec3(float(i % 10) - 5.0f, 0.25f, float(i / 10) - 2.0f);
        }
        s.camera.look_at(Vec3(0, 8, 8), Vec3(0, 0, 0));
        render(s.root, s.camera, s.env, "render_batching");
        return _renderer->stats().draw_calls;
    };
    // The count also includes the ground and whatever else the frame draws, so it is compared with
    // a one-box frame and not with a fixed number.
    EXPECT_EQ(draws_with(40), draws_with(1));

    // Near blue over far red, both half transparent, added in the wrong order on purpose.
    GroundScene s;
    s.env.ambient_energy = 0.0f;
    s.camera.look_at(Vec3(0, 1, 6), Vec3(0, 1, 0));
    auto glass = [](Color c) {
        auto m = make_material(c);
        m->unshaded = true;
        m->transparent = true;
        return m;
    };
    // Drawn far to near, blue ends at 0.6 and red at 0.6 * 0.4 = 0.24. Drawn in the order added,
    // the two values would be swapped and the check below would fail.
    s.root.add<MeshNode>(shapes::quad({1, 1}), glass({0, 0, 1, 0.6f}))->position = Vec3(0, 1, 1);
    s.root.add<MeshNode>(shapes::quad({1, 1}), glass({1, 0, 0, 0.6f}))->position = Vec3(0, 1, 0);
    render(s.root, s.camera, s.env, "render_blend_order");
    Vec2 c = s.px(Vec3(0, 1, 1));
    const uint8_t* p = pixel(int(c.x), int(c.y));
    EXPECT_GT(int(p[2]), int(p[0]) + 20) << "near blue must be on top: r " << int(p[0]) << " b " << int(p[2]);
}

TEST_F(RenderTest, LabelFacesTheCameraAndRasterizesOnlyOnChange) {
    int calls = 0;
    // Stands in for the real text drawing and counts its calls. It is set on the class, not on one
    // label, and refers to the local calls, so it has to be removed before this test ends.
    Label3D::set_rasterizer([&](const std::string& text, const LabelStyle& style, Image* out) {
        ++calls;
        out->width = int(text.size()) * 8;
        out->height = 12;
        out->rgba.assign(size_t(out->width * out->height) * 4, 255);
        // Only the green byte follows the style; the rest stays 255. With the label's green at 0
        // the image turns from white to magenta, which shows that the style was passed on.
        for (size_t i = 0; i < out->rgba.size(); i += 4) out->rgba[i + 1] = uint8_t(style.color.g * 255.0f);
        return true;
    });
    GroundScene s;
    s.camera.look_at(Vec3(0, 1, 6), Vec3(0, 1, 0));
    // A wall in front of the label: with on_top the label still shows.
    s.root.add<MeshNode>(shapes::box({3, 3, 0.2f}), make_material(Color(0.1f, 0.1f, 0.1f, 1.0f)))->position = Vec3(0, 1, 1);
    auto* label = s.root.add<Label3D>();
    label->text = "+25";
    label->style.color = Color(1, 0, 1, 1);
    label->pixel_size = 0.05f;
    label->on_top = true;
    label->position = Vec3(0, 1, 0);
    label->set_rotation_euler(Vec3(0, glm::radians(90.0f), 0));  // turned edge-on: billboard undoes it
    render(s.root, s.camera, s.env, "render_label");
    Vec2 c = s.px(Vec3(0, 1, 0));
    const uint8_t* p = pixel(int(c.x), int(c.y));
    EXPECT_GT(p[0], 150);
    EXPECT_LT(p[1], 60);
    // Text and style are unchanged, so this frame has to reuse the first image.
    render(s.root, s.camera, s.env, "render_label");
    EXPECT_EQ(calls, 1);
    label->text = "+30";
    render(s.root, s.camera, s.env, "render_label");
    EXPECT_EQ(calls, 2);
    label->modulate.a = 0.0f;  // faded out
    render(s.root, s.camera, s.env, "render_label_faded");
    // At zero alpha only the dark wall in front remains at this pixel.
    EXPECT_LT(brightness(int(c.x), int(c.y)), 100);
    Label3D::set_rasterizer(nullptr);
}

TEST_F(RenderTest, ReducedRenderScaleStillFillsTheScreen) {
    GroundScene s;
    s.sun->direction = Vec3(-1.0f, -0.6f, 0.0f);
    auto* box = s.root.add<MeshNode>(shapes::box({2, 2, 2}), make_material(Color(0.8f, 0.8f, 0.8f, 1.0f)));
    box->position = Vec3(0, 1, 0);
    box->set_rotation_euler(Vec3(0.0f, glm::radians(45.0f), 0.0f));
    s.camera.look_at(Vec3(0, 2.2f, 7), Vec3(0, 1, 0));
    _renderer->set_render_scale(0.5f);
    render(s.root, s.camera, s.env, "render_half_scale");
    // Put back before the checks, because later tests use the same renderer.
    _renderer->set_render_scale(1.0f);
    // px still works in full-size coordinates, so these samples also prove that the half-size
    // frame was enlarged to the right places.
    Vec2 lit = s.px(Vec3(0.7f, 1.0f, 0.7f));
    Vec2 dark = s.px(Vec3(-0.7f, 1.0f, 0.7f));
    EXPECT_GT(brightness(int(lit.x), int(lit.y)), brightness(int(dark.x), int(dark.y)) + 150);
    // The ground reaches the bottom corners: the small frame was stretched over the whole screen.
    EXPECT_GT(brightness(2, H - 3), 200);
    EXPECT_GT(brightness(W - 3, H - 3), 200);
}
