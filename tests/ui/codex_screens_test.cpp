// The bestiary and the recipe book on content made for the test: the fusion table mirrors each pair
// on the diagonal and shows master towers once, hides undiscovered recipes behind a question mark;
// the bestiary hides unmet monsters, shows them all with the test switch while counting only the
// met ones, and keeps a single turning figure.
#include <gtest/gtest.h>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "engine/core/user_files.h"
#include "engine/ui/button.h"
#include "src/enemies/enemy_data.h"
#include "src/progression/progress.h"
#include "src/ui/bestiary_screen.h"
#include "src/ui/codex_source.h"
#include "src/ui/recipe_book.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

// The tests share a small content set: two fusion recipes, one plain tower and three monsters.
// Both the content and the player's progress live in temporary folders, so expected counts such as
// "2 im Spiel" or "von 3 Monstern" depend only on the files written in SetUp.
class CodexScreensTest : public ::testing::Test {
protected:
    test::TempDir user, content_dir;
    void SetUp() override {
        // Archer + cannon, and the frost master; a base tower without a recipe counts for nothing.
        content_dir.write("data/fusions/sprengpfeil.json",
                          R"({"id": "sprengpfeil", "display_name": "Sprengpfeil-Turm", "short_name": "Sprengpfeil",
                              "icon": "💥", "tier": 1, "recipe": [0, 1], "effect": "sticky", "costs": [300], "damage": [50],
                              "attack_range": [4], "fire_rate": [1], "splash_radius": [0], "max_hp": [300],
                              "effect_text": "Pfeile explodieren."})");
        content_dir.write("data/fusions/gletscher.json",
                          R"({"id": "gletscher", "display_name": "Gletscher", "short_name": "Gletscher",
                              "icon": "🧊", "kind": 2, "tier": 2, "recipe": [2, 2], "effect": "glacier", "costs": [500], "damage": [50],
                              "attack_range": [4], "fire_rate": [1], "splash_radius": [0], "max_hp": [300],
                              "effect_text": "Friert alles."})");
        content_dir.write("data/towers/archer.json", R"({"id": "archer", "display_name": "Bogenturm"})");
        content_dir.write("data/enemies/goblin.json",
                          R"({"id": "goblin", "display_name": "Goblin, der Plünderer", "icon": "👺", "map": 1})");
        content_dir.write("data/enemies/orc.json", R"({"id": "orc", "display_name": "Ork", "icon": "👹", "map": 1,
                              "armor": 0.4, "magic_resist": 0.39, "rank": 1})");
        content_dir.write("data/enemies/imp.json",
                          R"({"id": "imp", "display_name": "Feuerwicht", "icon": "🔥", "map": 4, "flying": true,
                              "undead": true, "tower_attack": 3})");
        // The content root and the record caches are global to the process. The caches are cleared
        // after the root changes, since a record loaded earlier from another root could otherwise
        // still be served. Progress is reloaded only once the user folder is set, so it starts
        // from the empty store.
        engine::content().set_installed_root(content_dir.path());
        engine::clear_record_caches();
        engine::UserFiles::set_root(user.path());
        Progress::reload();
    }
    void TearDown() override {
        Progress::reload();
        // Puts the real content back before the temporary folder is destroyed with the fixture's
        // members, which happens after TearDown. Without this and the cleared caches, later tests
        // in the same program could meet this goblin and orc instead of the game's own.
        engine::content().set_installed_root(ELD_SOURCE_DIR);
        engine::clear_record_caches();
    }
};

TEST_F(CodexScreensTest, RecipeTableMirrorsPairsAndHidesUndiscovered) {
    ASSERT_EQ(CodexSource::recipe_entries().size(), 2u);
    // The recipe is discovered before the book is built, so the first title already counts it. The
    // total of 55 does not come from this content, whose two recipes are given separately in the
    // brackets.
    Progress::discover_recipe("gletscher");
    RecipeBook book;
    EXPECT_EQ(book.title(), "📖 Rezeptbuch – 1 von 55 entdeckt (2 im Spiel)");
    // The archer-cannon pair on both sides of the diagonal, undiscovered; the master once.
    EXPECT_EQ(book.cell_text(0, 1), "?");
    EXPECT_EQ(book.cell_text(1, 0), "?");
    // A discovered cell joins the record's icon and short name with a line break. The dot below
    // means that no recipe exists for the pair, unlike the question mark, which means one exists
    // but is undiscovered.
    EXPECT_EQ(book.cell_text(2, 2), "🧊\nGletscher");
    EXPECT_EQ(book.cell_text(0, 2), "·");
    // A cell without a recipe is disabled, while an undiscovered one stays enabled so that tapping
    // it can give the hint checked below.
    EXPECT_FALSE(static_cast<engine::Button*>(book.find("recipe_3_4"))->enabled());
    EXPECT_TRUE(static_cast<engine::Button*>(book.find("recipe_1_0"))->enabled());
    book.tap(1, 0);
    // The hint names the pair in the recipe's order: cell (1, 0) belongs to recipe [0, 1] and
    // reads "Bogen + Kanone", not the other way round.
    EXPECT_EQ(book.detail(), "Noch nicht entdeckt: Bogen + Kanone. Fusioniere diese zwei Türme auf Stufe 5!");
    book.tap(2, 2);
    EXPECT_EQ(book.detail(), "🧊 Gletscher (Frost + Frost): Friert alles.");
    book.tap(4, 5);  // nothing there: the line stays
    EXPECT_EQ(book.detail(), "🧊 Gletscher (Frost + Frost): Friert alles.");
}

