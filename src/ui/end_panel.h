#pragma once
// EndPanel — the layer at the end of a round: victory or defeat, the rewards, retry and back.
#include <string>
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

    void show_victory(int stars, bool flawless, float hp, float max_hp);
    void show_defeat(int waves_done, int total, const std::string& tip);
    // Appends the rewards to the text shown.
    void show_rewards(int runes, int gems, const std::vector<std::string>& lines);
    void hide();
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
    engine::Button* _next = nullptr;
};

}  // namespace eld
