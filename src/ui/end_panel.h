#pragma once
// EndPanel — the layer at the end of a round: victory or defeat, the rewards, retry and back, and
// the buttons the round adds (continue, next stage, rune doubling).
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/signal.h"

namespace eld {

// A layer of its own above the pause layer, pushed on construction and removed on destruction. Its
// tint stops every touch, so nothing below reacts while it is shown.
class EndPanel {
public:
    EndPanel();
    ~EndPanel();
    EndPanel(const EndPanel&) = delete;
    EndPanel& operator=(const EndPanel&) = delete;

    engine::Signal<> retry_pressed;
    engine::Signal<> back_pressed;
    // The next stage's button, shown only while it has a caption.
    engine::Signal<> next_pressed;
    void set_next(const std::string& caption);
    // Just before the layer shows, so the owner can clear what it covers.
    engine::Signal<> showing;
    // One of the added buttons, by its id.
    engine::Signal<std::string> button_pressed;

    void show_victory(int stars, bool flawless, float hp, float max_hp);
    void show_defeat(int waves_done, int total, const std::string& tip);
    // Appends the rewards to the text shown.
    void show_rewards(int runes, int gems, const std::vector<std::string>& lines);
    // Appends the towers' summary of the round: the first SUMMARY_LINES lines (the best tower first),
    // the last of them telling how many more there were. Kept short: the panel must fit a phone.
    static constexpr size_t SUMMARY_LINES = 2;
    void show_tower_summary(const std::vector<std::string>& lines);
    // The fall of an endless round: the wave reached and the region's best.
    void show_endless_end(int waves, int record);
    // A button above retry and back; an id added again only changes its text.
    void add_button(const std::string& id, const std::string& text);
    // Changes an added button; false for an id not shown.
    bool set_button(const std::string& id, const std::string& text, bool enabled);
    // The added button of that id, or null.
    engine::Button* button(const std::string& id) const;
    // Hides the layer and removes the added buttons.
    void hide();
    // The world map button, shown only where a world map exists.
    void set_back_shown(bool value) { _back->visible = value; }
    bool is_back_shown() const { return _back->visible; }
    bool is_shown() const { return _layer && _layer->visible; }

    const std::string& title() const { return _title->text(); }
    const std::string& stars() const { return _stars->text(); }
    const std::string& text() const { return _text->text(); }

private:
    void _show();

    engine::Control* _layer = nullptr;
    engine::Label* _stars = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _text = nullptr;
    engine::Panel* _tint = nullptr;
    engine::Control* _extra = nullptr;
    // Hidden buttons wait for the next show to be removed.
    bool _stale = false;
    std::vector<std::pair<std::string, engine::Button*>> _buttons;
    engine::Button* _back = nullptr;
};

}  // namespace eld
