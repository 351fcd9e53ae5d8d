#pragma once
// Index: views (monsters, towers, projectiles, ruins, citadel) · effects · sound and device · banner
// · map mechanics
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
class StoneGuardian;
class TrapLogic;

// Everything the round controller shows, plays or asks of the screen, as one narrow interface: the
// round screen implements it with real views, tests with a recorder, the simulator with nothing.
// Positions are 3D (x, height, y over the ground plane). Texts are German source texts, already
// filled; the screen translates them. A colour left out means the effect's own default colour.
//
// Every call has an empty default that describes itself to `_note`, so a presenter shows only what it
// overrides, and the test recorder writes every call down by overriding `_note` alone: a new call is
// written here and in the round screen, nowhere else.
class LevelPresenter {
public:
    static constexpr float DEFAULT_CRYSTAL_HEIGHT = 3.2f;
    // Height of a tower's muzzle above its ground point when no figure says otherwise.
    static constexpr float MUZZLE_HEIGHT = 1.2f;

    // One call as the defaults describe it: its name, a text and up to three numbers, and the logic
    // object concerned. The views point into the call's arguments and live as long as the call.
    struct Note {
        Note(std::string_view what_, std::string_view text_ = {}, float a_ = 0.0f, float b_ = 0.0f, float c_ = 0.0f,
             const void* object_ = nullptr)
            : what(what_), text(text_), a(a_), b(b_), c(c_), object(object_) {}
        std::string_view what;
        std::string_view text;
        float a, b, c;
        const void* object;
    };

    virtual ~LevelPresenter() = default;

    // --- views: each logic object keeps its address for as long as its view exists
    virtual void monster_added(const EnemyLogic& monster) { _note({"monster_added", {}, 0, 0, 0, &monster}); }
    // The monster left the round; its view plays its death and removes itself.
    virtual void monster_died(const EnemyLogic& monster) { _note({"monster_died", {}, 0, 0, 0, &monster}); }
    virtual void monster_flashed(const EnemyLogic& monster) { _note({"monster_flashed", {}, 0, 0, 0, &monster}); }
    virtual void tower_added(const TowerLogic& tower) { _note({"tower_added", {}, 0, 0, 0, &tower}); }
    // Turns toward the target and recoils (target null: recoil only, as when struck).
    virtual void tower_recoiled(const TowerLogic& tower, const EnemyLogic* /*target*/) {
        _note({"tower_recoiled", {}, 0, 0, 0, &tower});
    }
    virtual void tower_removed(const TowerLogic& tower) { _note({"tower_removed", {}, 0, 0, 0, &tower}); }
    // Where the tower's shots leave; the view knows its figure.
    virtual Vec3 muzzle_position(const TowerLogic& tower) const;
    // Where the citadel's bolts leave: its floating crystal. Without a figure, a point above the
    // citadel centre.
    virtual Vec3 crystal_position(Vec2 citadel_centre) const {
        return {citadel_centre.x, DEFAULT_CRYSTAL_HEIGHT, citadel_centre.y};
    }
    virtual void projectile_added(const Projectile& shot) { _note({"projectile_added", {}, 0, 0, 0, &shot}); }
    virtual void projectile_removed(const Projectile& shot) { _note({"projectile_removed", {}, 0, 0, 0, &shot}); }
    // A ruin figure at a destroyed tower's cell, in the tower's main colour.
    virtual void ruin_added(Cell cell, Color /*main_color*/) {
        _note({"ruin_added", {}, float(cell.x), float(cell.y)});
    }
    // The ruin on the cell was cleared; its figure goes.
    virtual void ruin_removed(Cell cell) { _note({"ruin_removed", {}, float(cell.x), float(cell.y)}); }
    // The small obstacle (kind "tree" or "rock", index in the grid's list of that kind) was removed.
    virtual void obstacle_removed(const std::string& kind, int index) {
        _note({"obstacle_removed", kind, float(index)});
    }
    // A trap was laid (or restored); its view lies at the trap's place along its route.
    virtual void trap_added(const TrapLogic& trap) { _note({"trap_added", {}, 0, 0, 0, &trap}); }
    // Sold or eaten: its view shrinks away.
    virtual void trap_removed(const TrapLogic& trap) { _note({"trap_removed", {}, 0, 0, 0, &trap}); }
    // Its durability, broken look or place changed (after its update, a repair, a move).
    virtual void trap_refreshed(const TrapLogic& trap) { _note({"trap_refreshed", {}, 0, 0, 0, &trap}); }
    // fx: the effect name of its event ("spikes", "snap", "fire", "blast", "spring", "net").
    virtual void trap_triggered(const TrapLogic& trap, std::string_view fx) {
        _note({"trap_triggered", fx, 0, 0, 0, &trap});
    }
    virtual void trap_upgraded(const TrapLogic& trap) { _note({"trap_upgraded", {}, 0, 0, 0, &trap}); }
    virtual void citadel_flashed() { _note({"citadel_flashed"}); }
    virtual void citadel_shattered() { _note({"citadel_shattered"}); }

