// Index: mana and regeneration · cooldowns, refusals and the emergency spell · target searches · the
// stone guardian's hold · spell records from content.
#include "src/spells/spell_book.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/translation.h"
#include "src/enemies/enemy_data.h"
#include "src/enemies/enemy_logic.h"
#include "src/spells/spell_data.h"
#include "src/spells/stone_guardian.h"
#include "tests/content_fixture.h"

namespace eld::test {

namespace {

// The flag picks the id as well as the rule, so a book given one spell of each sort holds two
// different ids. Fields not set here keep the SpellData defaults.
std::shared_ptr<const SpellData> make_spell(float mana, float cooldown, bool once = false) {
    auto d = std::make_shared<SpellData>();
    d->id = once ? "wrath" : "lightning";
    d->mana = mana;
    d->cooldown = cooldown;
    d->once_per_game = once;
    return d;
}

// A straight route along x from 0 to 20, the citadel at its end.
struct Line {
    // On this straight line a distance equals the x coordinate: distance 7 is the point (7, 0).
    std::shared_ptr<const PathLine> route =
        std::make_shared<const PathLine>(std::vector<Vec2>{{0.0f, 0.0f}, {20.0f, 0.0f}});
    std::shared_ptr<EnemyData> walker = [] {
        auto d = std::make_shared<EnemyData>();
        d->max_hp = 100.0f;
        d->citadel_damage = 2.0f;
        d->attack_interval = 0.5f;
        return d;
    }();
    // Each monster is allocated on its own, so the references returned by at() and the pointers in
    // list stay valid while this vector grows.
    std::vector<std::unique_ptr<EnemyLogic>> owned;
    std::vector<EnemyLogic*> list;

