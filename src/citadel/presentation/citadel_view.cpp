/*
 * Builds the citadel tower as a node tree and keeps its look in step with a CitadelState that it
 * only reads. The model hangs under a lasting root and is replaced whole by rebuild; crystal,
 * light, shield and damage nodes hang under the model, so their pointers are renewed with it. Each
 * update first catches a level change, then picks the damage stage, then animates crystal, light
 * and shield. shatter stops that animation until restore is called.
 */
#include "src/citadel/presentation/citadel_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "src/citadel/citadel_state.h"
#include "src/effects/presentation/effects.h"
#include "src/effects/presentation/model_library.h"
#include "src/effects/presentation/skin_look.h"
#include "src/shop/store.h"

namespace eld {

using namespace engine;

namespace {
constexpr float PI = 3.14159265f;
}

// The root must exist before rebuild hangs the first model under it. Map positions lie flat, so
// at.y becomes world z. Kit and state are held by reference and must outlive the view.
CitadelView::CitadelView(ShapeKit& kit, Node& parent, const CitadelState& state, Vec2 at) : _kit(kit), _state(state) {
    _root = parent.add<Node>();
    _root->name = "citadel";
    _root->position = Vec3(at.x, 0.0f, at.y);
    rebuild();
}

// Dropping the old model also drops the damage node below it, hence the null pointer. Stage -1
// matches no real stage, so update_damage_look builds the cracks anew for the new model.
void CitadelView::rebuild() {
    if (_model) _root->detach_child(_model).reset();
    _damage = nullptr;
    _stage = -1;
    _level = _state.level();
    const int L = _level;
    _model = _root->add<Node>();
    if (ModelPtr file = ModelLibrary::find("citadel", "citadel", L)) {
        _model->add_child(file->instantiate());
    } else {
        _build_shapes(L);
    }
    // The skin goes on before crystal, light and shield are added, so it is applied to the tower
    // alone.
    SkinLook::apply(*_model, preview_skin.empty() ? Store::equipped("citadel") : preview_skin);
    _add_crystal(L);
}

void CitadelView::play_upgrade() {
    rebuild();
    Node* host = _root->parent() ? _root->parent() : _root;
    Effects::sparkle_at(_kit, look_random(), *host, _root->position + Vec3(0.0f, 3.0f, 0.0f));
    Effects::sparkle_at(_kit, look_random(), *host, crystal_position());
    // Set after the sparkles are placed: crystal_position follows the model's scale and at 0.9
    // would give 10.08 instead of 11.2.
    _model->scale = Vec3(0.9f);
    animator().tween(_model->life())->property(&_model->scale, Vec3(1.0f), 0.35, Ease::BACK_OUT);
}

Vec3 CitadelView::crystal_position() const {
    const float height_scale = _model ? _model->scale.y : 1.0f;
    return _root->position + Vec3(0.0f, CRYSTAL_Y * height_scale, 0.0f);
}

void CitadelView::_build_shapes(int L) {
    // Base, main tower, gold ring and roof.
    _kit.part(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.4f, 0.0f), Vec3(4.6f, 0.8f, 4.6f), darker(STONE, 0.12f));
    // The tower tapers from radius 1.4 at height 1.6 to 1.1 at height 7.6. The glowing rings and
    // the cracks repeat this slope in their own formulas, so a new size here must be carried over
    // to both.
    auto tower_mesh = shapes::cone(1.4f, 6.0f, 20, 1.1f);
    auto* tower = _model->add<MeshNode>(tower_mesh, _kit.lit());
    tower->tint = STONE;
    tower->position = Vec3(0.0f, 4.6f, 0.0f);
    _kit.part(_model, ShapeKit::CYLINDER, Vec3(0.0f, 1.2f, 0.0f), Vec3(3.0f, 0.8f, 3.0f), STONE);
    _kit.part(_model, ShapeKit::TORUS, Vec3(0.0f, 7.6f, 0.0f), Vec3(2.6f, 2.0f, 2.6f), GOLD, _kit.glossy());
    _kit.part(_model, ShapeKit::CONE, Vec3(0.0f, 9.05f, 0.0f), Vec3(2.8f, 2.9f, 2.8f), ROOF);
    const int turrets = L >= 4 ? 8 : L >= 3 ? 6 : 4;
    for (int k = 0; k < turrets; ++k) {
        const float a = PI * 0.25f + 2.0f * PI * float(k) / float(turrets);
        const Vec3 p(std::cos(a) * 2.2f, 0.0f, std::sin(a) * 2.2f);
        _kit.part(_model, ShapeKit::CYLINDER, p + Vec3(0.0f, 1.6f, 0.0f), Vec3(0.8f, 3.2f, 0.8f), STONE);
        _kit.part(_model, ShapeKit::CONE, p + Vec3(0.0f, 3.6f, 0.0f), Vec3(1.0f, 0.9f, 1.0f), ROOF);
        if (L >= 2) {
            auto* banner = _kit.part(_model, ShapeKit::BOX, p * 1.2f + Vec3(0.0f, 2.3f, 0.0f), Vec3(0.5f, 0.9f, 0.04f),
                                     k % 2 == 0 ? ROOF : GOLD);
            // Points the banner's thin local z axis outward: for a = 0 it makes a quarter turn and
            // faces along x.
            banner->rotation = glm::angleAxis(-a + PI * 0.5f, Vec3(0.0f, 1.0f, 0.0f));
        }
    }
    if (L >= 3) {
        for (float y : {3.2f, 5.6f}) {
            // The tower's radius at height y, so the ring hugs the wall: 1.32 at 3.2 and 1.2 at
            // 5.6.
            const float r = 1.4f - (y - 1.6f) / 6.0f * 0.3f;
            _kit.part(_model, ShapeKit::TORUS, Vec3(0.0f, y, 0.0f), Vec3(r * 2.0f, 1.0f, r * 2.0f), Color(1.0f),
                      _kit.glow(CRYSTAL, 1.5f));
        }
    }
    if (L >= 4) {
        _kit.part(_model, ShapeKit::CYLINDER, Vec3(0.0f, 6.6f, 0.0f), Vec3(3.2f, 0.2f, 3.2f), GOLD, _kit.glossy());
        for (int k = 0; k < 10; ++k) {
            const float a = 2.0f * PI * float(k) / 10.0f;
            _kit.part(_model, ShapeKit::BOX, Vec3(std::cos(a) * 1.5f, 6.85f, std::sin(a) * 1.5f),
                      Vec3(0.25f, 0.3f, 0.25f), STONE);
        }
    }
}

