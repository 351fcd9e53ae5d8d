/*
 * Checks the texts of the monster book and the catalogue behind it. Most tests build an EnemyData
 * by hand, pass it to Bestiary::hints or stats_text and compare the finished German text. One test
 * loads the real records from the source tree, and another sets a translation table. Content,
 * reported problems and the table are global, so tests set or clear what they depend on.
 */
#include "src/enemies/bestiary.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "engine/core/translation.h"
#include "src/enemies/enemy_data.h"

using namespace eld;

namespace {

EnemyData with(float armor, float magic_resist) {
    EnemyData d;
    d.armor = armor;
    d.magic_resist = magic_resist;
    return d;
}

}  // namespace

TEST(BestiaryTest, HintsInOrderForEachCondition) {
    struct Case {
        const char* name;
        EnemyData data;
        std::vector<std::string> hints;
    };
    // Meets four conditions at once, which pins the order of the hints: body, flight, undead, then
    // the attack on towers.
    EnemyData ghostly;
    ghostly.physical_taken = 0.3f;
    ghostly.flying = true;
    ghostly.undead = true;
    ghostly.tower_attack = EnemyData::ATTACK_SWOOP;
    EnemyData hot;
    hot.immune_fire = true;
    hot.immune_slow = true;
    hot.tower_attack = EnemyData::ATTACK_MELEE;
    EnemyData dry;
    dry.fire_taken = 2.0f;
    dry.tower_attack = EnemyData::ATTACK_RANGED;
    // Hints for armour and resistance begin at 0.4 inclusive, hence the pair 0.4 and 0.39.
    const Case cases[] = {
        {"plain", EnemyData{}, {}},
        {"armour at the edge, resistance just below", with(0.4f, 0.39f), {"Gepanzert → Magie nutzen"}},
        {"both", with(0.5f, 0.6f), {"Gepanzert → Magie nutzen", "Magieresistent → Physisch nutzen"}},
        {"flying undead diver",
         ghostly,
         {"Körperlos → Magie nutzen", "Fliegt → nur Türme gegen Flieger", "Untot → Licht-Türme stark",
          "Greift Türme im Sturzflug an"}},
        {"immune brute", hot, {"Immun gegen Feuer", "Immun gegen Verlangsamen/Einfrieren", "Greift Türme am Weg an"}},
        {"burns well, throws", dry, {"Doppelter Feuerschaden", "Greift Türme aus der Ferne an"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Bestiary::hints(c.data), c.hints) << c.name;
}

TEST(BestiaryTest, ProfileWithRankAndLevelWords) {
    EnemyData d = with(0.4f, 0.39f);
    d.map = 3;
    // Hit points and gold are rounded, not cut: 79.6 becomes 80 and 4.5 becomes 5.
    d.max_hp = 79.6f;
    // Medium speed runs from 1.2 to 2.2 with both ends included; the 2.21 and 1.19 further down
    // fall just outside it.
    d.speed = 1.2f;
    d.gold = 4.5f;
    EXPECT_EQ(Bestiary::stats_text(d),
              "ab Karte 3 · Leben 80 · Tempo mittel · Rüstung hoch · Magieres. mittel · Gold 5");
    d.rank = 1;
    d.speed = 2.21f;
    d.armor = 0.0f;
    d.magic_resist = 0.6f;
    EXPECT_EQ(Bestiary::stats_text(d),
              "Mini-Boss · ab Karte 3 · Leben 80 · Tempo schnell · Rüstung keine · Magieres. sehr hoch · Gold 5");
    d.rank = 2;
    d.speed = 1.19f;
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and would fail on "Mini-Boss".
    EXPECT_EQ(Bestiary::stats_text(d).rfind("Boss · ab Karte 3", 0), 0u);
    EXPECT_NE(Bestiary::stats_text(d).find("Tempo langsam"), std::string::npos);

    // Each value is the lowest that earns its word, so a shifted threshold shows up here.
    const struct {
        float v;
        const char* word;
    } words[] = {{0.0f, "keine"}, {0.1f, "niedrig"}, {0.2f, "mittel"}, {0.4f, "hoch"}, {0.6f, "sehr hoch"}};
    for (const auto& w : words) EXPECT_STREQ(Bestiary::level_word(w.v), w.word) << w.v;
    EXPECT_STREQ(Bestiary::speed_word(2.2f), "mittel");
}

// Every monster of the catalogue is in the content, loads cleanly and is what its abilities need.
TEST(BestiaryTest, EveryMonsterOfTheCatalogueIsInTheContent) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    // Drops problems reported by earlier tests, so that those listed after the loop come from
    // loading the catalogue.
    engine::ContentProblems::clear();
    const auto ids = Bestiary::ids();
    ASSERT_EQ(ids.size(), 30u);
    // A set drops duplicates; the full size proves that no id occurs twice.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 30u);
    std::set<std::string> abilities;
    int bosses = 0;
    for (const std::string& id : ids) {
        auto d = Bestiary::data(id);
        ASSERT_TRUE(d) << id;
        EXPECT_EQ(d->id, id);
        EXPECT_FALSE(d->display_name.empty()) << id;
        EXPECT_FALSE(d->description.empty()) << id;
        EXPECT_GE(d->map, 1) << id;
        EXPECT_LE(d->map, 5) << id;
        if (!d->ability.empty()) abilities.insert(d->ability);
        // Counts mini-bosses (rank 1) together with bosses (rank 2).
        bosses += d->rank >= 1 ? 1 : 0;
    }
    // One failure per problem, so a single run names every faulty field.
    for (const auto& p : engine::ContentProblems::all()) ADD_FAILURE() << p.to_text();
    // Every ability the game knows is carried by some monster of the catalogue.
    for (const char* a : {"sprint", "shield", "stealth", "revive", "reassemble", "lich",        "heal",
                          "regen",  "burrow", "curse",   "summon", "split_boss", "burrow_jump", "lava_trail",
                          "grak",   "ogre",   "worm",    "dragon", "sting",      "split",       "lava_death"})
        EXPECT_TRUE(abilities.count(a)) << a;
    EXPECT_EQ(bosses, 10);
    // The monsters that only arise from others are there too.
    EXPECT_TRUE(engine::load_record<EnemyData>("data/enemies/grak_wolf"));
    // These two are loaded by path, as they arise from other monsters during play.
    EXPECT_TRUE(engine::load_record<EnemyData>("data/enemies/shroomling_small"));
}

TEST(BestiaryTest, ProfileAndHintsInAnotherLanguage) {
    // The screens join these into one text, so the words inside come translated from here.
    engine::Translation::set_table({{"%sab Karte %d · Leben %s · Tempo %s · Rüstung %s · Magieres. %s · Gold %d",
                                     "%sFrom map %d · HP %s · Speed %s · Armor %s · Magic res. %s · Gold %d"},
                                    {"Mini-Boss · ", "Mini-boss · "},
                                    {"schnell", "fast"},
                                    {"keine", "none"},
                                    {"sehr hoch", "very high"},
                                    {"Gepanzert → Magie nutzen", "Armored → use magic"}},
                                   ',', '.');
    EnemyData d = with(0.5f, 0.6f);
    d.rank = 1;
    d.map = 3;
    // Tests the thousands separator given with the table: 12000 has to appear as 12,000.
    d.max_hp = 12000.0f;
    d.speed = 2.5f;
    d.armor = 0.0f;
    d.gold = 40.0f;
    EXPECT_EQ(Bestiary::stats_text(d),
              "Mini-boss · From map 3 · HP 12,000 · Speed fast · Armor none · Magic res. very high · Gold 40");
    d.armor = 0.5f;
    // A hint the table lacks stays in the source language rather than vanishing.
    EXPECT_EQ(Bestiary::hints(d),
              (std::vector<std::string>{"Armored → use magic", "Magieresistent → Physisch nutzen"}));
    // The table is global; it is removed so that later tests read the German source texts again.
    engine::Translation::take_table();
}
