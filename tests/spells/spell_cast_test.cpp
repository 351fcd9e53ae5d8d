// Index: the nine spells cast on a small round · their stronger forms at research levels 10 and 20 ·
// refusals that spend nothing · mana flow · the round save and the replay of casts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "src/level/level.h"
#include "src/level/replay_player.h"
#include "src/level/round_save.h"
#include "tests/level/round_fixture.h"

namespace eld::test {

namespace {

// The line map: the route runs along y = 5 from x = 0.5 to 15.5, then to the citadel at (18, 5).
// Monsters stand still unless a case lets them walk; a bolt tower stands out of their reach at (6.5, 9.5).
float lost(const EnemyLogic* m) { return m->max_hp - m->hp; }

// The using lines make run and view public, because the check functions in the case table are
// plain lambdas that reach the fixture from outside.
class SpellRound : public RoundTest {
public:
    using RoundTest::run;
    using RoundTest::view;
    std::unique_ptr<Level> level;
    EnemyLogic* a = nullptr;     // distance 5, at x 5.5
    EnemyLogic* b = nullptr;     // distance 6, at x 6.5
    EnemyLogic* c = nullptr;     // distance 12, at x 12.5
    EnemyLogic* wall = nullptr;  // distance 15.5, 2 from the citadel centre
    // The underscore keeps this member from hiding tower(), which start() calls to look up the
    // tower's data.
    TowerLogic* tower_ = nullptr;

