#pragma once
// The window over the world map where a region's stage and difficulty are picked and a round is
// started: five stage buttons, the stage's text, four difficulty buttons and the actions.
#include <array>
#include <functional>
#include <string>

#include "engine/core/cfg_value.h"
#include "engine/ui/panel.h"

namespace eld::engine {
class Button;
class Label;
}  // namespace eld::engine

namespace eld {

class RegionWindow : public engine::Panel {
public:
    // What the player chose to play.
    struct Start {
        int region = 1;
        int stage = 1;
        std::string difficulty = "normal";
        bool endless = false;
        bool resume = false;
    };

    RegionWindow();

    // Shows the window for region m (1..10) and picks its next stage.
    void open(int region);
    void close();
    bool is_open() const { return visible; }
    // Picks stage s of the open region; a locked stage changes nothing.
    void pick_stage(int stage);
    void pick_difficulty(const std::string& id);

    int region() const { return _region; }
    int stage() const { return _stage; }
    const std::string& difficulty() const { return _difficulty; }

    // Captions and texts, built from the progress store at the moment of the call.
    static std::string stage_caption(int region, int stage);
    static std::string difficulty_caption(int region, int stage, const std::string& id);
    static std::string monster_line(int region);
    static std::string stage_text(int region, int stage);

    // Called with the player's choice when a start, endless or resume button is pressed.
    std::function<void(const Start&)> on_start;

    // The interrupted round ("map", "stage", "wave", "difficulty", "endless"), empty when none. The
    // round screen owns the save and sets this when it registers; unset, nothing can be resumed.
    static std::function<engine::CfgValue::Record()> saved_round;
    static engine::CfgValue::Record saved_round_info() {
        return saved_round ? saved_round() : engine::CfgValue::Record{};
    }
    // The resume caption for a saved round of this region and stage, empty when there is none.
    static std::string resume_caption(int region, int stage);

private:
    void _show_controls(bool on);
    void _resume_saved();
    int _region = 1;
    int _stage = 1;
    // Survives from one window to the next while the map lives.
    std::string _difficulty = "normal";
    engine::Label* _title = nullptr;
    engine::Label* _text = nullptr;
    engine::Control* _stage_row = nullptr;
    engine::Control* _diff_row = nullptr;
    std::array<engine::Button*, 5> _stages{};
    std::array<engine::Button*, 4> _diffs{};
    engine::Button* _start = nullptr;
    engine::Button* _resume = nullptr;
    engine::Button* _endless = nullptr;
};

}  // namespace eld
