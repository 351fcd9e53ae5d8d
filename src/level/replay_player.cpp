/*
 * Replays a recorded round against a live Level and stops at the first difference. prepare comes
 * first: it compares the recording with the installed content, stores the research levels and
 * returns the set-up to build the round from. Then before_step feeds the inputs due and after_step
 * compares the wave hashes, once around each step, until finish compares the end. Two cursors,
 * _next_action and _next_check, carry the progress between calls, so one player serves one run of
 * one round.
 */
#include "src/level/replay_player.h"

#include <cinttypes>
#include <cstdio>

#include "engine/core/record_reader.h"
#include "src/progression/game_session.h"
#include "src/progression/progress.h"
#include "src/progression/research.h"

namespace eld {

namespace {

// The same 16 lower-case digits the replay file uses, so a state in a message can be compared with
// the recorded one by eye.
std::string hex(uint64_t value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, value);
    return buf;
}

}  // namespace

std::string ReplayPlayer::_at(int line, const std::string& message) const {
    return _file + ":" + std::to_string(line) + ": " + message;
}

// Tests come before effects: the research levels are stored only after content, map and difficulty
// have passed, so those refusals leave the progress store as it was. An empty map means the caller
// expects none in particular.
std::optional<LevelSetup> ReplayPlayer::prepare(const std::string& map, std::string& problem) const {
    const std::string here = content_version();
    if (_replay.content != here) {
        problem =
            _at(_replay.content_line, "recorded with content version " + _replay.content + ", this content is " + here);
        return std::nullopt;
    }
    if (!map.empty() && map != _replay.map) {
        problem = _at(_replay.map_line, "recorded on " + _replay.map + ", not on " + map);
        return std::nullopt;
    }
    // Loaded only to learn whether the map can be; the record itself is dropped here.
    if (!engine::load_record<MapData>(_replay.map)) {
        problem = _at(_replay.map_line, "the map " + _replay.map + " is not in this content");
        return std::nullopt;
    }
    if (GameSession::difficulty_index(_replay.difficulty) < 0) {
        problem = _at(_replay.difficulty_line, "unknown difficulty \"" + _replay.difficulty + "\"");
        return std::nullopt;
    }
    for (const auto& [id, level] : _replay.research) {
        // The research section of the progress store holds the levels by id.
        Progress::set_value("research", id, static_cast<int64_t>(level));
        // Reads the level back through Research, since storing a number does not prove that
        // Research will report it. Levels stored earlier in this loop stay in place when a later
        // one fails.
        if (Research::level(id) != level) {
            problem = _file + ": research " + id + " cannot be set to level " + std::to_string(level);
            return std::nullopt;
        }
    }
    // Every value comes from the recording, the seed among them.
    LevelSetup setup;
    setup.from_session = false;
    setup.map = _replay.map;
    setup.difficulty = _replay.difficulty;
    setup.citadel = _replay.citadel;
    setup.wave_set = _replay.wave_set;
    setup.towers = _replay.towers;
    setup.seed = _replay.seed;
    setup.endless = _replay.endless;
    setup.max_waves = _replay.max_waves;
    return setup;
}

