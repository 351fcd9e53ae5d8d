/*
 * Builds the figure of one shot from simple shapes under a root node, then copies the shot's
 * position and heading to that root at each update. The constructor picks the shapes by shot kind;
 * start_from adds an offset that update shrinks as the flight goes on. Once remove has cleared the
 * shot pointer, update and start_from do nothing.
 */
#include "src/projectiles/presentation/projectile_view.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "src/projectiles/projectile.h"
#include "src/towers/tower_logic.h"

namespace eld {

using namespace engine;

// Keeps the address of the shot, so the shot has to stay alive and in place until remove is
// called.
ProjectileView::ProjectileView(ShapeKit& kit, Node& parent, const Projectile& shot) : _shot(&shot) {
    _root = parent.add<Node>();
    // A shot may have no tower, or a tower without data; it then gets the pale yellow below.
    const TowerData* tower = shot.tower && shot.tower->data ? shot.tower->data.get() : nullptr;
    const Color c = tower ? tower->projectile_color : Color(1.0f, 0.95f, 0.7f, 1.0f);
    // Unit meshes stand along y; shafts and tips are laid along the heading (+z).
    const glm::quat along_z = glm::angleAxis(1.5707963f, Vec3(1.0f, 0.0f, 0.0f));
    MeshNode* n = nullptr;
    switch (shot.kind) {
        case TowerData::ARROW: {
            n = kit.part(_root, ShapeKit::CYLINDER, Vec3(0.0f), Vec3(0.05f, 0.5f, 0.05f), Color(0.5f, 0.34f, 0.18f, 1.0f));
            n->rotation = along_z;
            // With meshes centred on their origin, the shaft ends at z = 0.25 and the tip spans
            // 0.24 to 0.34, so the two overlap slightly and show no gap.
            auto* tip = kit.part(_root, ShapeKit::CONE, Vec3(0.0f, 0.0f, 0.29f), Vec3(0.07f, 0.1f, 0.07f), Color(1.0f),
                                 kit.glow(Color(1.0f, 0.93f, 0.78f, 1.0f), 2.0f));
            tip->rotation = along_z;
            tip->cast_shadow = false;
            break;
        }
        case TowerData::CANNONBALL:
            n = kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f), Vec3(0.28f), Color(0.15f, 0.15f, 0.17f, 1.0f), kit.glossy());
            break;
        case TowerData::LOB:
            // A catapult throws a plain rock in its shot colour; other lobbing towers a glowing ball.
            if (tower && tower->kind == TowerData::CATAPULT) {
                n = kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f), Vec3(0.48f), c);
            } else {
                n = kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f), Vec3(0.32f), Color(1.0f), kit.glow(c, 3.0f));
            }
            break;
        case TowerData::GUST:
            n = kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f), Vec3(0.4f, 0.3f, 0.6f), Color(0.9f, 0.95f, 1.0f, 0.5f), kit.clear());
            break;
        default:
            n = kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f), Vec3(0.26f), Color(1.0f), kit.glow(c, 3.0f));
            break;
    }
    // n is the main part only, so the arrow's tip has its shadow turned off in its own case.
    n->cast_shadow = false;
    // Places the figure at once; otherwise it would sit at the parent's origin until the next
    // update.
    update();
}

void ProjectileView::update() {
    if (!_shot) return;
    const float d = _shot->duration();
    // The share of the flight still ahead, 1 at launch and 0 at the end. At 0.5 of 2 seconds it is
    // 0.75, so a muzzle offset of 0.4 still adds 0.3. A duration of 0 gives 0, which avoids the
    // division and leaves the offset out.
    const float left = d > 0.0f ? std::clamp(1.0f - _shot->elapsed() / d, 0.0f, 1.0f) : 0.0f;
    _root->position = _shot->position() + _offset * left;
    const Vec3 h = _shot->heading();
    // A heading near zero length cannot be normalised, so the figure keeps its last rotation.
    if (glm::length(h) > 1e-4f) _root->rotation = turn_between(Vec3(0.0f, 0.0f, 1.0f), glm::normalize(h));
}

void ProjectileView::start_from(Vec3 muzzle) {
    if (!_shot) return;
    // Measured from where the shot is now, so the figure starts exactly at the muzzle only if this
    // is called before the flight has advanced.
    _offset = muzzle - _shot->position();
    update();
}

void ProjectileView::remove() {
    _shot = nullptr;
    if (_root) _root->queue_free();
}

}  // namespace eld
