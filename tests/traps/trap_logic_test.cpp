// The trap rules on a straight route: each kind as a monster walks over it, who may set it off,
// wear, money, and the research milestones; plus loading trap records.
#include "src/traps/trap_logic.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/record_reader.h"
#include "src/enemies/enemy_data.h"
#include "src/enemies/enemy_logic.h"
#include "src/map/path_line.h"
#include "tests/content_fixture.h"

using namespace eld;

namespace {

// Drives TrapLogic by hand on a straight route with no level around it: a test sets a monster's
// distance, calls update() with a time step and a monster list, and checks the events returned and
// the state left behind. Two parameterised suites send one monster past a fresh trap through
// walk_over(), first for kinds that must react, then for monsters that must be ignored. The single
// tests place monsters directly and cover wear, holding, blasts, prices and research. EnemyLogic
// is never updated here, so its timers change only through the trap or the test. The last tests
// load TrapData from JSON text.
constexpr float TRAP_AT = 10.0f;

std::shared_ptr<const PathLine> straight() {
    return std::make_shared<const PathLine>(std::vector<Vec2>{{0.0f, 0.0f}, {30.0f, 0.0f}});
}

// Fills three values for three levels, and only in the fields the kind needs here. Spikes get
// none, so their expected 12 damage and 40 durability come from TrapData's defaults.
std::shared_ptr<TrapData> trap_data(TrapData::Kind kind) {
    auto d = std::make_shared<TrapData>();
    d->id = "test";
    d->kind = kind;
    if (kind == TrapData::BLAST_RUNE) {
        d->radius = {1.4f, 1.6f, 1.9f};
        d->recharge = {4.0f, 3.5f, 3.0f};
        d->power = {60, 90, 130};
        d->damage_type = 2;
    }
    if (kind == TrapData::TAR) d->power = {0.35f, 0.45f, 0.55f};
    if (kind == TrapData::BEAR) {
        d->power = {2.0f, 2.5f, 3.0f};
        d->recharge = {2.0f, 1.5f, 1.0f};
    }
    if (kind == TrapData::SPRING) d->power = {2.0f, 2.6f, 3.2f};
    if (kind == TrapData::NET) d->power = {2.5f, 3.0f, 3.5f};
    if (kind == TrapData::FIRE_RUNE) d->power = {8, 12, 17};
    return d;
}

struct Monster {
    std::shared_ptr<EnemyData> data = std::make_shared<EnemyData>();
    std::unique_ptr<EnemyLogic> logic;
    explicit Monster(const std::shared_ptr<const PathLine>& route, bool flying = false, bool heavy = false) {
        data->flying = flying;
        data->heavy = heavy;
        data->max_hp = 1000.0f;
        logic = std::make_unique<EnemyLogic>(data, route, Vec2(30.0f, 0.0f), 1.0f);
    }
};

struct Passage {
    std::vector<std::string> fx;
    float damage = 0.0f;
    int damage_type = -1;
    int damage_events = 0;
    // The monster right after the frame that set the trap off.
    EnemyLogic after{nullptr, nullptr, Vec2(0.0f), 1.0f};
    // While this is false, after is still the placeholder built from null data and must not be
    // read.
    bool triggered = false;
};

// Walks the monster from 2 before the trap to 2 past it in steps of 0.1 at 60 frames a second.
Passage walk_over(TrapLogic& trap, EnemyLogic& m) {
    // About 40 frames, or 0.67 s: shorter than the 2 s bear hold and the 4 s blast recharge, so
    // neither trap can work twice in one passage.
    Passage p;
    std::vector<EnemyLogic*> list{&m};
    for (float d = TRAP_AT - 2.0f; d <= TRAP_AT + 2.0f; d += 0.1f) {
        // Overrides whatever the trap did to the position, so a monster thrown back is on the trap
        // again one frame later. A throw shows only in the copy taken on the trigger frame.
        m.distance = d;
        const auto events = trap.update(1.0f / 60.0f, list);
        for (const TrapEvent& e : events) {
            if (e.fx) {
                p.fx.push_back(e.fx);
            } else {
                p.damage += e.damage;
                p.damage_type = e.type;
                ++p.damage_events;
            }
        }
        if (!events.empty() && !p.triggered) {
            p.triggered = true;
            p.after = m;
        }
    }
    return p;
}

float dot_dps(const EnemyLogic& m, const std::string& kind) {
    for (const DotEntry& e : m.dots)
        if (e.kind == kind) return e.dps;
    return 0.0f;
}

struct KindCase {
    const char* name;
    TrapData::Kind kind;
    bool flying;
    // Effect names seen during the whole passage (tar reports every frame it works: only its first).
    std::string first_fx;
    float damage;
    float durability_after;
    std::function<void(const Passage&, const TrapLogic&)> check;
};

class TrapKinds : public ::testing::TestWithParam<KindCase> {};

}  // namespace

