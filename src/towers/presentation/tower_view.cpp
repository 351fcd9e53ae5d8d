#include "src/towers/presentation/tower_view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "src/projectiles/presentation/model_library.h"
#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"

namespace eld {

using namespace engine;

namespace {

constexpr float PI = 3.14159265f;
const Color STONE{0.62f, 0.6f, 0.58f, 1.0f};
const Color WOOD{0.55f, 0.36f, 0.2f, 1.0f};
const Color METAL{0.4f, 0.42f, 0.48f, 1.0f};
const Color DARK{0.18f, 0.16f, 0.2f, 1.0f};

}  // namespace

TowerView::TowerView(ShapeKit& kit, Node& parent, const TowerLogic* logic, std::shared_ptr<const TowerData> data)
    : _kit(kit), _logic(logic), _data(logic ? logic->data : std::move(data)) {
    if (!_data) _data = std::make_shared<const TowerData>();
    _root = parent.add<Node>();
    if (_logic) _root->position = Vec3(_logic->pos.x, 0.0f, _logic->pos.y);
    _level = _logic ? _logic->level : 1;
    _build_model();
    if (_logic) _bars();
}

MeshNode* TowerView::_add(Node* parent, ShapeKit::Shape shape, Vec3 pos, Vec3 size, Color color, const MaterialPtr& material) {
    MeshNode* n = _kit.part(parent, shape, pos, size, color, material);
    _parts.push_back({n, color, n->material});
    return n;
}

void TowerView::_build_model() {
    _parts.clear();
    _spinner = nullptr;
    _model = _root->add<Node>();
    const TowerData& d = *_data;
    if (ModelPtr file = ModelLibrary::find("towers", d.id, _level)) {
        // A model file: its "Head" turns, its "Muzzle" is where shots leave.
        _model_scale = 1.0f;
        Node* inst = _model->add_child(file->instantiate());
        _head = inst->find("Head");
        if (!_head) _head = _model->add<Node>();
        _muzzle = inst->find("Muzzle");
        if (!_muzzle) {
            _muzzle = _head->add<Node>();
            _muzzle->position = Vec3(0.0f, 1.0f, 0.3f);
        }
        _top = ModelLibrary::height(*inst);
        _head->rotation = glm::angleAxis(_head_yaw, Vec3(0.0f, 1.0f, 0.0f));
        if (_ghost.a > 0.0f) set_ghost_tint(_ghost);
        return;
    }
    _model_scale = 1.0f + 0.05f * float(_level - 1);
    _model->scale = Vec3(_model_scale);
    const Color main = d.main_color, roof = d.roof_color, second = d.second_color;
    const MaterialPtr glow = _kit.glow(d.projectile_color, 2.5f);
    const float lv = float(_level);
    // Every tower stands on a square stone footing that fills most of its cell.
    _add(_model, ShapeKit::BOX, Vec3(0.0f, 0.08f, 0.0f), Vec3(0.86f, 0.16f, 0.86f), darker(STONE, 0.1f));
    float base_top = 1.0f;
    _head = _model->add<Node>();
    _muzzle = nullptr;
    switch (d.kind) {
        case TowerData::ARCHER: {
            for (int k = 0; k < 4; ++k) {
                const float a = PI * 0.25f + float(k) * PI * 0.5f;
                _add(_model, ShapeKit::BOX, Vec3(std::cos(a) * 0.3f, 0.6f, std::sin(a) * 0.3f), Vec3(0.1f, 0.9f, 0.1f), WOOD);
            }
            _add(_model, ShapeKit::BOX, Vec3(0.0f, 1.08f, 0.0f), Vec3(0.74f, 0.1f, 0.74f), main);
            _add(_model, ShapeKit::CONE, Vec3(0.0f, 1.62f, 0.0f), Vec3(0.86f, 0.55f, 0.86f), roof);
            base_top = 1.9f;
            _head->position = Vec3(0.0f, 1.2f, 0.0f);
            _add(_head, ShapeKit::SPHERE, Vec3(0.0f, 0.08f, 0.0f), Vec3(0.2f), Color(0.85f, 0.7f, 0.55f, 1.0f));
            auto* bow = _add(_head, ShapeKit::TORUS, Vec3(0.0f, 0.08f, 0.2f), Vec3(0.5f, 0.5f, 0.5f), WOOD);
            bow->rotation = glm::angleAxis(PI * 0.5f, Vec3(1.0f, 0.0f, 0.0f));
            _add(_head, ShapeKit::BOX, Vec3(0.0f, 0.08f, 0.22f), Vec3(0.03f, 0.03f, 0.4f), second);
            break;
        }
        case TowerData::CANNON: {
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.45f, 0.0f), Vec3(0.72f, 0.6f, 0.72f), STONE);
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.78f, 0.0f), Vec3(0.8f, 0.08f, 0.8f), main);
            base_top = 1.2f;
            _head->position = Vec3(0.0f, 0.95f, 0.0f);
            _add(_head, ShapeKit::SPHERE, Vec3(0.0f), Vec3(0.42f), METAL, _kit.glossy());
            auto* barrel = _add(_head, ShapeKit::CYLINDER, Vec3(0.0f, 0.05f, 0.3f), Vec3(0.2f, 0.55f, 0.2f), DARK, _kit.glossy());
            barrel->rotation = glm::angleAxis(PI * 0.5f, Vec3(1.0f, 0.0f, 0.0f));
            _add(_head, ShapeKit::TORUS, Vec3(0.0f, 0.05f, 0.56f), Vec3(0.3f), roof)->rotation =
                glm::angleAxis(PI * 0.5f, Vec3(1.0f, 0.0f, 0.0f));
            break;
        }
        case TowerData::FROST:
        case TowerData::LIGHT: {
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.4f, 0.0f), Vec3(0.6f, 0.5f, 0.6f), main);
            _add(_model, ShapeKit::CONE, Vec3(0.0f, 0.95f, 0.0f), Vec3(0.42f, 0.7f, 0.42f), second);
            base_top = 1.9f;
            _head->position = Vec3(0.0f, 1.5f, 0.0f);
            _spinner = _head;
            const int crystals = d.kind == TowerData::FROST ? 3 : 1;
            for (int k = 0; k < crystals; ++k) {
                const float a = float(k) * 2.0f * PI / float(crystals);
                const float r = crystals > 1 ? 0.14f : 0.0f;
                auto* c = _kit.part(_head, ShapeKit::CONE, Vec3(std::cos(a) * r, 0.1f, std::sin(a) * r),
                                    Vec3(0.22f, 0.62f, 0.22f), Color(1.0f), glow);
                c->cast_shadow = false;
            }
            break;
        }
        case TowerData::FIRE: {
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.5f, 0.0f), Vec3(0.56f, 0.8f, 0.56f), main);
            _add(_model, ShapeKit::CONE, Vec3(0.0f, 1.02f, 0.0f), Vec3(0.8f, 0.3f, 0.8f), second)->rotation =
                glm::angleAxis(PI, Vec3(1.0f, 0.0f, 0.0f));
            base_top = 1.6f;
            _head->position = Vec3(0.0f, 1.25f, 0.0f);
            _kit.part(_head, ShapeKit::CONE, Vec3(0.0f, 0.1f, 0.0f), Vec3(0.5f, 0.6f, 0.5f), Color(1.0f),
                      _kit.glow(Color(1.0f, 0.45f, 0.1f, 1.0f), 3.0f))->cast_shadow = false;
            _kit.part(_head, ShapeKit::CONE, Vec3(0.0f, 0.2f, 0.0f), Vec3(0.26f, 0.55f, 0.26f), Color(1.0f),
                      _kit.glow(Color(1.0f, 0.85f, 0.3f, 1.0f), 3.5f))->cast_shadow = false;
            break;
        }
        case TowerData::LIGHTNING: {
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.65f, 0.0f), Vec3(0.22f, 1.1f, 0.22f), METAL, _kit.glossy());
            for (int k = 0; k < 3; ++k) {
                _add(_model, ShapeKit::TORUS, Vec3(0.0f, 0.4f + 0.3f * float(k), 0.0f), Vec3(0.7f - 0.12f * float(k)), main,
                     _kit.glossy());
            }
            base_top = 1.75f;
            _head->position = Vec3(0.0f, 1.4f, 0.0f);
            _kit.part(_head, ShapeKit::SPHERE, Vec3(0.0f), Vec3(0.36f), Color(1.0f), glow)->cast_shadow = false;
            break;
        }
        case TowerData::POISON: {
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.35f, 0.0f), Vec3(0.7f, 0.4f, 0.7f), main);
            _add(_model, ShapeKit::SPHERE, Vec3(0.0f, 0.72f, 0.0f), Vec3(0.7f, 0.5f, 0.7f), DARK);
            base_top = 1.3f;
            _head->position = Vec3(0.0f, 0.95f, 0.0f);
            _kit.part(_head, ShapeKit::CYLINDER, Vec3(0.0f), Vec3(0.56f, 0.06f, 0.56f), Color(1.0f), glow)->cast_shadow = false;
            for (int k = 0; k < 3; ++k) {
                _kit.part(_head, ShapeKit::SPHERE, Vec3(0.12f * float(k - 1), 0.12f + 0.08f * float(k % 2), 0.05f),
                          Vec3(0.1f), Color(1.0f), glow)->cast_shadow = false;
            }
            break;
        }
        case TowerData::CATAPULT: {
            _add(_model, ShapeKit::BOX, Vec3(0.0f, 0.3f, 0.0f), Vec3(0.7f, 0.16f, 0.8f), WOOD);
            for (float side : {-1.0f, 1.0f}) _add(_model, ShapeKit::BOX, Vec3(side * 0.28f, 0.6f, 0.0f), Vec3(0.08f, 0.5f, 0.08f), WOOD);
            base_top = 1.3f;
            _head->position = Vec3(0.0f, 0.8f, 0.0f);
            auto* arm = _add(_head, ShapeKit::BOX, Vec3(0.0f, 0.15f, -0.1f), Vec3(0.08f, 0.08f, 0.8f), darker(WOOD, 0.2f));
            arm->rotation = glm::angleAxis(-0.5f, Vec3(1.0f, 0.0f, 0.0f));
            _add(_head, ShapeKit::SPHERE, Vec3(0.0f, 0.36f, -0.45f), Vec3(0.22f), STONE);
            _add(_model, ShapeKit::BOX, Vec3(0.0f, 0.42f, 0.3f),
                 Vec3(0.5f, 0.08f, 0.12f), main);
            break;
        }
        case TowerData::ARCANE: {
            _add(_model, ShapeKit::CYLINDER, Vec3(0.0f, 0.55f, 0.0f), Vec3(0.5f, 0.9f, 0.5f), main);
            _add(_model, ShapeKit::CONE, Vec3(0.0f, 1.2f, 0.0f), Vec3(0.6f, 0.4f, 0.6f), roof);
            base_top = 2.0f;
            _head->position = Vec3(0.0f, 1.65f, 0.0f);
            _kit.part(_head, ShapeKit::SPHERE, Vec3(0.0f), Vec3(0.32f), Color(1.0f), glow)->cast_shadow = false;
            _spinner = _model->add<Node>();
            _spinner->position = Vec3(0.0f, 1.1f, 0.0f);
            for (int k = 0; k < 3; ++k) {
                const float a = float(k) * 2.0f * PI / 3.0f;
                _kit.part(_spinner, ShapeKit::SPHERE, Vec3(std::cos(a) * 0.5f, 0.0f, std::sin(a) * 0.5f), Vec3(0.14f),
                          Color(1.0f), glow)->cast_shadow = false;
            }
            break;
        }
        case TowerData::WIND: {
            _add(_model, ShapeKit::CONE, Vec3(0.0f, 0.7f, 0.0f), Vec3(0.7f, 1.2f, 0.7f), main);
            _add(_model, ShapeKit::CONE, Vec3(0.0f, 1.45f, 0.0f), Vec3(0.5f, 0.35f, 0.5f), roof);
            base_top = 1.7f;
            _head->position = Vec3(0.0f, 1.1f, 0.0f);
            _spinner = _head->add<Node>();
            _spinner->position = Vec3(0.0f, 0.0f, 0.3f);
            for (int k = 0; k < 4; ++k) {
                auto* blade = _add(_spinner, ShapeKit::BOX, Vec3(0.0f), Vec3(0.1f, 1.1f, 0.03f), second);
                blade->rotation = glm::angleAxis(float(k) * PI * 0.25f, Vec3(0.0f, 0.0f, 1.0f));
            }
            break;
        }
    }
    if (!_muzzle) {
        _muzzle = _head->add<Node>();
        _muzzle->position = Vec3(0.0f, 0.1f, 0.4f);
    }
    _level_details(main, roof, base_top);
    _top = base_top * _model_scale;
    _head->rotation = glm::angleAxis(_head_yaw, Vec3(0.0f, 1.0f, 0.0f));
    if (_ghost.a > 0.0f) set_ghost_tint(_ghost);
    (void)lv;
}

