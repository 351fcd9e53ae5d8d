#pragma once
// Index: ReplayPlayer — set-up from a replay, the inputs before each step, the checks after it.
#include <optional>
#include <string>

#include "src/level/level.h"
#include "src/level/replay.h"

namespace eld {

// Plays a recorded round again: gives the round's set-up, feeds each input to the round before the
// step it was taken at, and compares the round's wave hashes and its end with the recorded ones. Any
// difference is a problem "file:line: problem" and the play stops: a replay never plays on as
// another round.
class ReplayPlayer {
public:
    ReplayPlayer(const Replay& replay, std::string file) : _replay(replay), _file(std::move(file)) {}

    // Checks the replay against this installation (content version, map, definitions) and puts
    // the recorded research levels into the progress store; none with the problem when it cannot
    // play here. `map`, when given, is the map the caller expects.
    std::optional<LevelSetup> prepare(const std::string& map, std::string& problem) const;
    // Feeds the inputs due before the round's next step; false when the round refuses one.
    bool before_step(Level& level, std::string& problem);
    // Compares the wave hashes the round has reached with the recorded ones.
    bool after_step(const Level& level, std::string& problem);
    // The recorded round stopped here.
    bool at_end(const Level& level) const { return level.steps() >= _replay.end_step; }
    // At the end: the round must stop where the recorded one did, with the same state.
    bool finish(const Level& level, std::string& problem) const;

private:
    const Replay& _replay;
    std::string _file;
    size_t _next_action = 0;
    size_t _next_check = 0;

    std::string _at(int line, const std::string& message) const;
    bool _apply(Level& level, const ReplayAction& action) const;
};

}  // namespace eld
