// The next stage the end panel offers after a win: the same region's next stage, the next region
// after a boss, nothing past the last region or where the map is not in the content yet.
#include "src/ui/round_menus.h"

#include <gtest/gtest.h>

#include "engine/core/content_overlay.h"
#include "engine/core/user_files.h"
#include "src/level/level.h"
#include "src/progression/progress.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

class RoundMenusTest : public ::testing::Test {
protected:
    test::TempDir user, content_dir;
    void SetUp() override {
        engine::UserFiles::set_root(user.path());
        for (const char* f : {"data/levels/m01_l2.json", "data/levels/m01_l3.json", "data/levels/m02_l1.json",
                              "data/levels/m10_l5.json"})
            content_dir.write(f, "{}");
        engine::content().set_installed_root(content_dir.path());
        Progress::reload();
    }
    void TearDown() override {
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        Progress::reload();
    }
    static void win(int map, int stage) { Progress::record_result(map, stage, "normal", true, 3, false, 10); }
};

TEST_F(RoundMenusTest, TheNextStageIsOfferedOnlyWhenOpenAndPlayable) {
    using P = std::pair<int, int>;
    const auto stage_after = [](int map, int stage) {
        const auto next = Level::stage_after(map, stage);
        return next ? P(next->map, next->stage) : P(0, 0);
    };
    win(1, 1);
    EXPECT_EQ(stage_after(1, 1), P(1, 2));
    EXPECT_EQ(stage_after(1, 2), P(0, 0)) << "stage 3 is still locked";
    win(1, 2);
    EXPECT_EQ(stage_after(1, 2), P(1, 3));
    win(1, 3);
    EXPECT_EQ(stage_after(1, 3), P(0, 0)) << "stage 4 has no map here";
    EXPECT_EQ(stage_after(1, 5), P(0, 0)) << "region 2 is still locked";
    Progress::set_value("test", "all_maps", engine::CfgValue(true));
    EXPECT_EQ(stage_after(1, 5), P(2, 1));
    EXPECT_EQ(stage_after(10, 5), P(0, 0)) << "nothing after the last region";
}

}  // namespace
}  // namespace eld
