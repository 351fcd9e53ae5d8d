// The research, daily reward, shop, bestiary and recipe book overlays in a real window (under
// Xvfb), driven by scripted taps from the start screen's menu grid: each opens and goes back,
// research is started, undone and finished with gems with the store (in memory and on disk)
// checked after each, a skin is refused with too few gems and bought with enough, and every screen
// is saved under build/screenshots/ at the phone's, the wide phone's and the tablet's size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/core/cfg_file.h"
#include "engine/core/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/progression/daily_reward.h"
#include "src/progression/research.h"
#include "src/shop/store.h"
#include "src/ui/shop_screen.h"
#include "src/ui/start_screen.h"
#include "tests/ui/menu_window.h"

namespace eld {
namespace {

using engine::CfgValue;

void tap(std::ostream& s, double at, const std::string& control) {
    s << R"({"at": )" << at << R"(, "type": "press", "control": ")" << control << R"("}, {"at": )" << at + 0.04
      << R"(, "type": "release"},)"
      << "\n";
}
void shot(std::ostream& s, double at, const std::string& name) {
    s << R"({"at": )" << at << R"(, "type": "screenshot", "name": ")" << name << R"("},)"
      << "\n";
}
void key(std::ostream& s, double at, const char* name) {
    s << R"({"at": )" << at << R"(, "type": "key", "key": ")" << name << R"("},)"
      << "\n";
}
// The last step: a frame saved aside, so the script runs until then.
std::string end(double at) {
    return R"({"at": )" + std::to_string(at) + R"(, "type": "screenshot", "name": "meta_last_frame"}]
)";
}

// A visible control on any layer (overlays lie above the screen layer).
engine::Control* find_any(const std::string& name) { return engine::ui_system().root().find(name); }
std::string text_of(const std::string& name) {
    engine::Control* c = find_any(name);
    if (auto* b = dynamic_cast<engine::Button*>(c)) return b->text();
    if (auto* l = dynamic_cast<engine::Label*>(c)) return l->text();
    return "";
}

// Noon of that day, in UTC.
int64_t noon(int y, int m, int d) {
    std::tm parts{};
    parts.tm_year = y - 1900;
    parts.tm_mon = m - 1;
    parts.tm_mday = d;
    parts.tm_hour = 12;
    return int64_t(::timegm(&parts));
}

class MetaScreensApp : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        engine::set_fake_wall_time(noon(2027, 3, 18));
    }
    void TearDown() override { engine::set_fake_wall_time(std::nullopt); }
};

// The store as the research actions leave it, in memory and as written to disk.
struct Snapshot {
    int64_t runes = -1, gems = -1, disk_runes = -1, disk_gems = -1;
    int level = -1;
    size_t running = 0;
    std::string slot;
};

