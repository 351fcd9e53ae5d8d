// Casting on the round screen in a real window under Xvfb: a meteor dragged from the spell bar onto
// the map by scripted input (its circle, the crater it leaves and the bars are screenshots in
// build/screenshots/), a spell dropped back over the bar, and the refusals of drags and taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/core/record_reader.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/script_runner.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "src/input/camera_rig.h"
#include "src/level/presentation/level_screen.h"
#include "src/map/map_data.h"
#include "src/progression/progress.h"
#include "src/spells/spell_data.h"
#include "src/ui/spell_button.h"
#include "tests/app_run_support.h"
#include "tests/level/presentation/round_window.h"
#include "tests/test_dir.h"
#include "tests/tool_run.h"

namespace eld {
namespace {

const std::string SHOTS = eld::test::screenshot_folder();
using eld::test::have_display;
const char* const STAGE = "data/levels/m01_l1";

std::string move_to(double at, Vec2 p) {
    return R"({"at": )" + std::to_string(at) + R"(, "type": "move", )" + test::at_point(p) + "},\n";
}

TEST(SpellCastApp, AMeteorDraggedOntoTheMapFallsAndBurnsAndADropOnTheBarCostsNothing) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::filesystem::create_directories(SHOTS);
    const int win_w = 1280, win_h = 720;
    test::RoundWindow window(STAGE, win_w, win_h, true);
    ASSERT_TRUE(window.started()) << window.problem();
    // Every spell in the bar, and the meteor strong enough to leave its crater.
    Progress::set_value("test", "all_unlocked", true);
    Progress::set_value("research", "spell_meteor", int64_t(10));
    engine::AppLoop& loop = window.loop();

    auto map = engine::load_record<MapData>(STAGE);
    ASSERT_TRUE(map);
    const Vec2 ui = Vec2(float(win_w), float(win_h)) / engine::UiRoot::scale_for(win_w, win_h);
    CameraRig rig;
    rig.set_viewport(ui);
    LevelScreen::set_start_view(rig, *map);
    // Onto the path's third point; the finger stays 110 px below what it aims at.
    const Vec2 target = map->path_points[2];
    const auto aim = rig.world_to_screen(Vec3(target.x, 0.0f, target.y));
    ASSERT_TRUE(aim);
    const Vec2 finger = *aim + Vec2(0.0f, LevelScreen::DRAG_FINGER_OFFSET);

    const Vec2 bar_spot(ui.x - 120.0f, 180.0f);
    std::ostringstream js;
    js << "[\n";
    // Lightning dragged out onto the map and let go over the spell bar again: called off.
    js << R"({"at": 0.3, "type": "press", "control": "spell_lightning"},)"
       << "\n";
    js << move_to(0.4, finger) << move_to(0.5, bar_spot);
    js << R"({"at": 0.6, "type": "release", )" << test::at_point(bar_spot) << "},\n";
    js << R"({"at": 0.8, "type": "press", "control": "spell_meteor"},)"
       << "\n";
    for (int i = 1; i <= 6; ++i) js << move_to(0.8 + 0.05 * i, glm::mix(Vec2(ui.x - 120.0f, 200.0f), finger, i / 6.0f));
    js << R"({"at": 1.2, "type": "screenshot", "name": "spell_drag_circle"},)"
       << "\n";
    js << R"({"at": 1.22, "type": "release", )" << test::at_point(finger) << "},\n";
    // The meteor falls for 0.6 s; its crater burns for 3.5 s after.
    js << R"({"at": 2.1, "type": "screenshot", "name": "meteor_crater"},)"
       << "\n";
    // Too little mana left for lightning: no drag, the banner says why.
    js << R"({"at": 2.4, "type": "press", "control": "spell_lightning"}, {"at": 2.45, "type": "release"},)"
       << "\n";
    js << R"({"at": 2.7, "type": "screenshot", "name": "spell_bar"})"
       << "\n]\n";
    test::TempDir dir;
    dir.write("spells.json", js.str());

