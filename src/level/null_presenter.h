#pragma once
#include "src/level/level_presenter.h"

namespace eld {

// Shows and plays nothing: the headless simulator and the benchmarks.
class NullPresenter : public LevelPresenter {
public:
    void monster_added(const EnemyLogic&) override {}
    void monster_died(const EnemyLogic&) override {}
    void monster_flashed(const EnemyLogic&) override {}
    void tower_added(const TowerLogic&) override {}
    void tower_recoiled(const TowerLogic&, const EnemyLogic*) override {}
    void tower_removed(const TowerLogic&) override {}
    Vec3 muzzle_position(const TowerLogic& tower) const override;
    void projectile_added(const Projectile&) override {}
    void projectile_removed(const Projectile&) override {}
    void ruin_added(Cell, Color) override {}
    void citadel_flashed() override {}
    void citadel_shattered() override {}
    void bolt(Vec3, Vec3, std::optional<Color>, float) override {}
    void explosion(Vec3, float, std::optional<Color>) override {}
    void sparkle(Vec3) override {}
    void rain(Vec3, float, std::optional<Color>) override {}
    void coin_popup(Vec3, int) override {}
    void sound(std::string_view, float, float, std::string_view) override {}
    void music(std::string_view) override {}
    void vibrate(int) override {}
    void banner(const std::string&, float) override {}
    void set_gold(int) override {}
    void set_citadel_hp(float, float) override {}
    void citadel_alarm() override {}
    void set_citadel_info(int, float, float) override {}
    void set_wave(const std::string&, int, int) override {}
    void set_preview(std::span<const WaveSummaryEntry>, std::span<const std::shared_ptr<EnemyData>>) override {}
    void set_wave_button(const std::string&) override {}
    void show_boss(const std::string&, float) override {}
    void hide_boss() override {}
    void set_info(const std::string&) override {}
    void show_victory(int, bool, float, float) override {}
    void show_defeat(int, int, const std::string&) override {}
    void show_rewards(int, int, const std::vector<std::string>&) override {}
    void offer_story(const std::string&) override {}

    // Height of a tower's muzzle above its ground point when no figure says otherwise.
    static constexpr float MUZZLE_HEIGHT = 1.2f;
};

}  // namespace eld
