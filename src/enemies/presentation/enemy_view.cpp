/*
 * Shows one monster by following its EnemyLogic, which it reads but does not change. The root node
 * carries the place in the world, while the body below it carries scale, turn, bobbing and lunges,
 * so the bar, marks and ability parts on the root do not turn with the figure. The constructor
 * builds every part once; update then eases towards the logic and switches parts on and off. Each
 * body mesh keeps its original colour and material in _parts, from which the ice, elite and hidden
 * looks are worked out anew. After die or remove the logic pointer is null and _dying makes the
 * other calls return early.
 */
#include "src/enemies/presentation/enemy_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "src/effects/presentation/model_library.h"
#include "src/enemies/enemy_logic.h"

namespace eld {

using namespace engine;

namespace {

constexpr float PI = 3.14159265f;
const Color WOOD{0.45f, 0.3f, 0.16f, 1.0f};
const Color METAL{0.62f, 0.64f, 0.7f, 1.0f};
const Color SKIN_DARK{0.3f, 0.18f, 0.12f, 1.0f};

// Matches a word anywhere in the id, so "goblin_shaman" counts as both goblin and shaman, and the
// order of tests decides which look wins.
bool has(const std::string& id, const char* word) { return id.find(word) != std::string::npos; }

// Brings an angle into -PI to PI, so a turn takes the short way round: 3.5 becomes about -2.78.
// The input must be finite and not huge, as each pass removes one full turn.
float wrap_angle(float a) {
    while (a > PI) a -= 2.0f * PI;
    while (a < -PI) a += 2.0f * PI;
    return a;
}

}  // namespace

EnemyView::EnemyView(ShapeKit& kit, Node& parent, const EnemyLogic& logic) : _kit(kit), _logic(&logic) {
    _root = parent.add<Node>();
    // A random starting phase keeps a crowd from bobbing and flapping in step. The logic draws
    // from global_random instead.
    _time = static_cast<float>(look_random().uniform_real(0.0, 10.0));
    // Has to come before the bar and the ability parts, which are placed by the _bar_height and
    // _scale it sets.
    _build();
    _bar = _kit.part(_root, ShapeKit::QUAD, Vec3(0.0f, _bar_height * _scale, 0.0f), Vec3(BAR_WIDTH, BAR_HIGH, 1.0f),
                     Color(1.0f), _kit.health_bar());
    _bar->cast_shadow = false;
    _bar->visible = false;
    for (int i = 0; i < STATUS_COUNT; ++i) {
        // Each status gets a coloured quad and a dark, slightly larger one behind it as a border.
        // Index i is the same status in STATUS_COLORS, _marks and _rims.
        engine::MeshNode* mark = _kit.part(_root, ShapeKit::QUAD, Vec3(0.0f), Vec3(MARK_SIZE, MARK_SIZE, 1.0f),
                                           STATUS_COLORS[i], _kit.billboard());
        engine::MeshNode* rim = _kit.part(_root, ShapeKit::QUAD, Vec3(0.0f), Vec3(MARK_SIZE, MARK_SIZE, 1.0f),
                                          Color(0.05f, 0.04f, 0.06f, 1.0f), _kit.billboard());
        mark->cast_shadow = rim->cast_shadow = false;
        mark->visible = rim->visible = false;
        _marks[i] = mark;
        _rims[i] = rim;
    }
    // Ability looks, built once and shown while their state holds; shared materials keep a crowd
    // in one instanced draw per part.
    _mound = _kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f), Vec3(1.0f), MOUND_COLOR);
    // Parts begin at unit size on the origin. _place_ability_parts sizes most of them, while
    // flames and poison bubbles are placed by _show_status_on_body in each frame that shows them.
    _bubble = _kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f), Vec3(1.0f), Color(1.0f), _kit.glow(BUBBLE_COLOR, 0.8f));
    _rage = _kit.part(_root, ShapeKit::TORUS, Vec3(0.0f), Vec3(1.0f), Color(1.0f), _kit.glow(RAGE_COLOR, 2.5f));
    for (auto*& pip : _pips)
        pip = _kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f), Vec3(1.0f), Color(1.0f), _kit.glow(PHASE_COLOR, 3.0f));
    for (auto*& flame : _flames)
        flame = _kit.part(_root, ShapeKit::CONE, Vec3(0.0f), Vec3(1.0f), Color(1.0f), _kit.glow(FLAME_COLOR, 3.0f));
    for (auto*& bubble : _poison)
        bubble = _kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f), Vec3(1.0f), Color(1.0f), _kit.glow(BUBBLE_GREEN, 2.5f));
    _chill = _kit.part(_root, ShapeKit::DISC, Vec3(0.0f), Vec3(1.0f), Color(1.0f), _kit.glow(CHILL_COLOR, 1.2f));
    for (engine::MeshNode* n : {_mound, _bubble, _rage, _chill}) n->cast_shadow = false, n->visible = false;
    for (engine::MeshNode* n : _pips) n->cast_shadow = false, n->visible = false;
    for (engine::MeshNode* n : _flames) n->cast_shadow = false, n->visible = false;
    for (engine::MeshNode* n : _poison) n->cast_shadow = false, n->visible = false;
    _place_ability_parts();
    _apply_look();
    // Full weight sets the figure on its spot at once instead of letting it glide in from the
    // origin. _show_abilities follows because it reads the _hidden value set here.
    _sync(1.0f);
    _show_abilities();
}

// Everything here depends on _scale and _bar_height, so it must run again after each _build, as
// refresh_model does.
void EnemyView::_place_ability_parts() {
    const float s = _scale;
    _mound->position = Vec3(0.0f, 0.02f, 0.0f);
    _mound->scale = Vec3(0.8f, 0.22f, 0.8f) * s;
    _bubble->position = Vec3(0.0f, _bar_height * 0.45f * s, 0.0f);
    // The lower bound keeps flat figures covered: a scorpion with bar height 0.8 would get 0.76
    // and is raised to 0.9, while a golem with 1.35 gets about 1.28.
    _bubble->scale = Vec3(std::max(_bar_height * 0.95f, 0.9f) * s);
    _rage->position = Vec3(0.0f, 0.04f, 0.0f);
    _rage->scale = Vec3(0.8f, 0.06f, 0.8f) * s;
    _chill->position = Vec3(0.0f, 0.03f, 0.0f);
    _chill->scale = Vec3(1.1f, 0.02f, 1.1f) * s;
    for (int i = 0; i < PHASE_PIPS; ++i) {
        // The row is centred on index 1, with index 0 at -0.16 times the scale, and sits a little
        // above the health bar.
        _pips[i]->position = Vec3((float(i) - 1.0f) * 0.16f * s, (_bar_height + 0.12f) * s, 0.0f);
        _pips[i]->scale = Vec3(0.1f, 0.1f, 0.1f) * s;
    }
}

