#pragma once
#include "engine/render/mesh_node.h"
#include "engine/render/node.h"
#include "src/effects/presentation/shape_kit.h"

namespace eld {

class Projectile;

// One shot in flight: an arrow along its heading, a dark cannonball, a glowing orb in the tower's
// shot colour, a lobbed rock or a gust. Follows its projectile every frame.
class ProjectileView {
public:
    ProjectileView(ShapeKit& kit, engine::Node& parent, const Projectile& shot);
    void update();
    // Removes the figure (the shot arrived or vanished); the projectile is not read again.
    void remove();
    engine::Node* root() const { return _root; }

private:
    const Projectile* _shot;
    engine::Node* _root = nullptr;
};

}  // namespace eld
