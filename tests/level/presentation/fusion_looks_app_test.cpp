// Fusion and master towers in the round screen: their figures, the aura rings on the ground and the
// super shots of the base kinds, in screenshots under build/screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/record_reader.h"
#include "engine/ui/script_runner.h"
#include "src/enemies/enemy_data.h"
#include "src/level/presentation/level_screen.h"
#include "src/level/presentation/round_views.h"
#include "src/towers/fusion_book.h"
#include "src/towers/presentation/tower_view.h"
#include "src/towers/tower_attack.h"
#include "tests/level/presentation/round_window.h"

namespace eld {
namespace {

using eld::test::have_display;

// One frame hook stages the whole show on the level while a script takes screenshots by the clock:
// it builds fused pairs and a row of base towers, checks the aura rings and starts a wave, and
// much later puts monsters beside the row and fills its power bars. The stages go by frame number,
// not by their order in the hook, and have to line up with the script's seconds. The tower lists
// hold plain pointers to towers the level owns.
const std::string SHOTS = eld::test::screenshot_folder();
const std::string STAGE = "data/levels/map_01_sonnental";

// Straight from the content: a fresh player has not unlocked every kind yet.
std::shared_ptr<const TowerData> base_of(const Level&, int kind) {
    // The kind is used directly as an index into KIND_IDS, so it must be one of the TowerData
    // kinds.
    return engine::load_record<TowerData>(std::string("data/towers/") + TowerData::KIND_IDS[size_t(kind)]);
}

// Builds two top-level towers of the kinds on free neighbouring cells near the point and fuses them.
TowerLogic* fused_near(Level& level, Vec2 near, int a, int b, std::vector<Cell>& used) {
    // Searches growing squares: ring 0 is the point itself, ring 1 the 3x3 cells around it, up to
    // 5 cells away. Inner cells are tried again in each ring, which costs little and keeps the
    // pair close to the point.
    for (int ring = 0; ring < 6; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                const Cell c = level.grid->ground_to_cell(near + Vec2(float(dx), float(dy)));
                const Cell n{c.x + 1, c.y};
                if (!level.grid->is_buildable(c) || !level.grid->is_buildable(n)) continue;
                bool close = false;
                // Only the left cell of a pair is remembered, and the pair also fills the cell to
                // its right. With a pair at (10, 5), a new one at (12, 6) is too close, while (13,
                // 5) and (10, 7) are allowed.
                for (const Cell& u : used) close |= std::abs(u.x - c.x) < 3 && std::abs(u.y - c.y) < 2;
                if (close) continue;
                TowerLogic* t1 = level.build_tower(base_of(level, a), c);
                TowerLogic* t2 = level.build_tower(base_of(level, b), n);
                // A refused build gives up on this pair instead of searching on; the caller then
                // has fewer than five fused towers and the count at the end fails.
                if (!t1 || !t2) return nullptr;
                // Stops at the top level or at the first refused upgrade, so a lack of gold can't
                // make it run forever.
                while (!t1->is_max_level() && level.upgrade_tower(*t1)) {
                }
                while (!t2->is_max_level() && level.upgrade_tower(*t2)) {
                }
                used.push_back(c);
                return level.fuse_towers(*t1, *t2);
            }
        }
    }
    return nullptr;
}

}  // namespace

