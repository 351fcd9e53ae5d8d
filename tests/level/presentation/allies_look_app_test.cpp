// What a player sees of allies and ground zones, read back from the drawn frame under Xvfb: every
// zone kind on the road in its own colour, a phoenix, a boulder and zombies with their bars among the
// monsters. Screenshots go to build/screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/record_reader.h"
#include "engine/render/renderer.h"
#include "engine/ui/script_runner.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "src/level/presentation/ally_view.h"
#include "src/level/presentation/level_screen.h"
#include "src/level/presentation/zone_view.h"
#include "src/map/map_grid.h"
#include "tests/level/presentation/round_window.h"

namespace eld {
namespace {

const std::string SHOTS = eld::test::screenshot_folder();
const char* const STAGE = "data/levels/m01_l1";
const std::string FIXTURE = "tests/scenarios/content/";

struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // How many pixels within r of (x, y) (window pixels, top row first) pass the test.
    int count_near(int x, int y, int r, const std::function<bool(int, int, int)>& test) const {
        int n = 0;
        for (int j = y - r; j <= y + r; ++j)
            for (int i = x - r; i <= x + r; ++i) {
                if (i < 0 || j < 0 || i >= w || j >= h) continue;
                const uint8_t* p = &rgba[(size_t(j) * size_t(w) + size_t(i)) * 4];
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
};

// A free cell near the point, for the towers that own the allies.
Cell free_cell_near(const MapGrid& grid, Vec2 p) {
    for (int r = 1; r < 8; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const Cell c = grid.ground_to_cell(p + Vec2(float(dx), float(dy)));
                if (grid.is_buildable(c)) return c;
            }
    return {-1, -1};
}

}  // namespace

TEST(AlliesLookApp, ZonesAlliesAndZombiesShowOnTheRoad) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::filesystem::create_directories(SHOTS);
    test::RoundWindow window(STAGE, 1280, 720, true);
    ASSERT_TRUE(window.started()) << window.problem();
    engine::AppLoop& loop = window.loop();

