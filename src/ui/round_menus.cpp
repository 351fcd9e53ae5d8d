/*
 * Connects the pause panel, the back key and the story player to what they open above a round. The
 * constructor wires the signals and registers the back key handler, which the destructor takes out
 * again. Until attach() hands over the level, leave() treats the round as not started.
 */
#include "src/ui/round_menus.h"

#include "engine/core/clock.h"
#include "engine/platform/engine.h"
#include "engine/platform/screen_switcher.h"
#include "engine/ui/confirm_dialog.h"
#include "engine/ui/ui_system.h"
#include "src/level/level.h"
#include "src/progression/game_session.h"
#include "src/progression/progress.h"
#include "src/ui/end_panel.h"
#include "src/ui/level_hud.h"
#include "src/ui/menu_screen.h"
#include "src/ui/pause_panel.h"
#include "src/ui/settings_screen.h"
#include "src/ui/story_player.h"
#include "src/waves/wave_runner.h"

namespace eld {

using namespace engine;

RoundMenus::RoundMenus(Engine& engine, LevelHud& hud, std::string round_screen)
    : _engine(engine), _hud(hud), _round_screen(std::move(round_screen)) {
    _story = std::make_unique<StoryPlayer>(ui_system().root());
    _hud.pause_panel().settings_pressed.connect([this] { SettingsScreen::open(ui_system().root(), _round_screen); });
    _hud.pause_panel().world_map_pressed.connect([this] { leave(); });
    // The back key: from the end panel to the map, out of the pause, or into it.
    _back_id = ui_system().router().add_unconsumed([this](const InputEvent& e) {
        if (!MenuScreen::is_back_key(e)) return false;
        // A finished round has nothing left to lose, so the map opens without the question that
        // leave() asks.
        if (_hud.is_end_shown())
            _engine.screens->open(WORLD_MAP);
        else
            _hud.set_paused(!_hud.is_paused());
        return true;
    });
}

RoundMenus::~RoundMenus() {
    // The handler captures this, so it must be gone from the router before the object is.
    if (_back_id >= 0) ui_system().router().remove(_back_id);
}

// Keeps a plain pointer without owning it; the level has to stay alive as long as leave() can be
// called.
void RoundMenus::attach(Level& level) { _level = &level; }

void RoundMenus::offer_story(const std::string& id) { _story->offer(id); }

bool RoundMenus::holds_round() const { return _story->is_playing(); }

void RoundMenus::leave() {
    // Losing progress starts with the first wave: at wave 0 the map opens at once, at wave 3 the
    // dialog comes first.
    const bool under_way = _level && !_level->is_over() && _level->waves->current > 0;
    if (!under_way) {
        _engine.screens->open(WORLD_MAP);
        return;
    }
    auto* dialog = ConfirmDialog::open(ui_system().root(), LEAVE_TITLE, LEAVE_TEXT, "🗺 Verlassen", "Weiterspielen");
    // Only the confirming answer is connected, so declining has no effect here on the round.
    dialog->confirmed.connect([this] { _engine.screens->open(WORLD_MAP); });
}

}  // namespace eld