    std::string error, problem;
    float mana = -1.0f, lightning_cd = -1.0f, meteor_cd = -1.0f;
    std::string replay;
    {
        engine::ScriptRunner runner;
        ASSERT_TRUE(runner.load(dir.file("spells.json"), error)) << error;
        ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), SHOTS, true, problem)) << problem;
        loop.screens().open(LevelScreen::NAME);
        loop.run();
        EXPECT_FALSE(runner.failed()) << runner.error();
        auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
        ASSERT_TRUE(screen && screen->level());
        Level& level = *screen->level();
        mana = level.spellbook->mana;
        meteor_cd = level.spellbook->cooldown_left(*level.spell("meteor"));
        lightning_cd = level.spellbook->cooldown_left(*level.spell("lightning"));
        EXPECT_EQ(screen->hud()->mana_text(), "🔷 " + std::to_string(int(mana)) + " / 100");
        EXPECT_FALSE(screen->spell_drag()->active());
        EXPECT_EQ(screen->hud()->banner_text(), "⚡ Blitzschlag: Zu wenig Mana (25 nötig)");
        loop.screens().close_current();
        replay = LevelScreen::last_outcome().replay;
    }
    // 50 at the start, two or three seconds of regeneration, 45 for the meteor; the lightning cost
    // nothing.
    EXPECT_GT(mana, 6.0f);
    EXPECT_LT(mana, 9.0f);
    EXPECT_GT(meteor_cd, 0.0f);
    EXPECT_EQ(lightning_cd, 0.0f);
    EXPECT_NE(replay.find(" spell meteor "), std::string::npos) << replay;
    EXPECT_EQ(replay.find(" spell lightning "), std::string::npos) << replay;
    for (const char* name : {"spell_drag_circle", "meteor_crater", "spell_bar"})
        EXPECT_TRUE(std::filesystem::exists(SHOTS + "/" + name + ".png")) << name;
}

