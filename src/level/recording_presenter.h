#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "src/level/null_presenter.h"

namespace eld {

// Writes down every call in order, for tests: what was called, its text and up to three numbers.
class RecordingPresenter : public NullPresenter {
public:
    struct Call {
        // The operation's name ("coin_popup", "banner", "set_gold" ...).
        std::string what;
        std::string text;
        float a = 0.0f, b = 0.0f, c = 0.0f;
        // The logic object concerned, when there is one.
        const void* object = nullptr;
    };

    std::vector<Call> calls;

    int count(std::string_view what) const;
    // The last call of that name, or null.
    const Call* last(std::string_view what) const;
    // Whether a call of that name carried this text.
    bool has(std::string_view what, std::string_view text) const;
    void clear() { calls.clear(); }

    void monster_added(const EnemyLogic& m) override { _add("monster_added", {}, 0, 0, 0, &m); }
    void monster_died(const EnemyLogic& m) override { _add("monster_died", {}, 0, 0, 0, &m); }
    void monster_flashed(const EnemyLogic& m) override { _add("monster_flashed", {}, 0, 0, 0, &m); }
    void tower_added(const TowerLogic& t) override { _add("tower_added", {}, 0, 0, 0, &t); }
    void tower_recoiled(const TowerLogic& t, const EnemyLogic*) override { _add("tower_recoiled", {}, 0, 0, 0, &t); }
    void tower_removed(const TowerLogic& t) override { _add("tower_removed", {}, 0, 0, 0, &t); }
    void projectile_added(const Projectile& p) override { _add("projectile_added", {}, 0, 0, 0, &p); }
    void projectile_removed(const Projectile& p) override { _add("projectile_removed", {}, 0, 0, 0, &p); }
    void ruin_added(Cell cell, Color) override { _add("ruin_added", {}, float(cell.x), float(cell.y)); }
    void citadel_flashed() override { _add("citadel_flashed"); }
    void citadel_shattered() override { _add("citadel_shattered"); }
    void bolt(Vec3, Vec3 to, std::optional<Color>, float width) override { _add("bolt", {}, to.x, to.z, width); }
    void explosion(Vec3 at, float radius, std::optional<Color>) override { _add("explosion", {}, at.x, at.z, radius); }
    void sparkle(Vec3 at) override { _add("sparkle", {}, at.x, at.z); }
    void rain(Vec3 at, float radius, std::optional<Color>) override { _add("rain", {}, at.x, at.z, radius); }
    void coin_popup(Vec3 at, int amount) override { _add("coin_popup", {}, float(amount), at.x, at.z); }
    void sound(std::string_view name, float db, float pitch, std::string_view) override {
        _add("sound", std::string(name), db, pitch);
    }
    void music(std::string_view name) override { _add("music", std::string(name)); }
    void vibrate(int ms) override { _add("vibrate", {}, float(ms)); }
    void banner(const std::string& text, float seconds) override { _add("banner", text, seconds); }
    void set_gold(int gold) override { _add("set_gold", {}, float(gold)); }
    void set_citadel_hp(float hp, float max_hp) override { _add("set_citadel_hp", {}, hp, max_hp); }
    void citadel_alarm() override { _add("citadel_alarm"); }
    void set_citadel_info(int level, float power, float shield) override {
        _add("set_citadel_info", {}, float(level), power, shield);
    }
    void set_wave(const std::string& tag, int current, int total) override {
        _add("set_wave", tag, float(current), float(total));
    }
    void set_preview(std::span<const WaveSummaryEntry> next,
                     std::span<const std::shared_ptr<EnemyData>> fresh) override {
        _add("set_preview", {}, float(next.size()), float(fresh.size()));
    }
    void set_wave_button(const std::string& text) override { _add("set_wave_button", text); }
    void show_boss(const std::string& name, float fraction) override { _add("show_boss", name, fraction); }
    void hide_boss() override { _add("hide_boss"); }
    void set_info(const std::string& text) override { _add("set_info", text); }
    void show_victory(int stars, bool flawless, float hp, float max_hp) override {
        _add("show_victory", flawless ? "flawless" : "", float(stars), hp, max_hp);
    }
    void show_defeat(int waves_done, int total, const std::string& tip) override {
        _add("show_defeat", tip, float(waves_done), float(total));
    }
    void show_rewards(int runes, int gems, const std::vector<std::string>&) override {
        _add("show_rewards", {}, float(runes), float(gems));
    }
    void offer_story(const std::string& id) override { _add("offer_story", id); }

private:
    void _add(const char* what, std::string text = {}, float a = 0, float b = 0, float c = 0,
              const void* object = nullptr) {
        calls.push_back(Call{what, std::move(text), a, b, c, object});
    }
};

}  // namespace eld
