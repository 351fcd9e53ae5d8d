/*
 * Shows a tower built from simple shapes or a model file and animates it from the tower logic it
 * points to. The constructor hangs a root node under the parent; _build_model() fills a model node
 * below it, while the bars hang on the root, so a rebuild can discard the model and keep them.
 * update() turns the moving parts, notices level changes and refreshes the bars. Without logic the
 * view is a preview: it has no bars, skin or aura ring, and update() stops after the turning
 * parts.
 */
#include "src/towers/presentation/tower_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/clock.h"
#include "src/effects/presentation/effects.h"
#include "src/effects/presentation/model_library.h"
#include "src/effects/presentation/skin_look.h"
#include "src/shop/store.h"
#include "src/towers/tower_attack.h"
#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"

namespace eld {

using namespace engine;

namespace {

constexpr float PI = 3.14159265f;
const Color STONE{0.62f, 0.6f, 0.58f, 1.0f};
const Color PALE_STONE{0.86f, 0.84f, 0.78f, 1.0f};
const Color WOOD{0.55f, 0.36f, 0.2f, 1.0f};
const Color METAL{0.4f, 0.42f, 0.48f, 1.0f};
const Color DARK{0.18f, 0.16f, 0.2f, 1.0f};
const Color COPPER{0.78f, 0.46f, 0.22f, 1.0f};
const Color BRASS{0.85f, 0.68f, 0.3f, 1.0f};
const Color ICE{0.75f, 0.95f, 1.0f, 1.0f};

// The angle is in radians and the axis must have unit length. In a product of two such rotations
// the right one acts first.
glm::quat about(Vec3 axis, float angle) { return glm::angleAxis(angle, axis); }
const Vec3 X_AXIS(1.0f, 0.0f, 0.0f), Y_AXIS(0.0f, 1.0f, 0.0f), Z_AXIS(0.0f, 0.0f, 1.0f);

}  // namespace

// The logic's own data wins over the data argument. The random generator is seeded with this
// object's address, so views that exist side by side start from different seeds.
TowerView::TowerView(ShapeKit& kit, Node& parent, const TowerLogic* logic, std::shared_ptr<const TowerData> data)
    : _kit(kit),
      _logic(logic),
      _data(logic ? logic->data : std::move(data)),
      _rng(uint64_t(reinterpret_cast<uintptr_t>(this))) {
    // With neither logic nor data a default record stands in, because _build_model() reads _data
    // without a test.
    if (!_data) _data = std::make_shared<const TowerData>();
    _root = parent.add<Node>();
    // The logic's position is flat; its y becomes the world's z.
    if (_logic) _root->position = Vec3(_logic->pos.x, 0.0f, _logic->pos.y);
    _level = _logic ? _logic->level : 1;
    _build_model();
    // Comes after the model, since the bars are placed by the height _build_model() stores in
    // _top.
    if (_logic) _bars();
}

MeshNode* TowerView::_add(Node* parent, ShapeKit::Shape shape, Vec3 pos, Vec3 size, Color color,
                          const MaterialPtr& material) {
    return _kit.part(parent, shape, pos, size, color, material);
}

MeshNode* TowerView::_glow(Node* parent, ShapeKit::Shape shape, Vec3 pos, Vec3 size, Color color, float energy) {
    // The colour sits in the glow material, so the tint stays white. Alpha is forced to 1, which
    // lets callers pass any colour of a record.
    MeshNode* n = _kit.part(parent, shape, pos, size, Color(1.0f), _kit.glow(with_alpha(color, 1.0f), energy));
    n->cast_shadow = false;
    return n;
}

// Walks the tree depth first and notes each mesh's look, so that clear_ghost_tint() can bring it
// back. Meshes added after this walk are not touched by the ghost tint.
void TowerView::_collect_parts(Node& node) {
    if (auto* mesh = dynamic_cast<MeshNode*>(&node))
        _parts.push_back({mesh, mesh->tint, mesh->material, mesh->cast_shadow});
    for (const auto& child : node.children()) _collect_parts(*child);
}

void TowerView::_build_model() {
    // The parts and pointers refer to nodes of the previous model. update() tests _spinner and
    // _rune_ring before turning them, and not every shape or level sets them again.
    _parts.clear();
    _spinner = _rune_ring = nullptr;
    _pips = 0;
    _flag = _gold_ring = false;
    _crystal = 0.0f;
    _model = _root->add<Node>();
    const TowerData& d = *_data;
    // Only base towers ask for a model by level; fusion and master towers ask with 0.
    const int lookup_level = d.tier == TowerData::BASE ? _level : 0;
    if (ModelPtr file = ModelLibrary::find("towers", d.id, lookup_level)) {
        // A model file: its "Head" turns, its "Muzzle" is where shots leave.
        _model_scale = 1.0f;
        Node* inst = _model->add_child(file->instantiate());
        _top = ModelLibrary::height(*inst);
        _head = inst->find("Head");
        // An empty node stands in for a missing head, so aim_at() and recoil() still have a node
        // to work on, though nothing visible turns.
        if (!_head) _head = _model->add<Node>();
        _muzzle = inst->find("Muzzle");
        if (!_muzzle) {
            _muzzle = _head->add<Node>();
            _muzzle->position = Vec3(0.0f, 0.85f * _top, 0.0f);
        }
        // A file made for this very level shows its own details; a shared one gets ours.
        if (!ModelLibrary::has_level_model("towers", d.id, _level)) _level_details(d.roof_color, _top);
    } else {
        // Each level adds 5 percent: level 1 stands at 1.0, level 5 at 1.2.
        _model_scale = 1.0f + 0.05f * float(_level - 1);
        _model->scale = Vec3(_model_scale);
        _head = _model->add<Node>();
        // Cleared so that the test below can tell whether the shape code placed a muzzle of its
        // own.
        _muzzle = nullptr;
        const float top = d.tier == TowerData::BASE ? _shape_figure(d) : _fusion(d);
        if (!_muzzle) {
            _muzzle = _head->add<Node>();
            _muzzle->position = Vec3(0.0f, 0.1f, 0.4f);
        }
        // These parts are children of the scaled model, so they take the unscaled height. _top is
        // used on the unscaled root and gets the scale: an archer at level 5 has 2.15 * 1.2 =
        // 2.58.
        _level_details(d.roof_color, top);
        _top = top * _model_scale;
    }
    // The last aim is kept across a rebuild, so an upgrade does not snap the head back to the
    // front.
    _head->rotation = about(Y_AXIS, _head_yaw);
    // Round towers wear the equipped tower skin; build-bar ghosts and previews have no logic.
    if (_logic) SkinLook::apply(*_model, Store::equipped("towers"));
    // The ring is added after the skin pass and before the parts are collected, so the ghost tint
    // covers it too.
    _aura_ring_for(d);
    _collect_parts(*_model);
    // Fresh parts have their plain look, so an active tint is laid on again; alpha 0 means there
    // is none.
    if (_ghost.a > 0.0f) set_ghost_tint(_ghost);
}

// Builds a base tower by its kind and returns its height before the level scale. Each branch also
// places _head, which turns to the target, and _muzzle, where shots leave.
float TowerView::_shape_figure(const TowerData& d) {
    const Color main = d.main_color, roof = d.roof_color, second = d.second_color;
    // Level 5 swaps the roof colour for gold; the archer and the cannon use it.
    const Color crown = _level >= 5 ? GOLD : roof;
    switch (d.kind) {
        case TowerData::ARCHER: {
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.15f, 0.0f), Vec3(0.84f, 0.3f, 0.84f), STONE);
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.65f, 0.0f), Vec3(0.6f, 0.7f, 0.6f), main);
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 1.05f, 0.0f), Vec3(0.86f, 0.1f, 0.86f), darker(main, 0.2f));
            for (int k = 0; k < 8; ++k) {
                const float a = float(k) * PI * 0.25f;
                _add(_model, ShapeKit::BOX, Vec3(std::cos(a) * 0.38f, 1.16f, std::sin(a) * 0.38f),
                     Vec3(0.11f, 0.12f, 0.11f), darker(main, 0.2f));
            }
            // The posts start at 45 degrees and so stand on the diagonals, the first near x = z =
            // 0.24. They reach up to 1.66, just into the roof cone, which spans 1.63 to the
            // returned 2.15.
            for (int k = 0; k < 4; ++k) {
                const float a = PI * 0.25f + float(k) * PI * 0.5f;
                _add(_model, ShapeKit::BOX, Vec3(std::cos(a) * 0.34f, 1.38f, std::sin(a) * 0.34f),
                     Vec3(0.06f, 0.56f, 0.06f), WOOD);
            }
            _add(_model, ShapeKit::CONE, Vec3(0.0f, 1.89f, 0.0f), Vec3(1.0f, 0.52f, 1.0f), crown,
                 _level >= 5 ? _kit.glossy() : nullptr);
            // The archer himself turns to his target.
            _head->position = Vec3(0.0f, 1.16f, 0.0f);
            _add(_head, ShapeKit::CYLINDER, Vec3(0.0f, 0.14f, 0.0f), Vec3(0.2f, 0.28f, 0.16f),
                 Color(0.25f, 0.55f, 0.22f, 1.0f));
            _add(_head, ShapeKit::SPHERE, Vec3(0.0f, 0.36f, 0.0f), Vec3(0.17f), Color(0.92f, 0.74f, 0.58f, 1.0f));
            auto* bow = _add(_head, ShapeKit::TORUS, Vec3(0.0f, 0.22f, 0.16f), Vec3(0.34f, 0.34f, 0.2f),
                             Color(0.45f, 0.26f, 0.1f, 1.0f));
            // A quarter turn about X comes first, then one about Z.
            bow->rotation = about(Z_AXIS, PI * 0.5f) * about(X_AXIS, PI * 0.5f);
            _muzzle = _head->add<Node>();
            _muzzle->position = Vec3(0.0f, 0.22f, 0.26f);
            return 2.15f;
        }
        case TowerData::CANNON: {
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.28f, 0.0f), Vec3(0.86f, 0.56f, 0.86f), main);
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.59f, 0.0f), Vec3(0.94f, 0.08f, 0.94f), darker(main, 0.3f));
            for (int k = 0; k < 6; ++k) {
                const float a = float(k) * PI / 3.0f + PI / 6.0f;
                _add(_model, ShapeKit::BOX, Vec3(std::cos(a) * 0.4f, 0.68f, std::sin(a) * 0.4f),
                     Vec3(0.13f, 0.12f, 0.13f), darker(main, 0.3f));
            }
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.3f, 0.0f), Vec3(0.9f, 0.1f, 0.9f), crown,
                 _level >= 5 ? _kit.glossy() : nullptr)
                ->cast_shadow = false;
            _head->position = Vec3(0.0f, 0.66f, 0.0f);
            _add(_head, ShapeKit::BOX, Vec3(0.0f, 0.05f, 0.0f), Vec3(0.34f, 0.12f, 0.36f), WOOD);
            // 90 - 20 = 70 degrees about X takes the cylinder's upright axis to the front, raised
            // by 20 degrees: aim is about (0, 0.34, 0.94).
            const glm::quat tilt = about(X_AXIS, PI * 0.5f - 20.0f * PI / 180.0f);
            const Vec3 aim = tilt * Y_AXIS;
            // The barrel is 0.56 long and centred 0.26 along aim, so it ends at 0.54, where the
            // brass ring sits; the muzzle lies just beyond at 0.58. Change these together.
            auto* barrel = _add(_head, ShapeKit::CYLINDER, Vec3(0.0f, 0.14f, 0.0f) + aim * 0.26f,
                                Vec3(0.16f, 0.56f, 0.16f), DARK, _kit.glossy());
            barrel->rotation = tilt;
            auto* ring = _add(_head, ShapeKit::TORUS, Vec3(0.0f, 0.14f, 0.0f) + aim * 0.54f, Vec3(0.22f, 0.3f, 0.22f),
                              BRASS, _kit.glossy());
            ring->rotation = tilt;
            _muzzle = _head->add<Node>();
            _muzzle->position = Vec3(0.0f, 0.14f, 0.0f) + aim * 0.58f;
            return 0.85f;
        }
        case TowerData::CATAPULT: {
            _add(_model, ShapeKit::BOX, Vec3(0.0f, 0.15f, 0.0f), Vec3(0.84f, 0.3f, 0.84f), STONE);
            _head->position = Vec3(0.0f, 0.3f, 0.0f);
            _add(_head, ShapeKit::BOX, Vec3(0.0f, 0.05f, 0.0f), Vec3(0.6f, 0.1f, 0.8f), main);
            for (float side : {-1.0f, 1.0f}) {
                _add(_head, ShapeKit::BOX, Vec3(side * 0.24f, 0.32f, 0.12f), Vec3(0.08f, 0.5f, 0.08f),
                     darker(main, 0.2f));
            }
            // A quarter turn about Z lays the cylinder across, between the two side posts.
            _add(_head, ShapeKit::CYLINDER, Vec3(0.0f, 0.52f, 0.12f), Vec3(0.06f, 0.56f, 0.06f), darker(main, 0.2f))
                ->rotation = about(Z_AXIS, PI * 0.5f);
            // The arm leans back from its axle; the cup at its rear end holds the stone.
            const glm::quat lean = about(X_AXIS, -0.45f);
            // Points to the rear and also down, about (0, -0.43, -0.90). The cup, 0.66 along it,
            // therefore sits at a height near 0.23 in the head's space, below the axle at 0.52.
            const Vec3 along = lean * Vec3(0.0f, 0.0f, -1.0f);
            const Vec3 axle(0.0f, 0.52f, 0.12f);
            auto* arm = _add(_head, ShapeKit::BOX, axle + along * 0.3f, Vec3(0.08f, 0.08f, 0.7f), roof);
            arm->rotation = lean;
            _add(_head, ShapeKit::CYLINDER, axle + along * 0.66f + Vec3(0.0f, 0.05f, 0.0f), Vec3(0.22f, 0.1f, 0.22f),
                 STONE);
            _add(_head, ShapeKit::SPHERE, axle + along * 0.66f + Vec3(0.0f, 0.14f, 0.0f), Vec3(0.16f),
                 darker(STONE, 0.2f));
            _muzzle = _head->add<Node>();
            // The same point as the stone's centre, so the shot starts where the stone lies.
            _muzzle->position = axle + along * 0.66f + Vec3(0.0f, 0.14f, 0.0f);
            return 1.1f;
        }
        case TowerData::WIND: {
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.15f, 0.0f), Vec3(0.84f, 0.3f, 0.84f), STONE);
            // A tapering tower: a truncated cone in three steps.
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.55f, 0.0f), Vec3(0.66f, 0.5f, 0.66f), main);
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.95f, 0.0f), Vec3(0.56f, 0.3f, 0.56f), main);
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 1.2f, 0.0f), Vec3(0.48f, 0.2f, 0.48f), main);
            _add(_model, ShapeKit::CONE, Vec3(0.0f, 1.52f, 0.0f), Vec3(0.64f, 0.46f, 0.64f), roof);
            _head->position = Vec3(0.0f, 1.1f, 0.0f);
            auto* hub = _add(_head, ShapeKit::CYLINDER, Vec3(0.0f, 0.0f, 0.3f), Vec3(0.14f, 0.16f, 0.14f), WOOD);
            // Lays the hub along Z, the axis about which update() turns this tower's blades.
            hub->rotation = about(X_AXIS, PI * 0.5f);
            _spinner = _head->add<Node>();
            _spinner->position = Vec3(0.0f, 0.0f, 0.4f);
            for (int k = 0; k < 4; ++k) {
                // The same rotation moves the blade and turns it. For k = 1 the offset (0, 0.32,
                // 0) becomes (-0.32, 0, 0) and the blade lies flat, pointing away from the hub.
                const glm::quat r = about(Z_AXIS, float(k) * PI * 0.5f);
                auto* blade =
                    _add(_spinner, ShapeKit::BOX, r * Vec3(0.0f, 0.32f, 0.0f), Vec3(0.12f, 0.56f, 0.02f), Color(0.95f));
                blade->rotation = r;
            }
            _muzzle = _head->add<Node>();
            _muzzle->position = Vec3(0.0f, 0.0f, 0.5f);
            return 1.75f;
        }
        default:
            (void)second;
            // Kinds without a case above share one body and differ in what sits on top.
            return _mage(d);
    }
}

