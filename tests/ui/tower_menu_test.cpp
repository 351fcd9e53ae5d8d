// The ring menu on its own, in a real window under Xvfb: the confirmations (sell, a master tower's
// upgrade, fusion), greyed buttons that say why, hand-made fusion offers and a trap's model, and
// the placement kept on the screen at phone and tablet sizes for both hands.
#include "src/ui/tower_menu.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/content_overlay.h"
#include "engine/core/user_files.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "src/progression/progress.h"
#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"
#include "src/ui/ring_builder.h"
#include "tests/app_run_support.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

using engine::Button;
using engine::Rect;

class TowerMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        engine::UserFiles::set_root(_user.path());
        Progress::reload();
        engine::AppOptions opt;
        opt.width = 1280;
        opt.height = 720;
        _loop = std::make_unique<engine::AppLoop>(opt);
        std::string problem;
        ASSERT_TRUE(_loop->start(&problem)) << problem;
        test::pin_gl_driver();
        ASSERT_TRUE(engine::ui_system().install(_loop->engine(), problem)) << problem;
        _parent = engine::ui_system().root().screen().add<engine::Control>();
        _parent->place(engine::Anchor::FULL, Vec2(0.0f));
    }
    void TearDown() override {
        menu.reset();
        if (_loop) {
            engine::ui_system().root().reset();
            engine::ui_system().uninstall();
        }
    }
    void make(bool left_handed = false) {
        menu.reset();
        menu = std::make_unique<TowerMenu>(_parent, left_handed);
        menu->upgrade_pressed.connect([this] { log += "upgrade "; });
        menu->sell_pressed.connect([this] { log += "sell "; });
        menu->repair_pressed.connect([this] { log += "repair "; });
        menu->targeting_pressed.connect([this] { log += "targeting "; });
        menu->fusion_pressed.connect([this](int i) { log += "fusion" + std::to_string(i) + " "; });
        menu->refused.connect([this](const std::string& why, Vec2) { log += "refused(" + why + ") "; });
    }
    void tap(RingSlot slot) { menu->button(slot)->pressed.emit(); }
    // The UI alone over a dark ground, written under build/screenshots/ to be looked at.
    void screenshot(const std::string& name) {
        int w = 0, h = 0;
        _loop->window().drawable_size(&w, &h);
        engine::ui_system().resize(w, h, w, h);
        engine::ui_system().build_frame();
        glViewport(0, 0, w, h);
        glClearColor(0.18f, 0.3f, 0.16f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        engine::ui_system().render(w, h);
        const std::string dir = test::screenshot_folder();
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(_loop->renderer().save_screenshot(dir + "/" + name + ".png", engine::Viewport{0, 0, w, h}));
    }
    void layout() { engine::ui_system().root().layout(); }

    std::unique_ptr<TowerMenu> menu;
    std::string log;

private:
    test::TempDir _user;
    std::unique_ptr<engine::AppLoop> _loop;
    engine::Control* _parent = nullptr;
};

std::shared_ptr<TowerData> tower_data(TowerData::Tier tier = TowerData::BASE) {
    auto d = std::make_shared<TowerData>();
    d->display_name = "Bogenturm";
    d->icon = "🏹";
    d->tier = tier;
    d->super_name = "Pfeilhagel";
    d->super_description = "Ein Hagel aus Pfeilen auf alle Monster im Umkreis";
    return d;
}

std::vector<FusionOffer> offers(int n) {
    std::vector<FusionOffer> out;
    for (int i = 0; i < n; ++i)
        out.push_back({nullptr, "→", "🌋", "Vulkan " + std::to_string(i), "", 400 + i, i != 1,
                       i != 1 ? "" : "beide Stufe 5 nötig"});
    return out;
}

