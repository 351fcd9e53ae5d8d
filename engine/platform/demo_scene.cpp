/*
 * Builds a fixed outdoor scene and circles the camera around it. enter() fills the world once with
 * ground, path, scattered shapes, glowing lamps and a fountain; after that update() moves nothing
 * but the camera. The path's points serve both to build its mesh and to keep the scattered shapes
 * off it. Ground-plane points are Vec2, whose y becomes the world's z.
 */
#include "engine/platform/demo_scene.h"

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/random.h"
#include "engine/render/directional_light.h"
#include "engine/render/gpu_particles.h"
#include "engine/render/instanced_group.h"
#include "engine/render/mesh_node.h"
#include "engine/render/point_light.h"

namespace eld::engine {



namespace {

// The path's centre line on the ground plane.
const std::vector<Vec2> PATH = {{-20, -6}, {-10, -8}, {-4, -2}, {2, 3}, {9, 1}, {14, -5}, {20, -4}};
// Also sets how far scattered shapes keep from the path, so widening it moves them as well.
constexpr float PATH_HALF_WIDTH = 1.1f;

float distance_to_path(Vec2 p) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < PATH.size(); ++i) {
        Vec2 a = PATH[i], b = PATH[i + 1], ab = b - a;
        // Projects p onto the segment, with t clamped so that points beyond an end measure to that
        // end. For p = (0, 0) and the piece from (-4, -2) to (2, 3), t is 34/61, or 0.56, and the
        // distance about 1.02. Neighbouring path points must differ, or this divides by zero.
        float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return best;
}

// A flat ribbon along the path, slightly above the ground.
MeshPtr path_mesh() {
    std::vector<Vec3> tris;
    for (size_t i = 0; i + 1 < PATH.size(); ++i) {
        Vec2 a = PATH[i], b = PATH[i + 1];
        Vec2 d = glm::normalize(b - a);
        // The direction turned by a quarter, so the corners lie 1.1 to either side and the ribbon
        // is 2.2 wide.
        Vec2 side(-d.y, d.x);
        // Extend each piece a little so the joints overlap.
        a -= d * PATH_HALF_WIDTH * 0.5f;
        b += d * PATH_HALF_WIDTH * 0.5f;
        Vec3 a0(a.x + side.x * PATH_HALF_WIDTH, 0.02f, a.y + side.y * PATH_HALF_WIDTH);
        Vec3 a1(a.x - side.x * PATH_HALF_WIDTH, 0.02f, a.y - side.y * PATH_HALF_WIDTH);
        Vec3 b0(b.x + side.x * PATH_HALF_WIDTH, 0.02f, b.y + side.y * PATH_HALF_WIDTH);
        Vec3 b1(b.x - side.x * PATH_HALF_WIDTH, 0.02f, b.y - side.y * PATH_HALF_WIDTH);
        // Two triangles per piece, sharing the edge from b0 to a1.
        for (Vec3 v : {a0, b0, a1, a1, b0, b1}) tris.push_back(v);
    }
    // Face up whatever the winding came out as.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec3 n = glm::cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
        // A negative y means the normal points down; swapping two corners turns it over.
        if (n.y < 0.0f) std::swap(tris[i + 1], tris[i + 2]);
    }
    return shapes::triangles(tris);
}

}  // namespace