// Builds the common pedestal, then the head by kind. The muzzle ends up at 1.45 + 0.4 = 1.85, and
// top is the height a case may override.
float TowerView::_mage(const TowerData& d) {
    const Color main = d.main_color, shot = d.projectile_color;
    _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.15f, 0.0f), Vec3(0.8f, 0.3f, 0.8f), STONE);
    _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.85f, 0.0f), Vec3(0.42f, 1.1f, 0.42f), main);
    _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 1.4f, 0.0f), Vec3(0.62f, 0.1f, 0.62f), darker(main, 0.25f));
    _head->position = Vec3(0.0f, 1.45f, 0.0f);
    _muzzle = _head->add<Node>();
    _muzzle->position = Vec3(0.0f, 0.4f, 0.0f);
    float top = 1.9f;
    switch (d.kind) {
        case TowerData::FROST: {
            for (int k = 0; k < 5; ++k) {
                const float a = float(k) * 2.0f * PI / 5.0f;
                const Vec3 out(std::cos(a), 0.0f, std::sin(a));
                auto* shard = _add(_head, ShapeKit::CONE, out * 0.16f + Vec3(0.0f, 0.16f, 0.0f), Vec3(0.1f, 0.3f, 0.1f),
                                   ICE, _kit.glow(shot, 0.8f));
                // Tilts the shard's upright axis outwards by the angle whose tangent is 0.5, about
                // 27 degrees.
                shard->rotation = turn_between(Y_AXIS, glm::normalize(Vec3(0.0f, 1.0f, 0.0f) + out * 0.5f));
                // Shadows are switched off by hand because _glow(), which does that, would replace
                // the ice tint with white.
                shard->cast_shadow = false;
            }
            _glow(_head, ShapeKit::CONE, Vec3(0.0f, 0.24f, 0.0f), Vec3(0.14f, 0.48f, 0.14f), shot, 1.6f);
            break;
        }
        case TowerData::FIRE: {
            // The half turn puts the cone on its tip, so it opens upwards as a bowl under the dark
            // disc.
            _add(_head, ShapeKit::CONE, Vec3(0.0f, 0.08f, 0.0f), Vec3(0.5f, 0.18f, 0.5f), DARK)->rotation =
                about(X_AXIS, PI);
            _add(_head, ShapeKit::CYLINDER, Vec3(0.0f, 0.18f, 0.0f), Vec3(0.5f, 0.04f, 0.5f), DARK);
            _glow(_head, ShapeKit::CONE, Vec3(0.0f, 0.34f, 0.0f), Vec3(0.34f, 0.4f, 0.34f), shot, 3.0f);
            // The inner flame is narrower but taller, reaching 0.61 against 0.54, so its tip shows
            // above the outer one.
            _glow(_head, ShapeKit::CONE, Vec3(0.0f, 0.36f, 0.0f), Vec3(0.18f, 0.5f, 0.18f), lighter(shot, 0.5f), 3.5f);
            break;
        }
        case TowerData::LIGHTNING: {
            for (int k = 0; k < 3; ++k) {
                // The coils narrow as they rise: widths 0.5, 0.42 and 0.34 at heights 0.06, 0.16
                // and 0.26.
                _add(_head, ShapeKit::TORUS, Vec3(0.0f, 0.06f + 0.1f * float(k), 0.0f),
                     Vec3(0.5f - 0.08f * float(k), 0.5f, 0.5f - 0.08f * float(k)), COPPER, _kit.glossy());
            }
            _add(_head, ShapeKit::CYLINDER, Vec3(0.0f, 0.3f, 0.0f), Vec3(0.05f, 0.5f, 0.05f), METAL, _kit.glossy());
            _glow(_head, ShapeKit::SPHERE, Vec3(0.0f, 0.56f, 0.0f), Vec3(0.2f), shot, 3.0f);
            top = 2.05f;
            break;
        }
        case TowerData::POISON: {
            _add(_head, ShapeKit::SPHERE, Vec3(0.0f, 0.12f, 0.0f), Vec3(0.5f, 0.34f, 0.5f), DARK);
            _glow(_head, ShapeKit::CYLINDER, Vec3(0.0f, 0.24f, 0.0f), Vec3(0.4f, 0.03f, 0.4f), shot, 2.0f);
            for (int k = 0; k < 3; ++k) {
                // 2.1 radians is close to a third of a turn, which spreads the three bubbles
                // around the pot.
                const float a = float(k) * 2.1f;
                _glow(_head, ShapeKit::SPHERE, Vec3(std::cos(a) * 0.1f, 0.3f + 0.04f * float(k), std::sin(a) * 0.1f),
                      Vec3(0.08f), shot, 2.5f);
            }
            top = 1.8f;
            break;
        }
        case TowerData::ARCANE: {
            _glow(_head, ShapeKit::SPHERE, Vec3(0.0f, 0.3f, 0.0f), Vec3(0.3f), shot, 2.5f);
            // The runes hang on a node of their own, so update() can circle them round the orb
            // while the head keeps its aim.
            _spinner = _head->add<Node>();
            _spinner->position = Vec3(0.0f, 0.3f, 0.0f);
            for (int k = 0; k < 3; ++k) {
                const float a = float(k) * 2.0f * PI / 3.0f;
                auto* rune = _glow(_spinner, ShapeKit::BOX, Vec3(std::cos(a) * 0.32f, 0.0f, std::sin(a) * 0.32f),
                                   Vec3(0.07f, 0.12f, 0.02f), lighter(shot, 0.45f), 2.5f);
                // Turning +Z by 90 degrees minus a about Y gives (cos a, 0, sin a), the rune's own
                // direction from the centre, so its thin side points outwards.
                rune->rotation = about(Y_AXIS, -a + PI * 0.5f);
            }
            top = 2.1f;
            break;
        }
        case TowerData::LIGHT: {
            for (int k = 0; k < 4; ++k) {
                const float a = PI * 0.25f + float(k) * PI * 0.5f;
                _add(_head, ShapeKit::CYLINDER, Vec3(std::cos(a) * 0.2f, 0.18f, std::sin(a) * 0.2f),
                     Vec3(0.06f, 0.36f, 0.06f), Color(0.96f));
            }
            _add(_head, ShapeKit::SPHERE, Vec3(0.0f, 0.36f, 0.0f), Vec3(0.5f, 0.3f, 0.5f), GOLD, _kit.glossy());
            _glow(_head, ShapeKit::SPHERE, Vec3(0.0f, 0.18f, 0.0f), Vec3(0.2f), shot, 3.5f);
            top = 2.0f;
            break;
        }
        // A kind without a case still gets a plain orb, so the head is not left bare.
        default:
            _glow(_head, ShapeKit::SPHERE, Vec3(0.0f, 0.3f, 0.0f), Vec3(0.3f), shot, 2.5f);
            break;
    }
    return top;
}

