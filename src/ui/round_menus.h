#pragma once
// What the round screen opens above a round: its story scenes, the settings from the pause panel,
// the way to the world map (asking first when a round is under way) and the back key.
#include <memory>
#include <string>

namespace eld::engine {
struct Engine;
}

namespace eld {

class Level;
class LevelHud;
class StoryPlayer;

class RoundMenus {
public:
    static constexpr const char* WORLD_MAP = "scenes/main/world_map";
    static constexpr const char* LEAVE_TITLE = "Runde verlassen?";
    static constexpr const char* LEAVE_TEXT = "Die laufende Runde geht verloren.";

    // round_screen: the path the round screen opens under (settings and the next stage use it).
    RoundMenus(engine::Engine& engine, LevelHud& hud, std::string round_screen);
    ~RoundMenus();
    RoundMenus(const RoundMenus&) = delete;
    RoundMenus& operator=(const RoundMenus&) = delete;

    // The round, once it is set up (its set-up already offers scenes, which wait for nothing).
    void attach(Level& level);
    void offer_story(const std::string& id);
    // A dialog box is open: the round holds still.
    bool holds_round() const;
    // Leaves to the world map, asking first while a started round is not over.
    void leave();

private:
    engine::Engine& _engine;
    LevelHud& _hud;
    std::string _round_screen;
    Level* _level = nullptr;
    std::unique_ptr<StoryPlayer> _story;
    int _back_id = -1;
};

}  // namespace eld