    // Research and unlocks are written before the Level is built; the test of locked spells
    // further down shows that a round built without them holds just two spells. The gold has to
    // come before the tower, and view is cleared last so that the counts in a test cover only what
    // follows.
    void start(std::initializer_list<std::pair<const char*, int>> research = {}) {
        Progress::set_value("test", "all_unlocked", true);
        for (const auto& [id, lv] : research) Progress::set_value("research", id, int64_t(lv));
        level = std::make_unique<Level>(view, line_setup());
        level->economy.earn(1000.0);
        tower_ = level->build_tower(tower("bolt"), {6, 9});
        a = place(5.0f);
        b = place(6.0f);
        c = place(12.0f);
        wall = place(15.5f);
        level->spellbook->mana = 100.0f;
        view.clear();
    }
    // A lateral offset of 0 puts the monster on the middle of the path, so distance 5 is exactly
    // (5.5, 5). A speed factor of 0 keeps it there while time runs for meteors and craters.
    // Spawned monsters are owned by the level; the fixture only keeps pointers.
    EnemyLogic* place(float distance, const char* kind = "brute") {
        EnemyLogic* m = level->spawn(enemy(kind), distance, nullptr, 0);
        m->lateral = 0.0f;
        m->speed_mult = 0.0f;
        return m;
    }
    // Looks the spell up in the running round, so a test names it by id. In these tests only the
    // stone guardian is given a distance; spells that act around the citadel or on the whole map
    // leave the point at its default.
    bool cast(const char* id, Vec2 point = Vec2(0.0f), float distance = 0.0f) {
        return level->cast_spell(level->spell(id), point, distance, 0);
    }
    // Undoes the standstill from place(), for cases where monsters have to reach something.
    void walk_all() {
        for (EnemyLogic* m : level->enemies) m->speed_mult = 1.0f;
    }
};

struct SpellCase {
    const char* id;
    Vec2 point;
    float distance;
    // Runs after the cast (time for meteors to land, guardians to hold) and checks the outcome.
    std::function<void(SpellRound&)> after;
};

// Each case gets a fixture of its own, so no mana, cooldown or damage carries over from one spell
// to the next.
class NineSpells : public SpellRound, public ::testing::WithParamInterface<SpellCase> {};

TEST_P(NineSpells, ACastSpendsItsManaStartsItsCooldownAndDoesItsWork) {
    const SpellCase& k = GetParam();
    start();
    const auto spell = level->spell(k.id);
    ASSERT_TRUE(spell) << k.id;
    ASSERT_TRUE(level->cast_spell(spell, k.point, k.distance, 0)) << k.id;
    // Checked before k.after, which may run the round and so regenerate mana. The once-per-game
    // spell pays nothing whatever its mana field says, while repair rain pays in full even though
    // its tower is undamaged.
    EXPECT_FLOAT_EQ(level->spellbook->mana, 100.0f - (spell->once_per_game ? 0.0f : spell->mana));
    if (spell->cooldown > 0.0f) EXPECT_FLOAT_EQ(level->spellbook->cooldown_ratio(*spell), 1.0f);
    EXPECT_EQ(view.count("citadel_flashed"), 1);
    k.after(*this);
}

// The last argument names each case after its spell id. Test names have to be unique and made of
// letters, digits and underscores, so a second case for the same spell would need another name.
INSTANTIATE_TEST_SUITE_P(
    Round, NineSpells,
    ::testing::Values(SpellCase{"lightning",
                                {5.6f, 5.0f},
                                0.0f,
                                [](SpellRound& r) {
                                    // The nearest monster alone, by the spell's power.
                                    EXPECT_FLOAT_EQ(lost(r.a), r.level->spell("lightning")->power);
                                    // b is 0.9 from the point and a only 0.1, so without research
                                    // b stays unhurt as long as a is there.
                                    EXPECT_FLOAT_EQ(lost(r.b), 0.0f);
                                    EXPECT_EQ(r.view.count("bolt"), 1);
                                }},
                      SpellCase{"meteor",
                                {6.0f, 5.0f},
                                0.0f,
                                [](SpellRound& r) {
                                    // Still falling: nothing struck yet.
                                    EXPECT_EQ(r.level->meteors_falling(), 1);
                                    EXPECT_FLOAT_EQ(lost(r.a), 0.0f);
                                    // 0.65 s is enough for the meteor to land. a and b each stand
                                    // 0.5 from the point and take the full power, c is 6.5 away
                                    // and takes none.
                                    SpellRound::run(*r.level, 0.65f);
                                    EXPECT_EQ(r.level->meteors_falling(), 0);
                                    EXPECT_FLOAT_EQ(lost(r.a), r.level->spell("meteor")->power);
                                    EXPECT_FLOAT_EQ(lost(r.b), r.level->spell("meteor")->power);
                                    EXPECT_FLOAT_EQ(lost(r.c), 0.0f);
                                    // No crater below research level 10.
                                    EXPECT_EQ(r.view.count("crater_added"), 0);
                                }},
                      SpellCase{"frost_nova",
                                {6.0f, 5.0f},
                                0.0f,
                                [](SpellRound& r) {
                                    const float d = r.level->spell("frost_nova")->duration;
                                    EXPECT_FLOAT_EQ(r.a->freeze_timer, d);
                                    EXPECT_FLOAT_EQ(r.b->freeze_timer, d);
                                    EXPECT_FLOAT_EQ(r.c->freeze_timer, 0.0f);
                                    // The extra damage while frozen comes only with research and
                                    // is checked at level 10 below.
                                    EXPECT_FLOAT_EQ(r.a->vuln, 0.0f);
                                }},
                      SpellCase{"repair_rain",
                                {6.5f, 9.5f},
                                0.0f,
                                [](SpellRound& r) {
                                    // Cast on an undamaged tower: nothing to do, and said so.
                                    EXPECT_TRUE(r.view.has("banner", "🔧 Hier war nichts beschädigt"));
                                }},
                      SpellCase{"shockwave",
                                {},
                                0.0f,
                                [](SpellRound& r) {
                                    const auto& s = *r.level->spell("shockwave");
                                    // The push is read from the spell's power and the stun from
                                    // its duration. The wave goes out from the citadel, not from a
                                    // point: wall is 2 from its centre and is hit, c is 5.5 away
                                    // and is not.
                                    EXPECT_FLOAT_EQ(r.wall->distance, 15.5f - s.power);
                                    EXPECT_FLOAT_EQ(r.wall->stun_timer, s.duration);
                                    EXPECT_FLOAT_EQ(r.c->stun_timer, 0.0f);
                                    EXPECT_EQ(r.view.count("vibrate"), 1);
                                }},
                      SpellCase{"war_cry",
                                {},
                                0.0f,
                                [](SpellRound& r) {
                                    EXPECT_FLOAT_EQ(r.level->war_cry_left(), r.level->spell("war_cry")->duration);
                                    EXPECT_FLOAT_EQ(r.level->war_cry_range(), 1.0f);
                                    EXPECT_EQ(r.view.count("sparkle"), 1);
                                    // The cast only starts the timer; the towers get their haste
                                    // when the level next steps, so one step has to run before it
                                    // can be read.
                                    SpellRound::run(*r.level, Level::STEP);
                                    EXPECT_FLOAT_EQ(r.tower_->haste, 1.5f);
                                }},
                      SpellCase{"time_warp",
                                {},
                                0.0f,
                                [](SpellRound& r) {
                                    const auto& s = *r.level->spell("time_warp");
                                    // The three stand at opposite ends of the route, which shows
                                    // that the slow has no circle.
                                    for (const EnemyLogic* m : {r.a, r.c, r.wall}) {
                                        EXPECT_FLOAT_EQ(m->slow, s.power);
                                        EXPECT_FLOAT_EQ(m->slow_timer, s.duration);
                                    }
                                    // The towers' power boost waits for research level 10.
                                    EXPECT_FLOAT_EQ(r.level->time_warp_left(), 0.0f);
                                }},
                      SpellCase{"stone_guardian",
                                {},
                                9.0f,
                                [](SpellRound& r) {
                                    ASSERT_EQ(r.level->guardians.size(), 1u);
                                    EXPECT_FLOAT_EQ(r.level->guardians[0]->distance, 9.0f);
                                    // Without this the monsters would never reach the guardian. a
                                    // has 3.5 to walk from 5 to the block point at 8.5, and 2 s
                                    // must be enough for the walk and for blows in both
                                    // directions.
                                    r.walk_all();
                                    SpellRound::run(*r.level, 2.0f);
                                    // Held 0.5 before it, and struck there.
                                    EXPECT_LE(r.a->distance, 8.5f + 1e-4f);
                                    EXPECT_GE(r.a->distance, 8.4f);
                                    EXPECT_GT(lost(r.a), 0.0f);
                                    EXPECT_LT(r.level->guardians[0]->hp, r.level->guardians[0]->max_hp);
                                }},
                      SpellCase{"wrath",
                                {},
                                0.0f,
                                [](SpellRound& r) {
                                    const auto& s = *r.level->spell("wrath");
                                    // For this spell the duration field is the distance monsters
                                    // are thrown back, not a time.
                                    EXPECT_FLOAT_EQ(r.a->distance, 5.0f - s.duration);
                                    EXPECT_FLOAT_EQ(lost(r.a), s.power);
                                    EXPECT_FLOAT_EQ(lost(r.c), s.power);
                                    EXPECT_TRUE(r.view.has("banner", "✦ Zorn des Eldkristalls! ✦"));
                                }}),
    [](const auto& info) { return std::string(info.param.id); });

TEST_F(SpellRound, RepairRainMendsDamagedTowersInItsCircleAndWrathSparesBosses) {
    start();
    const float max_hp = tower_->max_hp();
    // Half of the hit points plus 0.3 of the maximum give 0.8. The banner counts mended towers,
    // and the shield stays at 0 without research.
    tower_->hp = max_hp * 0.5f;
    ASSERT_TRUE(cast("repair_rain", {6.5f, 9.5f}));
    EXPECT_FLOAT_EQ(tower_->hp, max_hp * 0.8f);
    EXPECT_TRUE(view.has("banner", "🔧 1 repariert"));
    EXPECT_FLOAT_EQ(tower_->shield, 0.0f);

    // A boss takes 0.3 of the power, where the ordinary monsters in the case table take all of it.
    EnemyLogic* boss = place(3.0f, "boss");
    ASSERT_TRUE(cast("wrath"));
    EXPECT_FLOAT_EQ(lost(boss), level->spell("wrath")->power * 0.3f);
}

TEST_F(SpellRound, StrongerFormsAtResearchLevelTen) {
    start({{"spell_lightning", 10},
           {"spell_meteor", 10},
           {"spell_frost_nova", 10},
           {"spell_repair_rain", 10},
           {"spell_war_cry", 10},
           {"spell_time_warp", 10}});
    // Lightning jumps twice, each within 3 of the one before, for 60 %: a (5) -> b (6) -> d (8); e (12.5)
    // is out of reach of d.
    EnemyLogic* d = place(8.0f);
    ASSERT_TRUE(cast("lightning", {5.6f, 5.0f}));
    // The jumps are compared with the damage a really took, so the check holds whatever research
    // does to the spell's power.
    const float first = lost(a);
    EXPECT_GT(first, 0.0f);
    EXPECT_NEAR(lost(b), first * 0.6f, 1e-3f);
    // From b, a is nearer than d (1 against 2). That d is hit shows that a monster already struck
    // is passed over.
    EXPECT_NEAR(lost(d), first * 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(lost(c), 0.0f);
    EXPECT_FLOAT_EQ(a->stun_timer, 0.0f);
    EXPECT_EQ(view.count("bolt"), 3);

    // Frost nova leaves them open to 25 % more damage while frozen.
    ASSERT_TRUE(cast("frost_nova", {12.5f, 5.0f}));
    EXPECT_FLOAT_EQ(c->vuln, 0.25f);
    EXPECT_FLOAT_EQ(c->vuln_timer, c->freeze_timer);
    EXPECT_FLOAT_EQ(c->slow, 0.0f);

    // Repair rain shields every tower in its circle, damaged or not.
    ASSERT_TRUE(cast("repair_rain", {6.5f, 9.5f}));
    EXPECT_FLOAT_EQ(tower_->shield, 0.2f * tower_->max_hp());

    // The casts so far were paid from the same 100 mana, so it is filled up again wherever a test
    // needs more than one pool. Otherwise a later cast could be refused for its price.
    level->spellbook->mana = 100.0f;
    ASSERT_TRUE(cast("war_cry"));
    EXPECT_FLOAT_EQ(level->war_cry_range(), 1.2f);
    // The wider range reaches the towers with the next step, as the haste does.
    run(*level, Level::STEP);
    const float reach = tower_->range_mult;
    EXPECT_NEAR(reach, 1.2f, 1e-5f);
    ASSERT_TRUE(cast("time_warp"));
    // The towers' boost lasts 1.3 times the duration field of the spell.
    EXPECT_NEAR(level->time_warp_left(), level->spell("time_warp")->duration * 1.3f, 1e-4f);

    // The meteor leaves a burning crater: eight burns, half a second apart, then it goes out.
    level->spellbook->mana = 100.0f;
    ASSERT_TRUE(cast("meteor", {12.5f, 5.0f}));
    run(*level, 0.65f);
    ASSERT_EQ(level->craters_burning(), 1);
    EXPECT_EQ(view.count("crater_added"), 1);
    // This brings the time since the cast to 4.05 s, with the crater still burning; 0.2 s later it
    // must be gone. The window is narrow, so a change to the fall time, the number of burns or
    // their spacing shows up here. c stands in the crater and must carry a burn.
    run(*level, 3.4f);
    EXPECT_EQ(level->craters_burning(), 1);
    EXPECT_FALSE(c->dots.empty());
    run(*level, 0.2f);
    EXPECT_EQ(level->craters_burning(), 0);
    EXPECT_EQ(view.count("crater_removed"), 1);
}

TEST_F(SpellRound, StrongerFormsAtResearchLevelTwenty) {
    start({{"spell_lightning", 20},
           {"spell_meteor", 20},
           {"spell_frost_nova", 20},
           {"spell_repair_rain", 20},
           {"spell_shockwave", 20},
           {"spell_war_cry", 20},
           {"spell_time_warp", 20},
           {"spell_stone_guardian", 20}});
    ASSERT_TRUE(cast("lightning", {12.6f, 5.0f}));
    EXPECT_FLOAT_EQ(c->stun_timer, 2.0f);

    // Thawed, they stay slowed for 3 s more.
    ASSERT_TRUE(cast("frost_nova", {5.5f, 5.0f}));
    EXPECT_FLOAT_EQ(a->slow, 0.4f);
    // Both timers start at the cast and run side by side, so the slow has to cover the freeze as
    // well. A timer of 3 s alone would be partly used up before the monster could move.
    EXPECT_FLOAT_EQ(a->slow_timer, a->freeze_timer + 3.0f);

    tower_->sting_timer = 4.0f;
    tower_->curse_timer = 4.0f;
    ASSERT_TRUE(cast("repair_rain", {6.5f, 9.5f}));
    EXPECT_FLOAT_EQ(tower_->sting_timer, 0.0f);
    EXPECT_FLOAT_EQ(tower_->curse_timer, 0.0f);

    level->spellbook->mana = 100.0f;
    // wall may already have been hurt by an earlier cast, so only the loss after this reading
    // counts.
    const float before = lost(wall);
    ASSERT_TRUE(cast("shockwave"));
    EXPECT_GT(lost(wall), before);

    tower_->power = 0.5f;
    ASSERT_TRUE(cast("war_cry"));
    // Unlike the haste, this takes effect in the cast itself: no step runs between the cast and
    // the check.
    EXPECT_FLOAT_EQ(tower_->power, 0.75f);

    level->spellbook->mana = 100.0f;
    // b gets its speed back before the cast, and no step runs in between, so the change in
    // distance comes from the spell and not from walking.
    b->speed_mult = 1.0f;
    const float b_at = b->distance;
    ASSERT_TRUE(cast("time_warp"));
    EXPECT_LT(b->distance, b_at);

    // A second guardian 1.6 nearer the portal, never nearer than 0.5 to its start.
    level->spellbook->mana = 100.0f;
    ASSERT_TRUE(cast("stone_guardian", {}, 1.2f));
    ASSERT_EQ(level->guardians.size(), 2u);
    EXPECT_FLOAT_EQ(level->guardians[0]->distance, 1.2f);
    // 1.2 - 1.6 would be -0.4, off the start of the route, so the second guardian is set to 0.5
    // instead.
    EXPECT_FLOAT_EQ(level->guardians[1]->distance, 0.5f);

    // The meteor splits into three small ones at 0.9 of its radius; they leave no crater of their own.
    level->spellbook->mana = 100.0f;
    const auto& meteor = *level->spell("meteor");
    ASSERT_TRUE(cast("meteor", {9.0f, 5.0f}));
    run(*level, 0.65f);
    EXPECT_EQ(level->meteors_falling(), 3);
    int small = 0;
    for (const auto& call : view.calls) {
        // view.calls also holds the large meteor, which is told apart by its target of exactly (9,
        // 5). The small ones lie 0.9 of the radius away and cannot be mistaken for it.
        if (call.what != "meteor_falling" || (call.a == 9.0f && call.b == 5.0f)) continue;
        EXPECT_NEAR(std::hypot(call.a - 9.0f, call.b - 5.0f), meteor.radius * 0.9f, 1e-4f);
        ++small;
    }
    EXPECT_EQ(small, 3);
    run(*level, 0.7f);
    EXPECT_EQ(level->meteors_falling(), 0);
    // One crater from the large meteor; three more would show here if the small ones left their
    // own.
    EXPECT_EQ(view.count("crater_added"), 1);
}

TEST_F(SpellRound, RefusedCastsShowTheirReasonAndSpendNothing) {
    start();
    const auto lightning = level->spell("lightning");
    const auto wrath = level->spell("wrath");
    // One refusal: arrange brings the round into the state that causes it, and banner is the whole
    // text expected, with the spell's icon in front.
    struct Refusal {
        const char* what;
        std::function<void()> arrange;
        std::shared_ptr<const SpellData> spell;
        Vec2 point;
        const char* banner;
    };
    const std::vector<Refusal> cases = {
        {"too little mana",
         [&] { level->spellbook->mana = 10.0f; },
         lightning,
         {5.5f, 5.0f},
         "⚡ Blitzschlag: Zu wenig Mana (25 nötig)"},
        {"no monster in the circle", [] {}, lightning, {2.0f, 1.0f}, "⚡ Kein Monster im Kreis – kein Mana verbraucht"},
        {"cooling down",
         [&] { level->spellbook->set_cooldown(*lightning, 4.2f); },
         lightning,
         {5.5f, 5.0f},
         "⚡ Blitzschlag: Lädt noch 5 s"},
        {"emergency spell used",
         [&] { level->spellbook->cast(*wrath); },
         wrath,
         {},
         "🌩 Zorn der Götter: Schon benutzt – wieder in der nächsten Partie"},
    };
    for (const Refusal& k : cases) {
        SCOPED_TRACE(k.what);
        // The cases share one round, so mana and the lightning's cooldown are put back before each
        // arrange. view is cleared only after it, so the banner found must come from the refused
        // cast.
        level->spellbook->mana = 100.0f;
        level->spellbook->set_cooldown(*lightning, 0.0f);
        k.arrange();
        view.clear();
        const float mana = level->spellbook->mana;
        const float cooldown = level->spellbook->cooldown_left(*k.spell);
        const float hp = a->hp;
        EXPECT_FALSE(level->cast_spell(k.spell, k.point));
        // Compared exactly, not nearly: a refused cast may not touch these values at all, and no
        // step runs that could regenerate mana.
        EXPECT_EQ(level->spellbook->mana, mana);
        EXPECT_EQ(level->spellbook->cooldown_left(*k.spell), cooldown);
        EXPECT_EQ(a->hp, hp);
        EXPECT_TRUE(view.has("banner", k.banner));
        EXPECT_EQ(view.count("citadel_flashed"), 0);
    }
    // No monster at the citadel: the shockwave keeps its mana.
    level->spellbook->mana = 100.0f;
    // Pushes wall from 15.5 back to 5.5. The next nearest, c, is 5.5 from the citadel's centre and
    // out of the wave's reach.
    wall->knock_back(10.0f);
    EXPECT_FALSE(cast("shockwave"));
    EXPECT_TRUE(view.has("banner", "💥 Kein Monster an der Zitadelle – kein Mana verbraucht"));
    EXPECT_FLOAT_EQ(level->spellbook->mana, 100.0f);
    // A spell the round does not hold, and any spell once the round is over.
    auto stranger = std::make_shared<SpellData>(*lightning);
    // The copy has the same id and values, there is mana, no cooldown and a monster at the point.
    // It is refused only because it is not the object the round holds.
    EXPECT_FALSE(level->cast_spell(stranger, {5.5f, 5.0f}));
    // Neither the refused casts nor the changes made directly by the test count as actions of the
    // player.
    EXPECT_EQ(level->replay().actions.size(), 1u);  // the tower alone
}

TEST_F(SpellRound, LockedSpellsStayOutOfTheBookAndGuardianSpotsKeepToThePath) {
    level = std::make_unique<Level>(view, line_setup());
    std::vector<std::string> ids;
    for (const auto& s : level->spellbook->spells) ids.push_back(s->id);
    // Nothing is unlocked here, so the book holds just these two, and looking up a locked spell
    // gives null.
    EXPECT_EQ(ids, (std::vector<std::string>{"lightning", "meteor"}));
    EXPECT_EQ(level->spell("wrath"), nullptr);

    Vec2 snapped;
    float distance = 0.0f;
    int route = -1;
    // 0.85 beside the path is accepted and snapped onto its middle, 0.95 further down is not. The
    // route starts at x = 0.5, so x = 7.5 is distance 7.
    EXPECT_TRUE(level->guardian_spot({7.5f, 5.85f}, snapped, distance, route));
    EXPECT_FLOAT_EQ(distance, 7.0f);
    EXPECT_EQ(snapped, Vec2(7.5f, 5.0f));
    EXPECT_EQ(route, 0);
    EXPECT_FALSE(level->guardian_spot({7.5f, 5.95f}, snapped, distance, route));
    // Too near the portal, or too near the citadel.
    EXPECT_FALSE(level->guardian_spot({1.2f, 5.0f}, snapped, distance, route));
    EXPECT_FALSE(level->guardian_spot({16.0f, 5.0f}, snapped, distance, route));
}

TEST_F(SpellRound, ManaFlowsFromAMonsterThatDiesWhileItsTimerRuns) {
    start();
    level->spellbook->mana = 20.0f;
    EnemyLogic* giver = place(3.0f, "grunt");
    giver->mana_timer = 1.0f;
    giver->mana_gift = 7.0f;
    // No time passes in this test, so the change from 20 to 27 is the gift alone. The second
    // monster has the same gift but no running timer, and gives nothing.
    level->kill_enemy(*giver);
    EXPECT_FLOAT_EQ(level->spellbook->mana, 27.0f);
    EnemyLogic* plain = place(3.0f, "grunt");
    plain->mana_gift = 7.0f;
    level->kill_enemy(*plain);
    EXPECT_FLOAT_EQ(level->spellbook->mana, 27.0f);
}

TEST_F(SpellRound, TheRoundSaveKeepsManaCooldownsTheUsedEmergencySpellAndStandingGuardians) {
    RoundSave::testing = true;
    // Cleared at the start so that resumed() below can only be true because of the save made here.
    RoundSave::clear();
    start();
    ASSERT_TRUE(cast("meteor", {12.5f, 5.0f}));
    ASSERT_TRUE(cast("wrath"));
    ASSERT_TRUE(cast("stone_guardian", {}, 9.0f));
    level->spellbook->mana = 100.0f;
    ASSERT_TRUE(cast("war_cry"));
    // An odd value that is neither the starting mana nor the maximum, so a resumed round cannot
    // match it by chance.
    level->spellbook->mana = 42.5f;
    const float meteor_cd = level->spellbook->cooldown_left(*level->spell("meteor"));
    ASSERT_TRUE(RoundSave::save_level(*level));

    LevelSetup again = line_setup();
    again.resume = true;
    // The saved round is read while the Level is built, since resume is part of its setup. The
    // first level stays alive beside it for the comparisons.
    Level resumed(view, again);
    ASSERT_TRUE(resumed.resumed());
    EXPECT_FLOAT_EQ(resumed.spellbook->mana, 42.5f);
    EXPECT_FLOAT_EQ(resumed.spellbook->cooldown_left(*resumed.spell("meteor")), meteor_cd);
    EXPECT_TRUE(resumed.spellbook->is_used(*resumed.spell("wrath")));
    EXPECT_FLOAT_EQ(resumed.war_cry_left(), level->war_cry_left());
    ASSERT_EQ(resumed.guardians.size(), 1u);
    EXPECT_FLOAT_EQ(resumed.guardians[0]->distance, 9.0f);
    EXPECT_FLOAT_EQ(resumed.guardians[0]->hp, level->guardians[0]->hp);
    RoundSave::clear();
    RoundSave::testing = false;
}

// Plays a replay's text on a fresh round; the problem, or empty.
std::string play(const std::string& text, RecordingPresenter& view, uint64_t& end_hash) {
    std::string problem;
    auto read = Replay::parse(text, "round.replay", problem);
    if (!read) return problem;
    ReplayPlayer player(*read, "round.replay");
    auto setup = player.prepare("", problem);
    if (!setup) return problem;
    Level level(view, *setup);
    for (;;) {
        // Runs before the check for the end, so the last pass goes through it too although it
        // makes no update.
        if (!player.before_step(level, problem)) return problem;
        if (player.at_end(level) || level.is_over()) break;
        level.update(Level::STEP);
        if (!player.after_step(level, problem)) return problem;
    }
    // Written only when the loop ends without a problem; an earlier return leaves the caller's
    // value as it was. finish() can still report one after the last step.
    end_hash = level.state_hash();
    player.finish(level, problem);
    return problem;
}

TEST_F(SpellRound, ARoundWithCastsPlaysAgainToTheSameBits) {
    // Only what the player does goes into a replay: the round starts with its own mana.
    Level round(view, line_setup());
    // start() is not used here, because its gold, monsters and mana are set directly and a replay
    // would not contain them. Lightning and meteor are the two spells a round holds without any
    // unlocks.
    ASSERT_TRUE(round.start_next_wave());
    run(round, 4.0f);
    ASSERT_FALSE(round.enemies.empty());
    // The offsets, like the third added for the meteor, have no short decimal form as floats. If
    // the text lost even the last bits of a point, the replayed round could drift and end with
    // another hash.
    const Vec2 at = round.enemies.front()->position() + Vec2(0.123f, -0.0457f);
    ASSERT_TRUE(round.cast_spell(round.spell("lightning"), at));
    run(round, 20.0f);
    ASSERT_TRUE(round.cast_spell(round.spell("meteor"), at + Vec2(1.0f / 3.0f, 0.0f)));
    run(round, 5.0f);
    const Replay recorded = round.replay();
    const std::string text = recorded.to_text();
    ASSERT_NE(text.find(" spell lightning "), std::string::npos) << text;
    uint64_t end_hash = 0;
    EXPECT_EQ(play(text, view, end_hash), "");
    // An empty problem says the replay ran through; the equal hash says it also ended in the same
    // state as the recorded round.
    EXPECT_EQ(end_hash, recorded.end_hash);
}

}  // namespace

}  // namespace eld::test