int EnemyView::phase_pips() const {
    int n = 0;
    // Counts the pips actually shown, so a hidden or dying monster gives 0 whatever its phase.
    for (const engine::MeshNode* pip : _pips) n += pip->visible ? 1 : 0;
    return n;
}

// The caller has already cleared the flags for hidden monsters. The height h includes the scale,
// so it must not be multiplied by s again.
void EnemyView::_show_status_on_body(bool burning, bool poisoned, bool slowed) {
    const float s = _scale, h = _bar_height * s;
    for (int i = 0; i < FLAMES; ++i) {
        _flames[i]->visible = burning;
        if (!burning) continue;
        // Three tongues round the body, each flickering at its own beat.
        const float a = float(i) * 2.1f + 0.6f;
        // The flicker runs between 0.5 and 1, so a tongue is 0.2 to 0.4 high before scaling; the
        // offset per index keeps them out of step.
        const float flick = 0.75f + 0.25f * std::sin(17.0f * _time + float(i) * 2.3f);
        _flames[i]->position = Vec3(std::cos(a) * 0.22f * s, h * (0.35f + 0.1f * float(i)), std::sin(a) * 0.22f * s);
        _flames[i]->scale = Vec3(0.17f, 0.4f * flick, 0.17f) * s;
    }
    for (int i = 0; i < POISON_BUBBLES; ++i) {
        _poison[i]->visible = poisoned;
        if (!poisoned) continue;
        // Bubbles rise from the shoulders over the head and start again.
        const float k = std::fmod(_time * 0.8f + float(i) / float(POISON_BUBBLES), 1.0f);
        // Each bubble's cycle k takes 1.25 seconds, and the index shifts it by an equal share, so
        // the bubbles follow one another at even distances.
        const float side = (float(i) - 1.0f) * 0.14f * s;
        _poison[i]->position = Vec3(side, h * (0.55f + 0.45f * k), 0.05f * s);
        // The size swells from 0.12 to 0.18 halfway up and shrinks back, so a bubble restarts at
        // the size it ended with.
        _poison[i]->scale = Vec3(0.12f + 0.06f * std::sin(k * 3.14159f)) * s;
    }
    _chill->visible = slowed;
}

// Must run after _sync, whose _hidden value decides most of what shows here. On a frozen monster
// _sync is skipped, so the last value stays in force.
void EnemyView::_show_abilities() {
    const EnemyLogic& m = *_logic;
    _mound->visible = m.is_burrowed();
    // The bubble fades with the shield it shows; hidden monsters show none.
    const float shield = m.shield_max > 0.0f ? std::clamp(m.shield / m.shield_max, 0.0f, 1.0f) : 0.0f;
    _bubble->visible = m.shield > 0.0f && _hidden == 0.0f;
    // Opacity goes from 0.35 to 1, so a nearly spent shield can still be seen; half a shield gives
    // 0.675.
    if (_bubble->visible) _bubble->tint = Color(1.0f, 1.0f, 1.0f, 0.35f + 0.65f * shield);
    _rage->visible = m.dmg_mult > 1.0f && _hidden == 0.0f;
    if (_rage->visible) {
        const float beat = 1.0f + 0.12f * std::sin(10.0f * _time);
        // Worked out from the fixed size 0.8 each time, not from the current scale, so the pulsing
        // cannot drift.
        _rage->scale = Vec3(0.8f * beat, 0.06f, 0.8f * beat) * _scale;
    }
    // Only mini-bosses and bosses show a phase. The clamp means a phase beyond the number of pips
    // simply lights them all.
    const int phase = m.data->rank >= 1 ? std::clamp(m.phase, 0, PHASE_PIPS) : 0;
    for (int i = 0; i < PHASE_PIPS; ++i) _pips[i]->visible = i < phase && _hidden == 0.0f;
    // A stealthed (not burrowed) monster shimmers: its faint figure breathes in and out.
    if (_hidden > 0.0f && !m.is_burrowed()) {
        const float k = 0.5f + 0.5f * std::sin(7.0f * _time);
        _shimmer = SHIMMER_LOW + (SHIMMER_HIGH - SHIMMER_LOW) * k;
        // Overwrites the alpha that _apply_look set. It starts from the stored colour, as
        // multiplying the current tint would fade the figure away frame by frame. When stealth
        // ends, _sync notices the change and _apply_look restores the tint.
        for (Part& p : _parts) p.node->tint.a = p.color.a * _shimmer;
    } else {
        // Only the factor is recorded here, 1 for a visible monster and 0.15 for a burrowed one;
        // the tints stay as _apply_look left them.
        _shimmer = 1.0f - _hidden;
    }
}

MeshNode* EnemyView::_add(Node* parent, ShapeKit::Shape shape, Vec3 pos, Vec3 size, Color color,
                          const MaterialPtr& material) {
    return _kit.part(parent, shape, pos, size, color, material);
}

// Walks the whole tree, so meshes below wing pivots or inside a model file are found too. It has
// to run on a freshly built figure, because the tints it stores become the originals for every
// later look.
void EnemyView::_collect_parts(Node& node) {
    if (auto* mesh = dynamic_cast<MeshNode*>(&node)) _parts.push_back({mesh, mesh->tint, mesh->material});
    for (const auto& child : node.children()) _collect_parts(*child);
}

void EnemyView::_eyes(Node* parent, Vec3 centre, float spread, float size, Color color) {
    const MaterialPtr glow = _kit.glow(color, 3.0f);
    for (float side : {-1.0f, 1.0f}) {
        _kit.part(parent, ShapeKit::SPHERE, centre + Vec3(side * spread, 0.0f, 0.0f), Vec3(size), Color(1.0f), glow)
            ->cast_shadow = false;
    }
}