TEST_F(TowerMenuTest, SellAsksOnceMoreAndARefreshKeepsTheQuestion) {
    make();
    TowerLogic t(tower_data(), Cell(0, 0), Vec2(0.5f));
    menu->open(RingBuilder::tower(t, 100, {}));
    const std::string plain = menu->button(RingSlot::SELL)->text();
    tap(RingSlot::SELL);
    EXPECT_EQ(log, "");
    EXPECT_EQ(menu->button(RingSlot::SELL)->text(), "Sicher?\n+" + std::to_string(menu->model().sell_value) + " 💰");
    // A gold change refreshes the menu; the question stays.
    menu->refresh(RingBuilder::tower(t, 40, {}));
    EXPECT_TRUE(menu->sell_armed());
    EXPECT_EQ(menu->button(RingSlot::SELL)->text().rfind("Sicher?", 0), 0u);
    tap(RingSlot::SELL);
    EXPECT_EQ(log, "sell ");
    EXPECT_EQ(menu->button(RingSlot::SELL)->text(), plain);
    // Opening anew takes an armed sale back.
    tap(RingSlot::SELL);
    menu->open(RingBuilder::tower(t, 100, {}));
    EXPECT_FALSE(menu->sell_armed());
    // Ordinary upgrade, targeting and repair act at once (repair here is greyed: unharmed).
    log.clear();
    tap(RingSlot::UPGRADE);
    tap(RingSlot::TARGETING);
    tap(RingSlot::REPAIR);
    EXPECT_EQ(log, std::string("upgrade targeting refused(") + RingBuilder::UNHARMED + ") ");
}

TEST_F(TowerMenuTest, GreyedButtonsSayWhyAndAMasterUpgradeNeedsTwoTaps) {
    make();
    TowerLogic master(tower_data(TowerData::MASTER), Cell(0, 0), Vec2(0.5f));
    const int cost = master.upgrade_cost();
    menu->open(RingBuilder::tower(master, cost - 1, {}));
    EXPECT_EQ(menu->button(RingSlot::UPGRADE)->state(), Button::State::DISABLED);
    tap(RingSlot::UPGRADE);
    EXPECT_EQ(log, "refused(Zu wenig Gold!) ");
    EXPECT_FALSE(menu->upgrade_armed());
    log.clear();
    menu->refresh(RingBuilder::tower(master, cost, {}));
    EXPECT_NE(menu->button(RingSlot::UPGRADE)->state(), Button::State::DISABLED);
    tap(RingSlot::UPGRADE);
    EXPECT_EQ(log, "");
    // The armed text keeps the price line.
    EXPECT_EQ(menu->button(RingSlot::UPGRADE)->text(), "Sicher?\n💰 " + std::to_string(cost));
    tap(RingSlot::UPGRADE);
    EXPECT_EQ(log, "upgrade ");
    // A top-level tower: "★ MAX", greyed, with its reason.
    log.clear();
    master.level = master.data->max_level();
    menu->open(RingBuilder::tower(master, 99999, {}));
    EXPECT_EQ(menu->button(RingSlot::UPGRADE)->text(), "★ MAX");
    tap(RingSlot::UPGRADE);
    EXPECT_EQ(log, std::string("refused(") + RingBuilder::AT_MAX + ") ");
}