// Fusion and master towers share this one figure, coloured from their record: main colour below,
// second colour above, roof colour as the band between. A master differs by its gold base, bigger
// orb, more shards and a crown of spikes.
float TowerView::_fusion(const TowerData& d) {
    const bool master = d.tier == TowerData::MASTER;
    const Color main = d.main_color, roof = d.roof_color, second = d.second_color, shot = d.projectile_color;
    _add(_model, ShapeKit::OCTAGON, Vec3(0.0f, 0.15f, 0.0f), Vec3(0.92f, 0.3f, 0.92f), master ? GOLD : PALE_STONE,
         master ? _kit.glossy() : nullptr);
    _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.6f, 0.0f), Vec3(0.62f, 0.6f, 0.62f), main);
    _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 1.15f, 0.0f), Vec3(0.5f, 0.5f, 0.5f), second);
    _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 1.45f, 0.0f), Vec3(0.7f, 0.1f, 0.7f), darker(second, 0.3f));
    _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.92f, 0.0f), Vec3(0.66f, 0.08f, 0.66f), roof);
    _head->position = Vec3(0.0f, 1.62f, 0.0f);
    const float orb = master ? 0.36f : 0.26f;
    _glow(_head, ShapeKit::SPHERE, Vec3(0.0f, 0.2f, 0.0f), Vec3(orb), shot, 3.0f);
    _spinner = _head->add<Node>();
    _spinner->position = Vec3(0.0f, 0.2f, 0.0f);
    const int shards = master ? 4 : 2;
    for (int k = 0; k < shards; ++k) {
        // Spreads the shards evenly: two stand at 0 and 180 degrees, four at steps of 90. The
        // colours alternate, so both counts show the roof and the second colour equally often.
        const float a = float(k) * 2.0f * PI / float(shards);
        _glow(_spinner, ShapeKit::CONE, Vec3(std::cos(a) * 0.34f, 0.0f, std::sin(a) * 0.34f), Vec3(0.08f, 0.2f, 0.08f),
              k % 2 ? second : roof, 2.0f);
    }
    if (master) {
        for (int k = 0; k < 6; ++k) {
            const float a = float(k) * PI / 3.0f;
            _add(_model, ShapeKit::CONE, Vec3(std::cos(a) * 0.3f, 1.58f, std::sin(a) * 0.3f), Vec3(0.08f, 0.2f, 0.08f),
                 GOLD, _kit.glossy());
        }
    }
    _muzzle = _head->add<Node>();
    _muzzle->position = Vec3(0.0f, 0.2f, 0.0f);
    return 2.2f;
}

