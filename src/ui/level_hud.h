#pragma once
// Index: LevelHud — notifications, the operations the round screen calls, the layout parts (citadel
// column, speed and pause, wave display, bottom bar), and the parts it owns and forwards to (ring
// menu, pause and end panels, coin popups).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/math.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/signal.h"
#include "src/ui/hud_style.h"
#include "src/ui/pause_panel.h"

namespace eld {

class CoinPopups;
class EndPanel;
class SpellBook;
class SpellButton;
class SpellData;
class TowerData;
class TowerLogic;
class TowerMenu;
class TrapData;

// The touch overlay of a round: citadel, gold, waves and boss bar, a hint line, banners and the
// alarm frame, speed and pause, the build bar with the wave button, the ring menu around the
// selection, and the pause and end panels. It holds no game state: the round screen pushes
// every change in and listens to its notifications. All sizes are UI pixels.
class LevelHud {
public:
    static constexpr Color TEXT_COLOR = HudStyle::TEXT_COLOR;
    static constexpr Color OUTLINE = HudStyle::OUTLINE;
    static constexpr float BAR_HEIGHT = 110.0f;
    static constexpr float INFO_HEIGHT = 40.0f;
    // A refused action's reason, shown this far above the finger.
    static constexpr Vec2 REFUSAL_SIZE{900.0f, 48.0f};
    static constexpr float REFUSAL_LIFT = 60.0f;
    static constexpr const char* GIVE_UP = PausePanel::GIVE_UP;
    // Outline of every HUD label except the banner.
    static constexpr float LABEL_OUTLINE = HudStyle::LABEL_OUTLINE;

    // Builds every control under the UI root's screen layer and two layers above it.
    LevelHud();
    ~LevelHud();
    LevelHud(const LevelHud&) = delete;
    LevelHud& operator=(const LevelHud&) = delete;

    // --- notifications
    engine::Signal<std::shared_ptr<const TowerData>> build_drag_started;
    // A trap card was pressed down.
    engine::Signal<std::shared_ptr<const TrapData>> trap_drag_started;
    engine::Signal<> wave_button_pressed;
    engine::Signal<> grid_toggled;
    engine::Signal<> retry_pressed;
    engine::Signal<> back_pressed;
    engine::Signal<> give_up_pressed;
    // The speed factor chosen with the speed button (1, 2 or 3).
    engine::Signal<int> speed_changed;
    // The ring menu's confirmed actions; for the citadel upgrade_pressed is its upgrade, for a ruin
    // or an obstacle the clearing. A fusion reports the index of the offer in the list last shown.
    engine::Signal<> upgrade_pressed;
    engine::Signal<> sell_pressed;
    engine::Signal<> repair_pressed;
    engine::Signal<> targeting_pressed;
    engine::Signal<int> fusion_pressed;

    // --- operations
    void set_towers(const std::vector<std::shared_ptr<const TowerData>>& towers);
    // One card per trap kind research has unlocked; the trap tab works once there is one.
    void set_traps(const std::vector<std::shared_ptr<const TrapData>>& traps);
    void set_gold(int gold);
    void set_info(const std::string& text);
    void set_wave(const std::string& level_tag, int current, int total);
    // Already joined entries ("👺×6   🐺×2 ✨NEU"); empty hides the line.
    void set_preview_text(const std::string& entries);
    void set_wave_button(const std::string& text);
    void show_boss(const std::string& name, float ratio);
    void hide_boss();
    void show_banner(const std::string& text, float seconds = 3.5f);
    // Why a tap or a drop was refused ("Zu wenig Gold!"), briefly, just above the finger.
    void show_refusal(const std::string& text, Vec2 ui_pos);
    void flash_alarm();
    void set_citadel_info(int level, float power, float shield);
    void set_citadel_hp(float hp, float max_hp);
    void set_paused(bool value);
    bool is_paused() const { return _paused; }
    void show_victory(int stars, bool flawless, float hp, float max_hp);
    void show_defeat(int waves_done, int total, const std::string& tip);
    void show_rewards(int runes, int gems, const std::vector<std::string>& lines);
    void hide_end();
    bool is_end_shown() const;
    // In the lowest BAR_HEIGHT + 10 UI pixels: releasing a drag there cancels it.
    bool is_over_bar(Vec2 ui_pos) const;
    void scroll_bar(float dx);
    // Scroll back to the start and show the tower row (false) or the trap row (true), never both.
    void show_tab(bool traps);
    int speed() const { return SPEEDS[_speed_index]; }
    // Back to 1× with its label, as at the end of a round.
    void reset_speed();
    // Whether the trap tab offers anything; the rest info line only names what can be dragged.
    bool offers_traps() const { return _traps_tab->enabled(); }

    // Gold amounts floating up from a world point; update() moves them with the camera.
    void add_popup_anchor(Vec3 world, int amount);
    // Advances popups (game seconds) and moves each to where project() puts its anchor.
    void update(float dt, const std::function<std::optional<Vec2>(Vec3)>& project);

