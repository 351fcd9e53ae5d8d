// The skins shop without a window: a second skin of an area replaces the first, taking a skin off
// restores the standard look, and entries of skins this version does not know stay in the file.
#include "src/ui/shop_screen.h"

#include <gtest/gtest.h>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "engine/core/user_files.h"
#include "src/progression/progress.h"
#include "src/shop/store.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

class ShopScreenTest : public ::testing::Test {
protected:
    test::TempDir user;
    void SetUp() override {
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        engine::clear_record_caches();
        engine::UserFiles::set_root(user.path());
        Progress::reload();
    }
    void TearDown() override { Progress::reload(); }
};

TEST_F(ShopScreenTest, SecondSkinOfAnAreaReplacesTheFirstAndUnknownEntriesStay) {
    // A skin of a newer version, owned and equipped: shown as the standard look, never removed.
    Progress::set_value("shop", "citadel_ruby", true);
    Progress::set_value("skins", "citadel", "citadel_ruby");
    Progress::add_gems(400);
    ShopScreen shop;
    EXPECT_EQ(ShopScreen::button_text("citadel_winter"), "💎 120");
    shop.press("citadel_winter");
    shop.press("citadel_gold");
    EXPECT_EQ(Progress::gems(), 80);
    EXPECT_NE(shop.info().find("Gold-Zitadelle gehört jetzt dir."), std::string::npos) << shop.info();
    shop.press("citadel_winter");
    EXPECT_EQ(Store::equipped("citadel"), "citadel_winter");
    EXPECT_EQ(shop.info(), ShopScreen::SAVED_INFO);
    shop.press("citadel_gold");
    EXPECT_EQ(Store::equipped("citadel"), "citadel_gold");
    EXPECT_EQ(ShopScreen::button_text("citadel_winter"), "Anlegen");
    EXPECT_EQ(ShopScreen::button_text("citadel_gold"), "✔ Angelegt");
    // Pressing the equipped one takes it off.
    shop.press("citadel_gold");
    EXPECT_EQ(Store::equipped("citadel"), "");
    // Too few gems: refused with the reason, nothing paid.
    shop.press("citadel_crystal");
    EXPECT_FALSE(Store::owns("citadel_crystal"));
    EXPECT_EQ(Progress::gems(), 80);
    EXPECT_NE(shop.info().find("Zu wenig Edelsteine"), std::string::npos) << shop.info();
    EXPECT_TRUE(Progress::get_bool("shop", "citadel_ruby"));
    EXPECT_EQ(shop.previewed(), "citadel_crystal");
}

}  // namespace
}  // namespace eld