    Frame frame;
    loop.renderer().add_overlay([&](const engine::Viewport& vp) {
        frame.w = vp.width;
        frame.h = vp.height;
        loop.renderer().read_pixels(vp, &frame.rgba);
    });
    // Where each zone kind lies, and what colour its disc must show there.
    struct Spot {
        ZoneRecord::Kind kind;
        Vec2 at;
    };
    std::vector<Spot> spots;
    int zone_figures = 0, ally_figures = 0, ally_bars = 0;
    std::vector<int> seen(ZoneView::KINDS, 0);
    int n = 0;
    loop.add_frame_hook([&](double) {
        auto* s = dynamic_cast<LevelScreen*>(loop.screens().current());
        if (!s || !s->level()) return;
        Level& level = *s->level();
        ++n;
        if (n == 10) {
            level.economy.earn(1000);
            const float start = level.path().closest(Vec2(15.0f, 14.0f)).x;
            const Vec2 mid = level.path().position_at(start + 7.0f);
            // Held walkers with hit points to spare, among the zones.
            auto goblin = std::make_shared<EnemyData>(*engine::load_record<EnemyData>("data/enemies/goblin"));
            goblin->max_hp = 1.0e6f;
            for (float d : {1.5f, 6.0f, 10.5f}) {
                EnemyLogic* m = level.spawn(goblin, start + d, nullptr, 0);
                m->stun_timer = 100.0f;
            }
            // Two zombies risen from poisoned servants of a plague tower.
            TowerLogic* plague = level.build_tower(engine::load_record<TowerData>(FIXTURE + "towers/plague_servant"),
                                                   free_cell_near(*level.grid, mid));
            ASSERT_NE(plague, nullptr);
            for (float d : {3.0f, 12.5f}) {
                EnemyLogic* servant = level.spawn(goblin, start + d, nullptr, 0);
                servant->servant_timer = 4.0f;
                servant->servant_tower = plague;
                servant->apply_dot("poison", 1.0f, 5.0f, 1);
                level.kill_enemy(*servant);
            }
            // Every zone kind along the road, a long way from running out.
            for (int k = 0; k < ZoneView::KINDS; ++k) {
                ZoneRecord z;
                z.kind = ZoneRecord::Kind(k);
                z.pos = level.path().position_at(start + 1.9f * float(k));
                z.radius = z.kind == ZoneRecord::MINE ? 0.6f : 0.8f;
                z.time = 100.0f;
                // Harmless: the walkers stand where they are.
                z.dps = 0.0f;
                ASSERT_TRUE(level.add_zone(z, plague));
                spots.push_back({z.kind, z.pos});
            }
            // A phoenix and a boulder on their way back to the portal, in the middle of it all.
            TowerLogic* nest = level.build_tower(engine::load_record<TowerData>(FIXTURE + "towers/phoenix_nest"),
                                                 free_cell_near(*level.grid, mid + Vec2(2.0f, 0.0f)));
            TowerLogic* avalanche = level.build_tower(engine::load_record<TowerData>(FIXTURE + "towers/avalanche"),
                                                      free_cell_near(*level.grid, mid - Vec2(2.0f, 0.0f)));
            ASSERT_TRUE(nest && avalanche);
            Ally* phoenix = level.spawn_ally("phoenix", *nest);
            Ally* boulder = level.spawn_ally("boulder", *avalanche);
            ASSERT_TRUE(phoenix && boulder);
            phoenix->dist = start + 9.0f;
            boulder->dist = start + 8.5f;
            s->rig().setup(Vec2(0.0f), Vec2(level.map_data->size), Vec3(mid.x, 0.0f, mid.y - 2.0f), 11.0f);
        }
        if (n == 45) {
            zone_figures = s->round_views().zone_view().figures();
            ally_figures = s->round_views().ally_view().figures();
            ally_bars = s->round_views().ally_view().bars();
            const float scale = engine::ui_system().root().scale();
            for (const Spot& spot : spots) {
                const Color want = ZoneView::COLORS[spot.kind];
                const float radius = spot.kind == ZoneRecord::MINE ? 0.0f : 0.8f;
                // The kind's own colour: on the rim of a disc, on the body of a mine.
                for (Vec2 side : {Vec2(1.0f, 0.0f), Vec2(-1.0f, 0.0f), Vec2(0.0f, 1.0f), Vec2(0.0f, -1.0f)}) {
                    const Vec2 g = spot.at + side * radius;
                    const auto p = s->rig().world_to_screen(Vec3(g.x, 0.1f, g.y));
                    ASSERT_TRUE(p);
                    const Vec2 px = *p * scale;
                    seen[spot.kind] += frame.count_near(int(px.x), int(px.y), 4, [&](int r, int g, int b) {
                        return std::abs(r - 255.0f * want.r) + std::abs(g - 255.0f * want.g) +
                                   std::abs(b - 255.0f * want.b) <
                               60.0f;
                    });
                }
            }
        }
    });
    test::TempDir dir;
    dir.write("shots.json", R"([{"at": 0.9, "type": "screenshot", "name": "allies_and_zones"}])");
    std::string error, problem;
    engine::ScriptRunner runner;
    ASSERT_TRUE(runner.load(dir.file("shots.json"), error)) << error;
    ASSERT_TRUE(runner.install(loop.engine(), engine::ui_system(), SHOTS, true, problem)) << problem;
    loop.screens().open(LevelScreen::NAME);
    loop.run();
    EXPECT_FALSE(runner.failed()) << runner.error();
    loop.screens().close_current();

    // Seven discs, a mine, a block and a rock; a phoenix, a boulder and two zombies, each with a bar.
    EXPECT_EQ(zone_figures, 10);
    EXPECT_EQ(ally_figures, 4);
    EXPECT_EQ(ally_bars, 4);
    for (int k = 0; k < ZoneView::KINDS; ++k)
        EXPECT_GE(seen[k], 4) << ZoneRecord::KIND_NAMES[k] << " not seen in its colour";
    EXPECT_TRUE(std::filesystem::exists(SHOTS + "/allies_and_zones.png"));
}

}  // namespace eld
