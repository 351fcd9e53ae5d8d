// Tower modifiers, auras, contagion and the selection in the round; fusion and what each tower did
// this round.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/translation.h"
#include "src/level/level.h"
#include "src/level/level_presenter.h"
#include "src/progression/research.h"
#include "src/towers/tower_attack.h"

namespace eld {

void Level::_update_tower_modifiers(float delta) {
    _war_cry_timer = std::max(_war_cry_timer - delta, 0.0f);
    _time_warp_timer = std::max(_time_warp_timer - delta, 0.0f);
    _tower_list.clear();
    for (const auto& t : towers) {
        t->haste = _war_cry_timer > 0.0f ? 1.5f : 1.0f;
        t->charge_mult = _time_warp_timer > 0.0f ? 2.0f : 1.0f;
        _tower_list.push_back(t.get());
    }
    TowerAttack::apply_auras(_tower_list);
}

void Level::_spread_contagion(float delta) {
    _contagion_timer -= delta;
    if (_contagion_timer > 0.0f) return;
    _contagion_timer = 0.25f;
    TowerAttack::spread_contagion(enemies);
}

// Long presses start moves once the screen's input joins the round.
void Level::_test_long_press(float) {}

void Level::_refresh_ring_menu(float delta) {
    _menu_timer -= delta;
    if (_menu_timer > 0.0f) return;
    _menu_timer = 0.3f;
    // The ring menu refreshes here once selection joins the round.
}

// The ring menu follows the selection once selection joins the round.
void Level::_follow_selection() {}

namespace {

// A reason template is translated before the number goes in.
std::string with_number(const char* pattern, int value) {
    char buf[160];
    std::snprintf(buf, sizeof buf, engine::Translation::t(pattern).c_str(), value);
    return buf;
}

}  // namespace

// ---- fusion ----

TowerResearch Level::_research_for(const TowerData& data) const {
    TowerResearch research;
    research.damage = static_cast<float>(Research::tower_mult(data, "damage"));
    research.range = static_cast<float>(Research::tower_mult(data, "range"));
    research.rate = static_cast<float>(Research::tower_mult(data, "rate"));
    research.hp = static_cast<float>(Research::tower_mult(data, "hp"));
    research.sell_value = static_cast<float>(Research::mult("sell_value"));
    research.repair_cost = static_cast<float>(Research::mult("repair_cost"));
    return research;
}

FusionOption Level::fusion_option(const TowerLogic& keep, const TowerLogic& other) const {
    FusionOption o;
    o.partner = const_cast<TowerLogic*>(&other);
    const int a = keep.data->kind, b = other.data->kind;
    o.result = FusionBook::result(a, b);
    o.label = o.result ? o.result->display_name : FusionBook::pair_label(a, b);
    if (o.result) o.cost = FusionBook::cost(*o.result, static_cast<float>(Research::mult("fusion_cost")));
    // The ring menu puts the reason under the pair's name, so it comes translated from here.
    if (_game_over)
        o.reason = engine::Translation::t("Die Runde ist vorbei");
    else if (!FusionBook::can_pair(keep, other))
        o.reason = engine::Translation::t("Nur zwei benachbarte Grundtürme lassen sich verschmelzen");
    else if (!o.result)
        o.reason = engine::Translation::t("Diese Verbindung gibt es noch nicht");
    else if (!keep.is_max_level() || !other.is_max_level())
        o.reason =
            with_number("Beide Türme brauchen Stufe %d", std::max(keep.data->max_level(), other.data->max_level()));
    else if (_moving.get() == &keep || _moving.get() == &other)
        o.reason = engine::Translation::t("Der Turm wird gerade versetzt");
    else if (!economy.can_afford(o.cost))
        o.reason = with_number("Nicht genug Gold (%d benötigt)", o.cost);
    o.ok = o.reason.empty();
    return o;
}

std::vector<FusionOption> Level::fusion_options(const TowerLogic& tower) const {
    std::vector<FusionOption> out;
    if (_place_of(tower) < 0 || tower.data->tier != TowerData::BASE) return out;
    for (const auto& t : towers)
        if (t.get() != &tower && FusionBook::can_pair(tower, *t)) out.push_back(fusion_option(tower, *t));
    return out;
}

TowerLogic* Level::fuse_towers(TowerLogic& keep, TowerLogic& other, std::string* reason) {
    const int keep_at = _place_of(keep), other_at = _place_of(other);
    std::string why;
    FusionOption o;
    if (keep_at < 0 || other_at < 0 || keep_at == other_at) {
        why = engine::Translation::t("Kein Turm zum Verschmelzen");
    } else {
        o = fusion_option(keep, other);
        why = o.reason;
    }
    if (why.empty() && !economy.spend(o.cost)) why = with_number("Nicht genug Gold (%d benötigt)", o.cost);
    if (!why.empty()) {
        if (reason) *reason = why;
        return nullptr;
    }
    _record(ReplayAction::FUSE, keep_at, {0, 0}, {}, other_at);
    std::shared_ptr<TowerLogic> fused = FusionBook::fuse(keep, other, o.cost, _research_for(*o.result));
    // The fused tower carries on the round's count of the two it was made of.
    fused->round_damage = keep.round_damage + other.round_damage;
    fused->round_kills = keep.round_kills + other.round_kills;
    // Held to the end of this call: the views are told after the towers left the list.
    std::shared_ptr<TowerLogic> old_keep = towers[static_cast<size_t>(keep_at)];
    std::shared_ptr<TowerLogic> old_other = towers[static_cast<size_t>(other_at)];
    grid->release(other.cell);
    towers[static_cast<size_t>(keep_at)] = fused;
    towers.erase(towers.begin() + other_at);
    _presenter.tower_removed(*old_keep);
    _presenter.tower_removed(*old_other);
    _presenter.tower_added(*fused);
    _presenter.tower_sound(*fused, "upgrade");
    _presenter.sparkle({fused->pos.x, 1.2f, fused->pos.y});
    _presenter.vibrate(40);
    banner(engine::Translation::fill("✦ %s entsteht! ✦", {fused->data->display_name}), 2.0f);
    if (reason) reason->clear();
    return fused.get();
}

// ---- what each tower did this round ----

void Level::_credit_damage(float hp_lost) {
    if (_credit && hp_lost > 0.0f) _credit->round_damage += hp_lost;
}

void Level::_credit_kill() {
    if (_credit) ++_credit->round_kills;
}

void Level::_remember_gone(const TowerLogic& tower) {
    if (tower.round_damage <= 0.0f && tower.round_kills == 0) return;
    _gone_towers.push_back({tower.data, tower.level_name(), tower.level, tower.round_damage, tower.round_kills});
}

std::vector<std::string> Level::tower_summary() const {
    std::vector<GoneTower> order = _gone_towers;
    for (const auto& t : towers) order.push_back({t->data, t->level_name(), t->level, t->round_damage, t->round_kills});
    // The strongest first; equal ones in the order they came (gone ones first, as they were older).
    std::stable_sort(order.begin(), order.end(),
                     [](const GoneTower& a, const GoneTower& b) { return a.damage > b.damage; });
    std::vector<std::string> lines;
    for (const GoneTower& t : order) {
        lines.push_back(engine::Translation::fill(
            "%s %s (%s %d): %s Schaden · %d besiegt",
            {t.data->icon, t.data->display_name, engine::Translation::t(t.level_name), std::to_string(t.level),
             engine::Translation::number(static_cast<long long>(std::floor(t.damage))), std::to_string(t.kills)}));
    }
    return lines;
}

}  // namespace eld
