// The ring menu's model as the round fills it: the tower's upgrade, repair and sale at the edges of
// the gold, the next level's gain, the master tower's confirmation, the citadel's texts, the
// fusion buttons made from the round's offers and the arrows toward the partner.
#include "src/ui/ring_builder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.h"
#include "src/citadel/citadel_state.h"
#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"

namespace eld {
namespace {

// Each call builds a new tower record, so a test can change its own. The cost at index n is the
// price of going from level n to n + 1: costs[1] = 60 takes level 1 to 2. Level 5, past the last
// price, is the top.
std::shared_ptr<TowerData> archer() {
    auto d = std::make_shared<TowerData>();
    d->display_name = "Bogenturm";
    d->icon = "🏹";
    d->costs = {50, 60, 100, 170, 300};
    d->super_name = "Pfeilhagel";
    d->super_description = "Ein Hagel aus Pfeilen";
    return d;
}

TEST(RingBuilder, TowerOptionsFollowTheGoldTheLevelAndTheTowersState) {
    auto d = archer();
    // A null repair text stands for the usual label with the tower's computed price. The first two
    // rows sit on either side of the price of 60.
    struct Case {
        const char* name;
        int level;
        int gold;
        float hp_lost;
        const char* upgrade;
        bool upgrade_enabled;
        const char* upgrade_reason;
        const char* repair;
        bool repair_enabled;
    } cases[] = {
        {"one gold short", 1, 59, 0, "⬆ Stufe 2\n💰 60", false, RingBuilder::NO_GOLD, "🔧 Voll", false},
        {"exactly the price", 1, 60, 0, "⬆ Stufe 2\n💰 60", true, "", "🔧 Voll", false},
        {"top level", 5, 9999, 0, "★ MAX", false, RingBuilder::AT_MAX, "🔧 Voll", false},
        {"damaged, gold for the repair", 2, 500, 50, "⬆ Stufe 3\n💰 100", true, "", nullptr, true},
        {"damaged, no gold", 2, 0, 50, "⬆ Stufe 3\n💰 100", false, RingBuilder::NO_GOLD, nullptr, false},
    };
    for (const Case& c : cases) {
        TowerLogic t(d, Cell(0, 0), Vec2(0.5f));
        t.level = c.level;
        // The level is set first, because the damage is taken off the maximum of that level.
        t.hp = t.max_hp() - c.hp_lost;
        const RingModel m = RingBuilder::tower(t, c.gold, {});
        EXPECT_EQ(m.kind, RingModel::TOWER);
        // All four buttons stay in the ring even when one cannot be used; a refusal shows in
        // enabled and reason, not in a missing option.
        ASSERT_EQ(m.options.size(), 4u) << c.name;
        const RingOption* up = m.option(RingSlot::UPGRADE);
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(up->text, c.upgrade) << c.name;
        EXPECT_EQ(up->enabled, c.upgrade_enabled) << c.name;
        EXPECT_EQ(up->reason, c.upgrade_reason) << c.name;
        EXPECT_FALSE(up->confirm) << c.name;
        const RingOption* rep = m.option(RingSlot::REPAIR);
        ASSERT_NE(rep, nullptr);
        if (c.repair)
            EXPECT_EQ(rep->text, c.repair) << c.name;
        else
            EXPECT_EQ(rep->text, "🔧 Reparieren\n💰 " + std::to_string(t.repair_cost())) << c.name;
        EXPECT_EQ(rep->enabled, c.repair_enabled) << c.name;
        EXPECT_EQ(rep->enabled, rep->reason.empty()) << c.name;
        const RingOption* sell = m.option(RingSlot::SELL);
        ASSERT_NE(sell, nullptr);
        EXPECT_TRUE(sell->confirm);
        EXPECT_EQ(sell->text, "Verkaufen\n+" + std::to_string(m.sell_value) + " 💰") << c.name;
        EXPECT_EQ(m.option(RingSlot::TARGETING)->text, "🎯 Ziel\nErster") << c.name;
    }
    // A running repair greys the button with its reason.
    TowerLogic t(d, Cell(0, 0), Vec2(0.5f));
    // Damage and 999 gold are there to rule out the other refusals, a full tower and a lack of
    // gold, so the timer must be what greys the button.
    t.hp = 10.0f;
    t.repair_timer = 1.0f;
    const RingModel repairing = RingBuilder::tower(t, 999, {});
    const RingOption* rep = repairing.option(RingSlot::REPAIR);
    EXPECT_EQ(rep->text, "🔧 Repariert …");
    EXPECT_FALSE(rep->enabled);
    EXPECT_EQ(rep->reason, RingBuilder::REPAIRING);
}

TEST(RingBuilder, TitleShowsTheNextLevelsGainAndAMasterTowerAsksTwice) {
    auto d = archer();
    TowerLogic t(d, Cell(0, 0), Vec2(0.5f));
    // With no gold the title still shows what the next level brings; money affects the button, not
    // the preview.
    const RingModel m = RingBuilder::tower(t, 0, {});
    EXPECT_EQ(
        m.title.rfind("🏹 Bogenturm – Stufe 1  (Physisch)\nSchaden 10 · Reichweite 3,0 · 1,0 Schüsse/s\n", 0),
        0u)
        << m.title;
    EXPECT_NE(m.title.find("⚡ Superschuss „Pfeilhagel“  (Kraft 0 %)"), std::string::npos) << m.title;
    EXPECT_NE(m.title.find("⬆ Stufe 2: Schaden 10 → 15 · Reichweite 3,0 → 3,3 · 1,0 → 1,2 Schüsse/s"),
              std::string::npos)
        << m.title;
    t.level = 5;
    EXPECT_EQ(RingBuilder::tower(t, 0, {}).title.find("⬆ Stufe"), std::string::npos);

    auto master = archer();
    // A master tower counts in Meisterstufe instead of Stufe, and its upgrade needs confirmation.
    // The other two settings fill the brackets in the title: damage type 1 reads Magisch, and a
    // tower that cannot hit flyers gets the extra note.
    master->tier = TowerData::MASTER;
    master->hits_flyers = false;
    master->damage_type = 1;
    TowerLogic m_tower(master, Cell(0, 0), Vec2(0.5f));
    const RingModel mm = RingBuilder::tower(m_tower, 1000, {});
    EXPECT_TRUE(mm.option(RingSlot::UPGRADE)->confirm);
    EXPECT_NE(mm.title.find("Meisterstufe 1  (Magisch, keine Flieger)"), std::string::npos) << mm.title;
}

TEST(RingBuilder, CitadelUsesOneZielOrSeveralZieleAndOnlyTheUpgrade) {
    // The built-in citadel shoots one target up to level 3 and two from level 4.
    CitadelState c(1000.0f);
    // The number of targets decides between Ziel and Ziele, so the count is pinned before each
    // title is checked; changed citadel values then fail here and not in the text.
    ASSERT_EQ(c.target_count(), 1);
    const RingModel m = RingBuilder::citadel(c, 0);
    EXPECT_EQ(m.kind, RingModel::CITADEL);
    ASSERT_EQ(m.options.size(), 1u);
    EXPECT_EQ(m.options[0].id, RingSlot::UPGRADE);
    EXPECT_EQ(m.title.rfind("Zitadelle – Stufe 1\nSchaden ", 0), 0u) << m.title;
    EXPECT_NE(m.title.find(" · 1 Ziel · Leben "), std::string::npos) << m.title;
    EXPECT_NE(m.title.find("\nNächste Stufe: "), std::string::npos) << m.title;
    EXPECT_FALSE(m.options[0].enabled);
    EXPECT_EQ(m.options[0].reason, RingBuilder::NO_GOLD);
    while (c.level() < 4) ASSERT_TRUE(c.upgrade());
    ASSERT_EQ(c.target_count(), 2);
    EXPECT_NE(RingBuilder::citadel(c, 0).title.find(" · 2 Ziele · Leben "), std::string::npos);
}

TEST(RingBuilder, FusionButtonsFromOffersAndArrowsTowardThePartner) {
    // Three shapes of offer: one ready with a price, one priced but held back by a reason, and one
    // with neither icon nor name, only the pair's label.
    FusionOffer ready{nullptr, "→", "🌋", "Vulkan", "", 400, true, ""};
    FusionOffer low{nullptr, "↓", "🌋", "Vulkan", "", 400, false, "beide Stufe 5 nötig"};
    FusionOffer later{nullptr, "↖", "", "", "Bogen + Frost", 0, false, ""};
    TowerLogic t(archer(), Cell(0, 0), Vec2(0.5f));
    const std::vector<FusionOffer> offers = {ready, low, later};
    // The ring is built with 0 gold and the offer at 400 is still ready: that flag comes from the
    // offer and is not worked out again from the gold passed in.
    const RingModel m = RingBuilder::tower(t, 0, offers);
    ASSERT_EQ(m.fusions.size(), 3u);
    EXPECT_EQ(m.fusions[0].text, "→ 🌋 Vulkan\n💰 400");
    EXPECT_TRUE(m.fusions[0].ready);
    EXPECT_EQ(m.fusions[1].text, "↓ 🌋 Vulkan\nbeide Stufe 5 nötig");
    EXPECT_FALSE(m.fusions[1].ready);
    EXPECT_EQ(m.fusions[1].reason, "beide Stufe 5 nötig");
    EXPECT_EQ(m.fusions[2].text, "↖ Bogen + Frost\n(kommt später)");
    EXPECT_FALSE(m.fusions[2].ready);
    // The offer brought an empty reason, so the builder has to supply one of its own.
    EXPECT_FALSE(m.fusions[2].reason.empty());

    // Directions are as on the screen, with y growing downward: (0, 10) is ↓. The last two pairs
    // lie off the axis: (10, -3) is about 17° above the horizontal, nearer to 0° than to 45°, so
    // it stays → and does not become ↗.
    const struct {
        Vec2 to;
        const char* arrow;
    } arrows[] = {{{10, 0}, "→"},    {{10, 10}, "↘"}, {{0, 10}, "↓"},   {{-10, 10}, "↙"}, {{-10, 0}, "←"},
                  {{-10, -10}, "↖"}, {{0, -10}, "↑"}, {{10, -10}, "↗"}, {{10, -3}, "→"},  {{-10, 3}, "←"}};
    for (const auto& a : arrows) EXPECT_STREQ(RingBuilder::arrow(Vec2(0.0f), a.to), a.arrow) << a.to.x << "," << a.to.y;
}

TEST(RingBuilder, SiteOffersItsClearingActionAtItsPrice) {
    // One gold short of the price of 20 greys the button; the second site, with 15 for 15, is just
    // affordable and brings its own label and title.
    const RingModel ruin = RingBuilder::site(20, 19);
    EXPECT_EQ(ruin.kind, RingModel::SITE);
    EXPECT_EQ(ruin.title, RingBuilder::RUIN_TITLE);
    ASSERT_EQ(ruin.options.size(), 1u);
    EXPECT_EQ(ruin.options[0].text, "🧹 Aufräumen\n💰 20");
    EXPECT_FALSE(ruin.options[0].enabled);
    const RingModel rock = RingBuilder::site(15, 15, "🪓 Entfernen", "Kleines Hindernis");
    EXPECT_EQ(rock.options[0].text, "🪓 Entfernen\n💰 15");
    EXPECT_TRUE(rock.options[0].enabled);
}

// In another language every piece of the ring is its template's entry filled with values, the
// words the towers name (level kind, damage type, aim) translated where they are put in.
TEST(RingBuilder, TextsInAnotherLanguageComeFromTheirTemplates) {
    // The table is global; the destructor takes it away again however the test ends, so later
    // tests see the German texts.
    struct TableOff {
        ~TableOff() { engine::Translation::take_table(); }
    } off;
    // The keys are whole German templates and must match the builder's text exactly, line breaks
    // included; values go in after the lookup. The final '.' is the decimal mark, hence 3.0
    // instead of 3,0.
    engine::Translation::set_table(
        {
            {"%s %s – %s %d  (%s)\nSchaden %d · Reichweite %s · %s Schüsse/s",
             "%s %s – %s %d  (%s)\nDamage %d · range %s · %s shots/s"},
            {"Meisterstufe", "Master level"},
            {"Magisch", "magic"},
            {"%s, keine Flieger", "%s, no flyers"},
            {"⬆ Stufe %d\n💰 %d", "⬆ Level %d\n💰 %d"},
            {"Verkaufen\n+%d 💰", "Sell\n+%d 💰"},
            {"🎯 Ziel\n%s", "🎯 Target\n%s"},
            {"Erster", "First"},
            {"Sicher?\n%s", "Sure?\n%s"},
        },
        ',', '.');
    auto d = archer();
    d->display_name = "Bow Tower";
    d->tier = TowerData::MASTER;
    d->hits_flyers = false;
    d->damage_type = 1;
    TowerLogic t(d, Cell(0, 0), Vec2(0.5f));
    const RingModel m = RingBuilder::tower(t, 1000, {});
    // The bracket is built in two steps: Magisch becomes magic, which fills the translated flyer
    // template, and that result goes into the title.
    EXPECT_EQ(m.title.rfind(
                  "🏹 Bow Tower – Master level 1  (magic, no flyers)\nDamage 10 · range 3.0 · 1.0 shots/s", 0),
              0u)
        << m.title;
    EXPECT_EQ(m.option(RingSlot::UPGRADE)->text, "⬆ Level 2\n💰 60");
    EXPECT_EQ(m.option(RingSlot::SELL)->text.rfind("Sell\n+", 0), 0u) << m.option(RingSlot::SELL)->text;
    EXPECT_EQ(m.option(RingSlot::TARGETING)->text, "🎯 Target\nFirst");
    // An entry the table lacks shows its source, filled all the same.
    EXPECT_EQ(RingBuilder::repair(true, false, 30, 100).text, "🔧 Reparieren\n💰 30");
}

}  // namespace
}  // namespace eld