// Picks the figure in steps: a model file for the shown model, then one for the monster's own id,
// then shapes put together here, with _humanoid taking any id no other branch knows. A previous
// body must have been detached before the call, as a new one is added to the root.
void EnemyView::_build() {
    const EnemyData& data = *_logic->data;
    _model = _logic->model();
    // Remembered so that update can tell when the monster turns elite and needs a new figure.
    _elite = _logic->elite;
    _scale = data.model_scale * (_elite ? ELITE_SCALE : 1.0f);
    _body = _root->add<Node>();
    _body->scale = Vec3(_scale);
    // Both lists hold raw pointers into the former figure and must not outlive it.
    _parts.clear();
    _wings.clear();
    const Color body = data.body_color;
    const std::string& id = _model;
    ModelPtr file = ModelLibrary::find("enemies", id);
    if (!file && id != data.id) file = ModelLibrary::find("enemies", data.id);
    if (file) {
        Node* inst = _body->add_child(file->instantiate());
        // Bar heights are kept unscaled, and users multiply by _scale. The 0.2 leaves a gap
        // between the figure's top and the bar.
        _bar_height = ModelLibrary::height(*inst) + 0.2f;
    } else if (id == "wolf_rider") {
        _wolf(_body, Color(0.35f, 0.33f, 0.38f, 1.0f));
        Node* rider = _body->add<Node>();
        rider->position = Vec3(0.0f, 0.42f, -0.05f);
        rider->scale = Vec3(0.72f);
        Node* keep = _body;
        // _humanoid adds its shapes to _body, so _body points at the rider's smaller node for that
        // call. It must be put back afterwards, since the rest of the class treats _body as the
        // whole figure.
        _body = rider;
        _humanoid("goblin", body);
        _body = keep;
        _bar_height = 1.45f;
    } else if (id == "ice_wolf" || id == "wolf") {
        _wolf(_body, body);
        _bar_height = 0.95f;
    } else if (id == "harpy" || id == "imp" || id == "drake" || id == "dragon") {
        _flyer(id, body);
        _bar_height = 1.25f;
    } else if (id == "shroom") {
        _shroom(body);
        _bar_height = 1.05f;
    } else if (id == "ghost") {
        _ghost(body);
        _bar_height = 1.25f;
    } else if (id == "golem") {
        _golem(body);
        _bar_height = 1.35f;
    } else if (id == "scorpion") {
        _scorpion(body);
        _bar_height = 0.8f;
    } else if (id == "digger" || id == "worm") {
        _worm(id == "digger", body);
        _bar_height = 0.9f;
    } else {
        _humanoid(id, body);
        _bar_height = 1.25f;
    }
    // Mini-bosses and bosses wear a small glowing crown.
    if (data.rank >= 1 && id != "wolf_rider") {
        const MaterialPtr gold = _kit.glow(Color(1.0f, 0.8f, 0.2f, 1.0f), 1.5f);
        // Takes off the 0.2 gap again, so the crown sits on top of a model file's figure; on a
        // built humanoid it lands at 1.05.
        const float y = _bar_height - 0.2f;
        _kit.part(_body, ShapeKit::CYLINDER, Vec3(0.0f, y, 0.0f), Vec3(0.3f, 0.08f, 0.3f), Color(1.0f), gold);
        for (int k = 0; k < 5; ++k) {
            const float a = float(k) * 2.0f * PI / 5.0f;
            _kit.part(_body, ShapeKit::CONE, Vec3(std::cos(a) * 0.13f, y + 0.09f, std::sin(a) * 0.13f),
                      Vec3(0.07f, 0.12f, 0.07f), Color(1.0f), gold);
        }
    }
    // Every mesh of the body, model file included, takes the elite, ice and hidden looks.
    _collect_parts(*_body);
}