void CitadelView::_add_crystal(int L) {
    // The crystal and its light.
    _crystal_mat = make_glow_material(CRYSTAL, 3.0f + 0.6f * float(L));
    const float r = 0.55f + 0.06f * float(L - 1), h = 1.5f + 0.15f * float(L - 1);
    _crystal_size = Vec3(r * 2.0f, h, r * 2.0f);
    _crystal =
        _kit.part(_model, ShapeKit::SPHERE, Vec3(0.0f, CRYSTAL_Y, 0.0f), _crystal_size, Color(1.0f), _crystal_mat);
    _crystal->cast_shadow = false;
    _light = _model->add<PointLight>();
    _light->position = Vec3(0.0f, CRYSTAL_Y, 0.0f);
    _light->color = CRYSTAL;
    _light->range = 7.0f;
    // update and restore repeat this formula; change all three together, or the light jumps.
    _light->energy = 1.2f + 0.3f * float(L);
    _runes = nullptr;
    if (L >= 5) {
        _runes = _model->add<Node>();
        _runes->position = Vec3(0.0f, CRYSTAL_Y, 0.0f);
        for (int k = 0; k < 8; ++k) {
            const float a = 2.0f * PI * float(k) / 8.0f;
            auto* rune = _kit.part(_runes, ShapeKit::BOX, Vec3(std::cos(a) * 1.4f, 0.0f, std::sin(a) * 1.4f),
                                   Vec3(0.1f, 0.3f, 0.04f), Color(1.0f), _kit.glow(GOLD, 2.5f));
            rune->rotation = glm::angleAxis(-a, Vec3(0.0f, 1.0f, 0.0f));
        }
    }
    _shield_mat = make_glow_material(Color(0.5f, 0.85f, 1.0f, 0.18f), 0.8f);
    _shield_mat->transparent = true;
    _shield_mat->double_sided = true;
    _shield = _kit.part(_model, ShapeKit::SPHERE, Vec3(0.0f, 2.2f, 0.0f), Vec3(6.8f), Color(1.0f), _shield_mat);
    _shield->cast_shadow = false;
    _shield->visible = false;
    // A rebuild while shattered must not bring the crystal back, and update would not hide it, as
    // it returns early.
    if (_shattered) _crystal->visible = false;
    update_damage_look();
}

