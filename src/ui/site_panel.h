#pragma once
// SitePanel — the panel for the citadel, a ruin or a small obstacle, with its one action button.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/signal.h"

namespace eld {

class CitadelState;

// A panel on the screen layer for what is not a tower: upgrade the citadel, or clear a ruin or an
// obstacle. The action button is greyed (yet pressable) while the gold is short.
class SitePanel {
public:
    // Width and the citadel's height; the clearing panel has no title line and fewer text lines.
    static constexpr Vec2 SIZE{400.0f, 300.0f};
    static constexpr float RUIN_HEIGHT = 220.0f;

    // Adds the (hidden) panel to parent, which outlives it.
    explicit SitePanel(engine::Control* parent);
    SitePanel(const SitePanel&) = delete;
    SitePanel& operator=(const SitePanel&) = delete;

    engine::Signal<> action_pressed;
    // Before the panel shows, so another panel can make room.
    engine::Signal<> opening;

    void open_citadel(const CitadelState& citadel, int gold, bool on_left = false);
    void refresh_citadel(const CitadelState& citadel, int gold);
    void open_ruin(int cost, int gold, const std::string& caption, const std::string& text, bool on_left = false);
    void refresh_ruin(int gold);
    void close();
    bool is_open() const;

    const std::string& title() const { return _title->text(); }
    const std::string& text() const { return _text->text(); }
    const std::string& action_text() const { return _action->text(); }
    const engine::Button* action() const { return _action; }

private:
    void _place(bool on_left, float height);

    engine::Panel* _panel = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _text = nullptr;
    engine::Button* _action = nullptr;
    // The clearing cost and caption of the open ruin panel, kept for refreshes.
    int _cost = 0;
    std::string _caption;
};

}  // namespace eld