void TowerView::_aura_ring_for(const TowerData& d) {
    // Cleared first because the old ring went with the old model, and a tower without an aura
    // returns early.
    _aura_ring = nullptr;
    // Only built towers: a drag preview's reach is the range disc's business.
    const float reach = _logic ? TowerAttack::aura_reach(*_logic) : 0.0f;
    if (reach <= 0.0f) return;
    // On the model, so it goes with every rebuild; its scale undone so that the ring lies at the reach.
    const float r = reach / std::max(_model_scale, 0.01f);
    // With a reach of 3 and a scale of 1.2, r is 2.5 and the ring 5 wide; the model's scale brings
    // that back to 6, twice the reach. The height is divided for the same reason.
    _aura_ring = _glow(_model, ShapeKit::RING, Vec3(0.0f, 0.06f / _model_scale, 0.0f), Vec3(2.0f * r, 0.4f, 2.0f * r),
                       with_alpha(d.projectile_color, 1.0f), 1.2f);
    _aura_ring->cast_shadow = false;
}

// Each level keeps the ornaments of the levels below and adds its own. top is the height in the
// model's own space, before its scale.
void TowerView::_level_details(Color roof, float top) {
    const MaterialPtr& gold = _kit.glossy();
    // One gold pip per level in an arc at the front of the base.
    _pips = _level;
    for (int i = 0; i < _level; ++i) {
        // The arc is centred on 90 degrees, the +Z side, whatever the count: at level 3 the pips
        // sit at -0.28, 0 and +0.28 radians from it.
        const float a = PI * 0.5f + (float(i) - float(_level - 1) * 0.5f) * 0.28f;
        _kit.part(_model, ShapeKit::SPHERE, Vec3(std::cos(a) * 0.47f, 0.12f, std::sin(a) * 0.47f), Vec3(0.09f), GOLD,
                  gold);
    }
    if (_level >= 2) {
        _flag = true;
        const Vec3 foot(0.22f, top - 0.2f, -0.26f);
        _kit.part(_model, ShapeKit::CYLINDER, foot + Vec3(0.0f, 0.35f, 0.0f), Vec3(0.03f, 0.7f, 0.03f), WOOD);
        _kit.part(_model, ShapeKit::BOX, foot + Vec3(0.12f, 0.58f, 0.0f), Vec3(0.22f, 0.14f, 0.015f),
                  lighter(roof, 0.25f));
    }
    if (_level >= 3) {
        _gold_ring = true;
        _kit.part(_model, ShapeKit::RING, Vec3(0.0f, 0.46f, 0.0f), Vec3(0.9f, 0.6f, 0.9f), GOLD, gold);
    }
    if (_level >= 4) {
        // Level 5 shows the same crystal as level 4, but larger and brighter.
        _crystal = _level >= 5 ? 0.15f : 0.1f;
        const float energy = _level >= 5 ? 4.0f : 2.5f;
        const float r = _crystal;
        // A double-pointed crystal: two cones base to base.
        _glow(_model, ShapeKit::CONE, Vec3(0.0f, top + 0.2f + r * 0.6f, 0.0f), Vec3(r * 2.0f, r * 1.2f, r * 2.0f),
              CRYSTAL, energy);
        // The half turn points this cone down. Both cones are 1.2 r high and centred 0.6 r from
        // the height top + 0.2, so their bases meet there.
        _glow(_model, ShapeKit::CONE, Vec3(0.0f, top + 0.2f - r * 0.6f, 0.0f), Vec3(r * 2.0f, r * 1.2f, r * 2.0f),
              CRYSTAL, energy)
            ->rotation = about(X_AXIS, PI);
    }
    if (_level >= 5) {
        _rune_ring = _model->add<Node>();
        // update() lets the ring bob around this same 0.9; change both together.
        _rune_ring->position = Vec3(0.0f, 0.9f, 0.0f);
        for (int k = 0; k < 6; ++k) {
            const float a = float(k) * PI / 3.0f;
            auto* rune = _glow(_rune_ring, ShapeKit::BOX, Vec3(std::cos(a) * 0.65f, 0.0f, std::sin(a) * 0.65f),
                               Vec3(0.1f, 0.16f, 0.02f), GOLD, 3.0f);
            // Faces outwards: its flat side along the radius.
            rune->rotation = about(Y_AXIS, PI * 0.5f - a);
        }
    }
}