// Builds a figure from the words in its id: a robe or legs, trunk and arms, then head, ears and
// one set of gear. Like the other figures it faces +Z, which is what the heading in _sync relies
// on.
void EnemyView::_humanoid(const std::string& kind, Color body) {
    const bool robed = has(kind, "shaman") || has(kind, "lich") || has(kind, "shade");
    // Changes widths only; heights stay the same, so one head position fits both the thin skeleton
    // at 0.6 and the broad troll at 1.4.
    const float build = has(kind, "skeleton") ? 0.6f : (has(kind, "troll") || has(kind, "ogre")) ? 1.4f : 1.0f;
    Color cloth{0.30f, 0.18f, 0.12f, 1.0f};
    Color eyes = EYE_COLOR;
    Color skin = body;
    // The first match wins, so a "goblin_shaman" gets the shaman's cloth.
    if (has(kind, "shaman"))
        cloth = Color(0.25f, 0.15f, 0.35f, 1.0f);
    else if (has(kind, "lich"))
        cloth = Color(0.18f, 0.08f, 0.25f, 1.0f), eyes = Color(0.3f, 1.0f, 0.5f, 1.0f),
        skin = Color(0.9f, 0.88f, 0.8f, 1.0f);
    else if (has(kind, "shade"))
        cloth = Color(0.08f, 0.05f, 0.12f, 1.0f), eyes = Color(0.7f, 0.4f, 1.0f, 1.0f);
    else if (has(kind, "orc") || has(kind, "knight"))
        cloth = Color(0.22f, 0.2f, 0.24f, 1.0f);
    else if (has(kind, "skeleton") || has(kind, "mummy"))
        cloth = body;
    else if (has(kind, "troll") || has(kind, "ogre"))
        cloth = darker(body, 0.25f);
    // Kept apart from the chain above because a knight shares its cloth with the orc and a
    // skeleton with the mummy, but not the eyes.
    if (has(kind, "knight") || has(kind, "skeleton")) eyes = Color(0.3f, 1.0f, 0.5f, 1.0f);

    if (robed) {
        // One cone takes the place of legs, trunk and arms, and the head sits slightly higher to
        // clear its tip.
        _add(_body, ShapeKit::CONE, Vec3(0.0f, 0.42f, 0.0f), Vec3(0.62f, 0.84f, 0.62f), cloth);
    } else {
        for (float side : {-1.0f, 1.0f}) {
            _add(_body, ShapeKit::BOX, Vec3(side * 0.11f * build, 0.17f, 0.0f), Vec3(0.12f * build, 0.34f, 0.14f),
                 darker(cloth, 0.2f));
        }
        _add(_body, ShapeKit::BOX, Vec3(0.0f, 0.5f, 0.0f), Vec3(0.38f * build, 0.36f, 0.26f * build), cloth);
        for (float side : {-1.0f, 1.0f}) {
            // The arms move out with the trunk but keep their own thickness: their centres lie at
            // 0.188 for a skeleton, 0.28 normally and 0.372 for a troll.
            _add(_body, ShapeKit::BOX, Vec3(side * (0.23f * build + 0.05f), 0.5f, 0.02f), Vec3(0.09f, 0.3f, 0.1f),
                 skin);
        }
    }
    const float head_y = robed ? 0.92f : 0.86f;
    _add(_body, ShapeKit::SPHERE, Vec3(0.0f, head_y, 0.02f), Vec3(0.32f), skin);
    _eyes(_body, Vec3(0.0f, head_y + 0.03f, 0.16f), 0.07f, 0.06f, eyes);
    if (has(kind, "goblin") || has(kind, "shaman") || has(kind, "bomber")) {
        for (float side : {-1.0f, 1.0f}) {
            auto* ear =
                _add(_body, ShapeKit::CONE, Vec3(side * 0.2f, head_y + 0.04f, 0.0f), Vec3(0.07f, 0.2f, 0.07f), skin);
            // The sign follows the side, so both upright cones tip outwards, away from the head.
            ear->rotation = glm::angleAxis(-side * 1.2f, Vec3(0.0f, 0.0f, 1.0f));
        }
    }
    // Gear comes from one chain in which the first match wins, so a "goblin_bomber" carries the
    // bomb and no club.
    if (has(kind, "bomber")) {
        _add(_body, ShapeKit::SPHERE, Vec3(0.3f, 0.55f, 0.15f), Vec3(0.24f), Color(0.08f, 0.08f, 0.1f, 1.0f));
        _kit.part(_body, ShapeKit::SPHERE, Vec3(0.3f, 0.72f, 0.15f), Vec3(0.07f), Color(1.0f),
                  _kit.glow(Color(1.0f, 0.55f, 0.1f, 1.0f), 3.0f));
    } else if (robed && !has(kind, "shade")) {
        _add(_body, ShapeKit::CYLINDER, Vec3(0.3f, 0.55f, 0.1f), Vec3(0.04f, 1.0f, 0.04f), WOOD);
        const Color orb = has(kind, "lich") ? Color(0.7f, 0.3f, 1.0f, 1.0f) : Color(0.4f, 1.0f, 0.35f, 1.0f);
        _kit.part(_body, ShapeKit::SPHERE, Vec3(0.3f, 1.1f, 0.1f), Vec3(0.14f), Color(1.0f), _kit.glow(orb, 2.5f));
        if (has(kind, "lich"))
            _add(_body, ShapeKit::CONE, Vec3(0.0f, head_y + 0.2f, -0.02f), Vec3(0.36f, 0.3f, 0.36f), cloth);
    } else if (has(kind, "orc") || has(kind, "knight")) {
        for (float side : {-1.0f, 1.0f}) {
            _add(_body, ShapeKit::SPHERE, Vec3(side * 0.22f * build, 0.68f, 0.0f), Vec3(0.16f, 0.1f, 0.16f), METAL,
                 _kit.glossy());
        }
        _add(_body, ShapeKit::SPHERE, Vec3(0.0f, head_y + 0.08f, 0.0f), Vec3(0.34f, 0.2f, 0.34f), METAL, _kit.glossy());
        _add(_body, ShapeKit::BOX, Vec3(0.32f, 0.55f, 0.2f), Vec3(0.05f, 0.5f, 0.05f), METAL, _kit.glossy());
        // Knights and orcs share the armour and blade above; the glowing plate on the other arm or
        // the horns tell them apart.
        if (has(kind, "knight")) {
            _kit.part(_body, ShapeKit::BOX, Vec3(-0.3f, 0.5f, 0.12f), Vec3(0.05f, 0.36f, 0.28f), Color(1.0f),
                      _kit.glow(Color(0.3f, 0.6f, 1.0f, 1.0f), 1.5f));
        } else {
            for (float side : {-1.0f, 1.0f}) {
                auto* horn = _add(_body, ShapeKit::CONE, Vec3(side * 0.16f, head_y + 0.18f, 0.0f),
                                  Vec3(0.06f, 0.2f, 0.06f), Color(0.92f, 0.88f, 0.78f, 1.0f));
                horn->rotation = glm::angleAxis(-side * 0.5f, Vec3(0.0f, 0.0f, 1.0f));
            }
        }
    } else if (has(kind, "skeleton")) {
        _add(_body, ShapeKit::BOX, Vec3(0.22f, 0.55f, 0.2f), Vec3(0.03f, 0.5f, 0.04f), METAL, _kit.glossy());
    } else if (has(kind, "mummy")) {
        for (int k = 0; k < 4; ++k) {
            auto* band = _add(_body, ShapeKit::BOX, Vec3(0.0f, 0.36f + 0.1f * float(k), 0.0f), Vec3(0.42f, 0.03f, 0.3f),
                              lighter(body, 0.3f));
            // Alternating tilts make the four bands cross like wound cloth instead of lying in
            // parallel rings.
            band->rotation = glm::angleAxis((k % 2 ? 0.25f : -0.25f), Vec3(0.0f, 0.0f, 1.0f));
        }
    } else {
        // A club, and for trolls and ogres tusks as well.
        const float big = build > 1.2f ? 1.5f : 1.0f;
        auto* club = _add(_body, ShapeKit::CYLINDER, Vec3(0.3f * build, 0.55f, 0.18f),
                          Vec3(0.07f * big, 0.45f * big, 0.07f * big), WOOD);
        // A positive turn about X tips the upper end towards +Z, so the club leans forward.
        club->rotation = glm::angleAxis(0.5f, Vec3(1.0f, 0.0f, 0.0f));
        if (build > 1.2f) {
            for (float side : {-1.0f, 1.0f}) {
                _add(_body, ShapeKit::CONE, Vec3(side * 0.07f, head_y - 0.1f, 0.16f), Vec3(0.04f, 0.1f, 0.04f),
                     Color(0.95f));
            }
        }
    }
}