TEST_P(TrapKinds, AMonsterPassingSetsItOffOnce) {
    const KindCase& c = GetParam();
    auto route = straight();
    TrapLogic trap(trap_data(c.kind), TRAP_AT, route->position_at(TRAP_AT));
    // The constructor takes no route, so it is handed over before the first update(); the price
    // tests never update and leave it unset.
    trap.path = route;
    Monster m(route, c.flying);
    const Passage p = walk_over(trap, *m.logic);
    // Fatal, because front() and the kind's check below would otherwise read an empty list and the
    // placeholder monster.
    ASSERT_TRUE(p.triggered) << c.name;
    ASSERT_FALSE(p.fx.empty());
    EXPECT_EQ(p.fx.front(), c.first_fx);
    if (c.kind != TrapData::TAR) {
        EXPECT_EQ(p.fx.size(), 1u) << "one trigger per passage";
    }
    EXPECT_FLOAT_EQ(p.damage, c.damage);
    if (c.kind == TrapData::TAR) {
        // Wears by the seconds a monster stood in it: 9 or 10 frames of the walk.
        EXPECT_NEAR(trap.durability, c.durability_after, 1.0f / 60.0f);
    } else {
        EXPECT_FLOAT_EQ(trap.durability, c.durability_after);
    }
    c.check(p, trap);
}

