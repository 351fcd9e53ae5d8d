/*
 * Checks how JSON files become typed records: load_record finds the file for a path without its
 * extension, and Monster::load pulls each field through a RecordReader. Mistakes in a file do not
 * stop the load; they collect in ContentProblems, while the field keeps its default or the bad
 * list element is dropped. Records are shared, so loading a path again or referring to it from
 * another record gives the same object. The last test covers RecordRegistry, which maps a path to
 * the type of its folder.
 */
#include "engine/core/record_reader.h"

#include <gtest/gtest.h>

#include "engine/core/content_overlay.h"
#include "tests/content_fixture.h"

using namespace eld::engine;

namespace {

// The member initialisers are the defaults the tests expect, such as gold 5 for a goblin whose
// file has no "gold".
struct Monster {
    std::string name = "?";
    float speed = 1.0f;
    int gold = 5;
    bool flying = false;
    eld::Color tint{1, 1, 1, 1};
    std::vector<eld::Vec2> path;
    // An owning pointer, so records that refer to each other keep one another alive until a link
    // is reset.
    std::shared_ptr<Monster> spawn;
    std::vector<int> per_level;
    struct Group {
        int count = 1;
        float gap = 0.5f;
    };
    std::vector<Group> groups;

    // Each scalar is read with its current value as the fallback, so a missing or mistyped key
    // leaves the member as it was. Keys that are not asked for here are reported as unknown.
    void load(RecordReader& r) {
        name = r.text("name", name);
        speed = r.real("speed", speed);
        gold = r.integer("gold", gold);
        flying = r.boolean("flying", flying);
        tint = r.color("tint", tint);
        path = r.points("path");
        spawn = r.ref<Monster>("spawn");
        per_level = r.integers("per_level");
        // Only elements that are objects come through: for [{...}, 5] the loop runs once and the 5
        // is reported.
        for (auto& g : r.objects("groups")) {
            Group group;
            group.count = g.integer("count", group.count);
            group.gap = g.real("gap", group.gap);
            groups.push_back(group);
        }
    }
};

}  // namespace

class RecordReaderTest : public eld::test::ContentTest {};

TEST_F(RecordReaderTest, FieldsReadOntoDefaultsAndRecordsAreShared) {
    dir.write("data/enemies/goblin.json",
              R"({"name": "Goblin", "speed": 1.4, "tint": [0.2, 0.8, 0.2], "path": [[0, 0], [3, 4]],
                  "spawn": "data/enemies/imp", "groups": [{"count": 4}, {"gap": 2}]})");
    dir.write("data/enemies/imp.json", R"({"name": "Imp", "gold": 2})");
    auto goblin = load_record<Monster>("data/enemies/goblin");
    ASSERT_TRUE(goblin);
    EXPECT_EQ(goblin->name, "Goblin");
    EXPECT_FLOAT_EQ(goblin->speed, 1.4f);
    EXPECT_EQ(goblin->gold, 5);
    // The file gives three components, so alpha comes out as 1.
    EXPECT_EQ(goblin->tint, eld::Color(0.2f, 0.8f, 0.2f, 1.0f));
    ASSERT_EQ(goblin->path.size(), 2u);
    ASSERT_EQ(goblin->groups.size(), 2u);
    EXPECT_EQ(goblin->groups[0].count, 4);
    EXPECT_FLOAT_EQ(goblin->groups[1].gap, 2.0f);
    // Compares pointers, not contents: the reference and the direct load must share one object.
    EXPECT_EQ(goblin->spawn, load_record<Monster>("data/enemies/imp"));
    EXPECT_EQ(goblin, load_record<Monster>("data/enemies/goblin"));
    // The streamed part is evaluated only when the check fails, so indexing [0] does not touch an
    // empty list.
    EXPECT_TRUE(ContentProblems::all().empty()) << problem_texts()[0];
}

