/*
 * Builds a small node tree for one trap and keeps it in step with the trap's logic. The root holds
 * the place and the bar, the model node under it the broken tilt, and the movable node under that
 * the trigger movements and the rune spin, so these motions do not overwrite one another.
 * build_model fills the part lists with plain pointers into this tree, and the glow, broken and
 * ghost looks later swap materials through them. A rebuild forgets the broken state, so refresh
 * has to follow it. update only moves the bar and the runes; changed durability shows after
 * refresh.
 */
#include "src/traps/presentation/trap_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "src/effects/presentation/effects.h"
#include "src/effects/presentation/model_library.h"
#include "src/traps/trap_data.h"
#include "src/traps/trap_logic.h"

namespace eld {

using namespace engine;

namespace {

constexpr float PI = 3.14159265f;
const Color METAL{0.45f, 0.47f, 0.52f, 1.0f};
const Color DARK_PLATE{0.2f, 0.19f, 0.2f, 1.0f};
const Color STONE{0.55f, 0.53f, 0.5f, 1.0f};
const Color TAR_BLACK{0.06f, 0.05f, 0.05f, 1.0f};
const Color WOOD{0.5f, 0.33f, 0.18f, 1.0f};
const Color SPIKE_GREEN{0.4f, 1.0f, 0.3f, 1.0f};
const Color TAR_ORANGE{1.0f, 0.45f, 0.1f, 1.0f};
const Vec3 X_AXIS(1.0f, 0.0f, 0.0f), Y_AXIS(0.0f, 1.0f, 0.0f), Z_AXIS(0.0f, 0.0f, 1.0f);

glm::quat about(Vec3 axis, float angle) { return glm::angleAxis(angle, axis); }

// Rounds to the nearest multiple of GLOW_STEP and never goes below 0: 3.6 / 0.25 = 14.4 becomes
// 14, so 3.5.
float stepped(float energy) { return std::max(std::round(energy / TrapView::GLOW_STEP) * TrapView::GLOW_STEP, 0.0f); }

}  // namespace

// The bar hangs on the root, not on the model, so it outlives every rebuild of the figure. refresh
// comes last because it writes to both the bar and the model. The random seed is the view's
// address, so sparkles may differ from run to run.
TrapView::TrapView(ShapeKit& kit, Node& parent, const TrapLogic& logic)
    : _kit(kit), _logic(&logic), _rng(uint64_t(reinterpret_cast<uintptr_t>(this))) {
    _root = parent.add<Node>();
    _root->name = "trap";
    _root->position = Vec3(logic.pos.x, 0.0f, logic.pos.y);
    build_model(*logic.data, logic.level);
    _bar = _kit.part(_root, ShapeKit::QUAD, Vec3(0.0f, BAR_HEIGHT, 0.0f), BAR_SIZE, Color(1.0f), _kit.health_bar());
    _bar->cast_shadow = false;
    _bar->visible = false;
    refresh();
}

MeshNode* TrapView::_add(Node* parent, ShapeKit::Shape shape, Vec3 pos, Vec3 size, Color color,
                         const MaterialPtr& material) {
    return _kit.part(parent, shape, pos, size, color, material);
}

// The colour sits in the shared glow material, so the part's own tint stays white. _energy must be
// set before this is called, as it picks the material. The part is also listed in _glows so that
// later energy changes reach it.
MeshNode* TrapView::_glow(Node* parent, ShapeKit::Shape shape, Vec3 pos, Vec3 size, Color color) {
    const Color c = with_alpha(color, 1.0f);
    MeshNode* n = _kit.part(parent, shape, pos, size, Color(1.0f), _kit.glow(c, stepped(_energy)));
    n->cast_shadow = false;
    _glows.push_back({n, c});
    return n;
}

// Records how each mesh looks before a ghost tint or the grey overlay touches it; _apply_looks
// starts from these values.
void TrapView::_collect(Node& node) {
    if (auto* mesh = dynamic_cast<MeshNode*>(&node)) _parts.push_back({mesh, mesh->tint, mesh->material});
    for (const auto& child : node.children()) _collect(*child);
}

void TrapView::build_model(const TrapData& d, int level) {
    // The old nodes go first, and the three lists are emptied right after because they still point
    // into the destroyed tree.
    if (_model) _root->detach_child(_model).reset();
    _glows.clear();
    _parts.clear();
    _jaws.clear();
    _broken = false;
    _level = level;
    // Set before the shapes are made, since _glow reads it. Level 2 gives 4.5, which already lies
    // on a glow step.
    _energy = 2.5f + float(level);
    _model = _root->add<Node>();
    _model->rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    _movable = _model->add<Node>();
    // A model file wins over the built-in shapes. It hangs under _movable as a whole, so all of it
    // moves on a trigger, but it adds no entries to _glows or _jaws: it does not pulse, and "snap"
    // moves nothing.
    if (ModelPtr file = ModelLibrary::find("traps", d.id, level)) {
        _movable->add_child(file->instantiate());
    } else {
        _shape_figure(d, level);
    }
    // Runes and nets raise the movable node in _shape_figure, so the resting height is read only
    // now. Triggers return to this height rather than to wherever the node happens to be, which
    // keeps overlapping movements from drifting.
    _rest_y = _movable->position.y;
    _collect(*_model);
    // A rebuild during a drag makes fresh parts in their normal look, so the tint has to be put on
    // again.
    if (_tint.a > 0.0f) set_ghost_tint(_tint);
}

// Parts added to _model stay put during a trigger, while those added to m move with it. Any
// glowing part must go through _glow, or it will miss the pulse and the dimming.
void TrapView::_shape_figure(const TrapData& d, int level) {
    Node* m = _movable;
    const float lv = float(level);
    switch (d.kind) {
        case TrapData::SPIKES: {
            _add(_model, ShapeKit::BOX, Vec3(0.0f, 0.03f, 0.0f), Vec3(0.8f, 0.06f, 0.8f), DARK_PLATE);
            const int n = 3 + level;
            const float h = 0.22f + 0.04f * lv;
            // Spreads n rows evenly over a width of 0.64. At level 1, n is 4 and step 0.16, so the
            // centres run from -0.24 to 0.24; level 3 has 36 spikes, all glowing.
            const float step = 0.64f / float(n);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const Vec3 at(-0.32f + step * (float(i) + 0.5f), 0.06f + h * 0.5f,
                                  -0.32f + step * (float(j) + 0.5f));
                    if (level >= 3)
                        _glow(m, ShapeKit::CONE, at, Vec3(0.09f, h, 0.09f), SPIKE_GREEN);
                    else
                        _add(m, ShapeKit::CONE, at, Vec3(0.09f, h, 0.09f), METAL, _kit.glossy());
                }
            break;
        }
        case TrapData::TAR: {
            _add(_model, ShapeKit::DISC, Vec3(0.0f, 0.02f, 0.0f), Vec3(0.9f, 0.04f, 0.8f), TAR_BLACK, _kit.glossy());
            const int n = 3 + level;
            for (int i = 0; i < n; ++i) {
                const float a = 2.0f * PI * float(i) / float(n);
                const Vec3 at(std::cos(a) * 0.25f, 0.06f, std::sin(a) * 0.22f);
                const Vec3 size(0.1f + 0.02f * float(i % 2));
                if (level >= 3)
                    _glow(m, ShapeKit::SPHERE, at, size, TAR_ORANGE);
                else
                    _add(m, ShapeKit::SPHERE, at, size, TAR_BLACK, _kit.glossy());
            }
            break;
        }
        case TrapData::BEAR: {
            _add(_model, ShapeKit::TORUS, Vec3(0.0f, 0.03f, 0.0f), Vec3(0.8f, 0.2f, 0.8f), METAL, _kit.glossy());
            for (float side : {-1.0f, 1.0f}) {
                Node* pivot = m->add<Node>();
                // Each jaw is built around its own pivot near the rim, with bar and teeth offset
                // inwards by -side, so turning the pivot swings the whole jaw.
                pivot->position = Vec3(side * 0.36f, 0.04f, 0.0f);
                _jaws.emplace_back(pivot, side);
                _add(pivot, ShapeKit::BOX, Vec3(-side * 0.12f, 0.03f, 0.0f), Vec3(0.05f, 0.06f, 0.6f), METAL,
                     _kit.glossy());
                for (int k = 0; k < 5; ++k)
                    _add(pivot, ShapeKit::CONE, Vec3(-side * 0.16f, 0.09f, -0.24f + 0.12f * float(k)),
                         Vec3(0.05f, 0.1f, 0.05f), lighter(METAL, 0.3f), _kit.glossy());
            }
            // One gold light per level, starting at x = -0.1; three of them sit centred.
            for (int k = 0; k < level; ++k)
                _glow(_model, ShapeKit::SPHERE, Vec3(-0.1f + 0.1f * float(k), 0.06f, 0.36f), Vec3(0.07f), GOLD);
            break;
        }
        case TrapData::FIRE_RUNE:
        case TrapData::BLAST_RUNE: {
            _add(_model, ShapeKit::DISC, Vec3(0.0f, 0.025f, 0.0f), Vec3(0.85f, 0.05f, 0.85f), STONE);
            m->position.y = 0.06f;
            _glow(m, ShapeKit::RING, Vec3(0.0f), Vec3(0.7f, 0.7f, 0.7f), d.color);
            // A centred bar looks the same after half a turn, so the angles divide PI, not a full
            // circle. Level 1 has 3 bars at 0, 60 and 120 degrees, which read as a star with six
            // points.
            const int bars = 2 + level;
            for (int k = 0; k < bars; ++k) {
                MeshNode* bar = _glow(m, ShapeKit::BOX, Vec3(0.0f), Vec3(0.56f, 0.02f, 0.05f), d.color);
                bar->rotation = about(Y_AXIS, PI * float(k) / float(bars));
            }
            break;
        }
        case TrapData::SPRING: {
            _add(_model, ShapeKit::BOX, Vec3(0.0f, 0.03f, 0.0f), Vec3(0.75f, 0.06f, 0.75f), DARK_PLATE);
            for (int k = 0; k < 3; ++k)
                _add(m, ShapeKit::TORUS, Vec3(0.0f, 0.1f + 0.07f * float(k), 0.0f), Vec3(0.4f, 0.3f, 0.4f), METAL,
                     _kit.glossy());
            _add(m, ShapeKit::CYLINDER, Vec3(0.0f, 0.32f, 0.0f), Vec3(0.5f, 0.05f, 0.5f), d.color);
            for (int k = 0; k < level; ++k)
                _glow(m, ShapeKit::SPHERE, Vec3(-0.1f + 0.1f * float(k), 0.37f, 0.0f), Vec3(0.07f), GOLD);
            break;
        }
        case TrapData::NET: {
            const float post = 0.3f + 0.08f * lv;
            for (float x : {-0.36f, 0.36f})
                for (float z : {-0.36f, 0.36f})
                    _add(_model, ShapeKit::CYLINDER, Vec3(x, post * 0.5f, z), Vec3(0.06f, post, 0.06f), WOOD);
            // Only the mesh is on the movable node; the four posts stay standing when it flies up.
            m->position.y = 0.05f;
            for (int k = 0; k < 5; ++k) {
                const float o = -0.32f + 0.16f * float(k);
                _add(m, ShapeKit::BOX, Vec3(o, 0.0f, 0.0f), Vec3(0.025f, 0.025f, 0.7f), d.color);
                _add(m, ShapeKit::BOX, Vec3(0.0f, 0.0f, o), Vec3(0.7f, 0.025f, 0.025f), d.color);
            }
            break;
        }
    }
}