// The expected numbers are level 1 values from trap_data(), such as 0.35 slow for tar and 8 burn
// for the fire rune. Tar's 9.5 / 60 lies between 9 and 10 frames of wear, both within the
// one-frame tolerance. The spring goes off at the first step past 9.55, about 9.6, so the monster
// lands near 7.6 instead of 7.55; the 0.06 allows for that half step.
INSTANTIATE_TEST_SUITE_P(
    SevenKinds, TrapKinds,
    ::testing::Values(KindCase{"spikes", TrapData::SPIKES, false, "spikes", 12.0f, 39.0f,
                               [](const Passage& p, const TrapLogic&) { EXPECT_EQ(p.damage_type, 0); }},
                      KindCase{"tar", TrapData::TAR, false, "tar", 0.0f, 40.0f - 9.5f / 60.0f,
                               [](const Passage& p, const TrapLogic&) {
                                   EXPECT_FLOAT_EQ(p.after.slow, 0.35f);
                                   EXPECT_FLOAT_EQ(p.after.slow_timer, 0.3f);
                               }},
                      KindCase{"bear", TrapData::BEAR, false, "snap", 0.0f, 39.0f,
                               [](const Passage& p, const TrapLogic& t) {
                                   EXPECT_FLOAT_EQ(p.after.stun_timer, 2.0f);
                                   EXPECT_EQ(t.held_count(), 1) << "still held after 40 frames of a 2 s hold";
                               }},
                      KindCase{
                          "fire rune", TrapData::FIRE_RUNE, false, "fire", 0.0f, 39.0f,
                          [](const Passage& p, const TrapLogic&) { EXPECT_FLOAT_EQ(dot_dps(p.after, "burn"), 8.0f); }},
                      KindCase{"blast rune", TrapData::BLAST_RUNE, false, "blast", 60.0f, 39.0f,
                               [](const Passage& p, const TrapLogic& t) {
                                   EXPECT_EQ(p.damage_type, 2);
                                   EXPECT_TRUE(t.is_recharging());
                                   // No research was passed and the rune is not broken; the
                                   // milestone test further down has both and gets 3.
                                   EXPECT_EQ(t.mini_charges, 0);
                               }},
                      KindCase{"spring", TrapData::SPRING, false, "spring", 0.0f, 39.0f,
                               [](const Passage& p, const TrapLogic&) {
                                   // Set off as it stepped on (0.45 before the trap), thrown 2 cells back.
                                   EXPECT_NEAR(p.after.distance, TRAP_AT - 0.45f - 2.0f, 0.06f);
                               }},
                      KindCase{"net", TrapData::NET, true, "net", 0.0f, 39.0f,
                               [](const Passage& p, const TrapLogic&) {
                                   EXPECT_FLOAT_EQ(p.after.grounded_timer, 2.5f);
                                   EXPECT_FLOAT_EQ(p.after.stun_timer, 1.0f);
                                   EXPECT_FALSE(p.after.is_flying());
                               }}),
    [](const ::testing::TestParamInfo<KindCase>& info) {
        // gtest accepts only letters, digits and underscores in these names, so "fire rune" has to
        // become "fire_rune".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

namespace {

struct IgnoreCase {
    const char* name;
    TrapData::Kind kind;
    bool flying;
    // Runs after the logic was built. The fire_immune row changes the shared record at that point,
    // so it works only if the flag is read live and not cached at construction.
    std::function<void(EnemyData&, EnemyLogic&)> make;
};

class TrapIgnores : public ::testing::TestWithParam<IgnoreCase> {};

}  // namespace

// Whoever may not set a trap off walks over it leaving monster and trap as they were.
TEST_P(TrapIgnores, LeavesMonsterAndTrapUntouched) {
    const IgnoreCase& c = GetParam();
    auto route = straight();
    TrapLogic trap(trap_data(c.kind), TRAP_AT, route->position_at(TRAP_AT));
    trap.path = route;
    Monster m(route, c.flying);
    // The burrowed row's 100 s is far longer than the walk, so the timer cannot run out on the
    // way.
    c.make(*m.data, *m.logic);
    const Passage p = walk_over(trap, *m.logic);
    EXPECT_FALSE(p.triggered);
    EXPECT_FLOAT_EQ(trap.durability, trap.max_durability());
    EXPECT_FLOAT_EQ(m.logic->stun_timer, 0.0f);
    EXPECT_FLOAT_EQ(m.logic->slow, 0.0f);
    EXPECT_TRUE(m.logic->dots.empty());
}

INSTANTIATE_TEST_SUITE_P(
    WhoDoesNot, TrapIgnores,
    ::testing::Values(
        IgnoreCase{"net_walker", TrapData::NET, false, [](EnemyData&, EnemyLogic&) {}},
        IgnoreCase{"spikes_flyer", TrapData::SPIKES, true, [](EnemyData&, EnemyLogic&) {}},
        IgnoreCase{"tar_flyer", TrapData::TAR, true, [](EnemyData&, EnemyLogic&) {}},
        IgnoreCase{"fire_immune", TrapData::FIRE_RUNE, false, [](EnemyData& d, EnemyLogic&) { d.immune_fire = true; }},
        IgnoreCase{"burrowed", TrapData::SPIKES, false, [](EnemyData&, EnemyLogic& m) { m.burrow_timer = 100.0f; }}),
    [](const ::testing::TestParamInfo<IgnoreCase>& info) { return std::string(info.param.name); });

TEST(TrapLogic, GroundedFlyerCountsAsWalking) {
    auto route = straight();
    TrapLogic spikes(trap_data(TrapData::SPIKES), TRAP_AT, route->position_at(TRAP_AT));
    spikes.path = route;
    Monster m(route, true);
    // Without this the monster is the spikes_flyer row above, which the trap ignores.
    m.logic->ground(100.0f);
    EXPECT_TRUE(walk_over(spikes, *m.logic).triggered);
}

TEST(TrapLogic, WornSpikesHitOnlyWhatDurabilityIsLeft) {
    auto route = straight();
    TrapLogic spikes(trap_data(TrapData::SPIKES), TRAP_AT, route->position_at(TRAP_AT));
    spikes.path = route;
    spikes.durability = 2.0f;
    Monster a(route), b(route), c(route);
    for (Monster* m : {&a, &b, &c}) m->logic->distance = TRAP_AT;
    std::vector<EnemyLogic*> list{a.logic.get(), b.logic.get(), c.logic.get()};
    const auto events = spikes.update(1.0f / 60.0f, list);
    // Two points of durability pay for two hits, given in list order; the single effect entry
    // comes last.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].hit, a.logic.get());
    EXPECT_EQ(events[1].hit, b.logic.get());
    EXPECT_STREQ(events[2].fx, "spikes");
    EXPECT_TRUE(spikes.is_broken());
    // Broken: nothing more, not even for the one it missed.
    EXPECT_TRUE(spikes.update(1.0f / 60.0f, list).empty());
}

// The trap remembers whom it hit and leaves it alone while it stays near. The limit lies between
// 1.3 and 1.4 before the trap; two events mean one hit plus its effect.
TEST(TrapLogic, KnockedFarBackItTriggersAgain) {
    auto route = straight();
    TrapLogic spikes(trap_data(TrapData::SPIKES), TRAP_AT, route->position_at(TRAP_AT));
    spikes.path = route;
    Monster m(route);
    std::vector<EnemyLogic*> list{m.logic.get()};
    m.logic->distance = TRAP_AT;
    EXPECT_EQ(spikes.update(0.01f, list).size(), 2u);
    // Back by 1.3: still remembered.
    m.logic->distance = TRAP_AT - 1.3f;
    EXPECT_TRUE(spikes.update(0.01f, list).empty());
    m.logic->distance = TRAP_AT;
    EXPECT_TRUE(spikes.update(0.01f, list).empty());
    // Back by 1.4: forgotten, so it is hit again on its way back.
    m.logic->distance = TRAP_AT - 1.4f;
    // This update does the forgetting. Without it the trap would not see the monster at 1.4 and
    // would still remember it on its return.
    EXPECT_TRUE(spikes.update(0.01f, list).empty());
    m.logic->distance = TRAP_AT;
    EXPECT_EQ(spikes.update(0.01f, list).size(), 2u);
}

TEST(TrapLogic, BearTrapHoldsThenRechargesAndHeavyMonstersSlipOut) {
    auto route = straight();
    TrapLogic bear(trap_data(TrapData::BEAR), TRAP_AT, route->position_at(TRAP_AT));
    bear.path = route;
    Monster a(route), b(route);
    a.logic->distance = b.logic->distance = TRAP_AT;
    std::vector<EnemyLogic*> list{a.logic.get(), b.logic.get()};
    // The one event is the snap effect, as a bear trap deals no damage. Of two monsters on the
    // spot, the first in the list is caught.
    EXPECT_EQ(bear.update(0.1f, list).size(), 1u);
    EXPECT_EQ(bear.held_count(), 1);
    EXPECT_FLOAT_EQ(b.logic->stun_timer, 0.0f) << "one jaw: the second walks on";
    // Let go after the 2 s hold; then the 2 s recharge before it snaps at b.
    int frames = 0;
    // The cap of 100 turns a hold that never ends into a failed check instead of a hang. 2 s in
    // steps of 0.1 s make 20 updates, give or take float rounding.
    while (bear.held_count() > 0 && frames < 100) {
        EXPECT_TRUE(bear.update(0.1f, list).empty());
        ++frames;
    }
    EXPECT_NEAR(frames, 20, 1);
    EXPECT_TRUE(bear.is_recharging());
    frames = 0;
    while (bear.update(0.1f, list).empty() && frames < 100) ++frames;
    // Only empty updates are counted, so of the 20 steps in a 2 s recharge the one that snaps is
    // left out. Monster a still stands there but is remembered, so b is caught.
    EXPECT_NEAR(frames, 19, 1);
    EXPECT_FLOAT_EQ(b.logic->stun_timer, 2.0f);

    // A second trap, because the first now holds b and has no free jaw.
    TrapLogic jaws(trap_data(TrapData::BEAR), TRAP_AT, route->position_at(TRAP_AT));
    jaws.path = route;
    Monster heavy(route, false, true);
    heavy.logic->distance = TRAP_AT;
    std::vector<EnemyLogic*> one{heavy.logic.get()};
    jaws.update(0.01f, one);
    EXPECT_FLOAT_EQ(heavy.logic->stun_timer, TrapLogic::HEAVY_HOLD);
}

TEST(TrapLogic, BlastRuneHitsTheGroundAroundAndMilestoneTwentyLeavesMiniCharges) {
    auto route = straight();
    // Research at 20 also brings the stun of milestone 10, checked below. The 1.0 fields leave the
    // level 1 damage at 60 and the radius at 1.4.
    TrapLogic rune(trap_data(TrapData::BLAST_RUNE), TRAP_AT, route->position_at(TRAP_AT),
                   TrapResearch{1.0f, 20, 1.0f, 1.0f});
    rune.path = route;
    rune.durability = 1.0f;
    Monster on(route), near(route), flyer(route, true), far(route);
    on.logic->distance = TRAP_AT;
    // 1.2 is inside the radius of 1.4 and the 3.0 of the last monster is outside; the flyer is
    // spared although it is right at the rune.
    near.logic->distance = TRAP_AT + 1.2f;
    flyer.logic->distance = TRAP_AT;
    far.logic->distance = TRAP_AT + 3.0f;
    std::vector<EnemyLogic*> list{on.logic.get(), near.logic.get(), flyer.logic.get(), far.logic.get()};
    const auto events = rune.update(0.01f, list);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].hit, on.logic.get());
    EXPECT_EQ(events[1].hit, near.logic.get());
    EXPECT_FLOAT_EQ(events[1].damage, 60.0f);
    EXPECT_STREQ(events[2].fx, "blast");
    EXPECT_FLOAT_EQ(on.logic->stun_timer, 1.0f) << "milestone 10 stuns";
    EXPECT_TRUE(rune.is_broken());
    EXPECT_EQ(rune.mini_charges, 3);
    // A new monster sets off a mini charge on the broken rune: 40 % of the damage within 60 % of the radius.
    Monster next(route);
    next.logic->distance = TRAP_AT;
    std::vector<EnemyLogic*> later{next.logic.get()};
    // Only 0.01 s after the main blast, so a mini charge does not wait for the 4 s recharge. Its
    // damage is 0.4 x 60 = 24.
    const auto mini = rune.update(0.01f, later);
    ASSERT_EQ(mini.size(), 2u);
    EXPECT_FLOAT_EQ(mini[0].damage, 24.0f);
    EXPECT_FLOAT_EQ(mini[1].radius, 1.4f * 0.6f);
    EXPECT_EQ(rune.mini_charges, 2);
}

