// Culling by bounds (view and light volumes, shader reach, incremental group bounds) and texture
// pixel updates.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/custom_shader.h"
#include "engine/render/directional_light.h"
#include "engine/render/frustum.h"
#include "engine/render/gpu_particles.h"
#include "engine/render/instanced_group.h"
#include "engine/render/mesh_node.h"
#include "engine/render/texture.h"
#include "render_fixture.h"

using namespace eld;
using namespace eld::engine;
using eld::test::GroundScene;
using eld::test::RenderFixture;

namespace {

glm::mat4 at(Vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

// A wide ground seen from above the +z side.
struct CullScene : GroundScene {
    CullScene() : GroundScene(60.0f, 14.0f) { camera.look_at(Vec3(0, 8, 4), Vec3(0, 0, 0)); }
};

}  // namespace

using CullTest = RenderFixture;

TEST_F(CullTest, OnlyObjectsWhollyOutsideTheViewAreSkipped) {
    // A custom vertex stage that carries the box 30 units along x, onto the screen.
    auto far_mover = CustomShader::from_source("test/mover", R"(
#ifdef VERTEX
void vertex(inout vec3 p, inout vec3 n) { p.x -= 30.0; }
#endif
#ifdef FRAGMENT
void material(inout Surface s) { s.albedo = vec3(0.0); s.emission = vec3(0.0, 0.0, 1.0); }
#endif
)");
    struct Case {
        const char* name;
        // Instance positions of one group (a single one is drawn as a plain mesh node instead).
        std::vector<Vec3> at;
        bool group;
        bool moved_by_shader;
        bool drawn;
    };
    const Case cases[] = {
        {"group behind the camera", {{0, 0.5f, 25}, {2, 0.5f, 30}}, true, false, false},
        {"group beside the view", {{40, 0.5f, 0}, {45, 0.5f, 5}}, true, false, false},
        {"mesh node beside the view", {{-40, 0.5f, 0}}, false, false, false},
        {"group partly in view", {{0, 0.5f, 0}, {-40, 0.5f, 0}}, true, false, true},
        {"mesh node across the edge", {{0, 0.5f, 0}}, false, false, true},
        {"moved into view by its shader", {{30, 0.5f, 0}}, false, true, true},
    };
    CullScene bare;
    bare.sun->shadows = false;
    render(bare.root, bare.camera, bare.env, "cull_bare");
    const int base = _renderer->stats().draw_calls;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CullScene s;
        s.sun->shadows = false;
        auto mat = make_material(Color(0.1f, 0.1f, 1.0f, 1.0f));
        mat->unshaded = true;
        if (c.moved_by_shader) mat->shader = far_mover;
        // 8 wide so that the "across the edge" box reaches beyond the screen on both sides.
        auto mesh =
            c.group ? shapes::box({1, 1, 1}) : shapes::box({c.drawn && !c.moved_by_shader ? 30.0f : 1.0f, 1, 1});
        if (c.group) {
            auto* g = s.root.add<InstancedGroup>(mesh, mat);
            for (Vec3 p : c.at) g->add_instance(at(p));
        } else {
            s.root.add<MeshNode>(mesh, mat)->position = c.at.front();
        }
        render(s.root, s.camera, s.env, std::string("cull_case_") + std::to_string(&c - cases));
        EXPECT_EQ(_renderer->stats().draw_calls, base + (c.drawn ? 1 : 0));
        EXPECT_EQ(_renderer->stats().culled, c.drawn ? 0 : 1);
        if (c.drawn) {
            Vec2 p = s.px(Vec3(0, 1.0f, 0));
            const uint8_t* blue = pixel(int(p.x), int(p.y));
            EXPECT_GT(int(blue[2]), int(blue[0]) + 100);
        }
    }
    // Particles fly away from their node: off the screen they are drawn unless their reach is given.
    for (float radius : {0.0f, 2.0f}) {
        CullScene s;
        s.sun->shadows = false;
        auto* p = s.root.add<GpuParticles>();
        p->position = Vec3(40, 1, 0);
        p->cull_radius = radius;
        render(s.root, s.camera, s.env, "cull_particles");
        EXPECT_EQ(_renderer->stats().draw_calls, base + (radius > 0.0f ? 0 : 1)) << "radius " << radius;
    }
    // Culling off draws everything again.
    CullScene s;
    s.sun->shadows = false;
    s.root.add<MeshNode>(shapes::box({1, 1, 1}), make_material(Color(1.0f)))->position = Vec3(40, 0.5f, 0);
    _renderer->set_culling(false);
    render(s.root, s.camera, s.env, "cull_off");
    _renderer->set_culling(true);
    EXPECT_EQ(_renderer->stats().draw_calls, base + 1);
    EXPECT_EQ(_renderer->stats().culled, 0);
}