// Called every frame for runes, so it compares stepped values and touches the materials only when
// the step changes. Under a ghost tint the energy is noted but the parts keep the ghost material.
void TrapView::_set_glow(float energy) {
    const float e = stepped(energy);
    if (e == _energy) return;
    _energy = e;
    if (_tint.a > 0.0f) return;
    for (Glow& g : _glows) g.node->material = _kit.glow(g.color, e);
}

void TrapView::_apply_looks() {
    // The broken look greys every part over its own colour; the tint of a ghost wins over both.
    if (_tint.a > 0.0f) return;
    const ShapeKit::Overlay grey{BROKEN_GREY, BROKEN_ALPHA, Color(0.0f, 0.0f, 0.0f, 1.0f), 0.0f};
    for (Part& p : _parts) {
        MaterialPtr base = p.material;
        // The recorded material of a glowing part can be out of date, because _set_glow changes
        // only the node. The current one is therefore looked up by _energy.
        for (const Glow& g : _glows)
            if (g.node == p.node) base = _kit.glow(g.color, _energy);
        p.node->material = _broken ? _kit.overlaid(base, grey) : base;
        p.node->tint = _broken ? ShapeKit::overlay_tint(p.tint, grey) : p.tint;
    }
}

void TrapView::refresh() {
    if (!_logic) return;
    const float ratio = _logic->durability_ratio();
    _bar->visible = ratio < 1.0f;
    _bar->param.x = ratio;
    const bool broken = _logic->is_broken();
    // The rest runs only when the broken state flips. build_model sets _broken to false, so a
    // refresh after a rebuild puts the broken look back on a trap that is still broken.
    if (broken == _broken) return;
    _broken = broken;
    // The vector holds Euler angles in radians: a slight lean about x and z.
    _model->rotation = broken ? glm::quat(Vec3(0.12f, 0.0f, -0.1f)) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    _energy = broken ? 0.05f : 2.5f + float(_level);
    for (Glow& g : _glows) {
        // A broken trap's glow is all but out.
        g.node->material = _kit.glow(g.color, _energy);
        for (Part& p : _parts)
            if (p.node == g.node) p.material = g.node->material;
    }
    _apply_looks();
}