void EnemyView::_wolf(Node* parent, Color fur) {
    _add(parent, ShapeKit::SPHERE, Vec3(0.0f, 0.42f, 0.0f), Vec3(0.36f, 0.34f, 0.8f), fur);
    _add(parent, ShapeKit::SPHERE, Vec3(0.0f, 0.56f, 0.42f), Vec3(0.3f, 0.28f, 0.3f), fur);
    _add(parent, ShapeKit::BOX, Vec3(0.0f, 0.5f, 0.6f), Vec3(0.14f, 0.12f, 0.2f), darker(fur, 0.2f));
    for (float side : {-1.0f, 1.0f}) {
        _add(parent, ShapeKit::CONE, Vec3(side * 0.09f, 0.74f, 0.4f), Vec3(0.07f, 0.14f, 0.07f), fur);
        for (float z : {-0.25f, 0.25f})
            _add(parent, ShapeKit::BOX, Vec3(side * 0.12f, 0.14f, z), Vec3(0.08f, 0.3f, 0.08f), darker(fur, 0.15f));
    }
    auto* tail = _add(parent, ShapeKit::CYLINDER, Vec3(0.0f, 0.5f, -0.46f), Vec3(0.06f, 0.3f, 0.06f), fur);
    // The negative turn about X leans the tail backwards, away from the head at +Z.
    tail->rotation = glm::angleAxis(-0.9f, Vec3(1.0f, 0.0f, 0.0f));
    // The eye colour follows the fur and not the id: strongly blue fur gets pale blue eyes, while
    // the wolf under a rider, with blue 0.38, keeps the usual ones.
    const Color eyes = fur.b > 0.8f ? Color(0.4f, 0.85f, 1.0f, 1.0f) : EYE_COLOR;
    _eyes(parent, Vec3(0.0f, 0.6f, 0.56f), 0.07f, 0.05f, eyes);
}

void EnemyView::_flyer(const std::string& kind, Color body) {
    const bool dragon = kind == "drake" || kind == "dragon";
    Color eyes = EYE_COLOR;
    if (dragon) {
        _add(_body, ShapeKit::SPHERE, Vec3(0.0f, 0.5f, 0.0f), Vec3(0.4f, 0.38f, 0.9f), body);
        _add(_body, ShapeKit::SPHERE, Vec3(0.0f, 0.7f, 0.5f), Vec3(0.28f), body);
        auto* tail = _add(_body, ShapeKit::CONE, Vec3(0.0f, 0.45f, -0.6f), Vec3(0.16f, 0.5f, 0.16f), body);
        // Almost a quarter turn backwards, so the cone trails behind with its tip to the rear.
        tail->rotation = glm::angleAxis(-1.5f, Vec3(1.0f, 0.0f, 0.0f));
        for (float side : {-1.0f, 1.0f}) {
            _add(_body, ShapeKit::CONE, Vec3(side * 0.08f, 0.88f, 0.45f), Vec3(0.05f, 0.16f, 0.05f),
                 Color(0.15f, 0.12f, 0.12f, 1.0f));
        }
        eyes = Color(1.0f, 0.8f, 0.1f, 1.0f);
        _eyes(_body, Vec3(0.0f, 0.74f, 0.63f), 0.08f, 0.05f, eyes);
    } else {
        _add(_body, ShapeKit::SPHERE, Vec3(0.0f, 0.5f, 0.0f), Vec3(0.4f, 0.46f, 0.38f), body);
        _add(_body, ShapeKit::SPHERE, Vec3(0.0f, 0.86f, 0.04f), Vec3(0.28f), lighter(body, 0.15f));
        if (kind == "imp") {
            eyes = Color(1.0f, 0.9f, 0.2f, 1.0f);
            for (float side : {-1.0f, 1.0f}) {
                _add(_body, ShapeKit::CONE, Vec3(side * 0.08f, 1.02f, 0.02f), Vec3(0.05f, 0.14f, 0.05f),
                     Color(0.15f, 0.1f, 0.1f, 1.0f));
            }
            _kit.part(_body, ShapeKit::SPHERE, Vec3(0.0f, 0.45f, 0.16f), Vec3(0.18f), Color(1.0f),
                      _kit.glow(Color(1.0f, 0.5f, 0.1f, 1.0f), 2.0f));
        }
        for (float side : {-1.0f, 1.0f})
            _add(_body, ShapeKit::CONE, Vec3(side * 0.1f, 0.16f, 0.05f), Vec3(0.06f, 0.2f, 0.06f),
                 Color(0.85f, 0.7f, 0.3f, 1.0f));
        _eyes(_body, Vec3(0.0f, 0.9f, 0.16f), 0.06f, 0.05f, eyes);
    }
    const float len = dragon ? 0.6f : 0.45f;
    for (float side : {-1.0f, 1.0f}) {
        // Each wing hangs from a pivot at the shoulder, and the box is shifted outwards by half
        // its length, so that turning the pivot in _sync swings the wing from its inner edge and
        // not round its middle. The side is stored to mirror the movement.
        Node* pivot = _body->add<Node>();
        pivot->position = Vec3(side * 0.16f, 0.62f, 0.0f);
        _add(pivot, ShapeKit::BOX, Vec3(side * len * 0.5f, 0.0f, 0.0f), Vec3(len, 0.03f, len * 0.6f),
             darker(body, 0.35f));
        _wings.emplace_back(pivot, side);
    }
}

void EnemyView::_shroom(Color body) {
    _add(_body, ShapeKit::CYLINDER, Vec3(0.0f, 0.25f, 0.0f), Vec3(0.26f, 0.5f, 0.26f), Color(0.95f, 0.9f, 0.78f, 1.0f));
    _add(_body, ShapeKit::SPHERE, Vec3(0.0f, 0.6f, 0.0f), Vec3(0.7f, 0.4f, 0.7f), body);
    for (int k = 0; k < 5; ++k) {
        const float a = float(k) * 2.0f * PI / 5.0f;
        _add(_body, ShapeKit::SPHERE, Vec3(std::cos(a) * 0.22f, 0.74f, std::sin(a) * 0.22f), Vec3(0.1f, 0.06f, 0.1f),
             Color(1.0f));
    }
    _eyes(_body, Vec3(0.0f, 0.32f, 0.13f), 0.06f, 0.05f, EYE_COLOR);
}