TEST_F(CullTest, CasterOutsideTheViewStillThrowsItsShadowIntoIt) {
    CullScene s;
    // A sun from +x: a slab 6 units up and 7.5 units to the right, out of the picture, shades its centre.
    s.sun->direction = glm::normalize(Vec3(-1.0f, -0.8f, 0.0f));
    auto* slab = s.root.add<MeshNode>(shapes::box({3.0f, 0.3f, 3.0f}), make_material(Color(0.8f, 0.2f, 0.2f, 1.0f)));
    slab->position = Vec3(7.5f, 6.0f, 0.0f);
    // The main pass skips the slab (and this box), the shadow pass only this box, far outside the light's volume
    // (big enough not to be dropped as too small to see).
    s.root.add<MeshNode>(shapes::box({10, 10, 10}), make_material(Color(1.0f)))->position = Vec3(200, 5.0f, 0);
    render(s.root, s.camera, s.env, "cull_shadow_from_outside");
    EXPECT_EQ(_renderer->stats().culled, 2);
    EXPECT_EQ(_renderer->stats().shadow_culled, 1);
    Vec2 shade = s.px(Vec3(0.0f, 0.0f, 0.0f));
    Vec2 open = s.px(Vec3(0.0f, 0.0f, 2.6f));
    const int b_shade = brightness(int(shade.x), int(shade.y));
    const int b_open = brightness(int(open.x), int(open.y));
    EXPECT_LT(b_shade + 120, b_open) << "shade " << b_shade << " open " << b_open;
}

TEST(GroupBounds, FollowInstancesAndTransformWithoutRemeasuringEachFrame) {
    auto mat = make_material(Color(1.0f));
    InstancedGroup g(shapes::box({1, 1, 1}), mat);
    g.add_instance(at({0, 0, 0}));
    EXPECT_EQ(g.local_bounds().min, Vec3(-0.5f));
    const int measured = g.bounds_rebuilds();
    g.add_instance(at({10, 0, 0}));
    EXPECT_EQ(g.local_bounds().max, Vec3(10.5f, 0.5f, 0.5f));
    const glm::mat4 moved = at({0, 5, 0});
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(g.world_bounds(moved).min, Vec3(-0.5f, 4.5f, -0.5f));
    EXPECT_EQ(g.bounds_rebuilds(), measured) << "unchanged groups keep their box";
    // Moving one instance back and forth widens the box only for a while, then it is tight again.
    for (int i = 0; i < 20; ++i) g.set_instance(1, {at({float(i % 2) * 50.0f, 0, 0})});
    g.set_instance(1, {at({2, 0, 0})});
    EXPECT_LE(g.local_bounds().max.x, 2.5f + 48.0f);
    for (int i = 0; i < 20; ++i) g.set_instance(1, {at({2, 0, 0})});
    EXPECT_FLOAT_EQ(g.local_bounds().max.x, 2.5f);
    // A shader that moves vertices by an unknown amount: no box, never culled; a stated reach grows it.
    mat->shader =
        CustomShader::from_source("test/sway", "#ifdef VERTEX\nvoid vertex(inout vec3 p, inout vec3 n) {}\n#endif\n");
    EXPECT_TRUE(g.world_bounds(moved).empty());
    mat->vertex_reach = 0.25f;
    EXPECT_FLOAT_EQ(g.world_bounds(moved).min.y, 4.25f);
    g.clear();
    EXPECT_TRUE(g.world_bounds(moved).empty());
}

