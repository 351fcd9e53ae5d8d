/*
 * Checks the shop's two sides: skins bought with gems and worn per area, and rewards given for
 * watching a video. Gems, owned skins and worn skins are kept in Progress, which each test resets
 * first. The video service is set from outside, and without one a reward is granted at once.
 */
#include "src/shop/store.h"

#include <gtest/gtest.h>

#include "engine/core/user_files.h"
#include "src/progression/progress.h"
#include "src/shop/desktop_video_stand_in.h"
#include "tests/test_dir.h"

using namespace eld;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { Progress::reset_for_tests(); }
    // Store keeps a plain pointer to a service that is local to one test, so it must not be left
    // for the next one.
    void TearDown() override { Store::set_video_service(nullptr); }
};

}  // namespace

TEST_F(StoreTest, BuyingNeedsTheGemsAndHappensOnce) {
    struct Case {
        const char* what;
        const char* id;
        int gems;
        bool bought;
        int gems_after;
    };
    const Case cases[] = {
        {"exactly the price", "citadel_winter", 120, true, 0},
        {"one gem short", "citadel_winter", 119, false, 119},
        {"more than enough", "towers_gold", 300, true, 50},
        {"not in the shop", "citadel_plastic", 500, false, 500},
        {"empty id", "", 500, false, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset, the winter skin bought in the first row would still be owned in the
        // second, which expects it unowned.
        Progress::reset_for_tests();
        Progress::add_gems(c.gems);
        EXPECT_EQ(Store::buy_skin(c.id), c.bought);
        EXPECT_EQ(Progress::gems(), c.gems_after);
        // A refused purchase leaves nothing behind: no gems are taken and the id is not recorded,
        // even for an id the shop does not know.
        EXPECT_EQ(Store::owns(c.id), c.bought);
    }
    // An owned skin is not sold twice.
    Progress::reset_for_tests();
    Progress::add_gems(500);
    ASSERT_TRUE(Store::buy_skin("jorin_dragon"));
    EXPECT_FALSE(Store::buy_skin("jorin_dragon"));
    // 500 - 180 = 320: the price is taken once, although the balance would cover it a second time.
    EXPECT_EQ(Progress::gems(), 320);
}

TEST_F(StoreTest, BuyingReachesTheDiskInOneWrite) {
    test::TempDir dir;
    engine::UserFiles::set_root(dir.path());
    Progress::reload();
    Progress::add_gems(250);
    ASSERT_TRUE(Store::buy_skin("citadel_crystal"));
    // Reads the saved state back. Both halves of the purchase must be there, since gems gone
    // without the skin, or the skin with the gems kept, would be a broken purchase.
    Progress::reload();
    EXPECT_EQ(Progress::gems(), 0);
    EXPECT_TRUE(Store::owns("citadel_crystal"));
    // Returns to an empty store before the temporary directory goes away.
    Progress::reset_for_tests();
}

TEST_F(StoreTest, EquippingNeedsAnOwnedSkinOfThatArea) {
    Progress::add_gems(1000);
    // There are plenty of gems, but equipping does not buy: the skin has to be owned already.
    EXPECT_FALSE(Store::equip("citadel", "citadel_gold"));
    EXPECT_EQ(Store::equipped("citadel"), "");
    ASSERT_TRUE(Store::buy_skin("citadel_gold"));
    ASSERT_TRUE(Store::buy_skin("towers_winter"));
    EXPECT_TRUE(Store::equip("citadel", "citadel_gold"));
    EXPECT_EQ(Store::equipped("citadel"), "citadel_gold");
    // Owning a skin of one area does nothing for the others.
    EXPECT_FALSE(Store::equip("towers", "citadel_gold"));
    EXPECT_EQ(Store::equipped("towers"), "");
    EXPECT_TRUE(Store::equip("towers", "towers_winter"));
    EXPECT_EQ(Store::equipped("towers"), "towers_winter");
    EXPECT_EQ(Store::equipped("jorin"), "");
    // The empty id is the standard look.
    EXPECT_TRUE(Store::equip("citadel", ""));
    EXPECT_EQ(Store::equipped("citadel"), "");
    EXPECT_EQ(Store::equipped("towers"), "towers_winter");
    EXPECT_EQ(Store::skin("jorin_crystal").gems, 220);
    EXPECT_EQ(Store::skin("jorin_crystal").area(), "jorin");
    // An unknown id gives an empty skin rather than an error, so callers have to test for it.
    EXPECT_TRUE(Store::skin("nope").empty());
}

TEST_F(StoreTest, RewardedVideoGrantsThroughTheServiceOnce) {
    int granted = 0;
    // Without a service: at once.
    Store::rewarded_video([&](bool ok) { granted += ok ? 1 : 100; });
    // A failed video would add 100, so a refusal cannot pass for a grant.
    EXPECT_EQ(granted, 1);

    DesktopVideoStandIn stand_in;
    Store::set_video_service(&stand_in);
    Store::rewarded_video([&](bool ok) { granted += ok ? 1 : 100; });
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(stand_in.waiting());
    stand_in.update(DesktopVideoStandIn::DELAY * 0.5f);
    EXPECT_EQ(granted, 1);
    // Half the delay is not enough; with this step 1.1 of it has passed and the grant follows. The
    // long update afterwards must not call back again.
    stand_in.update(DesktopVideoStandIn::DELAY * 0.6f);
    EXPECT_EQ(granted, 2);
    EXPECT_FALSE(stand_in.waiting());
    stand_in.update(5.0f);
    EXPECT_EQ(granted, 2);
}
