#include "src/citadel/citadel_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/state_fields.h"
#include "engine/core/state_hasher.h"
#include "src/enemies/enemy_logic.h"

namespace eld {

namespace {

// Listeners are copied before they are told, so that one may add or remove listeners meanwhile.
// The copy goes into a reused buffer (a listener with a small capture copies without the heap);
// a notification inside another one copies into a buffer of its own.
template <class List, class... Args>
void tell(const List& listeners, List& scratch, int& depth, Args... args) {
    List local;
    List& copy = depth == 0 ? scratch : local;
    copy.assign(listeners.begin(), listeners.end());
    ++depth;
    for (auto& [id, fn] : copy)
        if (fn) fn(args...);
    --depth;
    copy.clear();
}

}  // namespace

CitadelState::CitadelState(float max_hp, std::shared_ptr<const CitadelData> data)
    : _data(data ? std::move(data) : std::make_shared<const CitadelData>()),
      _base_hp(std::max(0.0f, max_hp)),
      _max_hp(_base_hp),
      _hp(_base_hp) {}

float CitadelState::damage() const {
    return _data->base_damage * CitadelData::at_level(_data->damage_mult, _level, 1.0f) * res_damage;
}

float CitadelState::attack_range() const {
    return CitadelData::at_level(_data->attack_range, _level, 0.0f) * res_range;
}

int CitadelState::target_count() const { return CitadelData::at_level(_data->targets, _level, 0); }

float CitadelState::armor() const { return CitadelData::at_level(_data->armor, _level, 0.0f); }

float CitadelState::mana_regen_mult() const { return CitadelData::at_level(_data->mana_regen_mult, _level, 1.0f); }

int CitadelState::rain_hits() const { return CitadelData::at_level(_data->rain_hits, _level, 0); }

float CitadelState::shield_capacity() const { return CitadelData::at_level(_data->shield, _level, 0.0f); }

int CitadelState::upgrade_cost() const {
    if (is_max_level()) return -1;
    // std::lround rounds halves away from zero.
    return static_cast<int>(std::lround(_data->costs[static_cast<size_t>(_level)]));
}

void CitadelState::take_damage(float amount) {
    if (!(amount > 0.0f) || is_destroyed()) return;
    float rest = amount * (1.0f - armor());
    float absorbed = std::min(_shield, rest);
    _shield -= absorbed;
    rest -= absorbed;
    if (rest <= 0.0f) return;
    _hp = std::max(0.0f, _hp - rest);
    tell(_damaged, _telling_damaged, _telling, rest);
    if (_hp <= 0.0f) tell(_destroyed, _telling_destroyed, _telling);
}

bool CitadelState::upgrade() {
    if (is_max_level()) return false;
    ++_level;
    float new_max = _base_hp * CitadelData::at_level(_data->max_hp_mult, _level, 1.0f);
    _hp += new_max - _max_hp;
    _max_hp = new_max;
    _hp = std::clamp(_hp, 0.0f, _max_hp);
    if (float full = shield_capacity(); full > 0.0f) {
        _shield = full;
        _shield_timer = 0.0f;
    }
    tell(_upgraded, _telling_upgraded, _telling, _level);
    return true;
}

void CitadelState::set_hp(float hp) { _hp = std::clamp(hp, 0.0f, _max_hp); }

void CitadelState::restore_meters(float power, float shield, float shield_timer) {
    _power = std::isfinite(power) ? std::clamp(power, 0.0f, 1.0f) : 0.0f;
    _shield = std::isfinite(shield) ? std::clamp(shield, 0.0f, shield_capacity()) : 0.0f;
    _shield_timer = std::isfinite(shield_timer) ? std::max(shield_timer, 0.0f) : 0.0f;
}

bool CitadelState::in_range(const EnemyLogic& enemy, Vec2 centre, float radius) const {
    if (!enemy.is_targetable()) return false;
    return glm::length(enemy.position() - centre) - radius <= attack_range();
}

void CitadelState::_collect(std::span<EnemyLogic* const> enemies, Vec2 centre, float radius,
                            std::vector<EnemyLogic*>& out) const {
    out.clear();
    int wanted = target_count();
    if (wanted <= 0) return;
    // Room for the whole list, so that a crowd at the wall never grows the buffer mid-round.
    out.reserve(enemies.size());
    for (EnemyLogic* e : enemies)
        if (e && e->is_alive() && in_range(*e, centre, radius)) out.push_back(e);
    auto before = [centre](const EnemyLogic* a, const EnemyLogic* b) {
        bool a_att = a->state == EnemyLogic::ATTACKING;
        bool b_att = b->state == EnemyLogic::ATTACKING;
        if (a_att != b_att) return a_att;
        Vec2 da = a->position() - centre;
        Vec2 db = b->position() - centre;
        return glm::dot(da, da) < glm::dot(db, db);
    };
    size_t keep = std::min(out.size(), static_cast<size_t>(wanted));
    std::partial_sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(keep), out.end(), before);
    out.resize(keep);
}

