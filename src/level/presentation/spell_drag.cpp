/*
 * Runs a spell drag from press to release. A set _spell is what makes the drag active; start fills
 * it, cancel empties it. Each update works out anew the drop point, whether a release there would
 * cast, the circle's place and tint, and the info line. The release goes through the same update,
 * so the cast obeys exactly what the circle showed.
 */
#include "src/level/presentation/spell_drag.h"

#include "engine/core/translation.h"
#include "engine/render/mesh_node.h"
#include "src/input/camera_rig.h"
#include "src/level/level.h"
#include "src/level/presentation/range_disc.h"
#include "src/progression/research.h"
#include "src/spells/spell_data.h"
#include "src/ui/hud_style.h"
#include "src/ui/level_hud.h"

namespace eld {

SpellDrag::SpellDrag(Level& level, LevelHud& hud, CameraRig& rig, ShapeKit& kit, engine::Node& round)
    : _level(level), _hud(hud), _rig(rig), _circle(std::make_unique<RangeDisc>(kit, round)) {}

SpellDrag::~SpellDrag() = default;

bool SpellDrag::circle_shown() const { return _circle->node() && _circle->node()->visible; }

bool SpellDrag::start(std::shared_ptr<const SpellData> spell, Vec2 ui_pos) {
    if (!spell || _level.is_over() || !_level.spellbook) return false;
    const SpellData& s = *spell;
    if (!_level.spellbook->can_cast(s)) {
        _level.banner(
            HudStyle::fmt("%s %s: %s", s.icon.c_str(), s.display_name.c_str(), _level.spellbook->reason(s).c_str()),
            1.5f);
        return false;
    }
    // `s` stays valid after this move, because it refers to the spell data itself, which _spell
    // now keeps alive.
    _spell = std::move(spell);
    // The circle shows the area the cast will really have, research included.
    _radius = Research::boosted_spell(_spell)->radius;
    Color tint = s.color;
    tint.a = 0.22f;
    _circle->show(Vec2(0.0f), _radius, tint);
    // The circle is first shown at the origin just to get its node and size, then hidden until
    // update has found a real place for it.
    _circle->node()->visible = false;
    _allowed = false;
    _rig.clear_fingers();
    _hud.set_info(HudStyle::fmt("%s %s: %s", s.icon.c_str(), s.display_name.c_str(), s.description.c_str()));
    // Built once per drag, so that update can set it on every finger move without filling the text
    // again.
    _cast_info = engine::Translation::fill("%s %s: %s – loslassen zum Wirken", {s.icon, s.display_name, s.description});
    update(ui_pos);
    return true;
}

void SpellDrag::update(Vec2 ui_pos) {
    if (!active()) return;
    const SpellData& s = *_spell;
    // The ground is sought above the finger but the bars are tested at the finger itself. A touch
    // at (300, 500) aims through (300, 390).
    const auto hit = _rig.screen_to_ground(ui_pos - Vec2(0.0f, FINGER_OFFSET));
    const bool over_bar = _hud.is_over_spell_bar(ui_pos) || _hud.is_over_bar(ui_pos);
    engine::MeshNode* circle = _circle->node();
    // Beyond the map's edge there is nothing to cast on.
    const bool on_map = hit && _level.grid->in_bounds(_level.grid->ground_to_cell(*hit));
    circle->visible = on_map && !over_bar;
    _allowed = false;
    if (!on_map) {
        if (over_bar) _hud.set_info(DROP_CANCEL);
        return;
    }
    _point = *hit;
    _allowed = !over_bar;
    if (s.kind == SpellData::STONE_GUARDIAN) {
        Vec2 snapped;
        // Fills the snapped point, distance and route for the cast. Off the path the circle stays
        // at the aimed point and turns to the refused tint.
        const bool on_path = _level.guardian_spot(*hit, snapped, _distance, _route);
        if (on_path) _point = snapped;
        _allowed = _allowed && on_path;
        if (!over_bar && !on_path) _hud.set_info(GUARDIAN_ON_PATH);
    }
    circle->position = Vec3(_point.x, 0.08f + _level.grid->ground_height(_point), _point.y);
    Color tint = s.color;
    tint.a = 0.25f;
    circle->tint = _allowed ? tint : REFUSED;
    // A guardian off the path matches neither branch, so the hint set above stays on the info
    // line.
    if (over_bar)
        _hud.set_info(DROP_CANCEL);
    else if (_allowed)
        _hud.set_info(_cast_info);
}

bool SpellDrag::finish(Vec2 ui_pos, const std::string& idle_info) {
    if (!active()) return false;
    update(ui_pos);
    // Everything the cast needs is copied before cancel, which drops the spell and hides the
    // circle; circle_shown would be false afterwards.
    const std::shared_ptr<const SpellData> spell = _spell;
    const Vec2 point = _point;
    const float distance = _distance;
    const int route = _route;
    const bool cast = _allowed && circle_shown();
    cancel();
    _hud.set_info(idle_info);
    return cast && _level.cast_spell(spell, point, distance, route);
}

void SpellDrag::cancel() {
    _spell.reset();
    _allowed = false;
    _circle->hide();
}

}  // namespace eld