void CitadelView::update_damage_look() {
    const float ratio = _state.hp_ratio();
    // A value on a bound belongs to the worse stage: 500 of 1000 hit points is stage 1, 250 is
    // stage 2.
    const int stage = ratio > 0.5f ? 0 : ratio > 0.25f ? 1 : 2;
    if (stage == _stage) return;
    _stage = stage;
    if (_damage) _model->detach_child(_damage).reset();
    _damage = _model->add<Node>();
    if (stage == 0) return;
    // The fixed seed gives the same cracks after each rebuild. Stage 2 starts with the same draws,
    // so the eight cracks of stage 1 stay in place and eight more join them.
    Pcg32 rng(7);
    const auto u = [&](double a, double b) { return float(rng.uniform_real(a, b)); };
    const int cracks = stage == 1 ? 8 : 16;
    for (int i = 0; i < cracks; ++i) {
        const float a = u(0.0, 2.0 * PI), y = u(2.0, 7.2), len = u(0.9, 1.8), tilt = u(-0.6, 0.6);
        // The tower's radius at y plus half the crack's depth, so the thin box lies on the wall
        // instead of sinking into it.
        const float r = 1.4f - (y - 1.6f) / 6.0f * 0.3f + 0.01f;
        auto* crack = _kit.part(_damage, ShapeKit::BOX, Vec3(std::cos(a) * r, y, std::sin(a) * r),
                                Vec3(0.06f, len, 0.02f), Color(0.18f, 0.15f, 0.2f, 1.0f));
        crack->rotation =
            glm::angleAxis(-a + PI * 0.5f, Vec3(0.0f, 1.0f, 0.0f)) * glm::angleAxis(tilt, Vec3(0.0f, 0.0f, 1.0f));
        crack->cast_shadow = false;
    }
    if (stage < 2) return;
    for (int i = 0; i < 9; ++i) {
        const float s = u(0.2, 0.45), a = u(0.0, 2.0 * PI), dx = u(2.6, 3.4), dz = u(2.6, 3.4);
        auto* stone = _kit.part(_damage, ShapeKit::BOX, Vec3(std::cos(a) * dx, 0.4f * s, std::sin(a) * dz),
                                Vec3(s, 0.8f * s, s), darker(STONE, 0.15f));
        stone->rotation = glm::angleAxis(u(0.0, 6.0), Vec3(0.0f, 1.0f, 0.0f));
    }
}

