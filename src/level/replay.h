#pragma once
// Index: ReplayAction (one player input) · ReplayCheck (a state hash to meet) · Replay (the file:
// round inputs, inputs by step, checks; text form and its reader) · content_version.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace eld {

// One input of the player, taken by the round between two steps: before step `step` + 1.
struct ReplayAction {
    enum Kind {
        BUILD,           // data, cell
        WAVE,            // the wave button
        UPGRADE,         // tower
        SELL,            // tower
        REPAIR,          // tower
        TARGETING,       // tower
        PICK_UP,         // tower, to move it
        PUT_DOWN,        // cell (its own cell when the move was called off)
        CITADEL,         // the citadel's next level
        CLEAR_RUIN,      // cell
        CLEAR_OBSTACLE,  // cell
        SPEED,           // value 1 to 3
        PAUSE,           // value 1 paused, 0 running
        SPELL,           // data the spell id, point and distance, value the route
        FUSE,            // tower (kept), value (the partner's place)
        TRAP,            // data, value (route), amount (distance along it)
        TRAP_UPGRADE,    // tower (the trap's place in the trap list)
        TRAP_SELL,       // tower (trap)
        TRAP_REPAIR,     // tower (trap)
        TRAP_PICK_UP,    // tower (trap), to move it
        TRAP_PUT_DOWN,   // value (route), amount (distance); its own place when the move was called off
    };
    int64_t step = 0;
    Kind kind = WAVE;
    std::string data;
    Cell cell{0, 0};
    // Place of the tower in the round's build order.
    int tower = -1;
    int value = 0;
    // A spell's ground point and its distance along the route (the stone guardian).
    Vec2 point{0.0f};
    float distance = 0.0f;
    // A distance along a route, written so that it reads back to the same bits.
    float amount = 0.0f;
    // Where it stood in the file it was read from (0 when recorded).
    int line = 0;
};

// The round's state hash after a step in which a wave began.
struct ReplayCheck {
    int64_t step = 0;
    int wave = 0;
    uint64_t hash = 0;
    int line = 0;
};

// A recorded round: what it was set up with and every input with its step, plus the state hashes
// it passed, so that playing it again can prove it is the same round. A small text file, one item
// per line.
class Replay {
public:
    static constexpr const char* MAGIC = "eldspire-replay 1";

    std::string content;
    std::string map;
    std::string difficulty;
    std::string citadel;
    std::string wave_set;
    std::vector<std::string> towers;
    uint64_t seed = 1;
    bool endless = false;
    int max_waves = 0;
    // Research levels above 0 when the round began, by research id.
    std::vector<std::pair<std::string, int>> research;

    std::vector<ReplayAction> actions;
    std::vector<ReplayCheck> checks;
    // Where the round stopped and its state hash there.
    int64_t end_step = 0;
    uint64_t end_hash = 0;
    int end_line = 0;
    // Lines of the header items that playing can refuse (when read from a file).
    int content_line = 2;
    int map_line = 3;
    int difficulty_line = 4;

    std::string to_text() const;
    // Reads a replay; none on the first problem, given as "file:line: problem".
    static std::optional<Replay> parse(std::string_view text, const std::string& file, std::string& problem);
};

// The version of the installed content: a hash of every file under data/ as the content overlay
// serves it, so a pack or an edited record gives another version.
std::string content_version();

}  // namespace eld