TEST_F(CodexScreensTest, BestiaryHidesUnmetMonstersAndShowsOneFigure) {
    Progress::discover_monster("goblin");
    BestiaryScreen screen;
    // The catalogue's monsters first, then the others by region.
    EXPECT_EQ(screen.title(), "👹 Bestiarium – 1 von 3 Monstern begegnet");
    auto* goblin = static_cast<engine::Button*>(screen.find("monster_goblin"));
    auto* orc = static_cast<engine::Button*>(screen.find("monster_orc"));
    ASSERT_TRUE(goblin && orc && screen.find("monster_imp"));
    // The button shows the display name only up to the comma, so "Goblin, der Plünderer" becomes
    // "Goblin". The detail text further down keeps the full name.
    EXPECT_EQ(goblin->text(), "👺\nGoblin");
    EXPECT_EQ(orc->text(), "?");
    // tap takes a position in the list, not an id: 0 is the goblin, 1 the orc. An unmet monster
    // gives away only its region, and no figure is set up for it.
    screen.tap(1);
    EXPECT_EQ(screen.detail(), "Noch nicht begegnet (ab Karte 1).");
    EXPECT_TRUE(screen.shown().empty());
    screen.tap(0);
    EXPECT_EQ(screen.shown(), "goblin");
    // Only the start of the detail is compared. Both lengths are counted in bytes, so the emoji
    // and the umlaut do not shift the cut.
    EXPECT_EQ(screen.detail().substr(0, std::string("👺 Goblin, der Plünderer\nab Karte 1").size()),
              "👺 Goblin, der Plünderer\nab Karte 1");
    screen.set_show_all(true);
    EXPECT_EQ(screen.title(), "👹 Bestiarium – 1 von 3 Monstern begegnet");
    screen.tap(1);
    EXPECT_EQ(screen.shown(), "orc");
    // The goblin's figure was shown before, so a count of one proves that the orc replaced it
    // instead of joining it.
    EXPECT_EQ(screen.figure_count(), 1);
    EXPECT_NE(screen.detail().find("Ork  (noch nicht begegnet)"), std::string::npos) << screen.detail();
    EXPECT_NE(screen.detail().find("Mini-Boss · ab Karte 1"), std::string::npos) << screen.detail();
    // The orc's values sit close together on purpose of the check: armour 0.4 reads "hoch", while
    // resistance 0.39 still reads "mittel". The hints follow suit, with one for armour and none
    // for magic resistance.
    EXPECT_NE(screen.detail().find("Rüstung hoch · Magieres. mittel"), std::string::npos) << screen.detail();
    EXPECT_NE(screen.detail().find("• Gepanzert → Magie nutzen"), std::string::npos);
    EXPECT_EQ(screen.detail().find("Magieresistent"), std::string::npos);
}

// Works on an EnemyData filled in by hand, so it needs no fixture or content files.
TEST(CodexSource, HintsInOrderForAFlyingUndeadSwooper) {
    EnemyData d;
    d.flying = true;
    d.undead = true;
    d.tower_attack = EnemyData::ATTACK_SWOOP;
    // The whole list is compared, so an extra hint or a changed order fails too. Fields left at
    // their defaults must add no hint.
    EXPECT_EQ(CodexSource::hints(d),
              (std::vector<std::string>{"Fliegt → nur Türme gegen Flieger", "Untot → Licht-Türme stark",
                                        "Greift Türme im Sturzflug an"}));
    d.speed = 1.2f;
    d.armor = 0.6f;
    // Region, life, resistance and gold come from the struct's defaults; only speed and armour
    // were set. Armour 0.6 reads one step above the orc's 0.4.
    EXPECT_EQ(CodexSource::stats_text(d),
              "ab Karte 1 · Leben 30 · Tempo mittel · Rüstung sehr hoch · Magieres. keine · Gold 1");
    // Speeds 1.2 and 2.2 must both fall into the "mittel" band.
    d.speed = 2.2f;
    EXPECT_NE(CodexSource::stats_text(d).find("Tempo mittel"), std::string::npos);
}

}  // namespace
}  // namespace eld