void CitadelView::update(float delta) {
    if (_shattered) return;
    _time += delta;
    // A new level arrives with an upgrade.
    if (_state.level() != _level) play_upgrade();
    update_damage_look();
    const float t = _time;
    const int L = _level;
    if (_runes) {
        _runes->rotation = glm::angleAxis(0.8f * t, Vec3(0.0f, 1.0f, 0.0f));
        _runes->position.y = CRYSTAL_Y + 0.15f * std::sin(2.0f * t);
    }
    _crystal->position.y = CRYSTAL_Y + 0.12f * std::sin(1.6f * t);
    const float base = 3.0f + 0.6f * float(L);
    float e = base;
    // Two sines of different speed make an uneven flicker between 45 % and full: at level 1 the
    // base of 3.6 dips to 1.62 at the lowest. The light follows the same ratio, while the power
    // bar brightens the crystal alone.
    if (_stage == 2) e *= 0.45f + 0.55f * std::abs(std::sin(11.0f * t) * std::sin(3.7f * t));
    _crystal_mat->emission_energy = e + 2.0f * _state.power();
    _light->energy = (1.2f + 0.3f * float(L)) * e / base;
    const float shield = _state.shield();
    _shield->visible = shield > 0.0f;
    if (_shield->visible) {
        // At least 1, which keeps the division defined at capacity 0. With a capacity of 100, a
        // shield of 50 gives alpha 0.16 and a full one 0.22.
        const float cap = std::max(_state.shield_capacity(), 1.0f);
        _shield_mat->albedo.a = 0.1f + 0.12f * std::min(shield / cap, 1.0f);
    }
}

void CitadelView::flash_crystal() {
    if (_shattered || !_crystal) return;
    _crystal->scale = _crystal_size * 1.25f;
    animator().tween(_crystal->life())->property(&_crystal->scale, _crystal_size, 0.2);
}

// Restore the hit points first to show the right damage stage at once; otherwise the next update
// corrects it. The shield bubble also returns with that update.
void CitadelView::restore() {
    _shattered = false;
    if (_crystal) _crystal->visible = true;
    if (_light) _light->energy = 1.2f + 0.3f * float(_level);
    update_damage_look();
}

void CitadelView::shatter(Effects& effects) {
    if (_shattered) return;
    _shattered = true;
    _crystal->visible = false;
    _light->energy = 0.0f;
    _shield->visible = false;
    const Vec3 c = _root->position + Vec3(0.0f, CRYSTAL_Y, 0.0f);
    Node* host = _root->parent() ? _root->parent() : _root;
    // The shards share one material, so the single tween at the end fades them all. They hang
    // outside the model and outlive its rebuild.
    const MaterialPtr mat = ShapeKit::fading_glow(CRYSTAL, 4.0f);
    Pcg32& rng = look_random();
    const auto u = [&](double a, double b) { return float(rng.uniform_real(a, b)); };
    for (int i = 0; i < 26; ++i) {
        auto* shard = _kit.part(host, ShapeKit::BOX, c, Vec3(0.25f, 0.5f, 0.12f) * u(0.6, 1.4), Color(1.0f), mat);
        shard->cast_shadow = false;
        Vec3 d(u(-1.0, 1.0), u(-0.2, 1.0), u(-1.0, 1.0));
        // A vector of almost no length cannot be normalized, so such a shard flies straight up.
        d = glm::length(d) > 1e-4f ? glm::normalize(d) : Vec3(0.0f, 1.0f, 0.0f);
        Vec3 end = c + d * u(3.0, 7.0);
        // Lowers the end point by 6 like a fall, but not below 0.1: a shard flying level from 11.2
        // ends at 5.2.
        end.y = std::max(end.y - 6.0f, 0.1f);
        // Flight and spin run together for 1.4 s, then the shard shrinks for 0.8 s and frees
        // itself. The material's fade of 2.2 s spans both parts.
        animator()
            .tween(shard->life())
            ->property(&shard->position, end, 1.4, Ease::QUAD_OUT)
            ->parallel()
            ->method(
                [shard, spin = Vec3(u(0, 10), u(0, 10), u(0, 10))](float k) { shard->rotation = glm::quat(spin * k); },
                1.4)
            ->property(&shard->scale, Vec3(0.0f), 0.8)
            ->callback([shard] { shard->queue_free(); });
    }
    effects.explosion(*host, c, 2.5f, CRYSTAL);
    animator().tween(std::weak_ptr<void>(mat))->property(&mat->albedo.a, 0.0f, 2.2);
}

}  // namespace eld