// The first wave: a stone guardian dragged onto the path holds the monsters and
// a frost nova spreads its ring over them. Screenshots only, to be looked at.
TEST(SpellCastApp, GuardianAndFrostNovaInTheFirstWave) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::filesystem::create_directories(SHOTS);
    const int win_w = 1280, win_h = 720;
    test::RoundWindow window(STAGE, win_w, win_h, true);
    ASSERT_TRUE(window.started()) << window.problem();
    Progress::set_value("test", "all_unlocked", true);
    engine::AppLoop& loop = window.loop();
    auto map = engine::load_record<MapData>(STAGE);
    ASSERT_TRUE(map);
    const Vec2 ui = Vec2(float(win_w), float(win_h)) / engine::UiRoot::scale_for(win_w, win_h);
    CameraRig rig;
    rig.set_viewport(ui);
    LevelScreen::set_start_view(rig, *map);
    const auto finger_at = [&](Vec2 ground) {
        return rig.world_to_screen(Vec3(ground.x, 0.0f, ground.y)).value_or(Vec2(0.0f)) +
               Vec2(0.0f, LevelScreen::DRAG_FINGER_OFFSET);
    };
    // On the long bottom stretch, where the first goblins arrive some 15 s into the wave.
    const Vec2 hold_ground = glm::mix(map->path_points[4], map->path_points[5], 0.5f);
    const Vec2 hold = finger_at(hold_ground);
    const Vec2 freeze = finger_at(glm::mix(map->path_points[5], map->path_points[6], 0.5f));
    const std::string zoom_at = test::at_point(hold - Vec2(0.0f, LevelScreen::DRAG_FINGER_OFFSET));
    // Game time runs eight times as fast as the script's: the mana for both spells comes in time.
    std::ostringstream js;
    js << "[\n";
    js << R"({"at": 0.2, "type": "press", "control": "wave_button"}, {"at": 0.24, "type": "release"},)"
       << "\n";
    js << R"({"at": 1.2, "type": "press", "control": "spell_stone_guardian"},)"
       << "\n";
    for (int i = 1; i <= 5; ++i) js << move_to(1.2 + 0.02 * i, glm::mix(Vec2(ui.x - 120.0f, 420.0f), hold, i / 5.0f));
    js << R"({"at": 1.32, "type": "release", )" << test::at_point(hold) << "},\n";
    // Closer for the picture, and back out for the frost nova's aim.
    for (double at : {1.9, 1.92, 1.94})
        js << R"({"at": )" << at << R"(, "type": "wheel", )" << zoom_at << R"(, "dy": 1},)"
           << "\n";
    js << R"({"at": 2.2, "type": "screenshot", "name": "spell_guardian"},)"
       << "\n";
    for (double at : {2.3, 2.32, 2.34})
        js << R"({"at": )" << at << R"(, "type": "wheel", )" << zoom_at << R"(, "dy": -1},)"
           << "\n";
    js << R"({"at": 4.5, "type": "press", "control": "spell_frost_nova"},)"
       << "\n";
    for (int i = 1; i <= 5; ++i) js << move_to(4.5 + 0.02 * i, glm::mix(Vec2(ui.x - 120.0f, 200.0f), freeze, i / 5.0f));
    js << R"({"at": 4.62, "type": "release", )" << test::at_point(freeze) << "},\n";
    js << R"({"at": 4.65, "type": "screenshot", "name": "spell_frost_ring"})"
       << "\n]\n";
    test::TempDir dir;
    dir.write("spells.json", js.str());
    std::string error, problem;
    engine::ScriptRunner runner;
    ASSERT_TRUE(runner.load(dir.file("spells.json"), error)) << error;
    ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), SHOTS, true, problem)) << problem;
    LevelScreen::fast_forward() = 8;
    loop.screens().open(LevelScreen::NAME);
    loop.run();
    LevelScreen::fast_forward() = 1;
    EXPECT_FALSE(runner.failed()) << runner.error();
    loop.screens().close_current();
    const std::string& replay = LevelScreen::last_outcome().replay;
    EXPECT_NE(replay.find(" spell stone_guardian "), std::string::npos) << replay;
    EXPECT_NE(replay.find(" spell frost_nova "), std::string::npos) << replay;
}