void TowerView::_level_details(Color main, Color roof, float base_top) {
    const MaterialPtr gold = _kit.glow(GOLD, 0.35f);
    // Level 2: a gold trim round the footing's upper edge.
    if (_level >= 2) {
        for (float side : {-1.0f, 1.0f}) {
            _kit.part(_model, ShapeKit::BOX, Vec3(0.0f, 0.15f, side * 0.44f), Vec3(0.9f, 0.05f, 0.04f), Color(1.0f), gold);
            _kit.part(_model, ShapeKit::BOX, Vec3(side * 0.44f, 0.15f, 0.0f), Vec3(0.04f, 0.05f, 0.9f), Color(1.0f), gold);
        }
    }
    // Level 3: corner posts with pennants in the roof colour.
    if (_level >= 3) {
        for (int k = 0; k < 4; ++k) {
            const float a = PI * 0.25f + float(k) * PI * 0.5f;
            const Vec3 at(std::cos(a) * 0.52f, 0.0f, std::sin(a) * 0.52f);
            _add(_model, ShapeKit::CYLINDER, at + Vec3(0.0f, 0.35f, 0.0f), Vec3(0.05f, 0.7f, 0.05f), WOOD);
            _add(_model, ShapeKit::BOX, at + Vec3(0.0f, 0.6f, 0.08f), Vec3(0.02f, 0.16f, 0.16f), roof);
        }
    }
    // Level 4: crenellations and a second band.
    if (_level >= 4) {
        for (int k = 0; k < 8; ++k) {
            const float a = float(k) * PI * 0.25f;
            _add(_model, ShapeKit::BOX, Vec3(std::cos(a) * 0.42f, 0.22f, std::sin(a) * 0.42f), Vec3(0.12f, 0.14f, 0.12f),
                 lighter(main, 0.2f));
        }
    }
    // Level 5: a floating ring of runes over the top.
    if (_level >= 5) {
        Node* ring = _model->add<Node>();
        ring->position = Vec3(0.0f, base_top + 0.1f, 0.0f);
        const MaterialPtr rune = _kit.glow(CRYSTAL, 2.2f);
        for (int k = 0; k < 6; ++k) {
            const float a = float(k) * PI / 3.0f;
            _kit.part(ring, ShapeKit::BOX, Vec3(std::cos(a) * 0.45f, 0.0f, std::sin(a) * 0.45f), Vec3(0.08f, 0.14f, 0.03f),
                      Color(1.0f), rune)->cast_shadow = false;
        }
        if (!_spinner) _spinner = ring;
    }
}

