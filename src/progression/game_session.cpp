/*
 * Keeps the choice of the next round in process-wide values and turns region, stage and difficulty
 * into the records to load. start() fills the values; map_data() and difficulty_data() read them
 * later, so they describe the latest start, or the defaults before any. Region and stage are
 * limited on entry, while a difficulty id is kept as given and checked at loading, where an
 * unlisted one yields null.
 */
#include "src/progression/game_session.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/record_reader.h"
#include "src/core/difficulty_data.h"
#include "src/map/map_data.h"
#include "src/progression/progression_text.h"

namespace eld {

bool GameSession::active = false;
int GameSession::map_index = 1;
int GameSession::stage = 1;
std::string GameSession::difficulty = "normal";
bool GameSession::endless = false;
bool GameSession::resume = false;

void GameSession::start(int map, std::string_view diff, bool endless_run, bool resume_round, int stage_no) {
    active = true;
    map_index = std::clamp(map, 1, REGIONS);
    stage = std::clamp(stage_no, 1, STAGES);
    difficulty = std::string(diff);
    endless = endless_run;
    resume = resume_round;
}

std::string GameSession::level_path(int map, int stage_no) {
    // Limited before the lookup below, which uses map - 1 as an index.
    map = std::clamp(map, 1, REGIONS);
    stage_no = std::clamp(stage_no, 1, STAGES);
    // Named boss maps exist for regions 1 to 5; later bosses use the numbered scheme. Region 2,
    // stage 5 gives "data/levels/map_02_wald"; region 7, stage 5 gives "data/levels/m07_l5".
    if (stage_no == STAGES && map <= int(BOSS_LEVELS.size())) return BOSS_LEVELS[size_t(map - 1)];
    char buf[48];
    std::snprintf(buf, sizeof buf, "data/levels/m%02d_l%d", map, stage_no);
    return buf;
}

std::shared_ptr<MapData> GameSession::load_level(int map, int stage_no) {
    return engine::load_record<MapData>(level_path(map, stage_no));
}

std::shared_ptr<MapData> GameSession::load_map(int index) { return load_level(index, STAGES); }

std::shared_ptr<MapData> GameSession::map_data() { return load_level(map_index, stage); }

std::string GameSession::difficulty_path(std::string_view id) { return "data/difficulty/" + std::string(id); }

std::shared_ptr<DifficultyData> GameSession::load_difficulty(std::string_view id) {
    // Only listed ids name a file: an id from a save or a pack never becomes a free path.
    if (difficulty_index(id) < 0) return nullptr;
    return engine::load_record<DifficultyData>(difficulty_path(id));
}

std::shared_ptr<DifficultyData> GameSession::difficulty_data() { return load_difficulty(difficulty); }

int GameSession::difficulty_index(std::string_view id) {
    for (size_t i = 0; i < DIFFICULTIES.size(); ++i)
        if (id == DIFFICULTIES[i]) return int(i);
    return -1;
}

std::string GameSession::difficulty_name(std::string_view id) {
    int i = difficulty_index(id);
    if (i < 0) return std::string(id);
    return ProgressionText::t(DIFFICULTY_NAMES[size_t(i)]);
}

}  // namespace eld