    // Places a monster by writing its distance directly, without any walking. The citadel centre
    // (22, 0) and radius 1.5 are the same figures that at_citadel is given further down.
    EnemyLogic& at(float distance, std::shared_ptr<const PathLine> on = nullptr) {
        owned.push_back(std::make_unique<EnemyLogic>(walker, on ? on : route, Vec2(22.0f, 0.0f), 1.5f));
        owned.back()->distance = distance;
        list.push_back(owned.back().get());
        return *owned.back();
    }
};

}  // namespace

TEST(SpellBookTest, ManaRegeneratesUpToTheMaximumAndTheCitadelsFactorSpeedsItUp) {
    SpellBook book;
    EXPECT_FLOAT_EQ(book.mana, 50.0f);
    // One mana a second from 50: 30 s give 80. Another 40 s would reach 120, so the value has to
    // stop at the maximum.
    for (int i = 0; i < 30; ++i) book.update(1.0f);
    EXPECT_NEAR(book.mana, 80.0f, 1e-4f);
    for (int i = 0; i < 40; ++i) book.update(1.0f);
    EXPECT_FLOAT_EQ(book.mana, SpellBook::MAX_MANA);

    SpellBook faster;
    // 20 s at a factor of 1.25 bring 25 mana, which takes 50 to 75 in a single long step.
    faster.update(20.0f, 1.25f);
    EXPECT_NEAR(faster.mana, 75.0f, 1e-4f);
    // Mana flow is clamped both ways.
    faster.add_mana(500.0f);
    EXPECT_FLOAT_EQ(faster.mana, 100.0f);
    faster.add_mana(-500.0f);
    EXPECT_FLOAT_EQ(faster.mana, 0.0f);
}

TEST(SpellBookTest, RefusalsGiveTheirReasonAndChangeNothing) {
    auto spell = make_spell(30.0f, 15.0f);
    SpellBook book({spell});
    // Half a point short is still refused. The message names the full price of 30, not the missing
    // 0.5.
    book.mana = 29.5f;
    EXPECT_FALSE(book.can_cast(*spell));
    EXPECT_EQ(book.reason(*spell), "Zu wenig Mana (30 nötig)");
    EXPECT_FALSE(book.cast(*spell));
    EXPECT_FLOAT_EQ(book.mana, 29.5f);
    EXPECT_FLOAT_EQ(book.cooldown_left(*spell), 0.0f);

    book.mana = 100.0f;
    // The factor shortens the cooldown to 15 * 0.9 = 13.5 s. The ratio is measured against that
    // shortened length, so it starts at 1 and not at 0.9.
    book.cooldown_mult = 0.9f;
    ASSERT_TRUE(book.cast(*spell));
    EXPECT_FLOAT_EQ(book.mana, 70.0f);
    EXPECT_FLOAT_EQ(book.cooldown_left(*spell), 13.5f);
    EXPECT_FLOAT_EQ(book.cooldown_ratio(*spell), 1.0f);
    // 9.3 s pass and 4.2 s remain, which the message rounds up to 5. The same 9.3 s raise mana
    // from 70 to 79.3, and the refused cast below takes nothing from it.
    book.update(13.5f - 4.2f);
    EXPECT_NEAR(book.cooldown_left(*spell), 4.2f, 1e-4f);
    EXPECT_EQ(book.reason(*spell), "Lädt noch 5 s");
    EXPECT_FALSE(book.cast(*spell));
    EXPECT_NEAR(book.mana, 79.3f, 1e-3f);
    // The cooldown goes at 0, and with it the entry.
    book.update(4.2f);
    EXPECT_TRUE(book.can_cast(*spell));
    EXPECT_EQ(book.reason(*spell), "");
    EXPECT_FLOAT_EQ(book.cooldown_ratio(*spell), 0.0f);
}

TEST(SpellBookTest, TheEmergencySpellIsFreeOncePerRound) {
    auto wrath = make_spell(80.0f, 0.0f, true);
    SpellBook book({wrath});
    // The spell carries a price of 80, yet it can be cast at 0 mana: for a once-per-game spell
    // only the used mark counts.
    book.mana = 0.0f;
    EXPECT_TRUE(book.can_cast(*wrath));
    EXPECT_EQ(book.reason(*wrath), "");
    ASSERT_TRUE(book.cast(*wrath));
    EXPECT_FLOAT_EQ(book.mana, 0.0f);
    EXPECT_TRUE(book.is_used(*wrath));
    // With a cooldown of 0 the ratio must come out as 0, not as a division by zero.
    EXPECT_FLOAT_EQ(book.cooldown_ratio(*wrath), 0.0f);
    book.mana = 100.0f;
    EXPECT_FALSE(book.cast(*wrath));
    EXPECT_EQ(book.reason(*wrath), "Schon benutzt – wieder in der nächsten Partie");
    EXPECT_FLOAT_EQ(book.mana, 100.0f);
}

TEST(SpellBookTest, RefusalReasonsComeInTheActiveLanguage) {
    // The reason is put into a longer banner, so it must arrive translated, its number filled in after.
    engine::Translation::set_table({{"Zu wenig Mana (%d nötig)", "Not enough mana (%d needed)"},
                                    {"Lädt noch %d s", "Charging: %d s"},
                                    {"Schon benutzt – wieder in der nächsten Partie", "Already used – back next game"}},
                                   ',', '.');
    auto spell = make_spell(30.0f, 15.0f);
    auto wrath = make_spell(80.0f, 0.0f, true);
    SpellBook book({spell, wrath});
    book.mana = 29.5f;
    EXPECT_EQ(book.reason(*spell), "Not enough mana (30 needed)");
    book.mana = 100.0f;
    EXPECT_TRUE(book.cast(*spell));
    // 15 - 10.2 leaves 4.8 s, rounded up to 5 before it is filled into the translated text.
    book.update(10.2f);
    EXPECT_EQ(book.reason(*spell), "Charging: 5 s");
    EXPECT_TRUE(book.cast(*wrath));
    EXPECT_EQ(book.reason(*wrath), "Already used – back next game");
    // The table is set through a static call and outlives the book. The casts above are checked
    // with EXPECT, since a failing ASSERT would leave the test before this line.
    engine::Translation::take_table();
}

TEST(SpellBookTest, SearchesKeepToTheirCircleAndIgnoreTheDead) {
    Line line;
    EnemyLogic& a = line.at(5.0f);
    EnemyLogic& b = line.at(7.0f);
    EnemyLogic& hidden = line.at(6.0f);
    hidden.burrow_timer = 5.0f;
    hidden.stealthed = true;
    EnemyLogic& dead = line.at(6.5f);
    dead.state = EnemyLogic::DEAD;

    // Nothing within the radius: none, even though monsters are close by.
    EXPECT_EQ(SpellBook::closest_enemy(line.list, Vec2(10.0f, 0.0f), 2.9f), nullptr);
    // b stands exactly 3 away, so the edge of the circle belongs to it.
    EXPECT_EQ(SpellBook::closest_enemy(line.list, Vec2(10.0f, 0.0f), 3.0f), &b);
    // Equal distance: the later in the list.
    EXPECT_EQ(SpellBook::closest_enemy(line.list, Vec2(6.0f, 1.0f), 3.0f), &hidden);
    // Only a and b are passed, each 1 away from x = 6. The whole list would give hidden, which
    // stands on the point itself.
    EXPECT_EQ(SpellBook::closest_enemy({line.list.data(), 2}, Vec2(6.0f, 0.0f), 3.0f), &b);

    std::vector<EnemyLogic*> found;
    // a and b lie exactly on the edge and count. Burrowing and stealth do not hide a monster from
    // the search, and the result keeps the order of the list.
    SpellBook::enemies_in(line.list, Vec2(6.0f, 0.0f), 1.0f, found);
    EXPECT_EQ(found, (std::vector<EnemyLogic*>{&a, &b, &hidden}));

    EnemyLogic& striking = line.at(1.0f);
    striking.state = EnemyLogic::ATTACKING;
    EnemyLogic& near_wall = line.at(18.0f);
    // An attacking monster counts wherever it stands, here even at x = 1. Others are measured to
    // the citadel's edge: near_wall is 4 from the centre, less 1.5 makes 2.5. The old contents of
    // found must be gone afterwards.
    SpellBook::at_citadel(line.list, Vec2(22.0f, 0.0f), 1.5f, 2.5f, found);
    EXPECT_EQ(found, (std::vector<EnemyLogic*>{&striking, &near_wall}));
    SpellBook::at_citadel(line.list, Vec2(22.0f, 0.0f), 1.5f, 2.4f, found);
    EXPECT_EQ(found, (std::vector<EnemyLogic*>{&striking}));
}

TEST(StoneGuardianTest, HoldsWalkersInFrontAndIsStruckOnlyByThoseAtIt) {
    Line line;
    // The distances sit close around the limits for a block point of 9.5: 8.35 is too far off to
    // be held and 8.5 is not, while 9.46 counts as standing at the guardian and 9.44 does not. At
    // 9.8 a monster is already past and walks on.
    EnemyLogic& far = line.at(8.35f);
    EnemyLogic& held = line.at(8.5f);
    EnemyLogic& at_it = line.at(9.46f);
    EnemyLogic& short_of = line.at(9.44f);
    EnemyLogic& past = line.at(9.8f);
    EnemyLogic& flyer = line.at(9.5f);
    flyer.can_fly = true;
    StoneGuardian g(10.0f, Vec2(10.0f, 0.0f), 100.0f, 5.0f);
    EXPECT_FLOAT_EQ(g.block_point(), 9.5f);

    const auto& hits = g.update(0.5f, line.list);
    EXPECT_EQ(far.block_at, EnemyLogic::FREE);
    EXPECT_FLOAT_EQ(held.block_at, 9.5f);
    EXPECT_FLOAT_EQ(short_of.block_at, 9.5f);
    EXPECT_EQ(past.block_at, EnemyLogic::FREE);
    EXPECT_EQ(flyer.block_at, EnemyLogic::FREE);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].monster, &at_it);
    EXPECT_FLOAT_EQ(hits[0].damage, 4.0f);
    // Citadel damage 2 every 0.5 s: 4 hit points a second.
    EXPECT_FLOAT_EQ(g.hp, 98.0f);
    EXPECT_FLOAT_EQ(g.time_left, 4.5f);

    // A stunned monster does not strike; the guardian still does.
    at_it.stun_timer = 1.0f;
    EXPECT_EQ(g.update(0.5f, line.list).size(), 1u);
    EXPECT_FLOAT_EQ(g.hp, 98.0f);

    // Its time runs out: it holds no one and strikes no one.
    EXPECT_TRUE(g.update(4.0f, line.list).empty());
    EXPECT_FALSE(g.is_alive());
}

