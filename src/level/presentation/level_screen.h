#pragma once
// Index: LevelScreen — scene hooks, the player's hand (build drags, taps, selection and tower actions),
// LevelPresenter (views, effects, sound, HUD), camera, frame. The pieces it is made of: RoundViews (the
// views' bookkeeping), RoundInput (routing, taps, long presses), RoundPicker (what is under the
// finger), BuildDrag (the drag ghost), RangeDisc, and the HUD with its ring menu.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/scene.h"
#include "src/citadel/presentation/citadel_view.h"
#include "src/effects/presentation/effects.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/input/camera_rig.h"
#include "src/level/level.h"
#include "src/level/level_presenter.h"
#include "src/level/presentation/build_drag.h"
#include "src/level/presentation/mechanics_view.h"
#include "src/level/presentation/range_disc.h"
#include "src/level/presentation/round_input.h"
#include "src/level/presentation/round_picker.h"
#include "src/level/presentation/round_views.h"
#include "src/level/presentation/spell_drag.h"
#include "src/level/presentation/trap_drag.h"
#include "src/map/presentation/ambience.h"
#include "src/map/presentation/map_view.h"
#include "src/shop/desktop_video_stand_in.h"
#include "src/spells/presentation/spell_effects_view.h"
#include "src/ui/level_hud.h"
#include "src/ui/resume_offer.h"
#include "src/ui/ring_builder.h"
#include "src/ui/ring_model.h"
#include "src/ui/round_menus.h"
#include "src/ui/tower_menu.h"

namespace eld::engine {
class ScreenSwitcher;
struct InputEvent;
}  // namespace eld::engine

namespace eld {

// The round screen: runs a Level, shows it through real views, steers the camera, and turns the
// player's touches into building, selecting and the tower actions. It is the Level's presenter.
class LevelScreen : public engine::Scene, public LevelPresenter {
public:
    static constexpr const char* NAME = "scenes/level/level";
    static constexpr float DRAG_FINGER_OFFSET = BuildDrag::FINGER_OFFSET;
    static constexpr const char* OBSTACLE_CAPTION = "🪓 Entfernen";
    static constexpr const char* OBSTACLE_TEXT = "Kleines Hindernis – entfernen, dann kann hier gebaut werden";
    static constexpr const char* RUIN_CAPTION = RingBuilder::RUIN_ACTION;
    static constexpr const char* RUIN_TEXT = RingBuilder::RUIN_TITLE;

    using SiteRecord = eld::SiteRecord;

    // The round the next opened screen plays (tests pick a short stage; retry keeps it).
    static LevelSetup& next_setup();
    // The round's start view of a map: the whole map, seen from the south (also what a double tap returns to).
    static void set_start_view(CameraRig& rig, const MapData& map);
    // Game time runs this many times faster than the chosen speed (unattended test runs only).
    static int& fast_forward();
    // How the last closed round screen ended, for unattended runs.
    struct Outcome {
        bool over = false;
        bool won = false;
        int towers = 0;
        int highest_level = 0;
        int waves_started = 0;
        bool end_panel = false;
        std::string end_title;
        // The round's replay and its state hash when the screen closed.
        std::string replay;
        uint64_t state_hash = 0;
    };
    // The last round's replay, in the player's folder.
    static constexpr const char* REPLAY_FILE = "last_round.replay";
    static const Outcome& last_outcome();

    LevelScreen() : _effects(_kit) {}
    ~LevelScreen() override;

    // --- scene
    void enter(engine::Engine& engine) override;
    void update(double real_dt) override;
    void exit() override;

    // --- what the player does (also called by tests)
    void start_build_drag(std::shared_ptr<const TowerData> data, Vec2 ui_pos);
    void update_build_drag(Vec2 ui_pos);
    // True when a tower was built.
    bool finish_build_drag(Vec2 ui_pos);
    void cancel_build_drag();
    // Picks a placed tower up to move it (free of charge); it follows the drag like a new one.
    void start_move(TowerLogic* tower, Vec2 ui_pos);
    TowerLogic* moving() const { return _level ? _level->moving_tower() : nullptr; }
    bool is_dragging() const { return (_drag && _drag->active()) || (_trap_drag && _trap_drag->active()); }

    // --- traps (level_screen_traps.cpp)
    void start_trap_drag(std::shared_ptr<const TrapData> data, Vec2 ui_pos);
    void update_trap_drag(Vec2 ui_pos);
    // True when a trap was laid.
    bool finish_trap_drag(Vec2 ui_pos);
    // Picks a laid trap up to move it (free of charge).
    void start_trap_move(TrapLogic* trap, Vec2 ui_pos);
    TrapLogic* trap_at_screen(Vec2 ui_pos) const;
    // Opens the ring menu on the trap: upgrade, repair, sale.
    void select_trap(TrapLogic* trap);
    TrapLogic* selected_trap() const { return _selected_trap; }
    const TrapDrag* trap_drag() const { return _trap_drag.get(); }
    int trap_views() const { return _views ? _views->traps() : 0; }
    RoundViews* views() const { return _views.get(); }