TEST(TrapLogic, MoneyRepairAndUpgrade) {
    TrapLogic t(trap_data(TrapData::SPIKES), TRAP_AT, Vec2(0.0f));
    EXPECT_FLOAT_EQ(t.invested, 30.0f);
    t.durability = 36.0f;  // 10 % used
    // 0.4 x 30 invested x 0.1 used gives 1.2, which the minimum raises to 5.
    EXPECT_EQ(t.repair_cost(), 5) << "the least repair price";
    t.invested = 100.0f;
    t.durability = 0.0f;
    EXPECT_NEAR(t.sell_value(), 14.0f, 1e-4f) << "a broken trap still sells for a fifth";
    t.durability = 20.0f;
    // 0.4 x 100 invested x 0.5 used = 20.
    EXPECT_EQ(t.repair_cost(), 20);
    t.repair();
    EXPECT_FLOAT_EQ(t.durability, 40.0f);

    TrapLogic worn(trap_data(TrapData::SPIKES), TRAP_AT, Vec2(0.0f));
    worn.durability = 10.0f;
    EXPECT_EQ(worn.upgrade_cost(), 25);
    // Adds 15 points instead of refilling, so wear is carried over to the new level. The price
    // joins what was invested: 30 + 25 = 55.
    worn.upgrade();
    EXPECT_EQ(worn.level, 2);
    EXPECT_FLOAT_EQ(worn.durability, 25.0f);
    EXPECT_FLOAT_EQ(worn.invested, 55.0f);
    worn.upgrade();
    EXPECT_TRUE(worn.is_max_level());
    // -1 means there is no further level and must not be taken as a price; upgrade() then does
    // nothing.
    EXPECT_EQ(worn.upgrade_cost(), -1);
    worn.upgrade();
    EXPECT_EQ(worn.level, 3);

    TrapLogic broken(trap_data(TrapData::SPIKES), TRAP_AT, Vec2(0.0f));
    broken.durability = 0.0f;
    broken.upgrade();
    EXPECT_TRUE(broken.is_broken()) << "an upgrade is no repair";
}