// Carries out one input and returns false when the round will not take it. Some kinds hand on the
// level's own answer, while those whose call gives none test their conditions first.
bool ReplayPlayer::_apply(Level& level, const ReplayAction& a) const {
    // The same number is a place in the tower list for some kinds and in the trap list for others,
    // so both are looked up and each case uses its own. The default of -1 or a place past the end
    // gives null, which the cases below turn into a refusal.
    TowerLogic* tower = a.tower >= 0 && static_cast<size_t>(a.tower) < level.towers.size()
                            ? level.towers[static_cast<size_t>(a.tower)].get()
                            : nullptr;
    TrapLogic* trap = a.tower >= 0 && static_cast<size_t>(a.tower) < level.traps.size()
                          ? level.traps[static_cast<size_t>(a.tower)].get()
                          : nullptr;
    switch (a.kind) {
        case ReplayAction::BUILD: {
            auto data = engine::load_record<TowerData>(a.data);
            return data && level.build_tower(data, a.cell) != nullptr;
        }
        case ReplayAction::WAVE:
            // Taken or not, as when it was recorded.
            level.start_next_wave();
            return true;
        case ReplayAction::UPGRADE:
            return tower && level.upgrade_tower(*tower);
        case ReplayAction::SELL:
            return tower && level.sell_tower(*tower);
        case ReplayAction::REPAIR:
            return tower && level.repair_tower(*tower);
        case ReplayAction::TARGETING:
            return tower && level.cycle_targeting(*tower);
        case ReplayAction::PICK_UP:
            return tower && level.pick_up_tower(*tower);
        case ReplayAction::PUT_DOWN:
            // Putting down makes sense only after a pick-up has succeeded, so without a tower
            // being moved the rounds have already parted.
            if (!level.moving_tower()) return false;
            level.put_down_tower(a.cell);
            return true;
        case ReplayAction::CITADEL:
            return level.upgrade_citadel();
        case ReplayAction::CLEAR_RUIN:
            return level.clear_ruin(a.cell);
        case ReplayAction::CLEAR_OBSTACLE:
            return level.clear_obstacle(a.cell);
        case ReplayAction::SPEED:
            // The file may hold any number from 0 to 1000 here, so the range is enforced at this
            // point.
            if (a.value < 1 || a.value > Level::MAX_SPEED) return false;
            level.set_speed(a.value);
            return true;
        case ReplayAction::TRAP: {
            auto data = engine::load_record<TrapData>(a.data);
            return data && level.build_trap(data, a.amount, a.value) != nullptr;
        }
        case ReplayAction::TRAP_UPGRADE:
            return trap && level.upgrade_trap(*trap);
        case ReplayAction::TRAP_SELL:
            return trap && level.sell_trap(*trap);
        case ReplayAction::TRAP_REPAIR:
            return trap && level.repair_trap(*trap);
        case ReplayAction::TRAP_PICK_UP:
            return trap && level.pick_up_trap(*trap);
        case ReplayAction::TRAP_PUT_DOWN:
            if (!level.moving_trap()) return false;
            level.put_down_trap(a.amount, a.value);
            return true;
        case ReplayAction::PAUSE:
            if (a.value > 1) return false;
            level.set_paused(a.value == 1);
            return true;
        case ReplayAction::SPELL:
            return level.cast_spell(level.spell(a.data), a.point, a.distance, a.value);
        case ReplayAction::FUSE: {
            // The cast turns a negative place into a huge one, so this one comparison covers both
            // ends of the range.
            if (!tower || static_cast<size_t>(a.value) >= level.towers.size()) return false;
            return level.fuse_towers(*tower, *level.towers[static_cast<size_t>(a.value)]) != nullptr;
        }
    }
    // Reached only by a kind without a case above, which is refused like any other failed input.
    return false;
}

bool ReplayPlayer::before_step(Level& level, std::string& problem) {
    // An input with step 12 is due once 12 steps are done. With inputs at 12, 12 and 15 and the
    // round at 12, both of the first two are fed and the third waits.
    while (_next_action < _replay.actions.size() && _replay.actions[_next_action].step <= level.steps()) {
        const ReplayAction& a = _replay.actions[_next_action++];
        // An input from a step already passed can no longer be fed at its own time, so it counts
        // as a difference instead of being applied late.
        if (a.step < level.steps() || !_apply(level, a)) {
            problem = _at(a.line, "the round refuses this input at step " + std::to_string(a.step) +
                                      ": it is not the recorded round");
            return false;
        }
    }
    return true;
}

bool ReplayPlayer::after_step(const Level& level, std::string& problem) {
    // These are the checks the running level has recorded itself. The loop catches up from
    // _next_check, so a call finding nothing new returns true at once and one finding several
    // compares them all.
    const auto& reached = level.recording().checks;
    while (_next_check < reached.size()) {
        const ReplayCheck& got = reached[_next_check];
        if (_next_check >= _replay.checks.size()) {
            // There is no recorded check to point at, so the message uses the end line.
            problem = _at(_replay.end_line, "wave " + std::to_string(got.wave) + " began at step " +
                                                std::to_string(got.step) + ", the recorded round had no such wave");
            return false;
        }
        const ReplayCheck& want = _replay.checks[_next_check];
        // Step and wave are compared along with the hash.
        if (got.step != want.step || got.wave != want.wave || got.hash != want.hash) {
            problem = _at(want.line, "the round differs from the recorded one: wave " + std::to_string(got.wave) +
                                         " at step " + std::to_string(got.step) + " has state " + hex(got.hash));
            return false;
        }
        ++_next_check;
    }
    return true;
}

// Leftover inputs and waves are looked for before the final state, because they say more exactly
// where the rounds parted than two unequal hashes would.
bool ReplayPlayer::finish(const Level& level, std::string& problem) const {
    if (_next_action < _replay.actions.size()) {
        problem = _at(_replay.actions[_next_action].line, "the round ended before this input");
        return false;
    }
    if (_next_check < _replay.checks.size()) {
        problem = _at(_replay.checks[_next_check].line, "the round ended before this wave");
        return false;
    }
    if (level.steps() != _replay.end_step || level.state_hash() != _replay.end_hash) {
        problem = _at(_replay.end_line, "the round ends at step " + std::to_string(level.steps()) + " with state " +
                                            hex(level.state_hash()) + ", not as recorded");
        return false;
    }
    return true;
}

}  // namespace eld