// Offers made by hand, as the round's fusion will give them: one button each, the second tap
// fuses, a greyed offer says what is missing, and a shorter list hides the rest. Screenshot
// ring_fusions shows the column beside the ring.
TEST_F(TowerMenuTest, FusionOffersBecomeButtonsThatAskOnceMore) {
    make();
    TowerLogic t(tower_data(), Cell(0, 0), Vec2(0.5f));
    menu->open(RingBuilder::tower(t, 1000, offers(5)));
    menu->set_center(Vec2(900.0f, 560.0f));
    layout();
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(menu->fusion_button(i), nullptr);
        EXPECT_TRUE(menu->fusion_button(i)->visible_in_tree()) << i;
    }
    menu->fusion_button(1)->pressed.emit();
    EXPECT_EQ(log, "refused(beide Stufe 5 nötig) ");
    log.clear();
    menu->fusion_button(0)->pressed.emit();
    EXPECT_EQ(menu->armed_fusion(), 0);
    EXPECT_EQ(menu->fusion_button(0)->text(), "Sicher? Fusion!\n💰 400");
    // Arming another takes the first one back, without fusing.
    menu->fusion_button(2)->pressed.emit();
    EXPECT_EQ(log, "");
    EXPECT_EQ(menu->armed_fusion(), 2);
    EXPECT_EQ(menu->fusion_button(0)->text(), "→ 🌋 Vulkan 0\n💰 400");
    menu->fusion_button(2)->pressed.emit();
    EXPECT_EQ(log, "fusion2 ");

    // Three offers after five: three buttons shown, two hidden; the indices are the new list's.
    log.clear();
    menu->refresh(RingBuilder::tower(t, 1000, offers(3)));
    layout();
    EXPECT_EQ(menu->shown_fusions(), 3);
    EXPECT_TRUE(menu->fusion_button(2)->visible_in_tree());
    EXPECT_FALSE(menu->fusion_button(3)->visible_in_tree());
    EXPECT_FALSE(menu->fusion_button(4)->visible_in_tree());
    menu->fusion_button(2)->pressed.emit();
    menu->fusion_button(2)->pressed.emit();
    EXPECT_EQ(log, "fusion2 ");
    // Seen with the first offer armed and the second greyed.
    menu->fusion_button(0)->pressed.emit();
    layout();
    screenshot("ring_fusions");
    // The column stands clear of the ring and of the title.
    for (int i = 0; i < 3; ++i) {
        const Rect f = menu->fusion_button(i)->rect();
        for (int s = 0; s < RING_SLOTS; ++s) EXPECT_FALSE(f.overlaps(menu->button(RingSlot(s))->rect())) << i << s;
        EXPECT_FALSE(f.overlaps(menu->title().rect())) << i;
    }
    // The offers alone replaced: an armed one that stays ready stays armed; none left, none shown.
    menu->set_fusions(RingBuilder::tower(t, 1000, offers(2)).fusions);
    EXPECT_EQ(menu->armed_fusion(), 0);
    EXPECT_EQ(menu->shown_fusions(), 2);
    menu->set_fusions({});
    layout();
    EXPECT_EQ(menu->armed_fusion(), -1);
    EXPECT_FALSE(menu->fusion_button(0)->visible_in_tree());
    menu->close();
    layout();
    EXPECT_FALSE(menu->fusion_button(0)->visible_in_tree());
}

// A trap's model (traps become selectable later): upgrade, repair and sell, no targeting, no fusion.
TEST_F(TowerMenuTest, TrapModelShowsUpgradeRepairAndSellOnly) {
    make();
    RingModel trap;
    trap.kind = RingModel::TRAP;
    trap.title = "Bärenfalle – Stufe 2  (KAPUTT)\nHält fest · Haltbarkeit 0/6";
    trap.options.push_back(RingBuilder::upgrade(2, 3, 80, 50));
    trap.options.push_back(RingBuilder::repair(true, false, 12, 50));
    trap.options.push_back(RingBuilder::sell(33));
    trap.sell_value = 33;
    menu->open(trap);
    menu->set_center(Vec2(700.0f, 600.0f));
    layout();
    EXPECT_TRUE(menu->button(RingSlot::UPGRADE)->visible_in_tree());
    EXPECT_TRUE(menu->button(RingSlot::REPAIR)->visible_in_tree());
    EXPECT_TRUE(menu->button(RingSlot::SELL)->visible_in_tree());
    EXPECT_FALSE(menu->button(RingSlot::TARGETING)->visible_in_tree());
    EXPECT_EQ(menu->shown_fusions(), 0);
    EXPECT_EQ(menu->button(RingSlot::UPGRADE)->text(), "⬆ Stufe 3\n💰 80");
    EXPECT_EQ(menu->button(RingSlot::REPAIR)->text(), "🔧 Reparieren\n💰 12");
    EXPECT_EQ(menu->title_text(), trap.title);
    tap(RingSlot::UPGRADE);
    tap(RingSlot::REPAIR);
    tap(RingSlot::SELL);
    EXPECT_EQ(menu->button(RingSlot::SELL)->text(), "Sicher?\n+33 💰");
    tap(RingSlot::SELL);
    EXPECT_EQ(log, "refused(Zu wenig Gold!) repair sell ");
}