TEST(SpellCastApp, DragsAndTapsThatMayNotCastSayWhyAndSpendNothing) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    test::RoundWindow window(STAGE);
    ASSERT_TRUE(window.started()) << window.problem();
    Progress::set_value("test", "all_unlocked", true);
    engine::AppLoop& loop = window.loop();
    LevelScreen screen;
    screen.enter(loop.engine());
    Level& level = *screen.level();
    LevelHud& hud = *screen.hud();
    const auto finger_over = [&](Vec2 ground) {
        const auto s = screen.rig().world_to_screen(Vec3(ground.x, 0.0f, ground.y));
        EXPECT_TRUE(s);
        return s.value_or(Vec2(0.0f)) + Vec2(0.0f, LevelScreen::DRAG_FINGER_OFFSET);
    };
    const auto meteor = level.spell("meteor");
    const auto guardian = level.spell("stone_guardian");
    const Vec2 on_path = level.map_data->path_points[2];
    // Across the path there, 1.5 from its middle: farther than a guardian may stand.
    const Vec2 along = glm::normalize(level.map_data->path_points[3] - on_path);
    const Vec2 beside = on_path + Vec2(-along.y, along.x) * 1.5f;
    Vec2 snapped;
    float distance = 0.0f;
    int route = 0;
    ASSERT_FALSE(level.guardian_spot(beside, snapped, distance, route));
    SpellButton* first = hud.spell_buttons().front();
    const Vec2 over_spell_bar = first->rect().pos + first->rect().size * 0.5f;
    const Vec2 over_build_bar(600.0f, engine::ui_system().root().size().y - 40.0f);
    level.spellbook->mana = 100.0f;

    struct Drop {
        const char* what;
        std::shared_ptr<const SpellData> spell;
        Vec2 at;
        const char* info;
    };
    for (const Drop& d :
         {Drop{"over the spell bar", meteor, over_spell_bar, "Loslassen = abbrechen"},
          Drop{"over the build bar", meteor, over_build_bar, "Loslassen = abbrechen"},
          Drop{"off the map", meteor, finger_over(Vec2(-30.0f, -30.0f)), nullptr},
          Drop{"guardian beside the path", guardian, finger_over(beside), "Den Steinwächter auf den Weg stellen"}}) {
        SCOPED_TRACE(d.what);
        ASSERT_TRUE(screen.start_spell_drag(d.spell, d.at));
        EXPECT_FALSE(screen.spell_drag()->drop_allowed());
        if (d.info) EXPECT_EQ(hud.info_text(), d.info);
        EXPECT_FALSE(screen.finish_spell_drag(d.at));
        EXPECT_FLOAT_EQ(level.spellbook->mana, 100.0f);
        EXPECT_FALSE(screen.spell_drag()->active());
    }
    // On the path the guardian's circle snaps onto the route and a release casts it.
    ASSERT_TRUE(screen.start_spell_drag(guardian, finger_over(on_path + Vec2(-along.y, along.x) * 0.5f)));
    EXPECT_TRUE(screen.spell_drag()->drop_allowed());
    EXPECT_TRUE(screen.spell_drag()->circle_shown());
    EXPECT_TRUE(screen.finish_spell_drag(finger_over(on_path + Vec2(-along.y, along.x) * 0.5f)));
    EXPECT_EQ(level.guardians.size(), 1u);
    EXPECT_EQ(screen.spell_effects()->guardians(), 1);

    // Without the mana the drag does not start; the banner says why.
    level.spellbook->mana = 10.0f;
    EXPECT_FALSE(screen.start_spell_drag(meteor, finger_over(on_path)));
    EXPECT_EQ(hud.banner_text(), "☄ Meteor: Zu wenig Mana (45 nötig)");
    EXPECT_FALSE(screen.spell_drag()->active());

    // Tapped spells: war cry casts at once; its button shows the cooldown and the greyed look.
    level.spellbook->mana = 100.0f;
    const auto war_cry = level.spell("war_cry");
    ASSERT_TRUE(screen.tap_spell(war_cry));
    EXPECT_GT(level.war_cry_left(), 0.0f);
    screen.update_views(0.0f, 0.016f);
    const auto button_of = [&](const std::string& id) -> SpellButton* {
        for (SpellButton* b : hud.spell_buttons())
            if (b->spell()->id == id) return b;
        return nullptr;
    };
    ASSERT_TRUE(button_of("war_cry"));
    EXPECT_FLOAT_EQ(button_of("war_cry")->cooldown_ratio(), 1.0f);
    EXPECT_EQ(button_of("war_cry")->modulate, SpellButton::DISABLED_TINT);
    EXPECT_EQ(button_of("meteor")->modulate, Color(1.0f));
    EXPECT_EQ(hud.mana_text(), "🔷 60 / 100");
    // The emergency spell: free once, then used for the rest of the round.
    ASSERT_TRUE(screen.tap_spell(level.spell("wrath")));
    EXPECT_FALSE(screen.tap_spell(level.spell("wrath")));
    screen.update_views(0.0f, 0.016f);
    EXPECT_NE(button_of("wrath")->text().find("benutzt"), std::string::npos) << button_of("wrath")->text();
    EXPECT_TRUE(hud.is_over_spell_bar(over_spell_bar));
    EXPECT_FALSE(hud.is_over_spell_bar(Vec2(600.0f, 500.0f)));
    screen.exit();
}

}  // namespace
}  // namespace eld
