#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace eld {

struct DifficultyData;
class MapData;

// What is played next and where its data lies: the shape of the campaign, the values the world map
// fills before it opens the round screen, and the catalogue from region/stage/difficulty to paths.
class GameSession {
public:
    static constexpr int REGIONS = 10;
    // Stages per region; the last one is the region's boss stage.
    static constexpr int STAGES = 5;
    static constexpr std::array<const char*, 5> BOSS_LEVELS = {
        "data/levels/map_01_sonnental", "data/levels/map_02_wald", "data/levels/map_03_kristall",
        "data/levels/map_04_wueste", "data/levels/map_05_vulkan"};
    static constexpr std::array<const char*, 4> DIFFICULTIES = {"easy", "normal", "hard", "extreme"};
    static constexpr std::array<const char*, 4> DIFFICULTY_NAMES = {"Leicht", "Normal", "Schwer", "Extrem"};

    // Session values, one set for the whole run.
    // Set by the first start and never cleared again.
    static bool active;
    static int map_index;
    static int stage;
    static std::string difficulty;
    static bool endless;
    // One-shot: the round screen restores the saved round and clears this at set-up.
    static bool resume;

    // An endless run passes the boss stage, which is where endless mode is played.
    static void start(int map, std::string_view difficulty, bool endless = false, bool resume = false,
                      int stage = STAGES);

    // Path of a stage's map definition; out-of-range numbers are limited to the campaign.
    static std::string level_path(int map, int stage);
    static std::shared_ptr<MapData> load_level(int map, int stage);
    // The region's boss stage map: its name, its endless mode and its place on the world map.
    static std::shared_ptr<MapData> load_map(int index);
    static std::shared_ptr<MapData> map_data();
    static std::string difficulty_path(std::string_view id);
    static std::shared_ptr<DifficultyData> load_difficulty(std::string_view id);
    static std::shared_ptr<DifficultyData> difficulty_data();
    // Position of a difficulty id in DIFFICULTIES, or -1.
    static int difficulty_index(std::string_view id);
    // The translated name; an unknown id shows as itself.
    static std::string difficulty_name(std::string_view id);
};

}  // namespace eld