TEST(FusionLooks, FusionAndMasterTowersWithTheirAuraRingsAndSuperShots) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::filesystem::create_directories(SHOTS);
    test::RoundWindow window(STAGE, 1280, 720, true);
    ASSERT_TRUE(window.started()) << window.problem();
    engine::AppLoop& loop = window.loop();
    test::TempDir dir;
    // Closer in before anything is built, so the figures read well.
    std::string wheel;
    // Five wheel steps from 0.02 to 0.10, all over the window point that the towers are later
    // built around. Each ends in a comma because the screenshots follow in the same list.
    for (int i = 0; i < 5; ++i)
        wheel +=
            R"({"at": )" + std::to_string(0.02 + 0.02 * i) + R"(, "type": "wheel", "x": 640, "y": 330, "dy": 1}, )";
    // At sixty frames a second, 0.45 is about frame 27, between building at 12 and the wave at 36,
    // and 5.65 and 5.9 are about frames 339 and 354, while the power bars are being filled. Times
    // and frame numbers must be changed together.
    dir.write("shots.json", "[" + wheel + R"({"at": 0.45, "type": "screenshot", "name": "fusion_towers"},
        {"at": 5.65, "type": "screenshot", "name": "fusion_super_shots"},
        {"at": 5.9, "type": "screenshot", "name": "fusion_super_shots_later"}])");
    std::string problem, error;
    engine::ScriptRunner runner;
    ASSERT_TRUE(runner.load(dir.file("shots.json"), error)) << error;
    ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), SHOTS, true, problem)) << problem;

    std::vector<TowerLogic*> fused;
    std::vector<TowerLogic*> supers;
    // Stays true if no tower was fused at all, so it only means something together with the count
    // of five.
    bool rings_ok = true;
    int frame = 0;
    loop.add_frame_hook([&](double) {
        auto* screen = dynamic_cast<LevelScreen*>(loop.screens().current());
        if (!screen || !screen->level()) return;
        Level& level = *screen->level();
        ++frame;
        if (frame == 12) {
            level.economy.earn(1.0e6);
            // The rig takes UI units, so window pixels are divided by the UI scale: at scale 2 the
            // point becomes (320, 165). If the point meets no ground, the citadel's position is
            // used.
            const Vec2 centre = screen->rig()
                                    .screen_to_ground(Vec2(640.0f, 330.0f) / engine::ui_system().root().scale())
                                    .value_or(level.map_data->citadel_pos);
            std::vector<Cell> used;
            // Two pairs join equal kinds and three join different ones. They are built before the
            // base row, so they get the cells nearest the centre.
            const int pairs[][2] = {{TowerData::FROST, TowerData::FROST},
                                    {TowerData::LIGHT, TowerData::LIGHT},
                                    {TowerData::CATAPULT, TowerData::WIND},
                                    {TowerData::FROST, TowerData::FIRE},
                                    {TowerData::FIRE, TowerData::WIND}};
            for (const auto& p : pairs)
                if (TowerLogic* t = fused_near(level, centre, p[0], p[1], used)) fused.push_back(t);
            // A row of base towers beside the road nearest to them; their super shots go off later.
            for (int kind : {TowerData::ARCHER, TowerData::CANNON, TowerData::FROST, TowerData::LIGHTNING,
                             TowerData::CATAPULT, TowerData::LIGHT}) {
                TowerLogic* built = nullptr;
                // Walks rows of 14 cells, starting 3 below the centre: k = 0 is offset (-7, 3), k
                // = 15 is (-6, 4). Only buildable cells within 1.6 of a route count, which keeps
                // the row beside the road.
                for (int k = 0; k < 200 && !built; ++k) {
                    const Cell c =
                        level.grid->ground_to_cell(centre + Vec2(float(k % 14) - 7.0f, 3.0f + float(k / 14)));
                    if (!level.grid->is_buildable(c) || level.grid->dist_to_routes(level.grid->cell_center(c)) > 1.6f)
                        continue;
                    built = level.build_tower(base_of(level, kind), c);
                }
                if (built) supers.push_back(built);
            }
        }
        // Sturdy monsters on the road beside the row, and every bar of the row full: each kind's
        // super shot goes off at once.
        if (frame == 330 && !supers.empty()) {
            Vec2 mid(0.0f);
            for (TowerLogic* t : supers) mid += t->pos / float(supers.size());
            int best = 0;
            float off = 1.0e9f;
            for (size_t r = 0; r < level.routes.size(); ++r) {
                // closest() gives the distance along the route in x and the distance away from it
                // in y; y picks the nearest route here, and x is the place to spawn at further
                // down.
                const Vec2 c = level.routes[r]->closest(mid);
                if (c.y < off) {
                    off = c.y;
                    best = int(r);
                }
            }
            auto goblin = engine::load_record<EnemyData>("data/enemies/goblin");
            auto sturdy = std::make_shared<EnemyData>(*goblin);
            sturdy->max_hp = 1.0e6f;
            const float at = level.routes[size_t(best)]->closest(mid).x;
            // Ten monsters half a unit apart, from 2.5 before the row's middle to 2.0 past it;
            // near the start of the route the position is held at 0.
            for (int i = 0; i < 10; ++i)
                level.spawn(sturdy, std::max(at - 2.5f + 0.5f * float(i), 0.0f), nullptr, best);
        }
        // Fills the bars six times, at frames 332, 340 and so on to 372, so super shots are in the
        // air for both late screenshots. Going through level.towers and only comparing pointers
        // passes over a tower that has left the round.
        if (frame >= 332 && frame <= 372 && frame % 8 == 4)
            for (const auto& t : level.towers)
                if (std::find(supers.begin(), supers.end(), t.get()) != supers.end()) t->power = 1.0f;
        if (frame == 36) {
            for (TowerLogic* t : fused) {
                const TowerView* v = screen->views()->tower_view(*t);
                // Checked both ways: a tower with an aura must have a ring, and one without must
                // not. A tower without a view fails too.
                const bool wants = TowerAttack::aura_reach(*t) > 0.0f;
                rings_ok &= v && (v->aura_ring() != nullptr) == wants;
            }
            // The wave waits until the rings are checked, so the first screenshot shows the towers
            // before any fighting.
            level.start_next_wave();
            level.set_speed(3);
        }
    });
    loop.screens().open(LevelScreen::NAME);
    loop.run();
    EXPECT_FALSE(runner.failed()) << runner.error();
    // One for each entry in pairs; a pair that found no room, or was refused, is missing here.
    EXPECT_EQ(fused.size(), 5u);
    EXPECT_TRUE(rings_ok);
    loop.screens().close_current();
}

}  // namespace eld