TEST_F(MetaScreensApp, ResearchStartUndoAndFinishWithGemsThroughTaps) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    test::MenuWindow window(1280, 720);
    ASSERT_TRUE(window.started()) << window.problem();
    Progress::add_runes(1000);
    Progress::add_gems(5);
    const ResearchData* d = Research::entry("rune_bonus");
    ASSERT_NE(d, nullptr);
    const int cost = d->cost(0);
    const int gem_cost = std::max(int(std::ceil(d->seconds(0) / 600.0)), 1);

    // Moments (frames at 1/60 s) between the taps at which the store is read.
    const int checks[] = {42, 66, 90, 114};
    Snapshot seen[4];
    int frame = 0;
    window.loop().add_frame_hook([&](double) {
        ++frame;
        for (int i = 0; i < 4; ++i) {
            if (frame != checks[i]) continue;
            Snapshot& s = seen[i];
            s.runes = Progress::runes();
            s.gems = Progress::gems();
            s.level = Research::level("rune_bonus");
            s.running = Research::active().size();
            s.slot = text_of("slot_1_text");
            engine::CfgFile disk;
            disk.load(Progress::file_path());
            s.disk_runes = disk.get_int("wallet", "runes", -1);
            s.disk_gems = disk.get_int("wallet", "gems", -1);
        }
    });
    std::ostringstream js;
    js << "[\n";
    tap(js, 0.3, "menu_research");
    tap(js, 0.6, "research_start_rune_bonus");  // checked at 0.7
    tap(js, 1.0, "slot_1_undo");                // checked at 1.1
    tap(js, 1.4, "research_start_rune_bonus");  // checked at 1.5
    tap(js, 1.8, "slot_1_gems");                // checked at 1.9
    key(js, 2.0, "Escape");
    js << end(2.1);
    std::string error;
    ASSERT_TRUE(window.play(js.str(), StartScreen::NAME, error)) << error;

    // Started: the runes are paid, the slot runs, and the disk holds the same.
    EXPECT_EQ(seen[0].runes, 1000 - cost);
    EXPECT_EQ(seen[0].disk_runes, 1000 - cost);
    EXPECT_EQ(seen[0].running, 1u);
    EXPECT_NE(seen[0].slot.find("Runenkunde"), std::string::npos) << seen[0].slot;
    EXPECT_EQ(seen[0].level, 0);
    // Undone within the minute: the full cost is back and the slot is free.
    EXPECT_EQ(seen[1].runes, 1000);
    EXPECT_EQ(seen[1].disk_runes, 1000);
    EXPECT_EQ(seen[1].running, 0u);
    EXPECT_NE(seen[1].slot.find("frei"), std::string::npos) << seen[1].slot;
    // Started again, then finished with gems: the level is booked at once.
    EXPECT_EQ(seen[2].running, 1u);
    EXPECT_EQ(seen[3].level, 1);
    EXPECT_EQ(seen[3].running, 0u);
    EXPECT_EQ(seen[3].runes, 1000 - cost);
    EXPECT_EQ(seen[3].gems, 5 - gem_cost);
    EXPECT_EQ(seen[3].disk_gems, 5 - gem_cost);
    EXPECT_TRUE(Research::unseen().empty());
}

TEST_F(MetaScreensApp, SkinRefusedWithTooFewGemsAndBoughtWithEnough) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    test::MenuWindow window(1280, 720);
    ASSERT_TRUE(window.started()) << window.problem();
    Progress::add_gems(100);
    struct {
        int64_t gems_refused = -1;
        bool owned_refused = true;
        std::string row_refused, button_refused, button_bought, info_bought, button_equipped;
        int64_t gems_bought = -1;
    } seen;
    int frame = 0;
    window.loop().add_frame_hook([&](double) {
        ++frame;
        if (frame == 42) {
            seen.gems_refused = Progress::gems();
            seen.owned_refused = Store::owns("citadel_winter");
            seen.row_refused = text_of("skin_text_citadel_winter");
            seen.button_refused = text_of("shop_citadel_winter");
        }
        // Gems earned elsewhere while the shop is closed.
        if (frame == 54) Progress::add_gems(100);
        if (frame == 84) {
            seen.gems_bought = Progress::gems();
            seen.button_bought = text_of("shop_citadel_winter");
            seen.info_bought = text_of("shop_info");
        }
        if (frame == 102) seen.button_equipped = text_of("shop_citadel_winter");
    });
    std::ostringstream js;
    js << "[\n";
    tap(js, 0.3, "menu_shop");
    tap(js, 0.5, "shop_citadel_winter");  // 120 gems, 100 held: the button does nothing
    tap(js, 0.8, "shop_back");
    tap(js, 1.0, "menu_shop");
    tap(js, 1.25, "shop_citadel_winter");  // now bought
    tap(js, 1.5, "shop_citadel_winter");   // and put on
    tap(js, 1.8, "shop_back");
    js << end(1.9);
    std::string error;
    ASSERT_TRUE(window.play(js.str(), StartScreen::NAME, error)) << error;

    EXPECT_EQ(seen.gems_refused, 100);
    EXPECT_FALSE(seen.owned_refused);
    EXPECT_NE(seen.row_refused.find("es fehlen 20 💎"), std::string::npos) << seen.row_refused;
    EXPECT_EQ(seen.button_refused, "💎 120");
    EXPECT_EQ(seen.gems_bought, 80);
    EXPECT_EQ(seen.button_bought, "Anlegen");
    EXPECT_NE(seen.info_bought.find("gehört jetzt dir"), std::string::npos) << seen.info_bought;
    EXPECT_EQ(seen.button_equipped, "✔ Angelegt");
    EXPECT_TRUE(Store::owns("citadel_winter"));
    EXPECT_EQ(Store::equipped("citadel"), "citadel_winter");
}