// Each movement sets its starting pose at once and then eases back to rest. The tweens write
// straight into node fields, and a rebuild can destroy those nodes midway, so each tween is given
// its node's life. "tar" moves nothing, and a name not listed here gets the short swell at the
// end.
void TrapView::play_trigger(std::string_view fx) {
    Node* mv = _movable;
    const auto life = mv->life();
    if (fx == "spikes") {
        mv->position.y = _rest_y - 0.1f;
        animator()
            .tween(life)
            ->property(&mv->position.y, _rest_y + 0.08f, 0.06)
            ->property(&mv->position.y, _rest_y, 0.3);
    } else if (fx == "snap") {
        for (const auto& [jaw, side] : _jaws) {
            Node* j = jaw;
            const glm::quat closed = about(Z_AXIS, side * 1.2f);
            auto tween = animator().tween(j->life());
            tween->method([j, closed](float k) { j->rotation = glm::slerp(glm::quat(1, 0, 0, 0), closed, k); }, 0.06)
                ->interval(0.8)
                ->method([j, closed](float k) { j->rotation = glm::slerp(closed, glm::quat(1, 0, 0, 0), k); }, 0.3);
        }
    } else if (fx == "spring") {
        mv->scale.y = 2.2f;
        animator().tween(life)->property(&mv->scale.y, 1.0f, 0.4, Ease::ELASTIC_OUT);
    } else if (fx == "net") {
        mv->position.y = _rest_y;
        animator()
            .tween(life)
            ->property(&mv->position.y, 1.2f, 0.15, Ease::QUAD_OUT)
            ->property(&mv->position.y, _rest_y, 0.5, Ease::QUAD_IN);
    } else if (fx != "tar") {
        mv->scale = Vec3(1.3f);
        animator().tween(life)->property(&mv->scale, Vec3(1.0f), 0.3);
    }
}