TEST(StoneGuardianTest, BlocksMonstersOfAnotherRouteAtTheMatchingPointOfTheirOwn) {
    Line line;
    // The other route joins the guardian's at x = 4 after 6 of its own, so its distances run 2 ahead.
    auto other = std::make_shared<const PathLine>(std::vector<Vec2>{{4.0f, -6.0f}, {4.0f, 0.0f}, {20.0f, 0.0f}});
    // 6 down to the junction and 5 along x put it at x = 9, although its own distance reads 11.
    EnemyLogic& joining = line.at(6.0f + 5.0f, other);
    EnemyLogic& wide = line.at(2.0f, other);
    StoneGuardian g(10.0f, Vec2(10.0f, 0.0f), 100.0f, 5.0f);
    // The route lets the guardian translate between distances. In the test above it is unset and
    // distances are compared as they are.
    g.route = line.route;
    g.update(0.1f, line.list);
    // At x = 9 on the guardian's route: held 0.5 before it, at 9.5 + 2 on its own route.
    EXPECT_FLOAT_EQ(joining.block_at, 11.5f);
    EXPECT_EQ(wide.block_at, EnemyLogic::FREE);
}

class SpellDataTest : public ContentTest {};

TEST_F(SpellDataTest, BadFieldsAreReportedAndFallBackToTheirDefaults) {
    // Each field is wrong in its own way: a number outside the known kinds, a negative price, text
    // for a number, a damage type out of range and a colour given as a list. The record must still
    // load.
    dir.write("data/spells/broken.json",
              R"({"id": "broken", "kind": 12, "mana": -5, "cooldown": "soon", "damage_type": 7, "colour": [1, 0, 0]})");
    auto d = engine::load_record<SpellData>("data/spells/broken");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, SpellData::LIGHTNING);
    EXPECT_FLOAT_EQ(d->mana, 30.0f);
    EXPECT_FLOAT_EQ(d->cooldown, 15.0f);
    EXPECT_EQ(d->damage_type, 1);
    for (const char* key : {"kind", "mana", "cooldown", "damage_type", "colour"}) EXPECT_TRUE(reported(key)) << key;
}

}  // namespace eld::test