// Every part of the menu stays whole on the screen, clear of the HUD's top row and bottom bar,
// off the selected object and off each other, for a selection at each corner and near each edge,
// at a 16:9 phone (1280×720), a 20:9 phone (2400×1080) and a 4:3 tablet (2048×1536), both hands,
// with the full tower menu and three fusion offers.
TEST_F(TowerMenuTest, LayoutStaysOnScreenAtEveryCornerSizeAndHand) {
    const struct { int w, h; } sizes[] = {{1280, 720}, {2400, 1080}, {2048, 1536}};
    TowerLogic t(tower_data(), Cell(0, 0), Vec2(0.5f));
    for (const auto& size : sizes) {
        engine::ui_system().root().set_screen_size(size.w, size.h);
        const Vec2 ui = engine::ui_system().root().size();
        const Rect safe = RingLayout::safe_area(ui);
        for (bool left : {false, true}) {
            make(left);
            menu->open(RingBuilder::tower(t, 1000, offers(3)));
            const Vec2 points[] = {{0, 0},
                                   {ui.x, 0},
                                   {0, ui.y},
                                   {ui.x, ui.y},
                                   {60, ui.y * 0.5f},
                                   {ui.x - 60, ui.y * 0.5f},
                                   {ui.x * 0.5f, 200},
                                   {ui.x * 0.5f, ui.y - 200},
                                   {ui.x * 0.5f, ui.y * 0.5f},
                                   {150, 250}};
            for (Vec2 p : points) {
                const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h) +
                                          (left ? " left" : " right") + " at " + std::to_string(int(p.x)) + "," +
                                          std::to_string(int(p.y));
                menu->set_center(p);
                // Twice: the second pass places by the title's measured height.
                layout();
                menu->set_center(p);
                layout();
                EXPECT_TRUE(menu->layout().clean) << where;
                std::vector<Rect> parts;
                for (int s = 0; s < RING_SLOTS; ++s) parts.push_back(menu->button(RingSlot(s))->rect());
                for (int i = 0; i < 3; ++i) parts.push_back(menu->fusion_button(i)->rect());
                parts.push_back(menu->title().rect());
                for (size_t i = 0; i < parts.size(); ++i) {
                    const Rect& r = parts[i];
                    EXPECT_TRUE(r.inside(safe)) << where << " part " << i << " at " << r.left() << "," << r.top() << " "
                                                << r.size.x << "x" << r.size.y;
                    EXPECT_FALSE(r.grown(RingLayout::OBJECT_RADIUS - 1.0f).contains(p)) << where << " part " << i;
                    for (size_t j = i + 1; j < parts.size(); ++j)
                        EXPECT_FALSE(r.overlaps(parts[j])) << where << " parts " << i << " and " << j;
                }
                // Thumb-sized buttons; the fusion column on the hand's side unless it had no room there.
                EXPECT_GE(menu->button(RingSlot::UPGRADE)->rect().size.y, TowerMenu::THUMB) << where;
                EXPECT_GE(menu->fusion_button(0)->rect().size.y, TowerMenu::THUMB) << where;
            }
            // In the open middle the ring stands around the object (in the hole between its
            // buttons), fusions on the hand's side.
            menu->set_center(ui * 0.5f);
            layout();
            const Vec2 mid = ui * 0.5f;
            EXPECT_LT(menu->button(RingSlot::UPGRADE)->rect().bottom(), mid.y);
            EXPECT_GT(menu->button(RingSlot::SELL)->rect().top(), mid.y);
            EXPECT_LT(std::min(menu->button(RingSlot::REPAIR)->rect().right(),
                               menu->button(RingSlot::TARGETING)->rect().right()),
                      mid.x);
            EXPECT_GT(std::max(menu->button(RingSlot::REPAIR)->rect().left(),
                               menu->button(RingSlot::TARGETING)->rect().left()),
                      mid.x);
            EXPECT_EQ(menu->layout().fusions_left, left);
            const float up_x = menu->button(RingSlot::UPGRADE)->rect().center().x;
            EXPECT_NEAR(up_x, ui.x * 0.5f, 1.0f);
            const float targeting_x = menu->button(RingSlot::TARGETING)->rect().center().x;
            EXPECT_EQ(targeting_x > ui.x * 0.5f, !left);
        }
    }
}

