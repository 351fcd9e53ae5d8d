/*
 * Runs one round as a screen. enter builds the views, then the round, then the map, drags and
 * input that refer to it; exit tears this down and keeps the outcome. On each frame update feeds
 * real time into fixed round steps, and update_views then brings camera, views, HUD and open ring
 * menu up to date. Control goes both ways: HUD signals and RoundInput callbacks end in calls on
 * the level, and the level reports back through the presenter methods, which pass the news to
 * views, effects, sounds and HUD. The current selection and the running drag are shared by these
 * paths, so a new selection or drag first ends the old one.
 */
#include "src/level/presentation/level_screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/core/clock.h"
#include "engine/core/translation.h"
#include "engine/core/user_files.h"
#include "engine/platform/device.h"
#include "engine/platform/engine.h"
#include "engine/platform/screen_switcher.h"
#include "engine/render/directional_light.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "src/enemies/enemy_logic.h"
#include "src/level/round_save.h"
#include "src/progression/game_session.h"
#include "src/progression/lang.h"
#include "src/progression/settings.h"
#include "src/shop/store.h"
#include "src/sound/sfx.h"
#include "src/towers/presentation/tower_view.h"
#include "src/towers/tower_logic.h"
#include "src/ui/end_panel.h"
#include "src/ui/hud_style.h"
#include "src/ui/region_window.h"

