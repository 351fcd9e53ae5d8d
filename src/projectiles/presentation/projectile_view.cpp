#include "src/projectiles/presentation/projectile_view.h"

#include <glm/gtc/quaternion.hpp>

#include "src/projectiles/projectile.h"
#include "src/towers/tower_logic.h"

namespace eld {

using namespace engine;

ProjectileView::ProjectileView(ShapeKit& kit, Node& parent, const Projectile& shot) : _shot(&shot) {
    _root = parent.add<Node>();
    const Color c = shot.tower && shot.tower->data ? shot.tower->data->projectile_color : Color(1.0f, 0.95f, 0.7f, 1.0f);
    MeshNode* n = nullptr;
    switch (shot.kind) {
        case TowerData::ARROW:
            n = kit.part(_root, ShapeKit::BOX, Vec3(0.0f), Vec3(0.05f, 0.05f, 0.55f), Color(0.55f, 0.4f, 0.25f, 1.0f));
            kit.part(_root, ShapeKit::BOX, Vec3(0.0f, 0.0f, 0.28f), Vec3(0.08f), Color(1.0f), kit.glow(c, 1.5f))->cast_shadow = false;
            break;
        case TowerData::CANNONBALL:
            n = kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f), Vec3(0.26f), Color(0.15f, 0.15f, 0.17f, 1.0f), kit.glossy());
            break;
        case TowerData::LOB:
            n = kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f), Vec3(0.34f), Color(0.55f, 0.52f, 0.5f, 1.0f));
            break;
        case TowerData::GUST:
            n = kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f), Vec3(0.4f, 0.3f, 0.6f), Color(0.9f, 0.95f, 1.0f, 0.5f), kit.clear());
            break;
        default:
            n = kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f), Vec3(0.24f), Color(1.0f), kit.glow(c, 3.0f));
            break;
    }
    n->cast_shadow = false;
    update();
}

void ProjectileView::update() {
    if (!_shot) return;
    _root->position = _shot->position();
    const Vec3 h = _shot->heading();
    if (glm::length(h) > 1e-4f) _root->rotation = turn_between(Vec3(0.0f, 0.0f, 1.0f), glm::normalize(h));
}

void ProjectileView::remove() {
    _shot = nullptr;
    if (_root) _root->queue_free();
}

}  // namespace eld