TEST_F(CullTest, TextureUpdateChangesSampledPixelsAndSurvivesALostContext) {
    CullScene s;
    s.camera.look_at(Vec3(0, 6, 0.01f), Vec3(0, 0, 0));
    // Left texel red, right texel green, drawn as they are.
    auto tex = Texture::from_pixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255}, false);
    auto mat = make_material(Color(1.0f));
    mat->unshaded = true;
    mat->texture = tex;
    s.root.add<MeshNode>(shapes::plane({4, 4}), mat)->position = Vec3(0, 0.01f, 0);
    render(s.root, s.camera, s.env, "texture_before_update");
    const Vec2 left = s.px(Vec3(-1, 0, 0)), right = s.px(Vec3(1, 0, 0));
    auto colour = [&](Vec2 p) {
        const uint8_t* c = pixel(int(p.x), int(p.y));
        return glm::ivec3(c[0], c[1], c[2]);
    };
    // Whichever side shows the green texel is where the update must show.
    const bool green_right = colour(right).g > colour(right).r;
    const Vec2 changed = green_right ? right : left, kept = green_right ? left : right;
    ASSERT_GT(colour(changed).g, 150);
    ASSERT_GT(colour(kept).r, 150);
    const uint32_t name = tex->gl_name(_renderer->context_generation());

    const uint8_t blue[4] = {0, 0, 255, 255};
    ASSERT_TRUE(tex->update_rect(1, 0, 1, 1, blue));
    EXPECT_FALSE(tex->update_rect(1, 0, 2, 1, blue)) << "leaves the texture";
    EXPECT_FALSE(tex->update_rect(-1, 0, 1, 1, blue));
    EXPECT_FALSE(tex->update({1, 2, 3}));
    EXPECT_FALSE(Texture::fallback()->update_rect(0, 0, 1, 1, blue));
    render(s.root, s.camera, s.env, "texture_after_update");
    EXPECT_GT(colour(changed).b, 150);
    EXPECT_LT(colour(changed).g, 60);
    EXPECT_GT(colour(kept).r, 150);
    EXPECT_EQ(tex->gl_name(_renderer->context_generation()), name) << "the same GL texture takes the pixels";

    // The whole image, then a lost context: the rebuilt texture shows the latest pixels.
    ASSERT_TRUE(tex->update({255, 255, 0, 255, 0, 0, 255, 255}));
    _renderer->forget_context();
    std::string problem;
    ASSERT_TRUE(_window->recreate_context(&problem)) << problem;
    ASSERT_TRUE(_renderer->init(&problem)) << problem;
    render(s.root, s.camera, s.env, "texture_after_context_loss");
    const glm::ivec3 yellow = colour(green_right ? left : right);
    EXPECT_GT(yellow.r, 150);
    EXPECT_GT(yellow.g, 150);
    EXPECT_GT(colour(changed).b, 150);
}

// Level of detail: a mesh's coarser versions take over as it shrinks on the screen (sooner at a lower
// detail scale), a shape of a pixel or two is not drawn, and a thinning group draws a falling share of
// its instances with distance.
TEST_F(CullTest, SmallerOnScreenDrawsCoarserMeshesThenNothing) {
    MeshPtr fine = shapes::sphere(0.5f, 10, 14);
    MeshPtr coarse = shapes::sphere(0.5f, 4, 5);
    fine->lod = coarse;
    fine->lod_pixels = 40.0f;
    const int fine_tris = fine->index_count() / 3, coarse_tris = coarse->index_count() / 3;
    struct Case {
        const char* name;
        float distance;
        float detail;
        int triangles;  // -1: not drawn at all
    };
    const Case cases[] = {
        {"near: the fine mesh", 3.0f, 1.0f, fine_tris},
        {"farther: the coarse one", 20.0f, 1.0f, coarse_tris},
        {"near but at a low detail scale", 3.0f, 0.1f, coarse_tris},
        {"a pixel big: nothing", 400.0f, 1.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node root;
        Camera cam;
        cam.look_at(Vec3(0.0f, 0.0f, c.distance), Vec3(0.0f));
        cam.far_plane = 1000.0f;
        Environment env;
        env.draw_sky = false;
        root.add<MeshNode>(fine, make_material(Color(1.0f)));
        _renderer->set_detail(c.detail);
        render(root, cam, env, "lod_case");
        _renderer->set_detail(1.0f);
        EXPECT_EQ(_renderer->stats().triangles, std::max(c.triangles, 0));
        EXPECT_EQ(_renderer->stats().instances, c.triangles < 0 ? 0 : 1);
    }

    // 100 instances in a 2 × 2 patch: all of them near, a share far off, never fewer than the minimum.
    for (float distance : {5.0f, 20.0f, 400.0f}) {
        Node root;
        Camera cam;
        cam.look_at(Vec3(0.0f, distance, 0.01f), Vec3(0.0f));
        cam.far_plane = 1000.0f;
        Environment env;
        env.draw_sky = false;
        auto* group = root.add<InstancedGroup>(shapes::box({0.1f, 0.1f, 0.1f}), make_material(Color(1.0f)));
        for (int i = 0; i < 100; ++i)
            group->add_instance(at(Vec3(float(i % 10) * 0.2f - 1.0f, 0.0f, float(i / 10) * 0.2f - 1.0f)));
        group->thin_near = 10.0f;
        group->thin_min = 0.25f;
        render(root, cam, env, "thin_case");
        const int expected =
            distance <= 10.0f ? 100 : std::max(25, int(std::lround(100.0f * 10.0f / (distance - 0.05f))));
        EXPECT_NEAR(_renderer->stats().instances, expected, 1) << "at " << distance;
    }
}