// Swept over the whole screen, the menu never covers the object it belongs to.
TEST(RingLayout, NeverCoversTheObjectAnywhereOnTheScreen) {
    for (Vec2 screen : {Vec2(1920, 1080), Vec2(2400, 1080), Vec2(1920, 1440)}) {
        for (bool left : {false, true}) {
            for (int fusions : {0, 2}) {
                RingLayout::Input in;
                in.screen = screen;
                in.left_handed = left;
                in.button.y = TowerMenu::THUMB;
                in.fusion_button.y = TowerMenu::THUMB;
                in.fusions = fusions;
                in.title = Vec2(TowerMenu::TITLE_WIDTH, 190.0f);
                RingLayout::Result out;
                int unclean = 0;
                for (float x = 0; x <= screen.x; x += 40.0f) {
                    for (float y = 0; y <= screen.y; y += 40.0f) {
                        in.object = Vec2(x, y);
                        RingLayout::place(in, out);
                        if (!out.clean) ++unclean;
                        for (const Rect& r : out.slots) EXPECT_FALSE(r.contains(in.object)) << x << "," << y;
                        EXPECT_FALSE(out.title.contains(in.object)) << x << "," << y;
                        for (int i = 0; i < out.fusion_count; ++i)
                            EXPECT_FALSE(out.fusions[size_t(i)].contains(in.object));
                    }
                }
                EXPECT_EQ(unclean, 0) << screen.x << "x" << screen.y << " left " << left << " fusions " << fusions;
            }
        }
    }
}

// The spell bar stands inside the safe area on the hand's side: a tower anywhere near it (not under
// it) gets a ring that leaves every spell button free, and still does not cover the tower.
TEST(RingLayout, LeavesTheSpellBarFreeOnEitherSide) {
    for (bool left : {false, true}) {
        RingLayout::Input in;
        in.screen = Vec2(2400, 1080);
        in.left_handed = left;
        in.button.y = TowerMenu::THUMB;
        in.fusion_button.y = TowerMenu::THUMB;
        in.title = Vec2(TowerMenu::TITLE_WIDTH, 190.0f);
        // Two columns of spell buttons under the gold (left hand) or under the speed row (right).
        in.keep_out = left ? Rect(Vec2(20, 150), Vec2(150, 330)) : Rect(Vec2(2230, 116), Vec2(150, 330));
        RingLayout::Result out;
        int unclean = 0;
        for (float x = 0; x <= 800.0f; x += 40.0f) {
            for (float y = 160.0f; y <= 700.0f; y += 40.0f) {
                in.object = Vec2(left ? x : in.screen.x - x, y);
                // A tower under the bar cannot be tapped: the bar takes the tap.
                if (in.keep_out.grown(40.0f).contains(in.object)) continue;
                RingLayout::place(in, out);
                if (!out.clean) {
                    ++unclean;
                    ADD_FAILURE() << "no clean ring at " << in.object.x << "," << in.object.y << " left " << left;
                    continue;
                }
                for (const Rect& r : out.slots) {
                    EXPECT_FALSE(r.overlaps(in.keep_out)) << x << "," << y << " left " << left;
                    EXPECT_FALSE(r.contains(in.object)) << x << "," << y;
                }
                EXPECT_FALSE(out.title.overlaps(in.keep_out)) << x << "," << y << " left " << left;
            }
        }
        EXPECT_EQ(unclean, 0) << "left " << left;
    }
}

}  // namespace
}  // namespace eld