void EnemyView::_ghost(Color body) {
    // The see-through alpha sits in the shared material, while the part tints stay white.
    const MaterialPtr mist = _kit.glow(with_alpha(body, 0.55f), 0.6f);
    _kit.part(_body, ShapeKit::SPHERE, Vec3(0.0f, 0.9f, 0.0f), Vec3(0.46f), Color(1.0f), mist);
    auto* tail =
        _kit.part(_body, ShapeKit::CONE, Vec3(0.0f, 0.45f, -0.05f), Vec3(0.42f, 0.7f, 0.42f), Color(1.0f), mist);
    // Half a turn puts the tip down, so the cone reads as a trailing wisp.
    tail->rotation = glm::angleAxis(PI, Vec3(1.0f, 0.0f, 0.0f));
    _eyes(_body, Vec3(0.0f, 0.95f, 0.2f), 0.08f, 0.07f, Color(0.3f, 0.6f, 1.0f, 1.0f));
}

void EnemyView::_golem(Color body) {
    _add(_body, ShapeKit::BOX, Vec3(0.0f, 0.65f, 0.0f), Vec3(0.6f, 0.55f, 0.4f), body);
    _add(_body, ShapeKit::BOX, Vec3(0.0f, 1.08f, 0.04f), Vec3(0.3f, 0.26f, 0.28f), body);
    for (float side : {-1.0f, 1.0f}) {
        _add(_body, ShapeKit::BOX, Vec3(side * 0.42f, 0.6f, 0.0f), Vec3(0.18f, 0.55f, 0.2f), darker(body, 0.1f));
        _add(_body, ShapeKit::BOX, Vec3(side * 0.16f, 0.2f, 0.0f), Vec3(0.2f, 0.4f, 0.24f), darker(body, 0.2f));
    }
    // Redder bodies get a fiery core and eyes, all others, including those with equal red and
    // blue, a cold blue.
    const Color core = body.r > body.b ? Color(1.0f, 0.45f, 0.1f, 1.0f) : Color(0.4f, 0.8f, 1.0f, 1.0f);
    _kit.part(_body, ShapeKit::SPHERE, Vec3(0.0f, 0.7f, 0.2f), Vec3(0.16f), Color(1.0f), _kit.glow(core, 3.0f));
    _eyes(_body, Vec3(0.0f, 1.1f, 0.19f), 0.07f, 0.05f, core);
}

void EnemyView::_scorpion(Color body) {
    _add(_body, ShapeKit::SPHERE, Vec3(0.0f, 0.2f, 0.0f), Vec3(0.5f, 0.18f, 0.72f), body);
    _add(_body, ShapeKit::SPHERE, Vec3(0.0f, 0.22f, 0.36f), Vec3(0.3f, 0.14f, 0.24f), darker(body, 0.1f));
    // The tail rises from the rear and curls forward over the back.
    const Vec3 tail[4] = {{0.0f, 0.3f, -0.4f}, {0.0f, 0.5f, -0.48f}, {0.0f, 0.68f, -0.4f}, {0.0f, 0.78f, -0.22f}};
    for (int k = 0; k < 4; ++k)
        _add(_body, ShapeKit::SPHERE, tail[k], Vec3(0.17f - 0.02f * float(k)), darker(body, 0.1f));
    auto* sting = _kit.part(_body, ShapeKit::CONE, Vec3(0.0f, 0.72f, -0.08f), Vec3(0.07f, 0.16f, 0.07f), Color(1.0f),
                            _kit.glow(Color(0.5f, 1.0f, 0.2f, 1.0f), 2.5f));
    sting->rotation = glm::angleAxis(2.2f, Vec3(1.0f, 0.0f, 0.0f));  // points forward and down
    sting->cast_shadow = false;
    for (float side : {-1.0f, 1.0f}) {
        _add(_body, ShapeKit::BOX, Vec3(side * 0.24f, 0.18f, 0.44f), Vec3(0.07f, 0.07f, 0.26f), body);
        _add(_body, ShapeKit::SPHERE, Vec3(side * 0.27f, 0.18f, 0.62f), Vec3(0.16f, 0.09f, 0.2f), darker(body, 0.15f));
        for (float z : {-0.2f, 0.0f, 0.2f}) {
            // Legs are mirrored by the sign of side, so the outer end slopes down to the ground on
            // both sides.
            _add(_body, ShapeKit::BOX, Vec3(side * 0.33f, 0.12f, z), Vec3(0.3f, 0.04f, 0.05f), darker(body, 0.25f))
                ->rotation = glm::angleAxis(-side * 0.5f, Vec3(0.0f, 0.0f, 1.0f));
        }
    }
    _eyes(_body, Vec3(0.0f, 0.28f, 0.46f), 0.06f, 0.05f, EYE_COLOR);
}

void EnemyView::_worm(bool digger, Color body) {
    const int count = digger ? 3 : 5;
    for (int k = 0; k < count; ++k) {
        // Segments shrink by 0.13 of the head's size each: 0.42, 0.365, 0.311 and so on. Placing
        // each centre at half its own size lets all of them rest on the ground.
        const float s = 0.42f * (1.0f - 0.13f * float(k));
        _add(_body, ShapeKit::SPHERE, Vec3(0.0f, s * 0.5f, -0.28f * float(k)), Vec3(s),
             k == 0 ? body : darker(body, 0.1f * float(k)));
    }
    if (digger) {
        for (float side : {-1.0f, 1.0f}) {
            _add(_body, ShapeKit::CONE, Vec3(side * 0.2f, 0.15f, 0.22f), Vec3(0.08f, 0.22f, 0.08f),
                 Color(0.85f, 0.8f, 0.7f, 1.0f))
                ->rotation = glm::angleAxis(1.3f, Vec3(1.0f, 0.0f, 0.0f));
        }
    } else {
        for (int k = 0; k < 6; ++k) {
            const float a = float(k) * 2.0f * PI / 6.0f;
            // The teeth form an upright ring round the height of the head's centre, 0.21, just in
            // front of its surface. The quarter turn below points them forward.
            _add(_body, ShapeKit::CONE, Vec3(std::cos(a) * 0.12f, 0.21f + std::sin(a) * 0.12f, 0.22f),
                 Vec3(0.04f, 0.1f, 0.04f), Color(0.95f))
                ->rotation = glm::angleAxis(1.5708f, Vec3(1.0f, 0.0f, 0.0f));
        }
    }
    _eyes(_body, Vec3(0.0f, 0.3f, 0.18f), 0.08f, 0.05f, EYE_COLOR);
}