class MetaScreensSizes : public MetaScreensApp, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Each overlay opens from the menu grid and the back key closes it again, leaving the start screen.
TEST_P(MetaScreensSizes, EachOpensFromTheMenuGridAndGoesBack) {
    if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const auto [w, h] = GetParam();
    test::MenuWindow window(w, h);
    ASSERT_TRUE(window.started()) << window.problem();
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    // A month in use: first use on the 2nd, a few days claimed, one caught up.
    Progress::set_value("daily", "first", int64_t(20270302));
    Progress::set_value(
        "daily", "2027-03",
        CfgValue::List{CfgValue(int64_t(2)), CfgValue(int64_t(3)), CfgValue(int64_t(5)), CfgValue(int64_t(9))});
    Progress::set_value("daily", "2027-03_catch", int64_t(1));
    Progress::add_runes(400);
    Progress::add_gems(160);
    Progress::discover_monster("goblin");
    Progress::discover_monster("orc");
    ASSERT_TRUE(Research::start("rune_bonus"));

    const char* screens[] = {"ResearchScreen", "DailyScreen", "ShopScreen", "BestiaryScreen", "RecipeBook"};
    bool opened[5] = {};
    bool all_closed = false;
    std::string daily_gain;
    int frame = 0;
    window.loop().add_frame_hook([&](double) {
        ++frame;
        for (int i = 0; i < 5; ++i)
            if (find_any(screens[i])) opened[i] = true;
        if (daily_gain.empty()) daily_gain = text_of("daily_gain");
        // Jorin's row lies below the fold at some sizes: his look is shown through the screen.
        if (frame == 97)
            if (auto* shop = dynamic_cast<ShopScreen*>(find_any("ShopScreen"))) shop->preview("jorin_dragon");
        if (frame == 175) {
            all_closed = true;
            for (const char* s : screens) all_closed = all_closed && !find_any(s);
        }
    });
    std::ostringstream js;
    js << "[\n";
    tap(js, 0.2, "menu_research");
    shot(js, 0.4, "meta_research_" + size);
    tap(js, 0.45, "research_tab_towers");
    shot(js, 0.6, "meta_research_towers_" + size);
    key(js, 0.65, "Escape");
    tap(js, 0.75, "menu_daily");
    shot(js, 0.9, "meta_daily_" + size);
    tap(js, 0.95, "day_18");
    shot(js, 1.15, "meta_daily_claim_" + size);
    key(js, 1.3, "Escape");
    tap(js, 1.4, "menu_shop");
    shot(js, 1.5, "meta_shop_" + size);
    tap(js, 1.52, "shop_look_towers_winter");
    shot(js, 1.58, "meta_shop_towers_" + size);
    shot(js, 1.63, "meta_shop_jorin_" + size);  // the frame hook shows Jorin first
    key(js, 1.65, "Escape");
    tap(js, 1.75, "menu_bestiary");
    tap(js, 1.9, "monster_goblin");
    shot(js, 2.1, "meta_bestiary_" + size);
    tap(js, 2.15, "bestiary_show_all");
    tap(js, 2.3, "monster_wolf_rider");
    shot(js, 2.5, "meta_bestiary_all_" + size);
    key(js, 2.55, "Escape");
    tap(js, 2.65, "menu_recipes");
    shot(js, 2.8, "meta_recipes_" + size);
    key(js, 2.85, "Escape");
    shot(js, 2.9, "meta_start_" + size);
    js << end(3.0);
    std::string error;
    ASSERT_TRUE(window.play(js.str(), StartScreen::NAME, error)) << error;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(opened[i]) << screens[i];
    EXPECT_TRUE(all_closed);
    EXPECT_EQ(daily_gain, "+ 🔷 5");
    EXPECT_TRUE(DailyReward::is_claimed(2027, 3, 18));
    for (const char* name :
         {"meta_research_", "meta_daily_", "meta_daily_claim_", "meta_shop_", "meta_bestiary_", "meta_recipes_"})
        EXPECT_TRUE(std::filesystem::exists(test::screenshot_folder() + "/" + name + size + ".png")) << name;
}

INSTANTIATE_TEST_SUITE_P(Sizes, MetaScreensSizes,
                         ::testing::Values(std::pair(1280, 720), std::pair(2400, 1080), std::pair(2048, 1536)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace eld
