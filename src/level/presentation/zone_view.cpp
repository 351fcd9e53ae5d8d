/*
 * Draws ground zones as instances in a fixed set of groups made once under a node of its own. Each
 * update empties the groups and fills them from the zone list, so nothing is remembered per zone
 * between frames. The one lasting value is the running time, which drives the pulsing of the
 * discs. Zone kinds serve directly as indices into the colours and disc groups, so the three must
 * stay in step.
 */
#include "src/level/presentation/zone_view.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "src/effects/presentation/shape_kit.h"
#include "src/level/ground_zone.h"
#include "src/map/map_grid.h"

namespace eld {

using namespace engine;

namespace {

MaterialPtr zone_glow(Color color, float alpha, float energy) {
    MaterialPtr m = make_glow_material(color, energy);
    m->albedo.a = alpha;
    // The disc alpha of 0.6 gives a see-through material, while mines and rods with alpha 1 stay
    // opaque.
    m->transparent = alpha < 0.99f;
    m->receive_shadows = false;
    return m;
}

InstancedGroup* group(Node* root, MeshPtr mesh, MaterialPtr material) {
    auto* g = root->add<InstancedGroup>(std::move(mesh), std::move(material));
    g->cast_shadow = false;
    return g;
}

// Scales first and moves afterwards, so the offset in `at` is not stretched by the size.
glm::mat4 placed(Vec3 at, Vec3 size) { return glm::scale(glm::translate(glm::mat4(1.0f), at), size); }

}  // namespace

ZoneView::ZoneView(ShapeKit& kit, Node& parent) {
    _root = parent.add<Node>();
    _root->name = "zones";
    for (int k = 0; k < KINDS; ++k)
        _discs[k] = group(_root, kit.mesh(ShapeKit::DISC), zone_glow(COLORS[k], DISC_ALPHA, 0.9f));
    _rims = group(_root, kit.mesh(ShapeKit::RING), kit.flat());
    // Sizes in zone units: a mine is small whatever its radius; block and rock scale with it.
    _mines = group(_root, shapes::cone(0.22f, 0.12f, 14, 0.18f), zone_glow(COLORS[ZoneRecord::MINE], 1.0f, 1.2f));
    // The ice block is lit and glossy, so its sides shade and it stands out on its own pale disc.
    MaterialPtr ice = make_material(darker(COLORS[ZoneRecord::BLOCK], 0.15f), 0.2f);
    ice->albedo.a = 0.85f;
    ice->transparent = true;
    _blocks = group(_root, shapes::cone(0.7f, 0.5f, 20, 0.6f), ice);
    _rods = group(_root, shapes::cone(0.3f, 0.5f, 10, 0.25f), zone_glow(COLORS[ZoneRecord::ROD], 1.0f, 1.0f));
}

ZoneView::~ZoneView() {
    // Reads the root node, so the view has to be destroyed while that node still exists.
    if (_root && _root->parent()) _root->parent()->detach_child(_root);
}

void ZoneView::clear() {
    for (InstancedGroup* g : _discs) g->clear();
    _rims->clear();
    _mines->clear();
    _blocks->clear();
    _rods->clear();
}

// Rims are left out because each comes with a disc. A mine, a fire and a block count as 4: the
// mine, two discs and the block.
int ZoneView::figures() const {
    int n = _mines->count() + _blocks->count() + _rods->count();
    for (const InstancedGroup* g : _discs) n += g->count();
    return n;
}

void ZoneView::update(std::span<const GroundZone> zones, const MapGrid* grid, float game_dt) {
    _time += game_dt;
    clear();
    for (const GroundZone& z : zones) {
        if (z.is_over()) continue;
        const ZoneRecord& r = z.zone;
        // Without a grid the ground counts as flat at height 0.
        const float ground = grid ? grid->ground_height(r.pos) : 0.0f;
        const Vec3 at(r.pos.x, ground, r.pos.y);
        if (r.kind == ZoneRecord::MINE) {
            _mines->add_instance(placed(at + Vec3(0.0f, 0.06f, 0.0f), Vec3(1.0f)));
            // A mine gets no disc or rim, so its radius is not shown.
            continue;
        }
        // Lasting ground effects breathe; blocks, rocks and runes lie still.
        float thick = DISC_THICK;
        const bool pulses = r.kind != ZoneRecord::BLOCK && r.kind != ZoneRecord::ROD && r.kind != ZoneRecord::RUNE;
        // The thickness swings between 0.4 and 1.6 times DISC_THICK, that is 0.024 to 0.096, about
        // once every 1.26 units of game time. The position shifts the phase, so zones in different
        // places need not swell together.
        if (pulses) thick *= 1.0f + 0.6f * std::sin(5.0f * _time + 1.3f * r.pos.x + 0.7f * r.pos.y);
        const float d = 2.0f * r.radius;
        // The disc is raised by half its thickness so that it grows upward from DISC_LIFT instead
        // of sinking into the ground; the rim sits at its upper face. Width is the diameter:
        // radius 1.5 gives 3.
        _discs[r.kind]->add_instance(placed(at + Vec3(0.0f, DISC_LIFT + 0.5f * thick, 0.0f), Vec3(d, thick, d)));
        _rims->add_instance(placed(at + Vec3(0.0f, DISC_LIFT + thick, 0.0f), Vec3(d, 1.0f, d)), COLORS[r.kind]);
        if (r.kind == ZoneRecord::BLOCK)
            _blocks->add_instance(placed(at + Vec3(0.0f, 0.25f, 0.0f), Vec3(r.radius, 1.0f, r.radius)));
        else if (r.kind == ZoneRecord::ROD)
            _rods->add_instance(placed(at + Vec3(0.0f, 0.25f, 0.0f), Vec3(r.radius, 1.0f, r.radius)));
    }
}

}  // namespace eld