    // --- effects
    virtual void bolt(Vec3 /*from*/, Vec3 to, std::optional<Color> /*color*/, float width) {
        _note({"bolt", {}, to.x, to.z, width});
    }
    virtual void explosion(Vec3 at, float radius, std::optional<Color> /*color*/) {
        _note({"explosion", {}, at.x, at.z, radius});
    }
    virtual void sparkle(Vec3 at) { _note({"sparkle", {}, at.x, at.z}); }
    virtual void rain(Vec3 centre, float radius, std::optional<Color> /*color*/) {
        _note({"rain", {}, centre.x, centre.z, radius});
    }
    virtual void coin_popup(Vec3 at, int amount) { _note({"coin_popup", {}, float(amount), at.x, at.z}); }

    // --- sound and device; fallback names the sound played when the first is missing
    virtual void sound(std::string_view name, float db, float pitch = 1.0f, std::string_view fallback = {}) {
        (void)fallback;
        _note({"sound", name, db, pitch});
    }
    // A tower's own sound; what is "shoot", "build", "upgrade", "special", "hit" or "fusion". The
    // screen gives it the tower's voice: its own clip, or the recipe at the pitch of its kind.
    virtual void tower_sound(const TowerLogic& tower, std::string_view what) {
        _note({"tower_sound", what, 0.0f, 0.0f, 0.0f, &tower});
    }
    // Empty name: the music stops.
    virtual void music(std::string_view name) { _note({"music", name}); }
    virtual void vibrate(int milliseconds) { _note({"vibrate", {}, float(milliseconds)}); }

    virtual void banner(const std::string& text, float seconds) { _note({"banner", text, seconds}); }

    // --- map mechanics: fog banks (index in the order they were made), the storm's veil over the
    // screen (0 = clear), lava warnings (a glowing disc until its eruption, named by id)
    virtual void fog_bank_added(int index, Vec3 centre, float radius) {
        _note({"fog_bank_added", {}, float(index), centre.x, radius});
    }
    virtual void fog_bank_moved(int index, Vec3 centre) {
        _note({"fog_bank_moved", {}, float(index), centre.x, centre.z});
    }
    virtual void storm_tint(float opacity) { _note({"storm_tint", {}, opacity}); }
    virtual void lava_warning_added(int id, Vec3 spot, float radius) {
        _note({"lava_warning_added", {}, float(id), spot.x, radius});
    }
    // glow: the disc's glow strength now.
    virtual void lava_warning_glowed(int id, float glow) { _note({"lava_warning_glowed", {}, float(id), glow}); }
    virtual void lava_warning_removed(int id) { _note({"lava_warning_removed", {}, float(id)}); }