void TowerView::_bars() {
    const MaterialPtr& bb = _kit.billboard();
    _power_back = _kit.part(_root, ShapeKit::QUAD, Vec3(0.0f), Vec3(0.74f, 0.11f, 1.0f), Color(0.06f, 0.05f, 0.1f, 1.0f), bb);
    _power_fill = _kit.part(_root, ShapeKit::QUAD, Vec3(0.0f), Vec3(0.7f, 0.07f, 1.0f), Color(0.45f, 0.9f, 1.0f, 1.0f), bb);
    _hp_back = _kit.part(_root, ShapeKit::QUAD, Vec3(0.0f), Vec3(0.74f, 0.14f, 1.0f), Color(0.08f, 0.05f, 0.1f, 1.0f), bb);
    _hp_fill = _kit.part(_root, ShapeKit::QUAD, Vec3(0.0f), Vec3(0.7f, 0.09f, 1.0f), Color(0.35f, 0.9f, 0.3f, 1.0f), bb);
    for (MeshNode* n : {_power_back, _power_fill, _hp_back, _hp_fill}) n->cast_shadow = false;
    _hp_back->visible = _hp_fill->visible = false;
}

void TowerView::update(float delta, const ViewFrame& frame) {
    _time += delta;
    if (_spinner) _spinner->rotation = glm::angleAxis(_time * 1.6f, _data->kind == TowerData::WIND ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
    if (!_logic) return;
    if (_logic->level != _level) play_upgrade();
    const auto place = [&](MeshNode* back, MeshNode* fill, float height, float ratio) {
        const Vec3 base(0.0f, height, 0.0f);
        back->position = base;
        fill->scale.x = 0.7f * std::max(ratio, 0.001f);
        fill->position = base - frame.camera_right * ((1.0f - ratio) * 0.35f) + frame.to_camera * 0.02f;
    };
    const float power = std::clamp(_logic->power, 0.0f, 1.0f);
    place(_power_back, _power_fill, _top + 0.45f, power);
    _power_fill->tint = power >= 1.0f ? Color(1.0f, 0.9f, 0.35f, 1.0f) : Color(0.45f, 0.9f, 1.0f, 1.0f);
    const float max_hp = _logic->max_hp();
    const float ratio = max_hp > 0.0f ? std::clamp(_logic->hp / max_hp, 0.0f, 1.0f) : 1.0f;
    const bool hurt = ratio < 0.999f;
    _hp_back->visible = _hp_fill->visible = hurt;
    if (hurt) {
        place(_hp_back, _hp_fill, _top + 0.58f, ratio);
        _hp_fill->tint = ratio < 0.3f ? Color(0.95f, 0.25f, 0.15f, 1.0f) : Color(0.35f, 0.9f, 0.3f, 1.0f);
    }
}

void TowerView::rebuild() {
    _level = _logic ? _logic->level : _level;
    if (_model) _root->detach_child(_model).reset();
    _build_model();
}

void TowerView::aim_at(Vec3 world_pos) {
    const Vec3 from = _root->position;
    const Vec2 d(world_pos.x - from.x, world_pos.z - from.z);
    if (glm::length(d) < 1e-4f) return;
    _head_yaw = std::atan2(d.x, d.y);
    _head->rotation = glm::angleAxis(_head_yaw, Vec3(0.0f, 1.0f, 0.0f));
}

Vec3 TowerView::muzzle_position() const { return _muzzle ? _muzzle->world_position() : _root->position + Vec3(0, 1, 0); }

void TowerView::recoil() {
    Node* head = _head;
    head->scale = Vec3(1.0f);
    animator().tween(head->life())->property(&head->scale, Vec3(1.1f, 0.9f, 1.1f), 0.05)->property(&head->scale, Vec3(1.0f), 0.12);
}

void TowerView::play_build() {
    Node* model = _model;
    const Vec3 full(_model_scale);
    model->scale = Vec3(full.x, 0.05f, full.z);
    animator().tween(model->life())->property(&model->scale, full, 0.3, Ease::BACK_OUT);
}

void TowerView::play_upgrade() {
    rebuild();
    Node* model = _model;
    const Vec3 full(_model_scale);
    model->scale = full * 0.8f;
    animator().tween(model->life())->property(&model->scale, full, 0.25, Ease::BACK_OUT);
}

void TowerView::set_ghost_tint(Color color) {
    _ghost = color;
    for (Part& p : _parts) {
        if (color.a > 0.0f) {
            p.node->material = _kit.clear();
            p.node->tint = color;
            p.node->cast_shadow = false;
        } else {
            p.node->material = p.material;
            p.node->tint = p.color;
            p.node->cast_shadow = true;
        }
    }
}

void TowerView::vanish() {
    Node* root = _root;
    animator()
        .tween(root->life())
        ->property(&root->scale, Vec3(1.2f, 0.02f, 1.2f), 0.2)
        ->callback([root] { root->queue_free(); });
    _logic = nullptr;
}

void TowerView::remove() {
    if (_root) _root->queue_free();
    _logic = nullptr;
}

}  // namespace eld