    // The spell bar's grid, on the side the left-handed setting picks (read when the HUD is built):
    // top-right growing to the left, or top-left below gold for left hands. Empty until spells come.
    engine::Grid* spell_bar() const { return _spell_bar; }
    // --- spells: a spell with a target place is dragged from its button (pressed down), any other is
    // cast by a tap; the bar shows the book's mana, cooldowns and what cannot be cast now
    engine::Signal<std::shared_ptr<const SpellData>> spell_drag_started;
    engine::Signal<std::shared_ptr<const SpellData>> spell_tapped;
    // Builds the bar once: a button per spell, the emergency spell wide below the grid.
    void set_spells(const std::vector<std::shared_ptr<const SpellData>>& spells);
    void update_spells(const SpellBook& book);
    // Over the spell bar (every button grown by 10 px); false before set_spells.
    // Where the spell bar and its buttons stand; empty before the spells are set.
    engine::Rect spell_bar_area() const;
    const engine::ProgressBar& mana_bar() const { return *_mana_bar; }
    bool is_over_spell_bar(Vec2 ui_pos) const;
    const std::vector<SpellButton*>& spell_buttons() const { return _spell_buttons; }
    const std::string& mana_text() const;
    float mana_shown() const;
    bool is_left_handed() const { return _left_handed; }

    // The panels themselves, for callers that need more than the forwarding operations above.
    TowerMenu& tower_menu() { return *_tower_menu; }
    const TowerMenu& tower_menu() const { return *_tower_menu; }
    PausePanel& pause_panel() { return *_pause_panel; }
    EndPanel& end_panel() { return *_end_panel; }

    // Read by tests.
    const std::string& gold_text() const { return _gold->text(); }
    const std::string& wave_text() const { return _wave->text(); }
    const std::string& info_text() const { return _info->text(); }
    const std::string& banner_text() const { return _banner->text(); }
    const std::string& refusal_text() const { return _refusal->text(); }
    const engine::Label& refusal() const { return *_refusal; }
    const engine::Label& banner() const { return *_banner; }
    const engine::Label& info() const { return *_info; }
    const engine::Control& boss_block() const { return *_boss_block; }
    const std::string& end_title() const;
    const std::string& end_stars() const;
    const std::string& end_text() const;
    const std::string& speed_text() const { return _speed->text(); }
    float scroll_offset() const { return _strip->scroll().x; }
    bool is_trap_row_shown() const { return _trap_row->visible; }
    int card_count() const { return static_cast<int>(_cards.size()); }
    const engine::Button* card(int i) const { return i >= 0 && i < card_count() ? _cards[size_t(i)].button : nullptr; }
    int trap_card_count() const { return static_cast<int>(_trap_cards.size()); }
    const engine::Button* trap_card(int i) const {
        return i >= 0 && i < trap_card_count() ? _trap_cards[size_t(i)].button : nullptr;
    }
    const engine::Button* traps_tab() const { return _traps_tab; }

private:
    static constexpr int SPEEDS[3] = {1, 2, 3};
    struct Card {
        std::shared_ptr<const TowerData> data;
        engine::Button* button = nullptr;
        int cost = 0;
    };

    void _build_top();
    void _build_spell_bar();
    void _build_bottom();
    void _build_panels();
    void _build_banners();

    int _speed_index = 0;
    // What the citadel title shows, so an unchanged title is not formatted again.
    int _shown_level = -1;
    int _shown_shield = -1;
    bool _paused = false;
    bool _left_handed = false;
    engine::Grid* _spell_bar = nullptr;
    engine::Control* _screen = nullptr;

    engine::Label* _citadel_title = nullptr;
    engine::ProgressBar* _hp_bar = nullptr;
    engine::ProgressBar* _power_bar = nullptr;
    engine::Label* _gold = nullptr;
    engine::Button* _speed = nullptr;
    engine::Button* _pause = nullptr;
    engine::Label* _wave = nullptr;
    engine::Label* _preview = nullptr;
    engine::Control* _boss_block = nullptr;
    engine::Label* _boss_name = nullptr;
    engine::ProgressBar* _boss_bar = nullptr;
    engine::Label* _info = nullptr;
    engine::Control* _banners = nullptr;
    engine::Label* _banner = nullptr;
    engine::Label* _refusal = nullptr;
    engine::Panel* _alarm = nullptr;
    engine::ScrollContainer* _strip = nullptr;
    engine::Row* _tower_row = nullptr;
    engine::Row* _trap_row = nullptr;
    engine::Button* _towers_tab = nullptr;
    engine::Button* _traps_tab = nullptr;
    engine::Button* _grid_button = nullptr;
    engine::Button* _wave_button = nullptr;
    std::vector<Card> _cards;
    engine::ProgressBar* _mana_bar = nullptr;
    std::vector<SpellButton*> _spell_buttons;
    // The emergency spell's wide button sits in a holder of its own, kept just below the grid.
    engine::Control* _wide_holder = nullptr;
    bool _spells_set = false;
    int _shown_mana = -1;
    // The emergency spell's button already says it is used.
    bool _emergency_used_shown = false;
    void _place_wide_button();
    struct TrapCard {
        std::shared_ptr<const TrapData> data;
        engine::Button* button = nullptr;
        int cost = 0;
    };
    std::vector<TrapCard> _trap_cards;

    // The ring menu and the popups live on the screen layer; the pause and end panels are layers of
    // their own above it, removed with the HUD.
    std::unique_ptr<TowerMenu> _tower_menu;
    std::unique_ptr<PausePanel> _pause_panel;
    std::unique_ptr<EndPanel> _end_panel;
    std::unique_ptr<CoinPopups> _popups;
    std::shared_ptr<char> _life = std::make_shared<char>(0);
    std::shared_ptr<engine::Tween> _banner_tween;
    std::shared_ptr<engine::Tween> _alarm_tween;
    std::shared_ptr<engine::Tween> _refusal_tween;
};

}  // namespace eld