    void select_tower(TowerLogic* tower);
    void deselect();
    void upgrade_selected();
    void sell_selected();
    void repair_selected();
    void targeting_pressed();
    // Fuses the selected tower with the partner of the ring's fusion button `index`.
    void fuse_selected(int index);
    // A spell dragged from the spell bar (refused, with its reason, when it cannot be cast now), and
    // one cast by a tap.
    bool start_spell_drag(std::shared_ptr<const SpellData> spell, Vec2 ui_pos);
    void update_spell_drag(Vec2 ui_pos);
    // True when the spell was cast.
    bool finish_spell_drag(Vec2 ui_pos);
    bool tap_spell(const std::shared_ptr<const SpellData>& spell);
    const SpellDrag* spell_drag() const { return _spell_drag.get(); }
    SpellEffectsView* spell_effects() const { return _spell_fx.get(); }
    TowerLogic* tower_at_screen(Vec2 ui_pos) const;
    // The first ruin of the round's list near the finger, or none.
    std::optional<SiteRecord> ruin_at_screen(Vec2 ui_pos) const;
    // The small obstacle on the ground cell under the finger, or none.
    std::optional<SiteRecord> obstacle_at_screen(Vec2 ui_pos) const;
    bool citadel_at_screen(Vec2 ui_pos) const;
    void select_citadel();
    void select_ruin(const SiteRecord& record);
    // Pays for and clears the ruin or obstacle, then deselects; false when the round refused it.
    bool clear_ruin(const SiteRecord& record);
    // Pays for the citadel's next level, plays it and selects the citadel anew; false when refused.
    bool upgrade_citadel();
    bool is_citadel_selected() const { return _citadel_selected; }
    const std::optional<SiteRecord>& selected_site() const { return _site; }

    Level* level() const { return _level.get(); }
    LevelHud* hud() const { return _hud.get(); }
    MapView* map_view() const { return _map.get(); }
    Ambience* ambience() const { return _ambience.get(); }
    MechanicsView* mechanics_view() const { return _mechanics.get(); }
    const BuildDrag* build_drag() const { return _drag.get(); }
    CameraRig& rig() { return _rig; }
    TowerLogic* selected() const { return _selected; }
    int enemy_views() const { return _views ? _views->enemies() : 0; }
    int tower_views() const { return _views ? _views->towers() : 0; }
    int projectile_views() const { return _views ? _views->projectiles() : 0; }
    int ruin_figures() const { return _views ? _views->ruins() : 0; }
    const RoundViews& round_views() const { return *_views; }
    // Views and HUD work of the last frame, in milliseconds (the round's own steps left out).
    double last_view_ms() const { return _view_ms; }
    // Moves every view one frame without stepping the round (benchmark).
    void update_views(float game_dt, float real_dt);