    // --- HUD
    virtual void set_gold(int gold) { _note({"set_gold", {}, float(gold)}); }
    virtual void set_citadel_hp(float hp, float max_hp) { _note({"set_citadel_hp", {}, hp, max_hp}); }
    virtual void citadel_alarm() { _note({"citadel_alarm"}); }
    virtual void set_citadel_info(int level, float power, float shield) {
        _note({"set_citadel_info", {}, float(level), power, shield});
    }
    // total -1 in endless mode (shown as an infinity sign).
    virtual void set_wave(const std::string& level_tag, int current, int total) {
        _note({"set_wave", level_tag, float(current), float(total)});
    }
    virtual void set_preview(std::span<const WaveSummaryEntry> next_wave,
                             std::span<const std::shared_ptr<EnemyData>> new_monsters) {
        _note({"set_preview", {}, float(next_wave.size()), float(new_monsters.size())});
    }
    // Empty text hides the button.
    virtual void set_wave_button(const std::string& text) { _note({"set_wave_button", text}); }
    virtual void show_boss(const std::string& name, float hp_fraction) { _note({"show_boss", name, hp_fraction}); }
    virtual void hide_boss() { _note({"hide_boss"}); }
    virtual void set_info(const std::string& text) { _note({"set_info", text}); }
    virtual void show_victory(int stars, bool flawless, float hp, float max_hp) {
        _note({"show_victory", flawless ? "flawless" : "", float(stars), hp, max_hp});
    }
    virtual void show_defeat(int waves_done, int total, const std::string& tip) {
        _note({"show_defeat", tip, float(waves_done), float(total)});
    }
    virtual void show_rewards(int runes, int gems, const std::vector<std::string>& /*lines*/) {
        _note({"show_rewards", {}, float(runes), float(gems)});
    }

    // An endless round fell at the wave reached; record is the region's best, this run included.
    virtual void show_endless_end(int waves, int record) {
        _note({"show_endless_end", {}, float(waves), float(record)});
    }
    // A button on the end panel beside retry and world map: "continue" (after a rewarded video),
    // "next_stage", "double_runes" (after a rewarded video). The screen answers through the round.
    virtual void add_end_button(const std::string& id, const std::string& text) {
        _note({"add_end_button", id});
        (void)text;
    }
    // The end panel closes with its buttons (the round goes on after a continue).
    virtual void hide_end() { _note({"hide_end"}); }
    // The citadel stands again after a continue.
    virtual void citadel_restored() { _note({"citadel_restored"}); }

    // A story scene the round offers; the screen asks the story whether to play it.
    virtual void offer_story(const std::string& id) { _note({"offer_story", id}); }
    // What each tower did this round, one line per tower, the strongest first (for the end panel).
    virtual void show_tower_summary(const std::vector<std::string>& lines) {
        _note({"show_tower_summary", {}, float(lines.size())});
    }

    // --- spells: a flat ring spreading over the ground (frost nova, shockwave, wrath); a meteor falling
    // from one point to another in so many seconds of game time; a burning crater (named by id) until
    // it goes out; a stone guardian's figure, facing along facing, until it crumbles
    virtual void spell_ring(Vec3 at, float radius, std::optional<Color> /*color*/) {
        _note({"spell_ring", {}, at.x, at.z, radius});
    }
    virtual void meteor_falling(Vec3 /*from*/, Vec3 to, float seconds) {
        _note({"meteor_falling", {}, to.x, to.z, seconds});
    }
    virtual void crater_added(int id, Vec3 at, float radius) { _note({"crater_added", {}, float(id), at.x, radius}); }
    virtual void crater_removed(int id) { _note({"crater_removed", {}, float(id)}); }
    virtual void guardian_added(const StoneGuardian& guardian, Vec2 /*facing*/) {
        _note({"guardian_added", {}, 0, 0, 0, &guardian});
    }
    virtual void guardian_removed(const StoneGuardian& guardian) {
        _note({"guardian_removed", {}, 0, 0, 0, &guardian});
    }

protected:
    // Every default ends here; a recorder overrides it.
    virtual void _note(const Note& call) { (void)call; }
};

}  // namespace eld
