// The round's composed texts in another language: each template is looked up before its numbers and
// names go in, and numbers take that language's marks. A small table stands in for the English one.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/translation.h"
#include "src/level/level.h"
#include "src/towers/tower_logic.h"
#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

using engine::Translation;

// English marks (',' for thousands) while the test runs, the source language after.
class EnglishRound : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        Translation::set_table(
            {{"▶ Welle %d starten", "▶ Start wave %d"},
             {"⏩ Welle %d  (%d s)", "⏩ Wave %d  (%d s)"},
             {"Neu: %s\n%s", "New: %s\n%s"},
             {"Stufe", "Level"},
             {"%s %s (%s %d): %s Schaden · %d besiegt", "%s %s (%s %d): %s damage · %d defeated"},
             {"Ork-Krieger sind gepanzert – werte deine Türme auf!", "Orc warriors are armored – upgrade your towers!"},
             {"Die Runde ist vorbei", "The battle is over"}},
            ',', '.');
    }
    void TearDown() override {
        Translation::take_table();
        RoundTest::TearDown();
    }
};

}  // namespace

TEST_F(EnglishRound, WaveButtonAndNewMonsterBannerFillTheTranslatedTemplate) {
    Level level(view, line_setup());
    ASSERT_NE(view.last("set_wave_button"), nullptr);
    EXPECT_EQ(view.last("set_wave_button")->text, "▶ Start wave 1");
    level.start_next_wave();
    // The monster's name and tip come from its record, which the language swaps on its own.
    EXPECT_TRUE(view.has("banner", "New: 👹 Grunzer\nSchwach, aber viele."));
    run(level, 4.0f);
    level.update(Level::STEP);
    EXPECT_EQ(view.last("set_wave_button")->text, "⏩ Wave 2  (3 s)");
}

TEST_F(EnglishRound, TowerSummaryNamesTheLevelWordAndGroupsLargeDamage) {
    Level level(view, line_setup());
    level.economy.earn(2000);
    TowerLogic* t = level.build_tower(tower("bolt"), {6, 3});
    ASSERT_NE(t, nullptr);
    t->round_damage = 12500.7f;
    t->round_kills = 3;
    const auto lines = level.tower_summary();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], t->data->icon + " " + t->data->display_name + " (Level 1): 12,500 damage · 3 defeated");
}

// The end panel and the ring menu set these into sentences of their own, so they must leave the round
// translated.
TEST_F(EnglishRound, DefeatTipAndFusionReasonLeaveTheRoundTranslated) {
    Level level(view, line_setup());
    level.economy.earn(2000);
    TowerLogic* a = level.build_tower(tower("bolt"), {6, 3});
    TowerLogic* b = level.build_tower(tower("bolt"), {7, 3});
    ASSERT_TRUE(a && b);
    level.start_next_wave();
    auto killer = std::make_shared<EnemyData>(*enemy("grunt"));
    killer->citadel_damage = 1000.0f;
    killer->max_hp = 1.0e6f;
    killer->id = "orc";
    level.spawn(killer, 15.0f);
    run(level, 5.0f);
    ASSERT_TRUE(level.is_over());
    ASSERT_NE(view.last("show_defeat"), nullptr);
    EXPECT_EQ(view.last("show_defeat")->text, "Orc warriors are armored – upgrade your towers!");
    EXPECT_EQ(level.fusion_option(*a, *b).reason, "The battle is over");
}

}  // namespace eld::test