void TrapView::play_upgrade() {
    if (!_logic) return;
    build_model(*_logic->data, _logic->level);
    refresh();
    // The sparkle is hosted by the root's parent, so its position is the root's own plus 0.3
    // upwards. A root without a parent gets none.
    if (Node* host = _root->parent()) Effects::sparkle_at(_kit, _rng, *host, _root->position + Vec3(0.0f, 0.3f, 0.0f));
}

void TrapView::set_ghost_tint(Color color) {
    if (color.a <= 0.0f) {
        clear_ghost_tint();
        return;
    }
    _tint = color;
    // The recorded tint and material in _parts stay untouched here; only the nodes change.
    for (Part& p : _parts) {
        p.node->material = _kit.ghost();
        p.node->tint = color;
        p.node->cast_shadow = false;
    }
    _bar->visible = false;
}

void TrapView::clear_ghost_tint() {
    if (_tint.a <= 0.0f) return;
    // Cleared before the rebuild, or build_model would tint the new parts again. The rebuild is
    // needed because the ghost switched off shadows, which _parts does not record. Without a logic
    // there is no rebuild, and _apply_looks alone restores the recorded materials and tints.
    _tint = Color(0.0f);
    if (_logic) build_model(*_logic->data, _logic->level);
    refresh();
    _apply_looks();
}

