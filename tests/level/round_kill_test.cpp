// A process killed while it writes round.cfg never leaves half a round.
#include <gtest/gtest.h>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "tests/test_dir.h"
#include "tools/crash_round_run.h"

namespace eld::test {

TEST(RoundKillTest, EveryKillLeavesAWholeSaveOfABegunWave) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    engine::clear_record_caches();
    TempDir dir;
    auto res = tools::run_round_kills(dir.path(), 150, 20261230, 4000);
    EXPECT_EQ(res.kills, 150);
    EXPECT_EQ(res.lost, 0) << res.first_problem;
    engine::clear_record_caches();
}

}  // namespace eld::test