TEST(TrapLogic, ResearchStrengthensPowerAndDurability) {
    // The first research field multiplies both values: 40 x 1.5 = 60 and 0.35 x 1.5 = 0.525. A new
    // trap starts full at the raised maximum.
    TrapLogic t(trap_data(TrapData::TAR), TRAP_AT, Vec2(0.0f), TrapResearch{1.5f, 0, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(t.max_durability(), 60.0f);
    EXPECT_FLOAT_EQ(t.durability, 60.0f);
    EXPECT_FLOAT_EQ(t.power(), 0.525f);
}

TEST(TrapLogic, AMonsterLeavingTheRoundIsForgottenAndLetGo) {
    auto route = straight();
    TrapLogic bear(trap_data(TrapData::BEAR), TRAP_AT, route->position_at(TRAP_AT));
    bear.path = route;
    Monster a(route);
    a.logic->distance = TRAP_AT;
    std::vector<EnemyLogic*> list{a.logic.get()};
    bear.update(0.01f, list);
    ASSERT_TRUE(bear.has_triggered(*a.logic));
    // Drops the monster from the trap's memory and frees the jaw in one call. The trap then
    // recharges as it does after a full hold, instead of being ready at once.
    bear.forget(*a.logic);
    EXPECT_FALSE(bear.has_triggered(*a.logic));
    EXPECT_EQ(bear.held_count(), 0);
    EXPECT_TRUE(bear.is_recharging());
}

namespace {
class TrapDataTest : public eld::test::ContentTest {};
}  // namespace

// The number of costs sets the number of levels, here 2, and the other lists are fitted to it: [5]
// is repeated, [1, 2, 3] is cut. A bad value is replaced and reported under its key, and the
// record still loads.
TEST_F(TrapDataTest, BadFieldsAreReportedAndFitted) {
    dir.write("data/traps/odd.json",
              R"({"kind": 9, "costs": [20, 30], "durability": [5], "power": [1, 2, 3], "targets": [0, 2],)"
              R"( "damage_type": 7, "wobble": 1})");
    auto d = engine::load_record<TrapData>("data/traps/odd");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->id, "odd");
    EXPECT_EQ(d->kind, TrapData::SPIKES);
    EXPECT_EQ(d->max_level(), 2);
    EXPECT_EQ(d->durability, (std::vector<float>{5, 5}));
    EXPECT_EQ(d->power, (std::vector<float>{1, 2}));
    EXPECT_EQ(d->targets, (std::vector<float>{1, 2}));
    EXPECT_EQ(d->damage_type, 0);
    EXPECT_EQ(d->level_texts.size(), 2u);
    const auto keys = problem_keys();
    // Looks only for the presence of each key, not for order or count. wobble stands for a field
    // the record does not know.
    for (const char* k : {"kind", "durability", "power", "targets", "damage_type", "wobble"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
}

TEST_F(TrapDataTest, EmptyFileGivesTheDefaults) {
    dir.write("data/traps/plain.json", "{}");
    auto d = engine::load_record<TrapData>("data/traps/plain");
    ASSERT_TRUE(d);
    // Missing fields are filled from the defaults without a report, unlike wrong ones.
    EXPECT_TRUE(engine::ContentProblems::all().empty());
    EXPECT_EQ(d->costs, (std::vector<float>{30, 25, 40}));
    EXPECT_EQ(d->build_cost(), 30);
    EXPECT_FALSE(d->unlocked_at_start);
}