namespace eld {

using namespace engine;

namespace {

// Shown where the level refuses an upgrade, a repair or a clearing without naming a cause. Fusing
// brings its own reason text and does not use this one.
constexpr const char* NO_GOLD = "Zu wenig Gold!";
// The rest line while the build bar offers towers only.
constexpr const char* TOWERS_ONLY_INFO = "Turm aus der Leiste ziehen · antippen = Menü · gedrückt halten = versetzen";
// Opened only after has_scene has confirmed it; without that scene, leaving a round starts it
// again instead.
constexpr const char* WORLD_MAP = "scenes/main/world_map";

}  // namespace

// Frames the map from its size: the map's y runs along world z, and the target lies a little past
// the middle in that direction. A map of 20 by 10 cells of 2 units measures 40 by 20, so the rig
// looks at (20, 0, 11).
void LevelScreen::set_start_view(CameraRig& rig, const MapData& map) {
    const Vec2 size = Vec2(map.size) * map.cell_size;
    rig.setup(Vec2(0.0f), size, Vec3(size.x * 0.5f, 0.0f, size.y * 0.55f), 42.0f);
}

// One set-up for the whole program, filled in before the screen opens. _start_round reads a copy
// and leaves this one as it is, so a retry plays the same set-up again until somebody changes it.
LevelSetup& LevelScreen::next_setup() {
    static LevelSetup setup;
    return setup;
}

// Multiplies the round time gained per frame on top of the player's speed and raises the step
// limit with it. update treats values below 1 as 1, and the factor stays set across screens.
int& LevelScreen::fast_forward() {
    static int factor = 1;
    return factor;
}

namespace {
// Lives outside the screen, because it is read after the screen has gone.
LevelScreen::Outcome g_outcome;
}

// The reference stays valid, but its content changes when the next round exits; copy it to compare
// two rounds.
const LevelScreen::Outcome& LevelScreen::last_outcome() { return g_outcome; }

void register_level_screen(ScreenSwitcher& screens) {
    // The world map and the start screen offer the saved round; only the round knows its file.
    RegionWindow::saved_round = [] { return RoundSave::info(); };
    screens.register_scene(LevelScreen::NAME, [] { return std::make_unique<LevelScreen>(); });
}

// Covers a screen destroyed without a prior exit. After a regular exit _engine is null and this
// second call returns at once.
LevelScreen::~LevelScreen() { exit(); }

// ---- scene ----

void LevelScreen::enter(Engine& engine) {
    // Also marks the screen as entered: exit does nothing while this is null.
    _engine = &engine;
    std::string problem;
    if (!ui_system().install(engine, problem))
        std::fprintf(stderr, "eldspire: the UI cannot start: %s\n", problem.c_str());
    game_clock().set_paused(false);
    game_clock().set_time_scale(1.0);
    _round = _world.add<Node>();
    _round->name = "round";
    _hud = std::make_unique<LevelHud>();
    _menus = std::make_unique<RoundMenus>(engine, *_hud, NAME);
    // The views exist before the round, whose set-up already reports monsters, towers and ruins.
    _views = std::make_unique<RoundViews>(_kit, *_round);
    _range = std::make_unique<RangeDisc>(_kit, *_round);
    _mechanics = std::make_unique<MechanicsView>(_kit, *_round);
    _spell_fx = std::make_unique<SpellEffectsView>(_kit, *_round);
    // The level's constructor already reports to this screen, while _level is assigned only once
    // it has returned. Until then the ground counts as height 0.
    _spell_fx->ground_height = [this](Vec2 p) { return _level ? _level->grid->ground_height(p) : 0.0f; };
    // Coins take a detour: the level calls coin_popup, the effects call this hook, and the HUD
    // keeps the world position and projects it anew on each update, so the number stays in place
    // when the camera moves.
    _effects.on_coin = [this](Vec3 at, int amount) { _hud->add_popup_anchor(at, amount); };
    Store::set_video_service(&_video);
    // Needs the HUD, menus and views made above, and must come before the map, citadel and drags
    // below, which are built from the finished level.
    _start_round();
    _hud->set_towers(_level->towers_available);
    _hud->set_spells(_level->spellbook->spells);
    _hud->set_traps(_level->traps_available);
    _hud->set_gold(_level->economy.display_gold());
    _connect_hud();

    // The map, and its landscape's sky, sun and life.
    _environment.glow_threshold = 1.0f;
    auto* sun = _world.add<DirectionalLight>();
    // Lower qualities take the coarser shapes sooner, so a crowded round stays within a phone's budget.
    static constexpr float DETAIL[3] = {0.25f, 0.3f, 0.5f};
    static constexpr int SHADOW_STEPS[3] = {2, 2, 2};
    if (engine.renderer) {
        // The clamp keeps an odd settings value inside the three-entry table: a quality of 5 reads
        // index 2 and gives 0.5, a negative one reads index 0 and gives 0.25.
        engine.renderer->set_detail(DETAIL[std::clamp(Settings::quality(), 0, 2)]);
        engine.renderer->set_shadow_steps(SHADOW_STEPS[std::clamp(Settings::quality(), 0, 2)]);
    }
    _map = std::make_unique<MapView>(_kit, *_round);
    _map->build(*_level->grid);
    // Ties the map view to this round's grid, which is why exit has to unfollow before it drops
    // the level.
    _map->follow(*_level->grid);
    _ambience = std::make_unique<Ambience>(_kit, *_round);
    _ambience->setup(Vec2(_level->map_data->size) * _level->map_data->cell_size, _level->map_data->theme);
    _ambience->light(_environment, *sun);
    _citadel = std::make_unique<CitadelView>(_kit, *_round, *_level->citadel, _level->map_data->citadel_pos);
    // The drag keeps plain references to the level, HUD, views, range disc and the rest, so they
    // must all exist by now and exit must destroy the drag before them.
    _drag = std::make_unique<BuildDrag>(*_level, *this, *_hud, *_map, _rig, *_views, *_range, _kit, *_round);
    _spell_drag = std::make_unique<SpellDrag>(*_level, *_hud, _rig, _kit, *_round);
    _trap_drag = std::make_unique<TrapDrag>(*_level, *this, *_hud, _rig, *_views, _kit, *_round);
    // The map's landscape names its music.
    music(_level->map_data->theme);

    const MapData& d = *_level->map_data;
    const Vec2 size = Vec2(d.size) * d.cell_size;
    // Upper limit for the shadowed area, from the longer side of the map: 40 by 20 units give 24.
    // _sync_camera shrinks the area below this when the camera comes closer.
    _shadow_extent_max = std::max(size.x, size.y) * 0.6f;
    _environment.shadow_extent = _shadow_extent_max;
    _rig.set_viewport(ui_system().root().size());
    // A fingertip's reach on this display, in UI pixels.
    const float ui_scale = std::max(ui_system().root().scale(), 1e-3f);
    // dp_to_px gives device pixels while picking works in UI pixels, hence the division. A reach
    // of 120 device pixels at a UI scale of 2 becomes 60. The scale's lower bound above prevents a
    // division by zero.
    RoundPicker::set_finger_px(Device::dp_to_px(RoundPicker::FINGER_DP) / ui_scale);
    _hud->tower_menu().set_button_height(Device::dp_to_px(RoundPicker::FINGER_DP) / ui_scale);
    set_start_view(_rig, d);
    // Fills the camera and the view frame from the start view, so they hold proper values before
    // the first update.
    _sync_camera();
    // Comes after the drags because it takes the build drag by reference and the other two as
    // plain pointers. It owns none of them, so exit destroys the input first.
    _input = std::make_unique<RoundInput>(*_level, *_hud, _rig, *_drag);
    _input->tapped = [this](Vec2 at) { _on_tap(at); };
    _input->held = [this](TowerLogic& tower, Vec2 at) { start_move(&tower, at); };
    _input->set_spell_drag(_spell_drag.get());
    _input->spell_released = [this](Vec2 at) { finish_spell_drag(at); };
    _input->set_trap_drag(_trap_drag.get());
    _input->held_trap = [this](TrapLogic& trap, Vec2 at) { start_trap_move(&trap, at); };
    // Build and trap drags share one release signal. Starting either cancels the other, so asking
    // the trap drag is enough to know whose release this is.
    _input->drag_released = [this](Vec2 at) {
        if (_trap_drag->active())
            finish_trap_drag(at);
        else
            finish_build_drag(at);
    };
    _hud->set_info(_idle_info());
}

// Tears the round down from its users to what they use: input, drags and selection go before the
// level, the views and the HUD. Keep this order when adding members, since many of them hold plain
// references or pointers to the others.
void LevelScreen::exit() {
    if (!_engine) return;
    // Taken first, while level and HUD still exist. A screen that never got as far as a round
    // leaves the previous outcome untouched.
    if (_level && _hud) {
        g_outcome = Outcome{};
        g_outcome.over = _level->is_over();
        g_outcome.won = _level->is_won();
        g_outcome.towers = static_cast<int>(_level->towers.size());
        for (const auto& t : _level->towers) g_outcome.highest_level = std::max(g_outcome.highest_level, t->level);
        g_outcome.waves_started = _level->waves->current;
        g_outcome.end_panel = _hud->is_end_shown();
        g_outcome.end_title = _hud->end_title();
        // The round as a replay file in the player's folder, for playing it again headless.
        g_outcome.replay = _level->replay().to_text();
        g_outcome.state_hash = _level->state_hash();
        engine::UserFiles::write(REPLAY_FILE, g_outcome.replay);
    }
    _input.reset();
    // The animator is shared by the whole program, so its running animations are dropped before
    // the objects of this round disappear.
    animator().clear();
    _trap_drag.reset();
    _drag.reset();
    _spell_drag.reset();
    if (_views) _views->clear();
    // These two point at objects the level owns and would dangle after its reset. They are cleared
    // by hand because deselect would also write to the HUD and the range disc.
    _selected = nullptr;
    _selected_trap = nullptr;
    _citadel_selected = false;
    _site.reset();
    // The grid goes with the round.
    if (_map) _map->unfollow();
    // From here on a null _level tells update and late video answers that the round is over and
    // done with.
    _level.reset();
    _ambience.reset();
    _mechanics.reset();
    _spell_fx.reset();
    _views.reset();
    _range.reset();
    _resume_offer.reset();
    _menus.reset();
    _hud.reset();
    ui_system().root().reset();
    // Clock and renderer belong to the engine and outlive the round, so pause, speed, detail and
    // shadow steps are set back for whatever screen comes next.
    game_clock().set_time_scale(1.0);
    game_clock().set_paused(false);
    if (_engine->renderer) {
        _engine->renderer->set_detail(1.0f);
        _engine->renderer->set_shadow_steps(1);
    }
    // The store was given the address of this screen's own _video member, which must not be used
    // once the screen is destroyed.
    Store::set_video_service(nullptr);
    _engine = nullptr;
}

// Wires HUD signals to this screen's actions. It runs before _input is created; that works because
// the handlers look _input up when a signal fires, not when they are connected.
void LevelScreen::_connect_hud() {
    _hud->build_drag_started.connect(
        [this](std::shared_ptr<const TowerData> d) { start_build_drag(std::move(d), _input->pointer()); });
    _hud->trap_drag_started.connect(
        [this](std::shared_ptr<const TrapData> d) { start_trap_drag(std::move(d), _input->pointer()); });
    // Counts as started only when the level accepts the wave. From then on the idle info line
    // stays empty instead of showing the opening hint.
    _hud->wave_button_pressed.connect([this] {
        if (_level->start_next_wave()) _waves_started = true;
    });
    _hud->grid_toggled.connect([this] { _map->set_grid_overlay_visible(!_map->is_grid_overlay_visible()); });
    _hud->speed_changed.connect([this](int s) { _level->set_speed(s); });
    _hud->upgrade_pressed.connect([this] { upgrade_selected(); });
    _hud->sell_pressed.connect([this] { sell_selected(); });
    _hud->repair_pressed.connect([this] { repair_selected(); });
    _hud->targeting_pressed.connect([this] { targeting_pressed(); });
    _hud->fusion_pressed.connect([this](int i) { fuse_selected(i); });
    _hud->spell_drag_started.connect(
        [this](std::shared_ptr<const SpellData> d) { start_spell_drag(std::move(d), _input->pointer()); });
    _hud->spell_tapped.connect([this](std::shared_ptr<const SpellData> d) { tap_spell(d); });
    // A retry starts the round fresh (the resume flag was used at set-up), which clears the save.
    _hud->retry_pressed.connect([this] { _reopen(); });
    // Without a world map the end panel offers retry only.
    _hud->end_panel().set_back_shown(_engine && _engine->screens->has_scene(WORLD_MAP));
    _hud->back_pressed.connect([this] { _leave(); });
    // Unlike plain going back, this ends the round in the level first and then leaves.
    _hud->give_up_pressed.connect([this] {
        _level->give_up();
        _leave();
    });
    _hud->end_panel().button_pressed.connect([this](const std::string& id) { _on_end_button(id); });
}

namespace {
// Set by the resume offer: the screen opened next restores the saved round.
bool g_resume_next = false;
}  // namespace

// Creates the round and settles what happens to a saved one: resume it, offer it, or clear it when
// it belongs to a different round. The HUD and menus must exist, as the level reports to the
// presenter while it is being built.
void LevelScreen::_start_round() {
    Lang::setup();
    // A copy, so that the resume and keep_save values worked out below do not stick to the shared
    // set-up and affect the next round.
    LevelSetup setup = next_setup();
    setup.resume = setup.resume || g_resume_next;
    // Used up at once; otherwise every later retry would restore the save as well.
    g_resume_next = false;
    const auto info = RoundSave::info();
    const bool session_resumes = setup.from_session && GameSession::active && GameSession::resume;
    // A save is kept aside only if there is one and nobody has asked to resume it, neither the
    // set-up nor the session. That is the case in which the player still has to be asked.
    setup.keep_save = !info.empty() && !setup.resume && !session_resumes;
    _level = std::make_unique<Level>(*this, setup);
    // Stands before the early return below, since the menus need the level whether or not there is
    // a save to offer.
    _menus->attach(*_level);
    if (!setup.keep_save) return;
    // Map, stage and endless mode decide whether the save fits. The difficulty is not compared but
    // named in the offer, so a save of the same stage at another difficulty is still offered.
    const bool same = info.at("map").as_int() == _level->map_index && info.at("stage").as_int() == _level->stage &&
                      info.at("endless").as_bool() == _level->endless;
    if (!same) {
        // Another stage's save goes, as at every fresh start.
        RoundSave::clear();
        return;
    }
    // The new round already exists behind the offer. Resuming sets the flag and reopens the
    // screen, so a second level is built from the save; starting fresh just clears the save and
    // lets the present round go on.
    _resume_offer = std::make_unique<ResumeOffer>();
    _resume_offer->resume_pressed.connect([this] {
        g_resume_next = true;
        _reopen();
    });
    _resume_offer->fresh_pressed.connect([] { RoundSave::clear(); });
    _resume_offer->show(static_cast<int>(info.at("wave").as_int()),
                        GameSession::difficulty_name(info.at("difficulty").as_text()));
}

// The clock is shared, so a pause set by a menu is lifted before the next screen takes over.
void LevelScreen::_leave() {
    game_clock().set_paused(false);
    if (_engine && _engine->screens->has_scene(WORLD_MAP))
        _engine->screens->open(WORLD_MAP);
    else
        _reopen();
}

// The ids are those the level handed to add_end_button; an unknown id does nothing. The two video
// buttons are disabled while waiting, and their answers look the panel up again, because the round
// may have been dropped in the meantime.
void LevelScreen::_on_end_button(const std::string& id) {
    EndPanel& panel = _hud->end_panel();
    if (id == "next_stage") {
        if (!_level->start_next_stage()) return;
        game_clock().set_paused(false);
        _reopen();
    } else if (id == "continue") {
        // One tap, one video: the button waits for its answer.
        panel.set_button(id, "📺 Video läuft …", false);
        Store::rewarded_video([this](bool earned) {
            if (!_level) return;
            // Clearing _ended lets update react to the next defeat as it did to this one. Without
            // it, a second end would neither reset the speed nor cancel a drag. If the video was
            // not earned or the level declines, the button becomes usable again.
            if (earned && _level->continue_after_defeat()) {
                _ended = false;
                return;
            }
            _hud->end_panel().set_button("continue", "📺 Weiterspielen (einmal)", true);
        });
    } else if (id == "double_runes") {
        panel.set_button(id, "📺 Video läuft …", false);
        Store::rewarded_video([this](bool earned) {
            if (!_level) return;
            EndPanel& end = _hud->end_panel();
            // Three results: doubled now shows the runes gained and stays disabled; not doubled
            // yet offers the video again; already doubled before leaves the button alone.
            if (earned && _level->double_runes())
                end.set_button("double_runes",
                               Translation::fill("✅ +%d Runen", {Translation::number(_level->last_reward().runes)}),
                               false);
            else if (!_level->runes_doubled())
                end.set_button("double_runes", "📺 Runen verdoppeln", true);
        });
    }
}

// Opens this screen's own scene anew, so the round is rebuilt through enter and _start_round
// rather than reset in place.
void LevelScreen::_reopen() {
    if (_engine) _engine->screens->open(NAME);
}

// Turns uneven frame times into whole steps of Level::STEP, so the round's course does not depend
// on the frame rate. Time left over stays in _acc for the next frame. At speed 2 and fast forward
// 1, half a second of real time adds one second of round time.
void LevelScreen::update(double real_dt) {
    if (!_level) return;
    _video.update(float(real_dt));
    // Checked again after the video service had its turn, because the code below uses _level
    // without further tests.
    if (!_level) return;
    _input->update(real_dt);
    // The round keeps speed and pause (its replay records them); the HUD's pause button sets it.
    _level->set_paused(_hud->is_paused());
    // Two separate holds: the round's own pause, set from the HUD above, and an open menu that
    // stops the steps without changing the level's pause state.
    const bool paused = _level->is_paused() || _menus->holds_round();
    const bool over = _level->is_over();
    const int speed = _level->speed;
    // Runs once per end, on the first frame that sees the round over. A drag or an open ring would
    // otherwise stay on screen over a finished round.
    if (over && !_ended) {
        _ended = true;
        _hud->reset_speed();
        cancel_build_drag();
        deselect();
    }
    game_clock().set_time_scale(over ? 1.0 : double(speed));
    float game_dt = 0.0f;
    if (!paused && !over) {
        const int ff = std::max(fast_forward(), 1);
        _acc += real_dt * double(speed * ff);
        // A slow frame never runs away: at most a few frames' worth of steps at once.
        const int max_steps = 4 * speed * ff;
        int steps = 0;
        // The tiny tolerance absorbs rounding from the repeated subtraction, so a step that is due
        // in full is not put off to the next frame.
        while (_acc >= double(Level::STEP) - 1e-9 && steps < max_steps) {
            _acc -= double(Level::STEP);
            _level->update(Level::STEP);
            ++steps;
        }
        // At the limit the backlog is thrown away, so the round slows down instead of chasing lost
        // time. At speed 3 with fast forward 1 the limit is 12 steps in a frame.
        if (steps == max_steps) _acc = 0.0;
        // The views get exactly the time the round has advanced, which may be 0 on a short frame.
        // When paused it stays 0, and once the round is over they run on real time so that the
        // last effects can finish.
        game_dt = float(steps) * Level::STEP;
    } else if (!paused) {
        game_dt = float(real_dt);
    }
    update_views(game_dt, float(real_dt));
}

// Camera first, since the views read _frame to face and scale themselves. Most views run on game
// time and stand still in a pause, while the drag ghosts and the menu timer run on real time and
// keep reacting.
void LevelScreen::update_views(float game_dt, float real_dt) {
    const auto t0 = std::chrono::steady_clock::now();
    _rig.set_viewport(ui_system().root().size());
    _sync_camera();
    _views->update(game_dt, _frame);
    _views->show_allies_and_zones(_level->allies, _level->zones, _level->grid.get(), game_dt, _frame);
    _drag->update_ghost(real_dt, _frame);
    _trap_drag->update_ghost(real_dt, _frame);
    _citadel->update(game_dt);
    _ambience->update(game_dt);
    _mechanics->update(_rig);
    _spell_fx->update(game_dt);
    _hud->update_spells(*_level->spellbook);
    const CitadelState& c = *_level->citadel;
    _hud->set_citadel_info(c.level(), c.power(), c.shield());
    _follow_selection();
    // An open ring is rebuilt about every 0.3 real seconds, which catches changes that no event
    // reports here. The select methods set the timer to 0.3 too, so a ring just opened is not
    // refreshed straight away.
    if (_selected || _citadel_selected || _site || _selected_trap) {
        _menu_timer -= real_dt;
        if (_menu_timer <= 0.0f) {
            _menu_timer = 0.3f;
            _refresh_menu();
        }
    }
    // Coin popups run on game time, like the other effects: paused with the round, faster at 2× and 3×.
    _hud->update(game_dt, [this](Vec3 w) { return _project(w); });
    _view_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void LevelScreen::_sync_camera() {
    _camera.fov_y = _rig.fov_y_deg();
    _camera.near_plane = CameraRig::NEAR_PLANE;
    _camera.far_plane = CameraRig::FAR_PLANE;
    _camera.look_at(_rig.eye(), _rig.target());
    _frame.camera_right = _rig.right();
    // Points from the target to the eye. The two must differ, as a zero vector cannot be
    // normalised.
    _frame.to_camera = glm::normalize(_rig.eye() - _rig.target());
    // The shadowed area follows what the camera sees: sharper shadows and fewer casters up close.
    _environment.shadow_extent = std::clamp(_rig.distance() * 1.3f, 14.0f, std::max(_shadow_extent_max, 14.0f));
    _frame.eye = _rig.eye();
    const float half_fov = glm::radians(_rig.fov_y_deg()) * 0.5f;
    // Pixels covered by one world unit at distance 1; divide by the distance for points further
    // away. A viewport 1000 high with a 90 degree field of view gives 500 / tan(45°) = 500.
    _frame.px_per_unit = _rig.viewport().y * 0.5f / std::tan(half_fov);
}

std::optional<Vec2> LevelScreen::_project(Vec3 world) const { return _rig.world_to_screen(world); }

std::string LevelScreen::_idle_info() const { return _waves_started ? std::string() : _rest_info(Level::DEFAULT_INFO); }

// Swaps the level's default rest line for the towers-only one and passes every other text through
// unchanged.
std::string LevelScreen::_rest_info(const std::string& text) const {
    // The round's rest line names traps; without a trap to drag it would promise what the bar lacks.
    if (text == Level::DEFAULT_INFO && _hud && !_hud->offers_traps()) return TOWERS_ONLY_INFO;
    return text;
}

// ---- picking ----

TowerLogic* LevelScreen::tower_at_screen(Vec2 ui_pos) const { return RoundPicker::tower_at(*_level, _rig, ui_pos); }

std::optional<LevelScreen::SiteRecord> LevelScreen::ruin_at_screen(Vec2 ui_pos) const {
    return RoundPicker::ruin_at(*_level, _rig, ui_pos);
}

std::optional<LevelScreen::SiteRecord> LevelScreen::obstacle_at_screen(Vec2 ui_pos) const {
    return RoundPicker::obstacle_at(*_level, _rig, ui_pos);
}

bool LevelScreen::citadel_at_screen(Vec2 ui_pos) const { return RoundPicker::citadel_at(*_level, _rig, ui_pos); }

// One tap picks one thing, in the order tower, trap, ruin, small obstacle, citadel; each later
// test runs only if the earlier ones found nothing. Tapping what is already selected, or empty
// ground, falls through to deselect, so a second tap closes the ring.
void LevelScreen::_on_tap(Vec2 ui_pos) {
    TowerLogic* t = tower_at_screen(ui_pos);
    TrapLogic* trap = t ? nullptr : trap_at_screen(ui_pos);
    std::optional<SiteRecord> site;
    if (!t && !trap) site = ruin_at_screen(ui_pos);
    if (!t && !trap && !site) site = obstacle_at_screen(ui_pos);
    // Picking returns a new record each time, so sameness is judged by the cell.
    const bool site_selected = site && _site && _site->cell == site->cell;
    if (!t && !trap && site && !site_selected)
        select_ruin(*site);
    else if (t && t != _selected)
        select_tower(t);
    else if (trap && trap != _selected_trap)
        select_trap(trap);
    else if (!t && !trap && !site_selected && !_citadel_selected && citadel_at_screen(ui_pos))
        select_citadel();
    else
        deselect();
}

// ---- building ----

void LevelScreen::start_build_drag(std::shared_ptr<const TowerData> data, Vec2 ui_pos) {
    if (!_level || _level->is_over() || !data) return;
    // BuildDrag expects its caller to have ended any other drag and the selection.
    cancel_build_drag();
    deselect();
    _input->forget_press();
    _drag->start_new(std::move(data), ui_pos);
}

void LevelScreen::update_build_drag(Vec2 ui_pos) {
    if (_drag) _drag->update(ui_pos);
}

bool LevelScreen::finish_build_drag(Vec2 ui_pos) { return _drag && _drag->finish(ui_pos, _idle_info()); }

void LevelScreen::start_move(TowerLogic* tower, Vec2 ui_pos) {
    if (!_level || _level->is_over() || !tower || !_views->tower_view(*tower)) return;
    cancel_build_drag();
    deselect();
    _drag->start_move(*tower, ui_pos);
}

// Ends whichever of the three drags is running, not just a tower's, and may be called when none
// is. For a spell drag the info line is put back here.
void LevelScreen::cancel_build_drag() {
    if (_drag) _drag->cancel();
    if (_trap_drag) _trap_drag->cancel();
    if (_spell_drag && _spell_drag->active()) {
        _spell_drag->cancel();
        _hud->set_info(_idle_info());
    }
}

bool LevelScreen::start_spell_drag(std::shared_ptr<const SpellData> spell, Vec2 ui_pos) {
    if (!_level || _level->is_over() || !spell) return false;
    cancel_build_drag();
    deselect();
    _input->forget_press();
    return _spell_drag->start(std::move(spell), ui_pos);
}

void LevelScreen::update_spell_drag(Vec2 ui_pos) {
    if (_spell_drag) _spell_drag->update(ui_pos);
}

bool LevelScreen::finish_spell_drag(Vec2 ui_pos) { return _spell_drag && _spell_drag->finish(ui_pos, _idle_info()); }

// Casts at once without a target point. It ends a running drag but, unlike start_spell_drag,
// leaves the selection and its ring open.
bool LevelScreen::tap_spell(const std::shared_ptr<const SpellData>& spell) {
    if (!_level || _level->is_over()) return false;
    cancel_build_drag();
    return _level->cast_spell(spell);
}

// ---- selection and tower actions ----

void LevelScreen::select_tower(TowerLogic* tower) {
    // Comes first because it closes the old ring and writes the idle text, which the lines below
    // then replace. Called later, it would undo the new selection.
    deselect();
    if (!tower) return;
    _selected = tower;
    _range->show(tower->pos, tower->attack_range(), RangeDisc::SELECTED);
    _hud->set_info("");
    const auto offers = _fusion_offers(*tower);
    _hud->tower_menu().open(RingBuilder::tower(*tower, _level->economy.display_gold(), offers));
    // Has to follow open, since it does nothing while the ring is closed; it gives the new ring
    // its place on this same frame.
    _follow_selection();
    _menu_timer = 0.3f;
}

// Turns the level's fusion options into ring entries, one for one and in the same order. The index
// that comes back in fuse_selected relies on this, so an option that is not possible is passed on
// with its reason instead of being left out.
std::vector<FusionOffer> LevelScreen::_fusion_offers(const TowerLogic& tower) const {
    std::vector<FusionOffer> offers;
    if (!_level) return offers;
    const auto from = _project(Vec3(tower.pos.x, 0.8f, tower.pos.y));
    for (const FusionOption& f : _level->fusion_options(tower)) {
        FusionOffer o;
        o.partner = f.partner;
        if (f.result) {
            o.result_icon = f.result->icon;
            o.result_name = f.result->display_name;
        }
        o.label = f.label;
        o.cost = std::max(f.cost, 0);
        o.ok = f.ok;
        o.reason = f.reason;
        const auto to = f.partner ? _project(Vec3(f.partner->pos.x, 0.8f, f.partner->pos.y)) : std::nullopt;
        // An arrow needs both towers to have a screen position; otherwise the offer appears
        // without one.
        if (from && to) o.arrow = RingBuilder::arrow(*from, *to);
        offers.push_back(std::move(o));
    }
    return offers;
}

void LevelScreen::fuse_selected(int index) {
    TowerLogic* t = _selected;
    if (!t || !_level) return;
    // Asked for again rather than remembered, as the options may have changed since the ring was
    // drawn. The index is therefore checked against the new list.
    const auto options = _level->fusion_options(*t);
    if (index < 0 || index >= static_cast<int>(options.size()) || !options[static_cast<size_t>(index)].partner) return;
    std::string reason;
    TowerLogic* made = _level->fuse_towers(*t, *options[static_cast<size_t>(index)].partner, &reason);
    if (!made) {
        if (!reason.empty()) _hud->show_refusal(reason, _input->pointer());
        return;
    }
    if (TowerView* view = _views->tower_view(*made)) view->play_upgrade();
    sparkle(Vec3(made->pos.x, 0.3f, made->pos.y));
    vibrate(40);
    // Selects the tower the fusion returned; the old pointer t is not used any more, since the
    // level may have removed that tower.
    select_tower(made);
}

// World point the ring hangs on: ground height plus a lift that depends on the kind of thing. On
// ground at 1.5 the citadel's ring sits at 3.5 and a tower's at 2.3.
std::optional<Vec3> LevelScreen::_selection_anchor() const {
    if (!_level) return std::nullopt;
    const auto lifted = [this](Vec2 p, float up) { return Vec3(p.x, _level->grid->ground_height(p) + up, p.y); };
    if (_selected) return lifted(_selected->pos, 0.8f);
    if (_citadel_selected) return lifted(_level->map_data->citadel_pos, 2.0f);
    if (_site) return lifted(_level->grid->cell_center(_site->cell), 0.3f);
    if (_selected_trap) return lifted(_selected_trap->pos, 0.3f);
    return std::nullopt;
}

void LevelScreen::_follow_selection() {
    if (!_hud || !_hud->tower_menu().is_open()) return;
    const auto anchor = _selection_anchor();
    if (!anchor) return;
    // The ring leaves the spell bar free to tap.
    _hud->tower_menu().set_keep_out(_hud->spell_bar_area());
    // Behind the camera the point has no screen place; the menu stays where it was.
    if (const auto at = _project(*anchor)) _hud->tower_menu().set_center(*at);
}

void LevelScreen::select_citadel() {
    deselect();
    if (!_level) return;
    _citadel_selected = true;
    const Vec2 at = _level->map_data->citadel_pos;
    // The disc starts at the citadel's centre, so the radius is added to the attack range: a range
    // of 6 and a radius of 2 draw a disc of 8.
    _range->show(at, _level->citadel->attack_range() + _level->map_data->citadel_radius, RangeDisc::CITADEL);
    _hud->set_info("");
    _hud->tower_menu().open(RingBuilder::citadel(*_level->citadel, _level->economy.display_gold()));
    _follow_selection();
    _menu_timer = 0.3f;
}

RingModel LevelScreen::_site_model(const SiteRecord& record) const {
    const int gold = _level->economy.display_gold();
    if (record.is_obstacle()) return RingBuilder::site(record.cost, gold, OBSTACLE_CAPTION, OBSTACLE_TEXT);
    return RingBuilder::site(record.cost, gold, RUIN_CAPTION, RUIN_TEXT);
}

// Serves small obstacles as well as ruins; _site_model picks the texts by the record's kind. Do
// not pass *_site itself, because deselect empties it before the record is read.
void LevelScreen::select_ruin(const SiteRecord& record) {
    deselect();
    if (!_level) return;
    _site = record;
    _hud->set_info("");
    _hud->tower_menu().open(_site_model(record));
    _follow_selection();
    _menu_timer = 0.3f;
}

void LevelScreen::deselect() {
    // With nothing selected the info line is left alone, so callers may deselect at any time
    // without wiping a text shown there.
    if (!_selected && !_citadel_selected && !_site && !_selected_trap) return;
    _selected = nullptr;
    _selected_trap = nullptr;
    _citadel_selected = false;
    _site.reset();
    if (_range) _range->hide();
    if (_hud) {
        _hud->tower_menu().close();
        _hud->set_info(_idle_info());
    }
}

void LevelScreen::_refresh_menu() {
    if (!_hud || !_level || !_hud->tower_menu().is_open()) return;
    TowerMenu& menu = _hud->tower_menu();
    const int gold = _level->economy.display_gold();
    if (_selected)
        menu.refresh(RingBuilder::tower(*_selected, gold, _fusion_offers(*_selected)));
    else if (_citadel_selected)
        menu.refresh(RingBuilder::citadel(*_level->citadel, gold));
    else if (_site)
        menu.refresh(_site_model(*_site));
    else if (_selected_trap)
        menu.refresh(RingBuilder::trap(*_selected_trap, gold));
}

bool LevelScreen::upgrade_citadel() {
    if (!_level || _level->citadel->is_max_level()) return false;
    if (!_level->upgrade_citadel()) {
        if (!_level->is_over()) _hud->show_refusal(NO_GOLD, _input->pointer());
        return false;
    }
    if (_citadel) _citadel->play_upgrade();
    // Selecting again redraws the range disc and the ring with the values of the new level.
    select_citadel();
    return true;
}

bool LevelScreen::clear_ruin(const SiteRecord& record) {
    if (!_level) return false;
    const bool done = record.is_obstacle() ? _level->clear_obstacle(record.cell) : _level->clear_ruin(record.cell);
    if (!done) {
        // Still standing: a refusal can only be the gold.
        const bool standing = record.is_obstacle() ? _level->grid->small_obstacle_at(record.cell).found()
                                                   : _level->ruin_at(record.cell) != nullptr;
        if (standing && !_level->is_over()) _hud->show_refusal(NO_GOLD, _input->pointer());
        return false;
    }
    deselect();
    return true;
}

// The ring's main button for whatever is selected: it clears a site, or upgrades the citadel, a
// trap or a tower. A tower at its top level is left alone without a message.
void LevelScreen::upgrade_selected() {
    if (_site) {
        // Copied because clearing the site leads to deselect, which resets _site while the record
        // is still in use.
        const SiteRecord record = *_site;
        clear_ruin(record);
        return;
    }
    if (_citadel_selected) {
        upgrade_citadel();
        return;
    }
    if (_selected_trap) {
        _upgrade_trap();
        return;
    }
    TowerLogic* t = _selected;
    if (!t || t->is_max_level()) return;
    if (!_level->upgrade_tower(*t)) {
        _hud->show_refusal(NO_GOLD, _input->pointer());
        return;
    }
    if (TowerView* view = _views->tower_view(*t)) {
        view->play_upgrade();
        sparkle(Vec3(t->pos.x, 0.3f, t->pos.y));
    }
    vibrate(30);
    select_tower(t);
}

void LevelScreen::sell_selected() {
    if (_selected_trap) {
        _sell_trap();
        return;
    }
    TowerLogic* t = _selected;
    if (!t) return;
    // Selection and ring go before the sale, as the level removes the tower in sell_tower and
    // nothing may point at it afterwards.
    deselect();
    _level->sell_tower(*t);
}

void LevelScreen::repair_selected() {
    if (_selected_trap) {
        _repair_trap();
        return;
    }
    TowerLogic* t = _selected;
    if (!t || t->is_repairing() || !t->is_damaged()) return;
    // Damaged and idle: a refusal can only be the gold.
    if (!_level->repair_tower(*t)) {
        _hud->show_refusal(NO_GOLD, _input->pointer());
        return;
    }
    _refresh_menu();
}

void LevelScreen::targeting_pressed() {
    if (!_selected || !_level->cycle_targeting(*_selected)) return;
    _refresh_menu();
}

// ---- presenter: views ----

void LevelScreen::monster_added(const EnemyLogic& monster) { _views->add_monster(monster); }

void LevelScreen::monster_died(const EnemyLogic& monster) { _views->monster_died(monster); }

void LevelScreen::monster_flashed(const EnemyLogic& monster) { _views->flash_monster(monster); }

void LevelScreen::tower_added(const TowerLogic& tower) {
    _views->add_tower(tower, _level ? _level->grid->ground_height(tower.pos) : 0.0f);
    vibrate(25);
}

void LevelScreen::tower_recoiled(const TowerLogic& tower, const EnemyLogic* target) {
    _views->recoil_tower(tower, target);
}

// Last chance to let go of the tower. The drag is cancelled before the view is removed because a
// moved tower is dragged by its own view.
void LevelScreen::tower_removed(const TowerLogic& tower) {
    if (_selected == &tower) deselect();
    if (moving() == &tower) cancel_build_drag();
    _views->remove_tower(tower);
}

// Uses the visible model's muzzle where a view exists, and the presenter's general position for a
// tower without one.
Vec3 LevelScreen::muzzle_position(const TowerLogic& tower) const {
    if (const TowerView* view = _views ? _views->tower_view(tower) : nullptr) return view->muzzle_position();
    return LevelPresenter::muzzle_position(tower);
}

Vec3 LevelScreen::crystal_position(Vec2 citadel_centre) const {
    return _citadel ? _citadel->crystal_position() : LevelPresenter::crystal_position(citadel_centre);
}

void LevelScreen::projectile_added(const Projectile& shot) {
    // The picture of a shot starts at the tower's visible muzzle, not at the logic's position; a
    // shot without a tower starts where the logic has it.
    _views->add_projectile(shot, shot.tower ? muzzle_position(*shot.tower) : shot.position());
}

void LevelScreen::projectile_removed(const Projectile& shot) { _views->remove_projectile(shot); }

void LevelScreen::ruin_added(Cell cell, Color main_color) {
    _views->add_ruin(cell, _level->grid->cell_center(cell), main_color);
}

void LevelScreen::ruin_removed(Cell cell) {
    // The kind is tested too, so a selected small obstacle is not deselected by news about a ruin.
    if (_site && !_site->is_obstacle() && _site->cell == cell) deselect();
    _views->remove_ruin(cell);
}

void LevelScreen::obstacle_removed(const std::string& kind, int index) {
    if (_map) _map->hide_obstacle(kind, index);
}

void LevelScreen::citadel_flashed() {
    if (_citadel) _citadel->flash_crystal();
}

void LevelScreen::spell_ring(Vec3 at, float radius, std::optional<Color> color) {
    if (_spell_fx) _spell_fx->ring(at, radius, color.value_or(Color(1.0f)));
}
void LevelScreen::meteor_falling(Vec3 from, Vec3 to, float seconds) {
    if (_spell_fx) _spell_fx->meteor_falling(from, to, seconds);
}
void LevelScreen::crater_added(int id, Vec3 at, float radius) {
    if (_spell_fx) _spell_fx->crater_added(id, at, radius);
}
void LevelScreen::crater_removed(int id) {
    if (_spell_fx) _spell_fx->crater_removed(id);
}
void LevelScreen::guardian_added(const StoneGuardian& guardian, Vec2 facing) {
    if (_spell_fx) _spell_fx->guardian_added(guardian, facing);
}
void LevelScreen::guardian_removed(const StoneGuardian& guardian) {
    if (_spell_fx) _spell_fx->guardian_removed(guardian);
}

void LevelScreen::citadel_shattered() {
    if (_citadel) _citadel->shatter(_effects);
}

// ---- presenter: effects, sound ----

void LevelScreen::bolt(Vec3 from, Vec3 to, std::optional<Color> color, float width) {
    _effects.bolt(*_round, from, to, color, width);
}
void LevelScreen::explosion(Vec3 at, float radius, std::optional<Color> color) {
    _effects.explosion(*_round, at, radius, color);
}
void LevelScreen::sparkle(Vec3 at) { _effects.sparkle(*_round, at); }
void LevelScreen::rain(Vec3 centre, float radius, std::optional<Color> color) {
    _effects.rain(*_round, centre, radius, color);
}
void LevelScreen::coin_popup(Vec3 at, int amount) { _effects.coin_popup(at, amount); }

void LevelScreen::sound(std::string_view name, float db, float pitch, std::string_view fallback) {
    (void)pitch;
    (void)fallback;
    Sfx::fx(name, db);
}

void LevelScreen::tower_sound(const TowerLogic& tower, std::string_view what) { Sfx::tower(*tower.data, what); }

void LevelScreen::music(std::string_view name) {
    if (name.empty())
        Sfx::stop_music();
    else
        Sfx::music(name);
}

// Only while the player has vibration on; the device layer decides whether a motor exists.
void LevelScreen::vibrate(int milliseconds) { Settings::vibrate(milliseconds); }

void LevelScreen::banner(const std::string& text, float seconds) {
    if (_hud) _hud->show_banner(text, seconds);
}

// ---- presenter: HUD ----

void LevelScreen::set_gold(int gold) {
    if (!_hud) return;
    _hud->set_gold(gold);
    // The ring's entries depend on the gold, so they change together with the counter instead of
    // waiting for the menu timer.
    _refresh_menu();
}
void LevelScreen::set_citadel_hp(float hp, float max_hp) {
    if (_hud) _hud->set_citadel_hp(hp, max_hp);
}
void LevelScreen::citadel_alarm() {
    if (_hud) _hud->flash_alarm();
}
void LevelScreen::set_citadel_info(int level, float power, float shield) {
    if (_hud) _hud->set_citadel_info(level, power, shield);
}
void LevelScreen::set_wave(const std::string& level_tag, int current, int total) {
    if (_hud) _hud->set_wave(level_tag, current, total);
    // Catches waves that did not come from the HUD button, so the opening hint stays away in those
    // rounds too.
    if (current > 0) _waves_started = true;
}

void LevelScreen::set_preview(std::span<const WaveSummaryEntry> next_wave,
                              std::span<const std::shared_ptr<EnemyData>> new_monsters) {
    if (!_hud) return;
    std::string text;
    for (const WaveSummaryEntry& e : next_wave) {
        if (!e.enemy) continue;
        // Compares pointers, so a monster counts as new only if both lists share the same
        // EnemyData object.
        const bool fresh = std::find(new_monsters.begin(), new_monsters.end(), e.enemy) != new_monsters.end();
        if (!text.empty()) text += "   ";
        // The count and the mark for a monster never met before make one template.
        text += fresh ? Translation::fill("%s×%d\u2002✨NEU", {e.enemy->icon, std::to_string(e.count)})
                      : e.enemy->icon + "×" + std::to_string(e.count);
    }
    _hud->set_preview_text(text);
}

void LevelScreen::set_wave_button(const std::string& text) {
    if (_hud) _hud->set_wave_button(text);
}
void LevelScreen::show_boss(const std::string& name, float hp_fraction) {
    if (_hud) _hud->show_boss(name, hp_fraction);
}
void LevelScreen::hide_boss() {
    if (_hud) _hud->hide_boss();
}
void LevelScreen::set_info(const std::string& text) {
    // During a drag the info line tells what a release would do, so texts from the level are
    // dropped until it ends.
    if (_hud && !is_dragging()) _hud->set_info(_rest_info(text));
}
void LevelScreen::show_victory(int stars, bool flawless, float hp, float max_hp) {
    if (_hud) _hud->show_victory(stars, flawless, hp, max_hp);
}
void LevelScreen::show_defeat(int waves_done, int total, const std::string& tip) {
    if (_hud) _hud->show_defeat(waves_done, total, tip);
}
void LevelScreen::show_rewards(int runes, int gems, const std::vector<std::string>& lines) {
    if (_hud) _hud->show_rewards(runes, gems, lines);
}

// Story scenes arrive with the dialog screens; until then the round plays on without them.
void LevelScreen::show_tower_summary(const std::vector<std::string>& lines) {
    if (_hud) _hud->end_panel().show_tower_summary(lines);
}

void LevelScreen::show_endless_end(int waves, int record) {
    if (_hud) _hud->end_panel().show_endless_end(waves, record);
}
// The id returned by a press on this button arrives in _on_end_button, so a new id needs a branch
// there.
void LevelScreen::add_end_button(const std::string& id, const std::string& text) {
    if (_hud) _hud->end_panel().add_button(id, text);
}
void LevelScreen::hide_end() {
    if (_hud) _hud->hide_end();
}
void LevelScreen::citadel_restored() {
    if (_citadel) _citadel->restore();
}

void LevelScreen::offer_story(const std::string& id) { _menus->offer_story(id); }

}  // namespace eld