// The bars hang on the root, so the scale tweens of the model do not stretch them. update() sets
// their size and place anew on each call.
void TowerView::_bars() {
    _power_bar = _kit.part(_root, ShapeKit::QUAD, Vec3(0.0f, _top + 0.45f, 0.0f), Vec3(0.7f, 0.08f, 1.0f), Color(1.0f),
                           _kit.power_bar());
    _hp_bar = _kit.part(_root, ShapeKit::QUAD, Vec3(0.0f, _top + 0.58f, 0.0f), Vec3(0.7f, 0.1f, 1.0f), Color(1.0f),
                        _kit.health_bar());
    _power_bar->cast_shadow = _hp_bar->cast_shadow = false;
    // Hidden until update() finds the tower damaged.
    _hp_bar->visible = false;
}

void TowerView::update(float delta, const ViewFrame& frame) {
    // Multiplying the step on the right turns the node about its own axis, so the blades keep
    // turning properly when the head is aimed elsewhere. The rates are radians per second.
    if (_spinner) {
        const bool wind = _data->kind == TowerData::WIND && _data->tier == TowerData::BASE;
        // Windmill blades turn about the hub's axis, everything else about its own vertical axis.
        _spinner->rotation = _spinner->rotation * about(wind ? Z_AXIS : Y_AXIS, (wind ? 4.0f : 1.0f) * delta);
    }
    if (_rune_ring) {
        _rune_ring->rotation = _rune_ring->rotation * about(Y_AXIS, 1.2f * delta);
        // The remainder keeps the number small enough for a float. 3141593 * 0.002 is very nearly
        // 1000 full turns of the sine, so the wrap shows no jump.
        _rune_ring->position.y = 0.9f + 0.08f * std::sin(0.002f * float(monotonic_ms() % 3141593));
    }
    // Previews end here, as do views after vanish() or remove(), which drop the logic.
    if (!_logic || !_power_bar) return;
    // Level changes are noticed by comparing on each call. This has to come before the bars,
    // because the rebuild may change _top.
    if (_logic->level != _level) play_upgrade();
    const Vec3 nudge = frame.to_camera * 0.02f;
    // Zoomed out, both bars keep a least size on screen, stacked upwards from where they stand.
    const float grow =
        frame.min_scale(_root->position + Vec3(0.0f, _top + 0.45f, 0.0f), 0.7f, ViewFrame::MIN_BAR_WIDTH_PX);
    _power_bar->scale = Vec3(0.7f, 0.08f, 1.0f) * Vec3(grow, grow, 1.0f);
    // The lower edge stays at _top + 0.41 at any size, so the bar grows upwards. With grow = 2 it
    // spans 0.41 to 0.57 above _top, and the health bar 0.61 to 0.81; the gap of 0.04 stays the
    // same.
    _power_bar->position = Vec3(0.0f, _top + 0.45f + 0.04f * (grow - 1.0f), 0.0f) + nudge;
    _power_bar->param.x = std::clamp(_logic->power, 0.0f, 1.0f);
    const float max_hp = _logic->max_hp();
    // A maximum of zero counts as full health, which avoids the division and keeps the bar hidden.
    const float ratio = max_hp > 0.0f ? std::clamp(_logic->hp / max_hp, 0.0f, 1.0f) : 1.0f;
    // The small margin keeps rounding from showing a bar on a tower that is as good as whole.
    _hp_bar->visible = ratio < 0.999f;
    _hp_bar->param.x = ratio;
    _hp_bar->scale = Vec3(0.7f, 0.1f, 1.0f) * Vec3(grow, grow, 1.0f);
    _hp_bar->position = Vec3(0.0f, _top + 0.45f + 0.13f * grow, 0.0f) + nudge;

    _effect_timer -= delta;
    if (_effect_timer <= 0.0f) {
        _effect_timer = EFFECT_PERIOD;
        Node* host = _root->parent();
        // Repairing goes before stun, so a tower in both states shows only the repair sparkle. The
        // sparkles hang on the root's parent, hence the root's position is added.
        if (host && _logic->is_repairing()) {
            const float side = static_cast<float>(_rng.uniform_real(-0.3, 0.3));
            Effects::sparkle_at(_kit, _rng, *host, _root->position + Vec3(side, 0.6f * _top, 0.0f));
        } else if (host && _logic->stun_timer > 0.0f) {
            Effects::sparkle_at(_kit, _rng, *host, _root->position + Vec3(0.0f, _top + 0.2f, 0.0f));
        }
    }
}

