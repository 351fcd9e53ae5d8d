// Runs the content_check program on small content folders.
#include <gtest/gtest.h>

#include <string>

#include "tests/test_dir.h"
#include "tests/tool_run.h"

namespace {

// Starts the built content_check on a data folder and hands back its exit code and output, which
// the tests below compare with expected report lines. Exit code 0 means no findings, 1 means
// reported records and 2 means misuse. Most tests write a few records into a temporary folder
// first. The path is put in single quotes because run_tool passes its arguments to the shell as
// they stand.
eld::test::ToolRun run_check(const std::string& dir) { return eld::test::run_tool("content_check", "'" + dir + "'"); }

}  // namespace

TEST(ContentCheck, InstalledContentIsClean) {
    eld::test::ToolRun r = run_check(std::string(ELD_SOURCE_DIR) + "/data");
    EXPECT_EQ(r.exit_code, 0) << r.output;
}

TEST(ContentCheck, AFileNoRecordTypeKnowsIsReportedAndFails) {
    eld::test::TempDir dir;
    dir.write("data/nonsense/thing.json", "{}");
    // The data folder itself is passed, not its parent, yet the reports name files from "data/"
    // on.
    eld::test::ToolRun r = run_check(dir.file("data"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("data/nonsense/thing.json: (file): no record type is known for this folder"),
              std::string::npos)
        << r.output;
}

// One run must report all three files, so a file that can't be parsed doesn't stop the check.
// bad.json also yields two findings, one for each wrong key.
TEST(ContentCheck, BrokenRecordsAreReportedByFileAndKey) {
    eld::test::TempDir dir;
    dir.write("data/towers/broken.json", "{\"costs\": [70, 90,");
    dir.write("data/towers/typo.json", "{\"costs\": [70], \"rnage\": 3}");
    dir.write("data/spells/bad.json", "{\"id\": \"bad\", \"mana\": -5, \"kind\": 9}");
    eld::test::ToolRun r = run_check(dir.file("data"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("data/towers/broken.json: (file): malformed JSON"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("data/towers/typo.json: rnage: unknown key"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("data/spells/bad.json: mana: must be 0 or more"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("data/spells/bad.json: kind: must lie between 0 and 8"), std::string::npos) << r.output;
}

TEST(ContentCheck, MisuseExitsWithTwo) { EXPECT_EQ(run_check("/no/such/folder").exit_code, 2); }

TEST(ContentCheck, AMonsterWithAnUnknownAbilityOrSummonIsReported) {
    eld::test::TempDir dir;
    dir.write("data/enemies/caster.json", R"({"ability": "teleport"})");
    // The spawn reference is written without ".json", and the report repeats it in that form.
    dir.write("data/enemies/caller.json", R"({"ability": "summon", "spawn": "data/enemies/nobody", "spawn_count": 2})");
    eld::test::ToolRun r = run_check(dir.file("data"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("data/enemies/caster.json: ability: unknown ability \"teleport\""), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("data/enemies/caller.json: spawn: unresolved reference \"data/enemies/nobody\""),
              std::string::npos)
        << r.output;
}

TEST(ContentCheck, FusionRecordsWithAnUnknownKindOrTheWrongTierAreReported) {
    eld::test::TempDir dir;
    // Shared by the three records below, so they differ only in recipe and effect.
    const std::string stats = R"("costs": [300], "damage": [50], "attack_range": [4], "fire_rate": [1],
        "splash_radius": [0], "max_hp": [300])";
    dir.write("data/fusions/sprengpfeil.json",
              "{\"tier\": 1, \"recipe\": [0, 11], \"effect\": \"sticky\", " + stats + "}");
    // Two equal kinds don't go with tier 1, whereas the recipe [2, 3] below does.
    dir.write("data/fusions/gletscher.json",
              "{\"tier\": 1, \"recipe\": [2, 2], \"effect\": \"glacier\", " + stats + "}");
    dir.write("data/fusions/dampf.json", "{\"tier\": 1, \"recipe\": [2, 3], \"effect\": \"steam\", " + stats + "}");
    eld::test::ToolRun r = run_check(dir.file("data"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("data/fusions/sprengpfeil.json: recipe: names an unknown tower kind 11"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("data/fusions/gletscher.json: tier:"), std::string::npos) << r.output;
    // The counterexample: npos here means the valid record isn't mentioned anywhere in the output.
    EXPECT_EQ(r.output.find("data/fusions/dampf.json"), std::string::npos) << r.output;
}