void DemoScene::enter(Engine& engine) {
    (void)engine;
    _environment.sky_top = Color(0.18f, 0.38f, 0.78f, 1.0f);
    _environment.sky_horizon = Color(0.84f, 0.82f, 0.76f, 1.0f);
    _environment.sky_curve = 0.3f;
    _environment.sky_ground = Color(0.25f, 0.24f, 0.22f, 1.0f);
    _environment.glow_threshold = 1.0f;
    _environment.glow_intensity = 0.9f;
    _environment.shadow_extent = 26.0f;

    auto* sun = _world.add<DirectionalLight>();
    sun->direction = Vec3(-0.5f, -1.0f, -0.35f);
    sun->color = Color(1.0f, 0.95f, 0.85f, 1.0f);
    sun->energy = 1.6f;

    auto* ground = _world.add<MeshNode>(shapes::plane({160.0f, 160.0f}, 16), make_material({0.36f, 0.55f, 0.27f, 1.0f}));
    ground->name = "ground";
    _world.add<MeshNode>(path_mesh(), make_material({0.72f, 0.62f, 0.45f, 1.0f}))->name = "path";

    // 100 boxes and 100 cylinders, each in one of a few colours, off the path.
    const Color palette[] = {{0.80f, 0.30f, 0.25f, 1}, {0.30f, 0.45f, 0.80f, 1}, {0.85f, 0.75f, 0.30f, 1},
                             {0.55f, 0.35f, 0.70f, 1}, {0.90f, 0.90f, 0.88f, 1}, {0.35f, 0.65f, 0.60f, 1}};
    auto* boxes = _world.add<InstancedGroup>(shapes::box({1, 1, 1}), make_material(Color(1.0f), 0.8f));
    auto* cylinders = _world.add<InstancedGroup>(shapes::cylinder(0.5f, 1.0f, 16), make_material(Color(1.0f), 0.6f));
    // The fixed seed makes the layout repeat from run to run. Each draw depends on those before
    // it, so adding or removing one changes every later shape.
    Pcg32 rng(2024);
    int placed = 0;
    while (placed < 200) {
        Vec2 p(float(rng.uniform_real(-19.0, 19.0)), float(rng.uniform_real(-19.0, 19.0)));
        // Rejected points are not counted, so the loop goes on until 200 shapes stand. The centre
        // stays 2.0 from the path's middle line; the corner of the widest box reaches 1.1 * 0.707
        // = 0.78, less than the 0.9 margin.
        if (distance_to_path(p) < PATH_HALF_WIDTH + 0.9f || glm::length(p) < 3.0f) continue;
        float h = float(rng.uniform_real(0.5, 2.2));
        float s = float(rng.uniform_real(0.5, 1.1));
        // Lifted by half the height so the shape stands on the ground: one 2.0 high has its centre
        // at 1.0.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), Vec3(p.x, h * 0.5f, p.y));
        m = glm::rotate(m, float(rng.uniform_real(0.0, 6.283)), Vec3(0, 1, 0));
        // Applied to the shape first, since the last matrix multiplied in acts first: scale, then
        // turn, then move.
        m = glm::scale(m, Vec3(s, h, s));
        // The bounds must follow the palette, whose six colours have indexes 0 to 5.
        Color c = palette[rng.uniform_int(0, 5)];
        (placed % 2 == 0 ? boxes : cylinders)->add_instance(m, c);
        ++placed;
    }

    // Glowing spheres on short posts around the fountain, each with a point light.
    const Color glow[] = {{1.0f, 0.45f, 0.1f, 1}, {0.3f, 0.8f, 1.0f, 1}, {1.0f, 0.25f, 0.8f, 1},
                          {0.5f, 1.0f, 0.3f, 1}, {1.0f, 0.9f, 0.3f, 1}};
    // The post, its material and the ball mesh are made once and shared by all five lamps; only
    // the glow material differs.
    auto post = shapes::cylinder(0.12f, 1.2f, 10);
    auto post_mat = make_material({0.3f, 0.28f, 0.26f, 1.0f});
    auto ball = shapes::sphere(0.45f, 14, 20);
    for (int i = 0; i < 5; ++i) {
        // 1.2566 is a fifth of a full turn in radians, which spaces the lamps evenly.
        float a = float(i) * 1.2566f + 0.4f;
        // A circle of radius 6 around the fountain at z = 6: the first lamp, at angle 0.4, stands
        // near x = 5.5, z = 8.3.
        Vec3 at(std::cos(a) * 6.0f, 0.0f, std::sin(a) * 6.0f + 6.0f);
        auto* p = _world.add<MeshNode>(post, post_mat);
        p->position = at + Vec3(0, 0.6f, 0);
        auto* s = _world.add<MeshNode>(ball, make_glow_material(glow[i], 3.0f));
        // The ball's lowest point is 1.6 - 0.45 = 1.15, just under the post's top at 1.2, so no
        // gap shows. The light below sits at the ball's centre.
        s->position = at + Vec3(0, 1.6f, 0);
        s->cast_shadow = false;
        auto* light = _world.add<PointLight>();
        light->position = at + Vec3(0, 1.6f, 0);
        light->color = glow[i];
        light->energy = 2.5f;
        light->range = 5.0f;
    }

    // A fountain basin with GPU particles.
    auto* basin = _world.add<MeshNode>(shapes::torus(1.2f, 0.25f, 28, 10), make_material({0.6f, 0.6f, 0.62f, 1}, 0.5f));
    basin->position = Vec3(0, 0.25f, 6.0f);
    auto* spout = _world.add<MeshNode>(shapes::cone(0.5f, 0.9f, 16, 0.15f), make_material({0.6f, 0.6f, 0.62f, 1}, 0.5f));
    spout->position = Vec3(0, 0.45f, 6.0f);
    auto* fountain = _world.add<GpuParticles>();
    fountain->position = Vec3(0, 0.9f, 6.0f);
    fountain->amount = 900;
    fountain->lifetime = 1.8f;
    fountain->spread = 0.22f;
    fountain->speed_min = 6.0f;
    fountain->speed_max = 7.5f;
    fountain->size_start = 0.22f;
    fountain->size_end = 0.08f;
    fountain->color_start = Color(0.55f, 0.85f, 1.0f, 0.9f);
    fountain->color_end = Color(0.3f, 0.5f, 1.0f, 0.0f);
    fountain->energy = 2.2f;
    // Start in the past so the fountain is already full on the first frame.
    fountain->emit_start = -2.0;

    _camera.fov_y = 50.0f;
    // Aims the camera before the first frame without moving time on.
    update(0.0);
}

void DemoScene::update(double real_dt) {
    _time += real_dt;
    // At 0.08 radians per second a full circle takes about 79 seconds, starting from angle 0.6.
    float a = float(_time) * 0.08f + 0.6f;
    // Circles at radius 27 and height 10 around x = 0, z = 2, the same point it looks at, so the
    // distance to the target stays constant.
    _camera.look_at(Vec3(std::cos(a) * 27.0f, 10.0f, std::sin(a) * 27.0f + 2.0f), Vec3(0.0f, 4.0f, 2.0f));
}

}  // namespace eld::engine
