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
    // Where the figure leaves from: the tower figure's barrel. The shot itself starts from the
    // round's own launch point; the figure closes the gap over the flight.
    void start_from(Vec3 muzzle);
    // Removes the figure (the shot arrived or vanished); the projectile is not read again.
    void remove();
    engine::Node* root() const { return _root; }

private:
    const Projectile* _shot;
    engine::Node* _root = nullptr;
    Vec3 _offset{0.0f};
};

}  // namespace eld
