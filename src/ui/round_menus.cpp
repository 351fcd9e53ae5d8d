#include "src/ui/round_menus.h"

#include "engine/core/clock.h"
#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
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
    _hud.end_panel().next_pressed.connect([this] { start_next(); });
    // The back key: from the end panel to the map, out of the pause, or into it.
    _back_id = ui_system().router().add_unconsumed([this](const InputEvent& e) {
        if (!MenuScreen::is_back_key(e)) return false;
        if (_hud.is_end_shown())
            _engine.screens->open(WORLD_MAP);
        else
            _hud.set_paused(!_hud.is_paused());
        return true;
    });
}

RoundMenus::~RoundMenus() {
    if (_back_id >= 0) ui_system().router().remove(_back_id);
}

void RoundMenus::attach(Level& level) { _level = &level; }

void RoundMenus::offer_story(const std::string& id) { _story->offer(id); }

bool RoundMenus::holds_round() const { return _story->is_playing(); }

std::pair<int, int> RoundMenus::next_stage(int region, int stage) {
    int r = region, s = stage + 1;
    if (stage >= GameSession::STAGES) {
        r = region + 1;
        s = 1;
    }
    if (r > GameSession::REGIONS || !Progress::level_unlocked(r, s)) return {0, 0};
    // A stage whose map is not in the content yet cannot be played.
    if (!content().exists(record_file(GameSession::level_path(r, s)))) return {0, 0};
    return {r, s};
}

void RoundMenus::update() {
    if (_next_checked || !_level || !_level->is_over()) return;
    _next_checked = true;
    if (!_level->is_won() || _level->endless || !GameSession::active) return;
    _next = next_stage(_level->map_index, _level->stage);
    if (_next.first == 0) return;
    _hud.end_panel().set_next(_next.first == _level->map_index ? "▶ Nächstes Level" : "🗺 Nächste Karte");
}

void RoundMenus::start_next() {
    if (_next.first == 0) return;
    std::string diff = GameSession::difficulty;
    if (!Progress::difficulty_unlocked(_next.first, _next.second, diff)) diff = "normal";
    GameSession::start(_next.first, diff, false, false, _next.second);
    Progress::set_value("maps", "last", CfgValue(_next.first));
    game_clock().set_paused(false);
    _engine.screens->open(_round_screen);
}

void RoundMenus::leave() {
    const bool under_way = _level && !_level->is_over() && _level->waves->current > 0;
    if (!under_way) {
        _engine.screens->open(WORLD_MAP);
        return;
    }
    auto* dialog = ConfirmDialog::open(ui_system().root(), LEAVE_TITLE, LEAVE_TEXT, "🗺 Verlassen", "Weiterspielen");
    dialog->confirmed.connect([this] { _engine.screens->open(WORLD_MAP); });
}

}  // namespace eld
