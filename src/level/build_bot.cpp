/*
 * Plays a round without a player. Once per interval think() spends money on traps, towers and
 * upgrades, in that order of preference, then starts the next wave if the level is in its build
 * state, and finally casts at most one spell. The constructor samples the routes and works out how
 * much route each available tower would cover from each cell, so building only needs a lookup.
 * Purchases and casts go through Level, which can still refuse them.
 */
#include "src/level/build_bot.h"

#include <algorithm>

#include "src/level/level.h"
#include "src/spells/spell_book.h"
#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"

namespace eld {

// The level's routes, grid and tower list must be filled before this runs. _cell_cover is indexed
// in step with towers_available, so that list has to keep its order afterwards.
BuildBot::BuildBot(Level& level) : _level(level) {
    for (const auto& route : _level.routes) {
        // A stretch shared by two routes is sampled once for each, so covering it counts double.
        for (float d = 0.0f; d <= route->length(); d += SAMPLE_STEP) _samples.push_back(route->position_at(d));
    }
    const auto& grid = *_level.grid;
    for (const auto& data : _level.towers_available) {
        std::vector<float> cover(static_cast<size_t>(grid.width() * grid.height()), 0.0f);
        float range = TowerData::at(data->attack_range, 1);
        for (int row = 0; row < grid.height(); ++row)
            for (int col = 0; col < grid.width(); ++col) {
                Vec2 p = grid.cell_center(Cell{col, row});
                // Cells are stored row by row, and _try_build() uses the same index. The cell's
                // range bonus is already included.
                cover[static_cast<size_t>(row * grid.width() + col)] = _coverage(p, range * grid.range_bonus(p));
            }
        _cell_cover.push_back(std::move(cover));
    }
}

// A rough worth for comparing towers, not real damage. Damage 10 at rate 2 gives 20, splash makes
// it 40, and a chain of 2 doubles that to 80.
float BuildBot::value_dps(const TowerData& data, int level) {
    float dps = TowerData::at(data.damage, level) * TowerData::at(data.fire_rate, level);
    if (TowerData::at(data.splash_radius, level) > 0.0f) dps *= 2.0f;
    if (!data.chain.empty()) dps *= 1.0f + 0.5f * TowerData::at(data.chain, level);
    if (!data.slow.empty()) dps *= 1.0f + TowerData::at(data.slow, level);
    return dps * static_cast<float>(std::max(data.multi_target, 1));
}

float BuildBot::_coverage(Vec2 p, float range) const {
    const float r2 = range * range;
    int n = 0;
    for (Vec2 s : _samples) {
        Vec2 d = s - p;
        if (d.x * d.x + d.y * d.y <= r2) ++n;
    }
    // Turns the sample count back into route length: with a step of 0.5, 12 samples would mean 6.
    return static_cast<float>(n) * SAMPLE_STEP;
}

void BuildBot::think(float delta) {
    if (_level.is_over()) return;
    _timer -= delta;
    if (_timer > 0.0f) return;
    // Set afresh rather than added to, so a long frame causes one round of thinking, not several.
    _timer = THINK_INTERVAL;
    // Spend everything there is: build while possible, else upgrade.
    for (int guard = 0; guard < 16; ++guard) {
        // Each pass makes at most one purchase, and the first success skips the rest, so traps are
        // considered again before every further tower. The loop ends when all three decline or
        // after 16 purchases.
        if (!_try_trap() && !_try_build() && !_try_upgrade()) break;
    }
    if (_level.waves->state == WaveRunner::BUILD) _level.start_next_wave();
    _try_cast();
}

bool BuildBot::_try_build() {
    const auto& grid = *_level.grid;
    const std::shared_ptr<const TowerData>* best_tower = nullptr;
    Cell best_cell{0, 0};
    float best_value = 0.0f;
    for (size_t i = 0; i < _level.towers_available.size(); ++i) {
        const auto& data = _level.towers_available[i];
        // Only what can be paid now competes; the bot does not save up for a dearer tower.
        if (!_level.economy.can_afford(data->build_cost())) continue;
        float best_cover = 0.0f;
        Cell cell{0, 0};
        for (int row = 0; row < grid.height(); ++row) {
            for (int col = 0; col < grid.width(); ++col) {
                Cell c{col, row};
                if (!grid.is_buildable(c)) continue;
                float cover = _cell_cover[i][static_cast<size_t>(row * grid.width() + col)];
                // Cells that cover nothing never win, and on a tie the first in row order stays.
                if (cover > best_cover) {
                    best_cover = cover;
                    cell = c;
                }
            }
        }
        if (best_cover < MIN_COVERAGE) continue;
        // Worth per coin: 20 damage per second over 6 of route for 60 coins gives 2, while 30 over
        // the same route for 120 gives 1.5. The floor of 1 avoids dividing by a zero cost.
        float value = value_dps(*data, 1) * best_cover / static_cast<float>(std::max(data->build_cost(), 1));
        if (value > best_value) {
            best_value = value;
            best_tower = &data;
            best_cell = cell;
        }
    }
    if (!best_tower) return false;
    // A refusal counts as no build, so think() goes on to try an upgrade.
    if (!_level.build_tower(*best_tower, best_cell)) return false;
    ++_built;
    return true;
}

bool BuildBot::_try_upgrade() {
    TowerLogic* best = nullptr;
    float best_value = 0.0f;
    for (const auto& t : _level.towers) {
        if (t->is_max_level()) continue;
        int cost = t->upgrade_cost();
        if (cost <= 0 || !_level.economy.can_afford(cost)) continue;
        float gain = value_dps(*t->data, t->level + 1) - value_dps(*t->data, t->level);
        float cover = _coverage(t->pos, TowerData::at(t->data->attack_range, t->level + 1));
        float value = gain * cover / static_cast<float>(cost);
        // The first affordable upgrade is taken even at a value of zero; later ones must beat it.
        if (!best || value > best_value) {
            best = t.get();
            best_value = value;
        }
    }
    if (!best || !_level.upgrade_tower(*best)) return false;
    ++_upgraded;
    return true;
}

bool BuildBot::_try_cast() {
    if (!_level.spellbook || _level.enemies.empty()) return false;
    SpellBook& book = *_level.spellbook;
    bool any = false;
    for (const auto& spell : book.spells) {
        if (!book.can_cast(*spell)) continue;
        const SpellData& s = *spell;
        if (s.kind == SpellData::WRATH) {
            // Held back until the citadel is below 40 percent: with 100 at most, 39 allows the
            // cast and 40 does not.
            if (_level.citadel->hp() >= 0.4f * _level.citadel->max_hp()) continue;
            any |= _level.cast_spell(spell);
        } else if (s.kind == SpellData::METEOR) {
            // The monster with the most others within the circle, if that is at least three in all.
            const EnemyLogic* best = nullptr;
            // Starting at 2 makes 3 the lowest count that wins. Each monster counts itself, being
            // at distance 0.
            int best_count = 2;
            for (const EnemyLogic* m : _level.enemies) {
                int n = 0;
                for (const EnemyLogic* o : _level.enemies)
                    if (glm::length(o->position() - m->position()) <= s.radius * 0.8f) ++n;
                if (n > best_count) {
                    best = m;
                    best_count = n;
                }
            }
            if (best) any |= _level.cast_spell(spell, best->position());
        } else if (s.kind == SpellData::LIGHTNING) {
            const EnemyLogic* front = nullptr;
            for (const EnemyLogic* m : _level.enemies)
                if (m->is_alive() && (!front || m->progress() > front->progress())) front = m;
            // Saved for monsters that got past the first towers.
            if (front && front->progress() > 0.5f) any |= _level.cast_spell(spell, front->position());
        }
        // The loop stops at the first successful cast, so the counter grows by at most one per
        // call.
        if (any) ++_cast;
        if (any) break;
    }
    return any;
}

// The trap kinds in turn, each on the first free spot of route 0 counted back from the citadel,
// where the towers stand thickest.
bool BuildBot::_try_trap() {
    const auto& available = _level.traps_available;
    // Traps are tied to the number of towers built so far: if the ratio were 3, the first trap
    // would wait for 3 towers and the second for 6. Upgrades do not count.
    if (available.empty() || (static_cast<int>(_level.traps.size()) + 1) * TOWERS_PER_TRAP > _built) return false;
    // The number of traps in the level picks the kind: with two kinds, 0, 1 and 2 traps give the
    // first, the second and the first again.
    const auto& data = available[_level.traps.size() % available.size()];
    if (!_level.economy.can_afford(data->build_cost())) return false;
    const PathLine& route = *_level.routes.front();
    for (float d = route.length(); d >= Level::TRAP_START; d -= 0.5f) {
        // An empty refusal means the spot is allowed; otherwise the search moves half a unit
        // further from the citadel.
        if (!_level.trap_refusal(*data, {0, d, 0.0f}).empty()) continue;
        if (!_level.build_trap(data, d, 0)) return false;
        ++_traps;
        return true;
    }
    return false;
}

}  // namespace eld
