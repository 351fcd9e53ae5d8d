/*
 * Decides whether a spell can be cast and books what the cast costs. cast asks can_cast, then
 * takes the mana or marks the spell as used, and starts a cooldown that update runs down. Spells
 * are compared by address, so an equal copy counts as a different spell. The target searches use
 * none of this state and only scan the monsters they are given.
 */
#include "src/spells/spell_book.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/translation.h"
#include "src/enemies/enemy_logic.h"

namespace eld {

namespace {

float dist(Vec2 a, Vec2 b) { return glm::length(a - b); }

}  // namespace

// The reserves read the member spells, because spell_list has already been moved from.
SpellBook::SpellBook(std::vector<std::shared_ptr<const SpellData>> spell_list) : spells(std::move(spell_list)) {
    // A cast never grows these lists in the middle of a round.
    _cooldowns.reserve(spells.size() + 4);
    _used.reserve(spells.size() + 1);
}

void SpellBook::update(float delta, float regen) {
    // Written as a negated test so that NaN is turned away along with zero and negative steps; the
    // tests in cooldown_ratio and set_cooldown work the same way.
    if (!(delta > 0.0f)) return;
    mana = std::min(mana + REGEN_PER_SECOND * regen * delta, MAX_MANA);
    for (auto& c : _cooldowns) c.second -= delta;
    std::erase_if(_cooldowns, [](const auto& c) { return c.second <= 0.0f; });
}

void SpellBook::add_mana(float amount) { mana = std::clamp(mana + amount, 0.0f, MAX_MANA); }

float SpellBook::cooldown_left(const SpellData& spell) const {
    for (const auto& c : _cooldowns)
        if (c.first == &spell) return c.second;
    return 0.0f;
}

float SpellBook::cooldown_ratio(const SpellData& spell) const {
    if (spell.cooldown <= 0.0f) return 0.0f;
    // A 15 s cooldown with a factor of 0.8 is full at 12 s, so 6 s left reads 0.5. A factor of 0
    // leaves nothing to divide by and counts as ready.
    const float full = spell.cooldown * cooldown_mult;
    if (!(full > 0.0f)) return 0.0f;
    return std::clamp(cooldown_left(spell) / full, 0.0f, 1.0f);
}

bool SpellBook::is_used(const SpellData& spell) const {
    return std::find(_used.begin(), _used.end(), &spell) != _used.end();
}

bool SpellBook::can_cast(const SpellData& spell) const {
    // For these spells only the earlier use counts; neither mana nor a running cooldown is looked
    // at.
    if (spell.once_per_game) return !is_used(spell);
    return cooldown_left(spell) <= 0.0f && mana >= spell.mana;
}

std::string SpellBook::reason(const SpellData& spell) const {
    using engine::Translation;
    char buf[96];
    if (spell.once_per_game)
        return is_used(spell) ? Translation::t("Schon benutzt – wieder in der nächsten Partie") : std::string();
    // A running cooldown is named before missing mana. Rounding up shows 0.2 s as 1, so the text
    // does not say 0 while the spell is still locked.
    if (const float left = cooldown_left(spell); left > 0.0f) {
        std::snprintf(buf, sizeof buf, Translation::t("Lädt noch %d s").c_str(), static_cast<int>(std::ceil(left)));
        return buf;
    }
    if (mana < spell.mana) {
        std::snprintf(buf, sizeof buf, Translation::t("Zu wenig Mana (%d nötig)").c_str(),
                      static_cast<int>(std::lround(spell.mana)));
        return buf;
    }
    return "";
}

bool SpellBook::cast(const SpellData& spell) {
    // The check comes before any change, so a refused cast leaves mana, uses and cooldowns as they
    // were.
    if (!can_cast(spell)) return false;
    if (spell.once_per_game)
        _used.push_back(&spell);
    else
        mana = std::max(mana - spell.mana, 0.0f);
    if (spell.cooldown > 0.0f) set_cooldown(spell, spell.cooldown * cooldown_mult);
    return true;
}

void SpellBook::set_cooldown(const SpellData& spell, float seconds) {
    auto it = std::find_if(_cooldowns.begin(), _cooldowns.end(), [&](const auto& c) { return c.first == &spell; });
    if (!(seconds > 0.0f)) {
        if (it != _cooldowns.end()) _cooldowns.erase(it);
        return;
    }
    // An existing entry is overwritten, which keeps one entry per spell; cooldown_left relies on
    // that, as it stops at the first match.
    if (it != _cooldowns.end())
        it->second = seconds;
    else
        _cooldowns.emplace_back(&spell, seconds);
}

void SpellBook::enemies_in(std::span<EnemyLogic* const> enemies, Vec2 centre, float radius,
                           std::vector<EnemyLogic*>& out) {
    out.clear();
    for (EnemyLogic* m : enemies)
        if (m && m->is_alive() && dist(m->position(), centre) <= radius) out.push_back(m);
}

EnemyLogic* SpellBook::closest_enemy(std::span<EnemyLogic* const> enemies, Vec2 centre, float radius) {
    EnemyLogic* best = nullptr;
    float best_d = 0.0f;
    for (EnemyLogic* m : enemies) {
        if (!m || !m->is_alive()) continue;
        const float d = dist(m->position(), centre);
        if (d > radius) continue;
        if (!best || d <= best_d) {
            best = m;
            best_d = d;
        }
    }
    return best;
}

void SpellBook::at_citadel(std::span<EnemyLogic* const> enemies, Vec2 citadel_centre, float citadel_radius,
                           float margin, std::vector<EnemyLogic*>& out) {
    out.clear();
    for (EnemyLogic* m : enemies) {
        if (!m || !m->is_alive()) continue;
        // An attacking monster counts at any distance; the others must be within the radius plus
        // margin, edge included.
        if (m->state == EnemyLogic::ATTACKING || dist(m->position(), citadel_centre) <= citadel_radius + margin)
            out.push_back(m);
    }
}

}  // namespace eld
