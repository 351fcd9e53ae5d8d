// Monsters with their ability looks and status marks on the round screen under Xvfb, for the eye:
// a raging boss with its phase pips, a shielded knight, a shimmering ghost, a burrowed digger, and
// slowed, burning, poisoned and frozen monsters. The screenshot goes to build/screenshots/.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/record_reader.h"
#include "engine/ui/script_runner.h"
#include "engine/ui/ui_system.h"
#include "src/core/damage.h"
#include "src/enemies/presentation/enemy_view.h"
#include "src/level/presentation/level_screen.h"
#include "tests/level/presentation/round_window.h"

namespace eld {
namespace {

using test::have_display;

struct Placed {
    const char* id;
    float distance;
    std::function<void(EnemyLogic&)> make;
};

TEST(AbilityLooks, MonstersShowTheirAbilitiesAndStatusAtPhoneSize) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::string shots = test::screenshot_folder();
    std::filesystem::create_directories(shots);
    test::RoundWindow window("data/levels/m01_l1", 1280, 720, true);
    ASSERT_TRUE(window.started()) << window.problem();
    test::TempDir dir;
    dir.write("script.json", R"([{"at": 1.5, "type": "screenshot", "name": "monster_abilities_1280x720"}])");
    engine::ScriptRunner runner;
    std::string error, problem;
    ASSERT_TRUE(runner.load(dir.file("script.json"), error)) << error;
    ASSERT_TRUE(runner.install(window.loop().engine(), engine::ui_system(), shots, true, problem)) << problem;

    const std::vector<Placed> placed = {
        {"ogre_king", 5.5f,
         [](EnemyLogic& m) {
             m.phase = 1;
             m.dmg_mult = 1.5f;
             m.hp = m.max_hp * 0.25f;
         }},
        {"ghost_knight", 7.0f, [](EnemyLogic& m) { m.hp = m.max_hp * 0.6f; }},
        {"ghost", 8.4f, [](EnemyLogic& m) { m.stealthed = true; }},
        {"sand_digger", 9.6f, [](EnemyLogic& m) { m.burrow_timer = 999.0f; }},
        {"goblin", 10.8f,
         [](EnemyLogic& m) {
             m.apply_slow(0.4f, 999.0f);
             m.apply_dot("burn", 1.0f, 999.0f, Damage::MAGIC);
             m.hp = m.max_hp * 0.7f;
         }},
        {"orc", 12.2f,
         [](EnemyLogic& m) {
             m.apply_dot("poison", 1.0f, 999.0f, Damage::MAGIC);
             m.apply_slow(0.3f, 999.0f);
             m.hp = m.max_hp * 0.5f;
         }},
        {"wolf_rider", 13.6f, [](EnemyLogic& m) { m.freeze_timer = 999.0f; }},
        {"goblin_chief", 14.6f,
         [](EnemyLogic& m) {
             m.phase = 2;
             m.hp = m.max_hp * 0.4f;
         }},
    };
    std::vector<EnemyLogic*> spawned;
    int frame = 0;
    window.loop().add_frame_hook([&](double) {
        auto* screen = dynamic_cast<LevelScreen*>(window.loop().screens().current());
        if (!screen || !screen->level()) return;
        Level& level = *screen->level();
        ++frame;
        if (frame == 5) {
            for (const Placed& p : placed) {
                EnemyLogic* m =
                    level.spawn(engine::load_record<EnemyData>(std::string("data/enemies/") + p.id), p.distance);
                ASSERT_TRUE(m) << p.id;
                m->speed_mult = 0.0f;
                m->lateral = 0.0f;
                m->ability_timer = 999.0f;
                m->tower_cd = 999.0f;
                p.make(*m);
                spawned.push_back(m);
            }
            // Close over the middle of the row, as a player zoomed in on a phone.
            const Vec2 mid = level.path().position_at(10.2f);
            screen->rig().setup(Vec2(0.0f), Vec2(60.0f), Vec3(mid.x, 0.0f, mid.y), 12.0f);
        }
        // The monsters stand still and keep their states while the picture is taken.
        for (EnemyLogic* m : spawned) {
            m->ability_timer = 999.0f;
            m->tower_cd = 999.0f;
        }
    });
    window.loop().screens().open(LevelScreen::NAME);
    window.loop().run();
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_EQ(spawned.size(), placed.size());
    EXPECT_TRUE(std::filesystem::exists(shots + "/monster_abilities_1280x720.png"));
    window.loop().screens().close_current();
}

}  // namespace
}  // namespace eld
