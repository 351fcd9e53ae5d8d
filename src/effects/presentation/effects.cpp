/*
 * Plays the round's brief effects: each call builds shape nodes from the shared kit, lets tweens
 * move, shrink or fade them, and queues them for deletion at the end. The live count rises when an
 * effect is built and falls in the callback that removes it, so the two must stay paired.
 * Explosions, sparkles and bolts count as one each, while rain counts every stick. Each tween and
 * timer is tied to the life of a node it works on.
 */
#include "src/effects/presentation/effects.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/render/mesh_node.h"

namespace eld {

using namespace engine;

// The sphere mesh is 1 wide, so the end scale is the ball's final width. It grows for 0.25 s while
// the fade runs 0.35 s, and removal waits for the longer of the two.
void Effects::explosion(Node& parent, Vec3 pos, float radius, std::optional<Color> color) {
    const Color c = color.value_or(EXPLOSION_COLOR);
    // Shared transparent glow; each ball fades through its own tint.
    auto* ball =
        _kit.part(&parent, ShapeKit::SPHERE, pos, Vec3(0.2f), Color(1.0f), _kit.glow(with_alpha(c, 0.85f), 3.0f));
    ball->cast_shadow = false;
    ++_live;
    const float size = std::max(radius, 0.1f);
    animator()
        .tween(ball->life())
        ->property(&ball->scale, Vec3(size), 0.25, Ease::QUAD_OUT)
        ->parallel()
        ->property(&ball->tint.a, 0.0f, 0.35)
        ->callback([this, ball] {
            _done();
            ball->queue_free();
        });
}

void Effects::sparkle(Node& parent, Vec3 pos) {
    // A parent at the top of the tree has no parent of its own and then hosts the sparkle itself;
    // pos is read in the host's space either way.
    Node* host = parent.parent() ? parent.parent() : &parent;
    ++_live;
    sparkle_at(_kit, _rng, *host, pos, [this] { _done(); });
}

// Needs no Effects object, so the caller supplies the generator and any counting through done. All
// sparks hang under one group, and deleting that removes the whole sparkle.
void Effects::sparkle_at(ShapeKit& kit, Pcg32& rng, Node& host, Vec3 pos, std::function<void()> done) {
    auto* group = host.add<Node>();
    group->position = pos;
    // Opaque glow that shrinks away as it would fade: sparks of every sparkle share one draw
    // instead of breaking up among the depth-sorted blended effects.
    const MaterialPtr mat = kit.glow(SPARK_COLOR, 4.0f);
    for (int k = 0; k < 14; ++k) {
        const float a = uniform(rng, 0.0f, 6.2831853f);
        const Vec3 start(std::cos(a) * 0.55f, uniform(rng, 0.0f, 0.6f), std::sin(a) * 0.55f);
        auto* spark = kit.part(group, ShapeKit::SPHERE, start, Vec3(0.12f), Color(1.0f), mat);
        spark->cast_shadow = false;
        const float rise = 1.6f + uniform(rng, 0.0f, 1.0f);
        const float time = 0.9f + uniform(rng, 0.0f, 0.3f);
        animator()
            .tween(spark->life())
            ->property(&spark->position, start + Vec3(0.0f, rise, 0.0f), time, Ease::QUAD_OUT);
        // Runs beside the rise as a separate tween. Its 0.3 s delay plus 1.2 s shrink ends at 1.5
        // s, just when the timer below removes the group, so change these times together.
        animator().tween(spark->life())->delay(0.3)->property(&spark->scale, Vec3(0.0f), 1.2, Ease::QUAD_IN);
    }
    animator().after(
        1.5,
        [group, done = std::move(done)] {
            if (done) done();
            group->queue_free();
        },
        group->life());
}

void Effects::bolt(Node& parent, Vec3 from, Vec3 to, std::optional<Color> color, float width) {
    // Returns before the live count rises, and keeps normalize from dividing by a length near
    // zero.
    if (glm::length(to - from) < 0.01f) return;
    const Color c = color.value_or(BOLT_COLOR);
    // Opaque glow that thins away as it would fade, so bolts batch with each other instead of
    // breaking up among the depth-sorted blended effects.
    const MaterialPtr mat = _kit.glow(c, 5.0f);
    auto* root = parent.add<Node>();
    ++_live;
    const Vec3 dir = glm::normalize(to - from);
    // The cross product below vanishes when up is parallel to dir, so a nearly vertical bolt takes
    // x as its helper axis.
    const Vec3 up = std::abs(dir.y) >= 0.99f ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
    const Vec3 side1 = glm::normalize(glm::cross(dir, up));
    const Vec3 side2 = glm::cross(side1, dir);
    Vec3 pts[4] = {from, glm::mix(from, to, 1.0f / 3.0f), glm::mix(from, to, 2.0f / 3.0f), to};
    // Only the two inner points are shifted, and only sideways, so the bolt still starts and ends
    // exactly where asked. From (0,0,0) to (3,0,0) they stay at x = 1 and x = 2 and move up to 0.3
    // in y and z.
    for (int i = 1; i <= 2; ++i) pts[i] += side1 * _uniform(-0.3f, 0.3f) + side2 * _uniform(-0.3f, 0.3f);
    for (int i = 0; i < 3; ++i) {
        const Vec3 a = pts[i], b = pts[i + 1];
        const float len = glm::length(b - a);
        if (len < 1e-4f) continue;
        auto* seg = _kit.part(root, ShapeKit::HEXAGON, (a + b) * 0.5f, Vec3(width, len, width), Color(1.0f), mat);
        seg->cast_shadow = false;
        // The unit cylinder stands along y; turn y onto the segment.
        seg->rotation = turn_between(Vec3(0.0f, 1.0f, 0.0f), glm::normalize(b - a));
    }
    auto* flash = _kit.part(root, ShapeKit::SPHERE, to, Vec3(0.6f, 0.6f, 0.6f), Color(1.0f), mat);
    flash->cast_shadow = false;
    animator().tween(flash->life())->property(&flash->scale, Vec3(1.2f), 0.22);
    for (const auto& child : root->children()) {
        auto* m = dynamic_cast<MeshNode*>(child.get());
        // Only x and z go to zero: y holds the segment's length, so the bolt thins without pulling
        // apart at its corners.
        if (m && m != flash) animator().tween(m->life())->property(&m->scale, Vec3(0.0f, m->scale.y, 0.0f), 0.22);
    }
    animator().after(
        0.22,
        [this, root] {
            _done();
            root->queue_free();
        },
        root->life());
}

void Effects::rain(Node& parent, Vec3 center, float radius, std::optional<Color> color) {
    const Color c = color.value_or(Color(0.85f, 0.75f, 0.55f, 1.0f));
    for (int k = 0; k < 14; ++k) {
        // The square root spreads sticks evenly over the area: a draw of 0.25 gives half the
        // radius, and that inner circle holds a quarter of the disc. Without it they would crowd
        // the centre.
        const float d = radius * std::sqrt(_uniform(0.0f, 1.0f));
        const float a = _uniform(0.0f, 6.2831853f);
        const Vec3 land = center + Vec3(std::cos(a) * d, 0.2f, std::sin(a) * d);
        auto* stick = _kit.part(&parent, ShapeKit::BOX, land + Vec3(0.6f, 5.0f, 0.0f), Vec3(0.04f, 0.4f, 0.04f), c);
        stick->cast_shadow = false;
        stick->rotation = glm::angleAxis(0.12f, Vec3(0.0f, 0.0f, 1.0f));
        ++_live;
        animator()
            .tween(stick->life())
            ->delay(_uniform(0.0f, 0.25f))
            ->property(&stick->position, land, 0.25, Ease::QUAD_IN)
            ->interval(0.3)
            ->callback([this, stick] {
                _done();
                stick->queue_free();
            });
    }
}

}  // namespace eld