std::vector<EnemyLogic*> CitadelState::pick_targets(std::span<EnemyLogic* const> enemies, Vec2 centre,
                                                    float radius) const {
    std::vector<EnemyLogic*> out;
    _collect(enemies, centre, radius, out);
    return out;
}

CitadelStep CitadelState::update(float delta, std::span<EnemyLogic* const> enemies, Vec2 centre, float radius) {
    CitadelStep step;
    if (is_destroyed()) return step;

    float full = shield_capacity();
    if (full > 0.0f && _shield < full) {
        // The timer runs only while the shield is dented, so the refill comes one interval of
        // accumulated dented time after the first blow.
        _shield_timer += delta;
        if (_shield_timer >= _data->shield_interval) {
            _shield_timer = 0.0f;
            _shield = full;
            step.shield = true;
        }
    }

    _volley_timer -= delta;
    if (_volley_timer > 0.0f) return step;
    _collect(enemies, centre, radius, _scratch);
    // Without a target the timer stays at or below 0: the citadel fires as soon as one comes.
    if (_scratch.empty()) return step;

    // A definition made in code may hold no fire rate; the loaded one never does.
    _volley_timer = _data->fire_rate > 0.0f ? 1.0f / _data->fire_rate : 1.0f;
    step.targets = _scratch;  // a view, no copy
    _power += _data->power_per_shot * res_charge;
    // A hair of tolerance, so that shares like 0.1 fill the bar on the tenth volley despite float sums.
    if (_power >= 1.0f - 1e-5f) {
        _power = 0.0f;
        step.rain = true;
    }
    return step;
}

int CitadelState::on_damaged(std::function<void(float)> listener) {
    _damaged.emplace_back(_next_listener, std::move(listener));
    return _next_listener++;
}

int CitadelState::on_destroyed(std::function<void()> listener) {
    _destroyed.emplace_back(_next_listener, std::move(listener));
    return _next_listener++;
}

int CitadelState::on_upgraded(std::function<void(int)> listener) {
    _upgraded.emplace_back(_next_listener, std::move(listener));
    return _next_listener++;
}

void CitadelState::remove_listener(int id) {
    auto drop = [id](const auto& entry) { return entry.first == id; };
    std::erase_if(_damaged, drop);
    std::erase_if(_destroyed, drop);
    std::erase_if(_upgraded, drop);
}

void CitadelState::hash_state(engine::StateHasher& h) const { _visit(*this, h); }

void CitadelState::save_state(engine::StateWriter& out) const { _visit(*this, out); }

bool CitadelState::load_state(engine::StateReader& in) {
    _visit(*this, in);
    return in.ok();
}

template <class Self, class Fields>
void CitadelState::_visit(Self& s, Fields& f) {
    for (auto* v : {&s._base_hp, &s._max_hp, &s._hp, &s._power, &s._shield, &s._volley_timer, &s._shield_timer,
                    &s.res_damage, &s.res_range, &s.res_charge})
        f.add(*v);
    f.add(s._level);
}

}  // namespace eld
