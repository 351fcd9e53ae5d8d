// Index: resume at set-up · restored towers · continue after a defeat · giving up · next stage ·
// rune doubling.
#include <algorithm>
#include <cmath>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "engine/core/translation.h"
#include "src/level/level.h"
#include "src/level/level_presenter.h"
#include "src/level/round_save.h"
#include "src/progression/game_session.h"
#include "src/progression/research.h"

namespace eld {

namespace {

// Share of the maximum: a citadel of 200 stands again with 50.
constexpr float CONTINUE_HP = 0.25f;
// Measured from the citadel's edge, as the radius is added to it.
constexpr float CONTINUE_REACH = 6.0f;
constexpr float CONTINUE_KNOCK_BACK = 4.0f;
constexpr float CONTINUE_STUN = 2.0f;

}  // namespace

// ---- resume at set-up ----

void Level::_resume_or_clear() {
    // Without a resume the old save is dropped, unless the set-up asks to keep it.
    if (!setup.resume) {
        // A fresh round (a retry too) starts without the old save.
        if (!setup.keep_save) RoundSave::clear();
        return;
    }
    // A failed restore is no error for the round, which goes on without it; the player sees a
    // banner only if a reason came back.
    _resumed = RoundSave::restore(*this, &_resume_refusal);
    if (!_resumed) {
        if (!_resume_refusal.empty()) banner(_resume_refusal, 3.0f);
        return;
    }
    _presenter.set_citadel_hp(citadel->hp(), citadel->max_hp());
    // The wave count is one behind what the player reads: current 4 is announced as wave 5.
    banner(engine::Translation::fill("Runde fortgesetzt – Welle %d beginnt neu", {std::to_string(waves->current + 1)}),
           3.0f);
}

// Rebuilds one saved tower and brings its saved numbers into range. Returns nullptr, with nothing
// changed, if the data is missing or the cell is out of bounds or not buildable; bounds are asked
// first. The returned pointer does not own the tower, towers does.
TowerLogic* Level::_restore_tower(const std::shared_ptr<const TowerData>& data, Cell cell, int level, float hp,
                                  float invested, int targeting, std::optional<Vec2> aim) {
    if (!data || !grid->in_bounds(cell) || !grid->is_buildable(cell)) return nullptr;
    // The factors come from the research as it stands now, not from the arguments.
    TowerResearch research;
    research.damage = static_cast<float>(Research::tower_mult(*data, "damage"));
    research.range = static_cast<float>(Research::tower_mult(*data, "range"));
    research.rate = static_cast<float>(Research::tower_mult(*data, "rate"));
    research.hp = static_cast<float>(Research::tower_mult(*data, "hp"));
    research.sell_value = static_cast<float>(Research::mult("sell_value"));
    research.repair_cost = static_cast<float>(Research::mult("repair_cost"));
    auto tower = std::make_shared<TowerLogic>(data, cell, grid->cell_center(cell), research);
    // The inner max keeps the upper bound at 1 or more, as clamp needs; level 9 of at most 5
    // becomes 5. Set before the hit points, so that max_hp() is asked of the tower at its restored
    // level.
    tower->level = std::clamp(level, 1, std::max(data->max_level(), 1));
    tower->hp = std::clamp(hp, 0.0f, tower->max_hp());
    // A tower saved as a ruin-to-be is not brought back destroyed.
    if (tower->hp <= 0.0f) tower->hp = tower->max_hp();
    tower->invested = std::max(invested, 0.0f);
    // Out-of-range modes go to the nearest end: -1 becomes 0 and 7 becomes 4.
    tower->targeting = static_cast<TowerLogic::Targeting>(std::clamp(targeting, 0, 4));
    if (aim) tower->manual_point = *aim;
    grid->occupy(cell);
    towers.push_back(tower);
    _presenter.tower_added(*tower);
    return tower.get();
}

// ---- continue after a defeat ----

bool Level::can_continue() const { return _game_over && !_won && !endless && !_continued && citadel->hp() <= 0.0f; }

// Reopens a round that _on_defeat closed: takes back the booked runes, gives the citadel hit
// points, clears the monsters from its walls and lets the round run on. Works once per round,
// since can_continue() refuses when _continued is set.
bool Level::continue_after_defeat() {
    if (!can_continue()) return false;
    _continued = true;
    // Paid again, with the rest, when the round really ends.
    Progress::add_runes(-_last_reward.runes);
    // While this is set, _finish_round returns at once, so the real ending would book nothing.
    _booked = false;
    citadel->set_hp(citadel->max_hp() * CONTINUE_HP);
    _presenter.citadel_restored();
    _presenter.set_citadel_hp(citadel->hp(), citadel->max_hp());
    _presenter.hide_end();
    const Vec2 centre = map_data->citadel_pos;
    const float reach = map_data->citadel_radius + CONTINUE_REACH;
    for (EnemyLogic* m : enemies) {
        if (!m->is_alive()) continue;
        Vec2 d = m->position() - centre;
        // Attackers are thrown back at any distance, the others only within reach. Both sides are
        // squared: with a radius of 2 the reach is 8, compared as 64.
        if (m->state != EnemyLogic::ATTACKING && d.x * d.x + d.y * d.y > reach * reach) continue;
        m->knock_back(CONTINUE_KNOCK_BACK);
        m->apply_stun(CONTINUE_STUN);
    }
    _presenter.explosion(_at(centre, 0.5f), 3.0f, std::nullopt);
    _presenter.music(map_data->theme);
    _presenter.sound("spell", -4.0f);
    _game_over = false;
    banner("✨ Weiter geht's! Die Zitadelle hat 25 % Leben zurück.", 2.5f);
    _update_wave_ui();
    return true;
}

// ---- giving up ----

void Level::give_up() {
    // Ends the round as a loss without touching the citadel, so can_continue() stays false while
    // it still has hit points. The wave being fought does not count: in wave 4, three are booked.
    if (_game_over) return;
    _game_over = true;
    speed = 1;
    cancel_move();
    _finish_round(false, 0, std::max(waves->current - 1, 0));
}

// ---- next stage ----

std::optional<NextStage> Level::stage_after(int map, int stage) {
    NextStage next;
    if (stage >= GameSession::STAGES) {
        next.map = map + 1;
        next.stage = 1;
        next.label = "🗺 Nächste Karte";
    } else {
        next.map = map;
        next.stage = stage + 1;
        next.label = "▶ Nächstes Level";
    }
    // The region limit comes first, so progress is not asked about a map past the last one.
    if (next.map > GameSession::REGIONS || !Progress::level_unlocked(next.map, next.stage)) return std::nullopt;
    // A stage whose map is not in the content yet cannot be played.
    if (!engine::content().exists(engine::record_file(GameSession::level_path(next.map, next.stage))))
        return std::nullopt;
    return next;
}

std::optional<NextStage> Level::next_stage() const {
    if (!_won || endless || !GameSession::active) return std::nullopt;
    return stage_after(map_index, stage);
}

// Only sets up the session and remembers the map; it loads nothing itself. False means there is no
// next stage and the session is unchanged.
bool Level::start_next_stage() {
    const auto next = next_stage();
    if (!next) return false;
    std::string diff = GameSession::difficulty;
    // A difficulty not yet unlocked for the new stage falls back to normal instead of blocking the
    // way.
    if (!Progress::difficulty_unlocked(next->map, next->stage, diff)) diff = "normal";
    GameSession::start(next->map, diff, false, false, next->stage);
    Progress::set_value("maps", "last", next->map);
    return true;
}

// ---- rune doubling ----

bool Level::double_runes() {
    // Pays the booked runes a second time, once per round: 40 become 80. _last_reward keeps its
    // value, so _runes_doubled alone stops a repeat.
    if (!_won || endless || _runes_doubled || _last_reward.runes <= 0) return false;
    _runes_doubled = true;
    Progress::add_runes(_last_reward.runes);
    _presenter.sound("ui/coin", -4.0f, 1.0f, "coin");
    return true;
}

}  // namespace eld