void TowerView::rebuild() {
    // A preview has no logic to ask and keeps the level it had.
    _level = _logic ? _logic->level : _level;
    // The old model is let go before the new one is built; _build_model() then replaces the
    // pointers into it.
    if (_model) _root->detach_child(_model).reset();
    _build_model();
    // The new model may be taller or shorter, so the bars move with _top.
    if (_power_bar) _power_bar->position.y = _top + 0.45f;
    if (_hp_bar) _hp_bar->position.y = _top + 0.58f;
}

void TowerView::aim_at(Vec3 world_pos) {
    const Vec3 from = _root->position;
    const Vec2 d(world_pos.x - from.x, world_pos.z - from.z);
    // A target straight above or below gives no direction, so the old aim stays.
    if (glm::length(d) < 1e-4f) return;
    // Yaw 0 looks along +Z, hence x before z: a target straight along +X gives 90 degrees. The
    // value is stored for the next rebuild.
    _head_yaw = std::atan2(d.x, d.y);
    _head->rotation = about(Y_AXIS, _head_yaw);
}

Vec3 TowerView::muzzle_position() const {
    return _muzzle ? _muzzle->world_position() : _root->position + Vec3(0, 1, 0);
}

void TowerView::recoil() {
    Node* head = _head;
    // Starts from rest, so quick shots do not pile up their squash. The tween is tied to this
    // head's life and not to _head, which a rebuild replaces.
    head->scale = Vec3(1.0f);
    animator()
        .tween(head->life())
        ->property(&head->scale, Vec3(1.1f, 0.9f, 1.1f), 0.05)
        ->property(&head->scale, Vec3(1.0f), 0.12);
}