void TrapView::place(Vec3 at, Vec2 direction) {
    _root->position = at;
    // Turns the figure's +z axis along the direction, whose y is the world's z: (1, 0) gives a
    // quarter turn. A direction of almost no length has no angle, so the previous turn is kept.
    if (glm::length(direction) > 1e-4f) _root->rotation = about(Y_AXIS, std::atan2(direction.x, direction.y));
    _root->visible = true;
}

void TrapView::update(float delta, const ViewFrame& frame) {
    _time += delta;
    if (_bar && _bar->visible) {
        const float grow =
            frame.min_scale(_root->position + Vec3(0.0f, BAR_HEIGHT, 0.0f), BAR_SIZE.x, ViewFrame::MIN_BAR_WIDTH_PX);
        // Size and position are worked out from the constants each frame, so the enlargement for
        // distant bars does not build up.
        _bar->scale = BAR_SIZE * Vec3(grow, grow, 1.0f);
        _bar->position = Vec3(0.0f, BAR_HEIGHT, 0.0f) + frame.to_camera * 0.02f;
    }
    // A broken rune must stop here, or the pulse would replace the dim grey look that refresh gave
    // it.
    if (!_logic || _logic->is_broken()) return;
    const auto kind = _logic->data->kind;
    if (kind != TrapData::FIRE_RUNE && kind != TrapData::BLAST_RUNE) return;
    _movable->rotation = _movable->rotation * about(Y_AXIS, 0.6f * delta);
    const bool recharging = kind == TrapData::BLAST_RUNE && _logic->is_recharging();
    // At level 2 the energy swings between 3.5 and 5.5 about every 2.1 seconds, which makes nine
    // steps of 0.25. The 0.4 of a recharging blast rune is shown as 0.5.
    _set_glow(recharging ? 0.4f : 2.5f + float(_level) + std::sin(3.0f * _time));
}

// The callback captures the root node and not the view, so it does not depend on the view still
// existing. Dropping _logic at once turns refresh and play_upgrade into no-ops while the figure
// shrinks.
void TrapView::vanish() {
    Node* root = _root;
    animator().tween(root->life())->property(&root->scale, Vec3(0.0f), 0.2)->callback([root] { root->queue_free(); });
    _logic = nullptr;
}

void TrapView::remove() {
    if (_root) _root->queue_free();
    _root = nullptr;
    _logic = nullptr;
}

}  // namespace eld