    // --- LevelPresenter
    void monster_added(const EnemyLogic& monster) override;
    void monster_died(const EnemyLogic& monster) override;
    void monster_flashed(const EnemyLogic& monster) override;
    void tower_added(const TowerLogic& tower) override;
    void tower_recoiled(const TowerLogic& tower, const EnemyLogic* target) override;
    void tower_removed(const TowerLogic& tower) override;
    Vec3 muzzle_position(const TowerLogic& tower) const override;
    Vec3 crystal_position(Vec2 citadel_centre) const override;
    void projectile_added(const Projectile& shot) override;
    void projectile_removed(const Projectile& shot) override;
    void ruin_added(Cell cell, Color main_color) override;
    void ruin_removed(Cell cell) override;
    void obstacle_removed(const std::string& kind, int index) override;
    void trap_added(const TrapLogic& trap) override;
    void trap_removed(const TrapLogic& trap) override;
    void trap_refreshed(const TrapLogic& trap) override;
    void trap_triggered(const TrapLogic& trap, std::string_view fx) override;
    void trap_upgraded(const TrapLogic& trap) override;
    void citadel_flashed() override;
    void citadel_shattered() override;
    void bolt(Vec3 from, Vec3 to, std::optional<Color> color, float width) override;
    void explosion(Vec3 at, float radius, std::optional<Color> color) override;
    void sparkle(Vec3 at) override;
    void rain(Vec3 centre, float radius, std::optional<Color> color) override;
    void coin_popup(Vec3 at, int amount) override;
    void sound(std::string_view name, float db, float pitch = 1.0f, std::string_view fallback = {}) override;
    void tower_sound(const TowerLogic& tower, std::string_view what) override;
    void music(std::string_view name) override;
    void vibrate(int milliseconds) override;
    void banner(const std::string& text, float seconds) override;
    void fog_bank_added(int index, Vec3 centre, float radius) override {
        _mechanics->fog_bank_added(index, centre, radius);
    }
    void fog_bank_moved(int index, Vec3 centre) override { _mechanics->fog_bank_moved(index, centre); }
    void storm_tint(float opacity) override { _mechanics->storm_tint(opacity); }
    void lava_warning_added(int id, Vec3 spot, float radius) override {
        _mechanics->lava_warning_added(id, spot, radius);
    }
    void lava_warning_glowed(int id, float glow) override { _mechanics->lava_warning_glowed(id, glow); }
    void lava_warning_removed(int id) override { _mechanics->lava_warning_removed(id); }
    void set_gold(int gold) override;
    void set_citadel_hp(float hp, float max_hp) override;
    void citadel_alarm() override;
    void set_citadel_info(int level, float power, float shield) override;
    void set_wave(const std::string& level_tag, int current, int total) override;
    void set_preview(std::span<const WaveSummaryEntry> next_wave,
                     std::span<const std::shared_ptr<EnemyData>> new_monsters) override;
    void set_wave_button(const std::string& text) override;
    void show_boss(const std::string& name, float hp_fraction) override;
    void hide_boss() override;
    void set_info(const std::string& text) override;
    void show_victory(int stars, bool flawless, float hp, float max_hp) override;
    void show_defeat(int waves_done, int total, const std::string& tip) override;
    void show_rewards(int runes, int gems, const std::vector<std::string>& lines) override;
    void show_endless_end(int waves, int record) override;
    void add_end_button(const std::string& id, const std::string& text) override;
    void hide_end() override;
    void citadel_restored() override;
    void offer_story(const std::string& id) override;
    void spell_ring(Vec3 at, float radius, std::optional<Color> color) override;
    void meteor_falling(Vec3 from, Vec3 to, float seconds) override;
    void crater_added(int id, Vec3 at, float radius) override;
    void crater_removed(int id) override;
    void guardian_added(const StoneGuardian& guardian, Vec2 facing) override;
    void guardian_removed(const StoneGuardian& guardian) override;
    void show_tower_summary(const std::vector<std::string>& lines) override;

private:
    ShapeKit _kit;
    Effects _effects;
    engine::Engine* _engine = nullptr;
    std::unique_ptr<LevelHud> _hud;
    // Story, settings, leaving and the next stage, above the round.
    std::unique_ptr<RoundMenus> _menus;
    std::unique_ptr<Level> _level;
    std::unique_ptr<MapView> _map;
    std::unique_ptr<Ambience> _ambience;
    std::unique_ptr<MechanicsView> _mechanics;
    std::unique_ptr<CitadelView> _citadel;
    CameraRig _rig;
    engine::Node* _round = nullptr;
    std::unique_ptr<RoundViews> _views;
    std::unique_ptr<RangeDisc> _range;
    std::unique_ptr<BuildDrag> _drag;
    std::unique_ptr<TrapDrag> _trap_drag;
    std::unique_ptr<RoundInput> _input;
    std::unique_ptr<SpellDrag> _spell_drag;
    std::unique_ptr<SpellEffectsView> _spell_fx;
    ViewFrame _frame;
    double _acc = 0.0;
    double _view_ms = 0.0;
    // The shadowed area that covers the whole map, at the farthest zoom.
    float _shadow_extent_max = 25.0f;
    float _menu_timer = 0.0f;
    bool _waves_started = false;
    bool _ended = false;
    // Rewarded videos on the desktop; the phone's advert service takes its place there.
    DesktopVideoStandIn _video;
    // Shown at the start when a save of this stage exists.
    std::unique_ptr<ResumeOffer> _resume_offer;

    TowerLogic* _selected = nullptr;
    // The other selections; at most one of tower, citadel and site is set.
    bool _citadel_selected = false;
    std::optional<SiteRecord> _site;
    TrapLogic* _selected_trap = nullptr;
    // What the plain panel's one button does for the selected trap.
    // The ring menu's three trap actions; each refreshes the panel or, after a sale, closes it.
    void _upgrade_trap();
    void _repair_trap();
    void _sell_trap();

    void _connect_hud();
    void _on_tap(Vec2 ui_pos);
    std::optional<Vec2> _project(Vec3 world) const;
    void _sync_camera();
    std::string _idle_info() const;
    // The rest line as the HUD shows it: the round's text, narrowed to what the build bar offers.
    std::string _rest_info(const std::string& text) const;
    void _reopen();
    // Lifts the pause and goes to the world map (the round screen anew when there is none).
    void _leave();
    void _on_end_button(const std::string& id);
    // Builds the round; a save of this stage is kept and offered rather than cleared.
    void _start_round();
    // Brings the open ring menu up to date with the gold and the selection's state.
    void _refresh_menu();
    // The fusions the selected tower could make now, as the ring offers them (arrows set here).
    std::vector<FusionOffer> _fusion_offers(const TowerLogic& tower) const;
    // The world point the ring menu stands around: above the tower, the citadel's crystal, the ruin.
    std::optional<Vec3> _selection_anchor() const;
    // Moves the open ring menu to where the selection is on the screen now.
    void _follow_selection();
    RingModel _site_model(const SiteRecord& record) const;
};

// Puts the round screen into the switcher under NAME.
void register_level_screen(engine::ScreenSwitcher& screens);

}  // namespace eld