void EnemyView::update(float delta, const ViewFrame& frame) {
    // The logic pointer is null from here on, so nothing below may run once the monster is dying.
    if (_dying) return;
    // Only a change to elite is noticed here; after a change of model_override the caller has to
    // use refresh_model.
    if (_logic->elite != _elite) refresh_model();
    // The state is remembered so that materials are exchanged only when the ice comes or goes, not
    // in every frame.
    if (_logic->is_frozen() != _iced) {
        _iced = _logic->is_frozen();
        _apply_look();
    }
    // Ice stops both clock and movement, which freezes bobbing, wings and heading in the pose they
    // had.
    if (!_iced) {
        _time += delta;
        // At 60 frames per second the figure covers a fifth of its remaining way each frame. The
        // cap applies from a step of 1/12 second, beyond which it would overshoot its target.
        _sync(std::min(12.0f * delta, 1.0f));
    }
    _show_abilities();
    _place_bar(frame);
}

// Camera directions are added straight to local positions, which works because this class moves
// _root but does not turn or scale it.
void EnemyView::_place_bar(const ViewFrame& frame) {
    const EnemyLogic& m = *_logic;
    bool on[STATUS_COUNT] = {};
    // A frozen monster shows the ice mark alone, even if a slow is running as well.
    on[SLOWED] = m.slow > 0.0f && m.slow_timer > 0.0f && !m.is_frozen();
    on[FROZEN] = m.is_frozen();
    for (const DotEntry& d : m.dots) {
        if (d.time <= 0.0f) continue;
        // Combined with |= because the loop visits several entries, and a later one of another
        // kind must not clear the flag.
        on[BURNING] |= d.kind == "burn";
        on[POISONED] |= d.kind == "poison";
    }
    on[SHIELDED] = m.shield > 0.0f;
    const bool hidden = _hidden > 0.0f;
    _show_status_on_body(on[BURNING] && !hidden, on[POISONED] && !hidden, on[SLOWED] && !hidden);
    int count = 0;
    // Only marks that will be drawn are counted, since the row is centred by this number.
    for (int i = 0; i < STATUS_COUNT; ++i) count += on[i] && !hidden ? 1 : 0;

    // Nudged towards the eye so the bar never sinks into a tall figure; far away it keeps a least
    // size on screen and grows upwards, off the figure.
    const Vec3 base(0.0f, _bar_height * _scale, 0.0f);
    const float grow = frame.min_scale(_root->position + base, BAR_WIDTH, ViewFrame::MIN_BAR_WIDTH_PX);
    const float high = BAR_HIGH * grow;
    _bar->scale = Vec3(BAR_WIDTH * grow, high, 1.0f);
    // The quad grows about its middle, so raising it by half the extra height keeps the lower edge
    // in place: at double height it moves up by half of BAR_HIGH.
    _bar->position = base + Vec3(0.0f, (high - BAR_HIGH) * 0.5f, 0.0f) + frame.to_camera * 0.02f;
    if (count == 0) {
        // Marks from the previous frame have to be switched off before leaving early.
        for (int i = 0; i < STATUS_COUNT; ++i) _marks[i]->visible = _rims[i]->visible = false;
        return;
    }
    const float mark_grow = frame.min_scale(_root->position + base, MARK_SIZE, ViewFrame::MIN_MARK_PX);
    const float size = MARK_SIZE * mark_grow, step = size * 1.5f;
    // Centred in a row just above the bar (or where the bar would be).
    const Vec3 row = base + Vec3(0.0f, high + size * 0.7f, 0.0f) + frame.to_camera * 0.03f;
    // Two marks start at -0.5 steps and end at +0.5; three lie at -1, 0 and +1.
    float x = -0.5f * step * float(count - 1);
    for (int i = 0; i < STATUS_COUNT; ++i) {
        engine::MeshNode* mark = _marks[i];
        engine::MeshNode* rim = _rims[i];
        mark->visible = rim->visible = on[i] && !hidden;
        // Skipping without advancing x closes the gaps left by statuses that are off.
        if (!mark->visible) continue;
        mark->scale = Vec3(size, size, 1.0f);
        mark->position = row + frame.camera_right * x;
        // A little larger and a little farther from the eye.
        rim->scale = Vec3(size * 1.35f, size * 1.35f, 1.0f);
        rim->position = mark->position - frame.to_camera * 0.015f;
        x += step;
    }
}

// Moves the shown state towards the logic. The weight is the share of the remaining way covered: 1
// jumps there, smaller values glide. It applies to place and heading only, while the hidden look,
// pose and bar are set outright.
void EnemyView::_sync(float weight) {
    const EnemyLogic& m = *_logic;
    const Vec2 p = m.position();
    const float height = m.is_flying() ? m.data->fly_height : 0.0f;
    // The map's second coordinate becomes world Z, as Y points up here.
    const Vec3 target(p.x, height, p.y);
    _root->position = glm::mix(_root->position, target, weight);
    const Vec2 d = m.direction();
    // The angle is measured from +Z towards +X, so direction (0, 1) gives 0 and matches figures
    // built facing +Z. Wrapping the difference turns the short way: from 3.0 to -3.0 is a step of
    // about 0.28, not -6. A zero direction keeps the old heading.
    if (glm::length(d) > 1e-5f) _heading += wrap_angle(std::atan2(d.x, d.y) - _heading) * weight;

    // A flyer held on the ground still flutters faintly.
    const float flap = m.is_flying() ? 0.6f : 0.1f;
    for (auto& [pivot, side] : _wings)
        pivot->rotation = glm::angleAxis(side * std::sin(12.0f * _time) * flap, Vec3(0.0f, 0.0f, 1.0f));

    // Burrowing is tested first because a burrowed monster is not targetable either and would
    // otherwise get the stealth value.
    const float hidden = m.is_burrowed() ? 0.85f : (!m.is_targetable() ? 0.75f : 0.0f);
    // An exact comparison is enough, as the value is one of three constants.
    if (hidden != _hidden) {
        _hidden = hidden;
        _apply_look();
    }

    glm::quat turn = glm::angleAxis(_heading, Vec3(0.0f, 1.0f, 0.0f));
    Vec3 offset(0.0f);
    if (m.state == EnemyLogic::ATTACKING) {
        const float interval = std::max(m.data->attack_interval, 0.05f);
        // Only the positive half of the sine counts, so the figure lunges for half the interval
        // and stands for the other half. The motion runs on the view's own clock, not on the
        // logic's blow timer.
        const float h = std::max(std::sin(2.0f * PI * _time / interval), 0.0f);
        // Turned by the heading so the lunge goes towards the target; the forward lean is added to
        // the turn only afterwards.
        offset = turn * Vec3(0.0f, 0.0f, 0.2f * h);
        turn = turn * glm::angleAxis(0.35f * h, Vec3(1.0f, 0.0f, 0.0f));
    } else {
        // The absolute value makes two hops per sine period, while the roll below sways once to
        // each side, like alternating steps.
        offset.y = std::abs(std::sin(9.0f * _time)) * 0.08f;
        turn = turn * glm::angleAxis(std::sin(9.0f * _time) * 0.08f, Vec3(0.0f, 0.0f, 1.0f));
    }
    _body->position = offset;
    _body->rotation = turn;

    _fill = m.max_hp > 0.0f ? std::clamp(m.hp / m.max_hp, 0.0f, 1.0f) : 0.0f;
    // An unhurt monster shows no bar, and a hidden one would give away its place.
    const bool show = _fill < 1.0f && _hidden == 0.0f;
    _bar->visible = show;
    _bar->param.x = _fill;
}

