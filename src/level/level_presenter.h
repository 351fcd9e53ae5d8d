#pragma once
// Index: views (monsters, towers, projectiles, ruins, citadel) · effects · sound and device · banner
// · HUD (gold, citadel, waves, boss bar, info line, end panel) · story.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "src/waves/wave_data.h"

namespace eld {

class EnemyLogic;
class TowerLogic;
class Projectile;

// Everything the round controller shows, plays or asks of the screen, as one narrow interface: the
// round screen implements it with real views, tests with a recorder, the simulator with nothing.
// Positions are 3D (x, height, y over the ground plane). Texts are German source texts, already
// filled; the screen translates them. A colour left out means the effect's own default colour.
class LevelPresenter {
public:
    static constexpr float DEFAULT_CRYSTAL_HEIGHT = 3.2f;

    virtual ~LevelPresenter() = default;

    // --- views: each logic object keeps its address for as long as its view exists
    virtual void monster_added(const EnemyLogic& monster) = 0;
    // The monster left the round; its view plays its death and removes itself.
    virtual void monster_died(const EnemyLogic& monster) = 0;
    virtual void monster_flashed(const EnemyLogic& monster) = 0;
    virtual void tower_added(const TowerLogic& tower) = 0;
    // Turns toward the target and recoils (target null: recoil only, as when struck).
    virtual void tower_recoiled(const TowerLogic& tower, const EnemyLogic* target) = 0;
    virtual void tower_removed(const TowerLogic& tower) = 0;
    // Where the tower's shots leave; the view knows its figure.
    virtual Vec3 muzzle_position(const TowerLogic& tower) const = 0;
    // Where the citadel's bolts leave: its floating crystal. Without a figure, a point above the
    // citadel centre.
    virtual Vec3 crystal_position(Vec2 citadel_centre) const {
        return {citadel_centre.x, DEFAULT_CRYSTAL_HEIGHT, citadel_centre.y};
    }
    virtual void projectile_added(const Projectile& shot) = 0;
    virtual void projectile_removed(const Projectile& shot) = 0;
    // A ruin figure at a destroyed tower's cell, in the tower's main colour.
    virtual void ruin_added(Cell cell, Color main_color) = 0;
    // The ruin on the cell was cleared; its figure goes.
    virtual void ruin_removed(Cell cell) { (void)cell; }
    // The small obstacle (kind "tree" or "rock", index in the grid's list of that kind) was removed.
    virtual void obstacle_removed(const std::string& kind, int index) {
        (void)kind;
        (void)index;
    }
    virtual void citadel_flashed() = 0;
    virtual void citadel_shattered() = 0;

    // --- effects
    virtual void bolt(Vec3 from, Vec3 to, std::optional<Color> color, float width) = 0;
    virtual void explosion(Vec3 at, float radius, std::optional<Color> color) = 0;
    virtual void sparkle(Vec3 at) = 0;
    virtual void rain(Vec3 centre, float radius, std::optional<Color> color) = 0;
    virtual void coin_popup(Vec3 at, int amount) = 0;

    // --- sound and device; fallback names the sound played when the first is missing
    virtual void sound(std::string_view name, float db, float pitch = 1.0f, std::string_view fallback = {}) = 0;
    // Empty name: the music stops.
    virtual void music(std::string_view name) = 0;
    virtual void vibrate(int milliseconds) = 0;

    virtual void banner(const std::string& text, float seconds) = 0;

    // --- HUD
    virtual void set_gold(int gold) = 0;
    virtual void set_citadel_hp(float hp, float max_hp) = 0;
    virtual void citadel_alarm() = 0;
    virtual void set_citadel_info(int level, float power, float shield) = 0;
    // total -1 in endless mode (shown as an infinity sign).
    virtual void set_wave(const std::string& level_tag, int current, int total) = 0;
    virtual void set_preview(std::span<const WaveSummaryEntry> next_wave,
                             std::span<const std::shared_ptr<EnemyData>> new_monsters) = 0;
    // Empty text hides the button.
    virtual void set_wave_button(const std::string& text) = 0;
    virtual void show_boss(const std::string& name, float hp_fraction) = 0;
    virtual void hide_boss() = 0;
    virtual void set_info(const std::string& text) = 0;
    virtual void show_victory(int stars, bool flawless, float hp, float max_hp) = 0;
    virtual void show_defeat(int waves_done, int total, const std::string& tip) = 0;
    virtual void show_rewards(int runes, int gems, const std::vector<std::string>& lines) = 0;

    // A story scene the round offers; the screen asks the story whether to play it.
    virtual void offer_story(const std::string& id) = 0;
};

}  // namespace eld