void TowerView::play_build() {
    // Grows out of the ground: only the height springs, width and depth stay.
    Node* model = _model;
    // The tween has to end at the level's scale, not at 1. The height goes from 5 percent to 115
    // percent and settles at full size.
    const float s = _model_scale;
    model->scale = Vec3(s, 0.05f * s, s);
    animator()
        .tween(model->life())
        ->property(&model->scale, Vec3(s, 1.15f * s, s), 0.18, Ease::QUAD_OUT)
        ->property(&model->scale, Vec3(s), 0.12);
}

void TowerView::play_upgrade() {
    // Must come before _model is read, as it puts a new node there. It also stores the new level,
    // so update() does not call this again for the same upgrade.
    rebuild();
    Node* model = _model;
    const Vec3 full(_model_scale);
    model->scale = full * 0.8f;
    animator().tween(model->life())->property(&model->scale, full, 0.25, Ease::BACK_OUT);
}

void TowerView::set_ghost_tint(Color color) {
    if (color.a <= 0.0f) {
        clear_ghost_tint();
        return;
    }
    // Remembered so that a rebuild can tint the new parts.
    _ghost = color;
    // Only the nodes change; the looks noted in _parts stay, so one tint can follow another and
    // the plain look still comes back.
    for (Part& p : _parts) {
        p.node->material = _kit.ghost();
        p.node->tint = color;
        p.node->cast_shadow = false;
    }
}

void TowerView::clear_ghost_tint() {
    // Alpha 0 tells _build_model() that no tint is active.
    _ghost = Color(0.0f);
    for (Part& p : _parts) {
        p.node->material = p.material;
        p.node->tint = p.color;
        p.node->cast_shadow = p.cast_shadow;
    }
}

void TowerView::vanish() {
    // The callback holds the node and not this view, so it does not depend on the view still
    // existing when the tween ends.
    Node* root = _root;
    animator().tween(root->life())->property(&root->scale, Vec3(1.2f, 0.02f, 1.2f), 0.2)->callback([root] {
        root->queue_free();
    });
    // Dropped at once, so update() stops reading the tower while the model is still shrinking.
    _logic = nullptr;
}

void TowerView::remove() {
    // Goes without the shrinking of vanish(). The logic is dropped here too, because the tower may
    // be gone before the next update().
    if (_root) _root->queue_free();
    _logic = nullptr;
}

}  // namespace eld