TEST_F(RecordReaderTest, MistakesAreReportedWithFileAndKeyPathAndGiveDefaults) {
    dir.write("data/enemies/bad.json",
              R"({"name": 7, "speed": "fast", "gold": 2.5, "tint": [1, 2], "colour": [1, 1, 1],
                  "path": [[0, 0], [1]], "spawn": "data/enemies/nobody", "per_level": [1, "x"],
                  "groups": [{"count": "many", "wait": 3}, 5]})");
    auto bad = load_record<Monster>("data/enemies/bad");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->name, "?");
    EXPECT_FLOAT_EQ(bad->speed, 1.0f);
    EXPECT_EQ(bad->gold, 5);
    // The element [1] is no point and is dropped, leaving one of two; per_level likewise keeps 1
    // and drops "x".
    EXPECT_EQ(bad->path.size(), 1u);
    EXPECT_EQ(bad->spawn, nullptr);
    EXPECT_EQ(bad->per_level, std::vector<int>{1});
    ASSERT_EQ(bad->groups.size(), 1u);
    EXPECT_EQ(bad->groups[0].count, 1);
    const std::string f = "data/enemies/bad.json: ";
    std::vector<std::string> expected = {
        f + "name: wrong type, expected a text",
        f + "speed: wrong type, expected a number",
        f + "gold: wrong type, expected an integer",
        f + "tint: wrong type, expected [r, g, b] or [r, g, b, a]",
        f + "path[1]: wrong type, expected [x, y]",
        f + "spawn: unresolved reference \"data/enemies/nobody\"",
        f + "per_level[1]: wrong type, expected an integer",
        f + "groups[1]: wrong type, expected an object",
        f + "groups[0].count: wrong type, expected an integer",
        f + "groups[0].wait: unknown key",
        f + "colour: unknown key",
    };
    auto got = problem_texts();
    // Both lists are sorted, so the test fixes which problems are reported but not their order.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
}

TEST_F(RecordReaderTest, MissingAndMalformedFilesGiveNone) {
    dir.write("data/enemies/broken.json", "{\"name\": \"x\",\n  \"speed\": }");
    dir.write("data/enemies/list.json", "[1, 2]");
    EXPECT_EQ(load_record<Monster>("data/enemies/nobody"), nullptr);
    // A missing file asked for directly is not a problem, unlike the unresolved "spawn" reference
    // in the test above.
    EXPECT_TRUE(ContentProblems::all().empty());
    EXPECT_EQ(load_record<Monster>("data/enemies/broken"), nullptr);
    EXPECT_EQ(load_record<Monster>("data/enemies/list"), nullptr);
    auto got = problem_texts();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].rfind("data/enemies/broken.json: (file): malformed JSON near line 2", 0), 0u) << got[0];
    EXPECT_EQ(got[1], "data/enemies/list.json: (file): a record file must hold one JSON object");
}

TEST_F(RecordReaderTest, RecordsThatReferToEachOtherResolveToOneObject) {
    dir.write("data/enemies/a.json", R"({"spawn": "data/enemies/b"})");
    dir.write("data/enemies/b.json", R"({"spawn": "data/enemies/a"})");
    dir.write("data/enemies/self.json", R"({"spawn": "data/enemies/self"})");
    auto a = load_record<Monster>("data/enemies/a");
    ASSERT_TRUE(a && a->spawn);
    // Loading a leads to b, whose reference comes back to a before a has finished loading. It must
    // resolve to that same object, or the two files would load each other without end.
    EXPECT_EQ(a->spawn->spawn, a);
    auto self = load_record<Monster>("data/enemies/self");
    EXPECT_EQ(self->spawn, self);
    // Break the cycles so the records are freed.
    a->spawn->spawn.reset();
    self->spawn.reset();
}

TEST(RecordRegistry, FindsTheLongestFolderThatHoldsThePath) {
    // The registry is static, so it is emptied before and after to keep entries from passing
    // between tests.
    RecordRegistry::clear();
    RecordRegistry::add("data/towers", "TowerData", [](const std::string&) { return true; });
    // One folder is registered with a trailing slash and one without; both forms must match.
    RecordRegistry::add("data/towers/special/", "Special", [](const std::string&) { return false; });
    std::string type;
    ASSERT_NE(RecordRegistry::find("data/towers/archer", &type), nullptr);
    EXPECT_EQ(type, "TowerData");
    ASSERT_NE(RecordRegistry::find("data/towers/special/x", &type), nullptr);
    EXPECT_EQ(type, "Special");
    // A match must end at a folder boundary, so "data/towersX" is not inside "data/towers", and
    // the folder's own path does not count as held by it.
    EXPECT_EQ(RecordRegistry::find("data/towersX/a"), nullptr);
    EXPECT_EQ(RecordRegistry::find("data/towers"), nullptr);
    RecordRegistry::clear();
}