// Always starts from the stored colours and materials, so it can be called repeatedly and in any
// state without looks piling up.
void EnemyView::_apply_look() {
    // Ice takes the place of the elite gold while it lasts.
    const ShapeKit::Overlay* overlay = _iced ? &ICE_OVERLAY : _elite ? &ELITE_OVERLAY : nullptr;
    for (Part& p : _parts) {
        Color c = p.color;
        MaterialPtr material = p.material;
        if (overlay) {
            c = ShapeKit::overlay_tint(c, *overlay);
            material = _kit.overlaid(material, *overlay);
        }
        if (_hidden > 0.0f) {
            // Hidden monsters are drawn as a faint see-through shape.
            material = _kit.clear();
            c.a = (1.0f - _hidden) * c.a;
        }
        p.node->material = material;
        p.node->tint = c;
    }
}

// Both steps aim at fixed sizes derived from _scale, so a flash that begins during another still
// ends at the normal size.
void EnemyView::flash() {
    if (_dying) return;
    const Vec3 normal(_scale);
    animator()
        .tween(_body->life())
        ->property(&_body->scale, normal * 1.15f, 0.05)
        ->property(&_body->scale, normal, 0.08);
}

// Plays the death show and frees the nodes by itself at the end. Everything hanging on the figure
// is hidden here, as update no longer does so.
void EnemyView::die() {
    if (_dying) return;
    _dying = true;
    // The animation runs on without the logic, so the monster may be destroyed while its soul is
    // still rising.
    _logic = nullptr;
    _bar->visible = false;
    for (int i = 0; i < STATUS_COUNT; ++i) _marks[i]->visible = _rims[i]->visible = false;
    for (engine::MeshNode* n : {_mound, _bubble, _rage, _chill}) n->visible = false;
    for (engine::MeshNode* n : _pips) n->visible = false;
    for (engine::MeshNode* n : _flames) n->visible = false;
    for (engine::MeshNode* n : _poison) n->visible = false;
    // Smoke: an ellipsoid of radius 0.35 and height 0.6 swelling from half to 1.6 times its size.
    const Vec3 puff_size(0.7f, 0.6f, 0.7f);
    auto* puff = _kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f, 0.4f, 0.0f), puff_size * 0.5f,
                           Color(0.35f, 0.32f, 0.38f, 0.8f), _kit.clear());
    puff->cast_shadow = false;
    animator()
        .tween(puff->life())
        ->property(&puff->scale, puff_size * 1.6f, 0.6)
        ->parallel()
        ->property(&puff->tint.a, 0.0f, 0.6);
    // The soul: radius 0.12, height 0.3; rises and fades easing in while it stretches. Its glow is
    // see-through, or the fade would not show.
    const Vec3 soul_size(0.24f, 0.3f, 0.24f);
    auto* soul = _kit.part(_root, ShapeKit::SPHERE, Vec3(0.0f, 0.7f, 0.0f), soul_size, Color(1.0f),
                           _kit.glow(Color(0.75f, 0.9f, 1.0f, 0.98f), 4.0f));
    soul->cast_shadow = false;
    animator()
        .tween(soul->life())
        ->method(
            [soul, soul_size](float k) {
                // Starts slowly and speeds up: halfway through, the rise is about 0.29, a height
                // near 1.8, and the alpha is 0.75.
                const float rise = 1.0f - std::cos(k * PI * 0.5f);
                soul->position.y = 0.7f + (4.5f - 0.7f) * rise;
                soul->tint.a = 1.0f - k * k;
                soul->scale = soul_size * glm::mix(Vec3(1.0f), Vec3(0.6f, 1.6f, 0.6f), k);
            },
            DEATH_TIME);
    // The body is pressed flat to a twentieth of its height while spreading sideways, and is gone
    // from sight well before the nodes are freed.
    animator().tween(_body->life())->property(&_body->scale, Vec3(1.3f, 0.05f, 1.3f) * _scale, 0.35);
    // The callback captures the node and not this, so it does not depend on the view object still
    // existing when it fires.
    Node* root = _root;
    animator().after(
        DEATH_TIME, [root] { root->queue_free(); }, root->life());
}

// Takes the monster away without a death show. Setting _dying makes later calls to update, flash,
// die and refresh_model return at once.
void EnemyView::remove() {
    if (_root) _root->queue_free();
    _dying = true;
    _logic = nullptr;
}

// Swaps the figure while keeping the root, so the bar, marks and ability parts survive.
void EnemyView::refresh_model() {
    if (_dying || !_body) return;
    _body->queue_free();
    // From here until _build is through, _body, _parts and _wings still point into the old figure,
    // so nothing may use them in between.
    _root->detach_child(_body).reset();
    _build();
    // The new figure keeps the looks and heading shown (a frozen monster is not synchronised until
    // it thaws) and the bar moves to its new height at once.
    _apply_look();
    _body->rotation = glm::angleAxis(_heading, Vec3(0.0f, 1.0f, 0.0f));
    _bar->position = Vec3(0.0f, _bar_height * _scale, 0.0f);
    // The new figure may differ in scale and height, and these parts are sized by both.
    _place_ability_parts();
}

}  // namespace eld
