#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/cfg_value.h"

namespace eld::engine {
class CfgFile;
}

namespace eld {

class Level;
class TowerLogic;

namespace engine {
class CfgFile;
}

// The interrupted round: round.cfg in the user-data folder, written whole and atomically at every
// wave start, read back when the player resumes. A resumed round starts again at the beginning of
// the saved wave with the gold, citadel and towers it had then, and with the round's generators
// where they were, so that it plays on exactly as the uninterrupted round would have.
class RoundSave {
public:
    static constexpr const char* FILE_NAME = "round.cfg";
    // Raised when the meaning of a key changes; an older save is refused.
    static constexpr int VERSION = 1;

    // In-memory mode: writing keeps the contents in memory, reading returns them, clearing drops them.
    static bool testing;

    // Writes the round at the start of its current wave. False when the file could not be written.
    static bool save_level(const Level& level);
    // Restores the saved round into a round just set up for the same map. On a refusal nothing of the
    // round changes and, when a save was there, `refusal` gets a short German reason and the file is
    // kept aside (renamed, never deleted) so that the next round starts fresh.
    static bool restore(Level& level, std::string* refusal = nullptr);
    static bool has_save();
    // Empty when there is no save; else "map", "difficulty", "wave", "endless", "stage".
    static engine::CfgValue::Record info();
    static void clear();
    // Where the last refused save was put aside, empty when none.
    static std::string kept_aside_path();
    // Tells saves of other content apart: the map record, its grid and routes, the size of its wave set.
    static std::string content_tag(const Level& level);

private:
    // Beside the round's own keys: what walks and flies when the wave begins, the ruins and cleared
    // obstacles, and every timer, so that a resumed round plays on as the uninterrupted one.
    static void _save_field(const Level& level, engine::CfgFile& cfg);
    // Checks the saved field whole before anything changes; a save without one restores none.
    static bool _field_ok(const engine::CfgFile& cfg, const Level& level);
    static void _restore_cleared(Level& level, const engine::CfgFile& cfg);
    // Towers are the restored ones by saved place (null where one could not come back).
    static void _restore_field(Level& level, const engine::CfgFile& cfg, const std::vector<TowerLogic*>& towers);
    template <class Put>
    static void save_spells(const Level& level, Put& put);
    static void restore_spells(Level& level, const engine::CfgFile& cfg);
};

}  // namespace eld
