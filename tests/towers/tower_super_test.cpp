// Super shots, periodic effects, contagion and the aura pass.
#include <gtest/gtest.h>

#include <functional>

#include "src/core/damage.h"
#include "src/towers/tower_attack.h"
#include "src/towers/tower_logic.h"
#include "tests/towers/tower_field.h"

using namespace eld;
using eld::test::Monster;
using eld::test::TowerField;
using Effect = TowerData::Effect;

namespace {

// Damage 10 at level 1 unless a case changes it; the tower stands at (10, 2), range 3.0.
std::shared_ptr<TowerLogic> make_tower(const std::function<void(TowerData&)>& tweak, Vec2 at = {10, 2}) {
    // Each tower gets a definition of its own, so a tweak for one cannot leak into another.
    auto d = std::make_shared<TowerData>();
    if (tweak) tweak(*d);
    // Has to follow the tweak: tests name an effect by its text, and effect_id would otherwise
    // keep the value from before the name was set.
    d->effect_id = TowerData::effect_from_id(d->effect);
    // The cell is the position cut down to whole numbers. Callers keep the shared pointer alive
    // while they hand out raw ones in tower lists.
    return std::make_shared<TowerLogic>(d, Cell(static_cast<int>(at.x), static_cast<int>(at.y)), at);
}

// Hit entries on a monster, and their total amount.
int hits_on(const HitResult& r, const EnemyLogic* e) {
    // Counts entries, not damage, so two hits of 40 can be told from one of 80.
    int n = 0;
    for (const auto& h : r.hits) n += h.enemy == e;
    return n;
}
// Gives 0 for a monster without entries as well as for entries of 0, which is why misses are
// checked with hits_on.
float amount_on(const HitResult& r, const EnemyLogic* e) {
    float sum = 0.0f;
    for (const auto& h : r.hits)
        if (h.enemy == e) sum += h.amount;
    return sum;
}
// Null when the monster carries no such entry, so tests assert the pointer before reading it. It
// points into the monster's own dots and must not be kept while those change.
const DotEntry* dot_of(const EnemyLogic& m, const char* kind) {
    for (const auto& d : m.dots)
        if (d.kind == kind) return &d;
    return nullptr;
}

// The check gets all three places where a super shot can leave its mark: the HitResult, the
// monsters' timers and the tower's own state.
struct SuperCase {
    const char* name;
    TowerData::Kind kind;
    // One entry is enough, since the towers built from these rows stay at level 1.
    std::vector<float> power;
    std::vector<Monster> monsters;
    std::function<void(const HitResult&, TowerField&, TowerLogic&)> check;
};

}  // namespace

TEST(SuperShot, EachBaseKindFiresItsOwn) {
    // Every case shoots at monster 0; the route runs along y = 0, the tower stands at (10, 2).
    const std::vector<SuperCase> cases = {
        {"archer: arrow hail of p on everything within 1.6, flyers too",
         TowerData::ARCHER,
         {30},
         {{10}, {11.5f}, {12.0f}, {10.5f, 30, true}},
         [](const HitResult& r, TowerField& f, TowerLogic&) {
             // The hail deals the super power of 30 in place of the tower's damage of 10. Monster
             // 1 is 1.5 from the centre and so just inside.
             EXPECT_FLOAT_EQ(amount_on(r, f.list[0]), 30.0f);
             EXPECT_FLOAT_EQ(amount_on(r, f.list[1]), 30.0f);
             EXPECT_EQ(hits_on(r, f.list[2]), 0) << "2.0 from the centre";
             EXPECT_EQ(hits_on(r, f.list[3]), 1);
             EXPECT_EQ(r.hits[0].type, Damage::PHYSICAL);
             // A failed assertion returns from this lambda only, so the remaining kinds are still
             // tried.
             ASSERT_EQ(r.blasts.size(), 1u);
             EXPECT_FLOAT_EQ(r.blasts[0].radius, 1.6f);
         }},
        {"cannon: five cluster spots; the centre is hit once, a monster inside two spots twice",
         TowerData::CANNON,
         {40},
         {{10}, {10.75f}, {10.2f, 30, true}},
         [](const HitResult& r, TowerField& f, TowerLogic&) {
             EXPECT_EQ(hits_on(r, f.list[0]), 1);
             // Overlapping bombs are not merged: each one adds its own entry, and 2 × 40 makes the
             // 80 below.
             EXPECT_EQ(hits_on(r, f.list[1]), 2);
             EXPECT_FLOAT_EQ(amount_on(r, f.list[1]), 80.0f);
             EXPECT_EQ(hits_on(r, f.list[2]), 0) << "bombs do not hit flyers";
             EXPECT_EQ(r.blasts.size(), 5u);
         }},
        {"frost: freezes everything within 1.6 for p seconds, no damage",
         TowerData::FROST,
         {2.5f},
         {{10}, {11.2f, 30, true}, {12.0f}},
         [](const HitResult& r, TowerField& f, TowerLogic&) {
             // Freezing is written straight to the monsters and leaves no hit entry behind.
             EXPECT_TRUE(r.hits.empty());
             EXPECT_FLOAT_EQ(f.list[0]->freeze_timer, 2.5f);
             EXPECT_FLOAT_EQ(f.list[1]->freeze_timer, 2.5f);
             EXPECT_FLOAT_EQ(f.list[2]->freeze_timer, 0.0f);
         }},
        {"fire: a wall of fire at the target",
         TowerData::FIRE,
         {35},
         {{10}},
         [](const HitResult& r, TowerField&, TowerLogic&) {
             // The shot itself hurts nobody; it leaves a zone record carrying the super power as
             // damage per second.
             EXPECT_TRUE(r.hits.empty());
             ASSERT_EQ(r.zones.size(), 1u);
             EXPECT_EQ(r.zones[0].kind, ZoneRecord::FIRE);
             EXPECT_FLOAT_EQ(r.zones[0].radius, 1.3f);
             EXPECT_FLOAT_EQ(r.zones[0].time, 4.0f);
             EXPECT_FLOAT_EQ(r.zones[0].dps, 35.0f);
             EXPECT_FLOAT_EQ(r.zones[0].pos.x, 10.0f);
         }},
        {"lightning: a chain of int(p) jumps at 1.5 times the damage",
         TowerData::LIGHTNING,
         {2.7f},
         {{10}, {11}, {12}, {13}},
         [](const HitResult& r, TowerField& f, TowerLogic&) {
             // int(2.7) gives two jumps and therefore three monsters. The first takes 10 × 1.5 =
             // 15 and each jump keeps 80 %: 12, then 9.6. The fourth stands in line but finds no
             // jump left.
             EXPECT_FLOAT_EQ(amount_on(r, f.list[0]), 15.0f);
             EXPECT_FLOAT_EQ(amount_on(r, f.list[1]), 12.0f);
             EXPECT_FLOAT_EQ(amount_on(r, f.list[2]), 9.6f);
             EXPECT_EQ(hits_on(r, f.list[3]), 0);
             EXPECT_EQ(r.chain.size(), 3u);
         }},
        {"poison: plague and poison on walkers within 1.8",
         TowerData::POISON,
         {6},
         {{10}, {11.7f}, {10.5f, 30, true}},
         [](const HitResult& r, TowerField& f, TowerLogic&) {
             EXPECT_TRUE(r.hits.empty());
             // The single power value of 6 serves twice, as the poison's damage per second and as
             // the plague's seconds, while the poison runs for 5 s of its own.
             for (int i : {0, 1}) {
                 const DotEntry* p = dot_of(*f.list[i], "poison");
                 ASSERT_TRUE(p);
                 EXPECT_FLOAT_EQ(p->dps, 6.0f);
                 EXPECT_FLOAT_EQ(p->time, 5.0f);
                 EXPECT_FLOAT_EQ(f.list[i]->plague_timer, 6.0f);
             }
             EXPECT_FALSE(dot_of(*f.list[2], "poison")) << "flyers escape";
         }},
        {"catapult: boulder hits walkers within 1.4 for 1.5 times the damage and stuns (heavy less)",
         TowerData::CATAPULT,
         {2},
         {{10}, {11, 30, false, 1.6f, false, true}, {12}},
         [](const HitResult& r, TowerField& f, TowerLogic&) {
             EXPECT_FLOAT_EQ(amount_on(r, f.list[0]), 15.0f);
             EXPECT_FLOAT_EQ(f.list[0]->stun_timer, 2.0f);
             // A heavy monster keeps 40 % of the stun: 2 × 0.4 = 0.8. Its damage is not looked at
             // here.
             EXPECT_FLOAT_EQ(f.list[1]->stun_timer, 0.8f);
             EXPECT_EQ(hits_on(r, f.list[2]), 0);
         }},
        {"arcane: overload for p seconds, no damage now",
         TowerData::ARCANE,
         {4},
         {{10}},
         [](const HitResult& r, TowerField&, TowerLogic& t) {
             EXPECT_TRUE(r.hits.empty());
             // The super power becomes seconds of overcharge on the tower, which TowerLogic turns
             // into a shorter cooldown; the beam has to start without stacks or a target.
             EXPECT_FLOAT_EQ(t.overcharge, 4.0f);
             EXPECT_EQ(t.beam_stacks, 0);
             EXPECT_EQ(t.beam_target, nullptr);
         }},
        {"wind: whirlwind round the tower itself grounds flyers, throws back and hits",
         TowerData::WIND,
         {1.0f},
         {{10}, {11, 30, true}, {14.5f}},
         [](const HitResult& r, TowerField& f, TowerLogic&) {
             // This one uses the tower's plain damage of 10, and the super power of 1 is the way
             // thrown back: distance 10 becomes 9. Reach is measured from the tower, so the
             // monster at 14.5 is about 4.9 away against a range of 3.
             EXPECT_FLOAT_EQ(amount_on(r, f.list[0]), 10.0f);
             EXPECT_EQ(r.hits[0].type, Damage::MAGIC);
             EXPECT_FLOAT_EQ(f.list[0]->distance, 9.0f);
             EXPECT_FLOAT_EQ(f.list[1]->grounded_timer, 3.0f);
             EXPECT_EQ(hits_on(r, f.list[2]), 0) << "out of the tower's range";
         }},
        {"light: holy aura on the towers nearby, itself included",
         TowerData::LIGHT,
         {0.5f},
         {{10}},
         [](const HitResult& r, TowerField&, TowerLogic& t) {
             EXPECT_TRUE(r.hits.empty());
             EXPECT_FLOAT_EQ(t.holy_timer, 6.0f);
             // The bonus of 0.5 works on the tower at once: 10 × 1.5 = 15.
             EXPECT_FLOAT_EQ(t.damage(), 15.0f);
             // The tower itself and the one at (12, 3), about 2.2 away; the one at (14, 2) is 4
             // away and gets nothing.
             EXPECT_EQ(r.towers.size(), 2u);
         }},
    };
    for (const SuperCase& c : cases) {
        SCOPED_TRACE(c.name);
        TowerField f;
        f.add_all(c.monsters);
        // The tweak runs inside make_tower before it returns, so capturing the loop's row by
        // reference is fine.
        auto tower = make_tower([&](TowerData& d) {
            d.kind = c.kind;
            d.super_power = c.power;
        });
        auto near = make_tower({}, {12, 3});
        auto far = make_tower({}, {14, 2});
        // All rows get the two neighbours, though only the light row looks at them.
        std::vector<TowerLogic*> towers = {tower.get(), near.get(), far.get()};
        HitResult r;
        // Called directly, without filling the power bar first: super_shot does not ask whether
        // the bar was full.
        TowerAttack::super_shot(*tower, f.list[0], f.list, towers, r);
        c.check(r, f, *tower);
    }
}

// A fusion strike deals 2.5 times the damage, 10 × 2.5 = 25, round the target. Monster 1 at 2.1 is
// caught and monster 2 at 2.3 is not, so the radius lies between them.
TEST(SuperShot, FusionTowersStrikeWithTheirOwnEffectAndFireTheirPeriodicOne) {
    TowerField f;
    f.add_all({{10}, {12.1f}, {12.3f}, {11, 30, true}});
    auto t = make_tower([](TowerData& d) {
        d.tier = TowerData::FUSION;
        d.recipe = {0, 2};
        d.effect = "glacier";
        d.effect_power = {2.0f};
        d.effect_period = {8.0f};
        d.hits_flyers = false;
    });
    // Set to neither 0 nor the period, so the 8 found afterwards proves that the super shot
    // restarted the countdown.
    t->special_timer = 1.0f;
    HitResult r;
    TowerAttack::super_shot(*t, f.list[0], f.list, {}, r);
    EXPECT_FLOAT_EQ(amount_on(r, f.list[0]), 25.0f);
    EXPECT_FLOAT_EQ(amount_on(r, f.list[1]), 25.0f);
    EXPECT_EQ(hits_on(r, f.list[2]), 0) << "2.3 from the centre";
    EXPECT_EQ(hits_on(r, f.list[3]), 0) << "the tower does not hit flyers";
    EXPECT_FLOAT_EQ(f.list[0]->freeze_timer, 2.0f) << "its glacier fired with it";
    EXPECT_FLOAT_EQ(t->special_timer, 8.0f);
    EXPECT_EQ(r.blasts.size(), 2u);
}

// Each block calls periodic directly, so no timer has to run down first, and builds a field of its
// own so that no frozen or changed monster carries over.
TEST(Periodic, MasterEffects) {
    {
        SCOPED_TRACE("glacier: freezes everything in range, a boss half as long");
        TowerField f;
        // The trailing 1 marks the boss. It stands about 2.2 from the tower and the last monster
        // about 5.4, against a range of 3.
        f.add_all({{10}, {11, 500, false, 1.6f, false, false, false, 1}, {15}});
        auto t = make_tower([](TowerData& d) {
            d.effect = "glacier";
            d.effect_power = {2.0f};
        });
        HitResult r;
        TowerAttack::periodic(*t, f.list, r);
        EXPECT_FLOAT_EQ(f.list[0]->freeze_timer, 2.0f);
        EXPECT_FLOAT_EQ(f.list[1]->freeze_timer, 1.0f);
        EXPECT_FLOAT_EQ(f.list[2]->freeze_timer, 0.0f);
    }
    {
        SCOPED_TRACE("world storm: every targetable monster on the map");
        TowerField f;
        // Both are at least 9 from the tower, far past its range of 3, so being burrowed is all
        // that separates them.
        f.add_all({{1}, {29}});
        f.list[1]->burrow_timer = 2.0f;
        auto t = make_tower([](TowerData& d) {
            d.effect = "world_storm";
            d.effect_power = {40.0f};
        });
        HitResult r;
        TowerAttack::periodic(*t, f.list, r);
        // The effect's power is dealt, not the tower's damage of 10.
        EXPECT_FLOAT_EQ(amount_on(r, f.list[0]), 40.0f);
        EXPECT_EQ(hits_on(r, f.list[1]), 0) << "burrowed";
        EXPECT_EQ(r.bolts.size(), 1u);
    }
    {
        SCOPED_TRACE("frog: at most int(p) walkers, skipping bosses and frogs");
        TowerField f;
        f.add_all({{9, 500, false, 1.6f, false, false, false, 1}, {10}, {10.5f}, {11}, {11.5f}});
        // Already a frog, with a timer unlike the 4 s of a fresh spell, so a second spell on it
        // would show.
        f.list[1]->frog_timer = 1.0f;
        auto t = make_tower([](TowerData& d) {
            d.effect = "frog";
            d.effect_power = {2.0f};
        });
        HitResult r;
        TowerAttack::periodic(*t, f.list, r);
        EXPECT_FLOAT_EQ(f.list[0]->frog_timer, 0.0f);
        EXPECT_FLOAT_EQ(f.list[1]->frog_timer, 1.0f);
        // The boss and the frog do not use up any of the two places: monsters 2 and 3 are still
        // turned, and 4 is the one left out.
        EXPECT_FLOAT_EQ(f.list[2]->frog_timer, 4.0f);
        EXPECT_FLOAT_EQ(f.list[3]->frog_timer, 4.0f);
        EXPECT_FLOAT_EQ(f.list[4]->frog_timer, 0.0f);
    }
    {
        SCOPED_TRACE("judgment: the strongest on the map; a boss also loses p of its maximum");
        TowerField f;
        // The boss stands 10 along the route from the tower, out of its range, so the choice goes
        // by strength over the whole map.
        f.add_all({{1, 300}, {20, 2000, false, 1.6f, false, false, false, 1}});
        auto t = make_tower([](TowerData& d) {
            d.effect = "judgment";
            d.effect_power = {0.1f};
            d.damage = {50, 50, 50, 50, 50};
        });
        HitResult r;
        TowerAttack::periodic(*t, f.list, r);
        // A tenth of the maximum of 2000 is 200; the other 150 are three times the tower's damage
        // of 50.
        EXPECT_FLOAT_EQ(amount_on(r, f.list[1]), 350.0f);
        EXPECT_EQ(hits_on(r, f.list[0]), 0);
    }
    {
        SCOPED_TRACE("shield wind, phoenix and avalanche");
        // The field stays empty: none of these three effects needs a monster to go off.
        TowerField f;
        auto shield = make_tower([](TowerData& d) {
            d.effect = "shield_wind";
            d.effect_power = {0.25f};
        });
        HitResult r;
        TowerAttack::periodic(*shield, f.list, r);
        // periodic gets no list of towers, so it can only record the shield with its share and
        // radius; handing it out is left to the caller.
        ASSERT_EQ(r.shields.size(), 1u);
        EXPECT_FLOAT_EQ(r.shields[0].amount, 0.25f);
        EXPECT_FLOAT_EQ(r.shields[0].radius, TowerAttack::AURA_RANGE);
        auto phoenix = make_tower([](TowerData& d) { d.effect = "phoenix"; });
        auto avalanche = make_tower([](TowerData& d) { d.effect = "avalanche"; });
        // One result each, because ally holds a single name and the second effect would overwrite
        // the first.
        HitResult p, a;
        TowerAttack::periodic(*phoenix, f.list, p);
        TowerAttack::periodic(*avalanche, f.list, a);
        EXPECT_EQ(p.ally, "phoenix");
        // The name asked for can differ from the effect's: avalanche calls for a boulder.
        EXPECT_EQ(a.ally, "boulder");
    }
}

// Auras are stored in the towers' own fields by one pass over the list, so the pass has to run
// again whenever a tower is added or leaves.
TEST(Auras, DamageTailwindSteamFrostAndFireShield) {
    auto plain = make_tower({}, {10, 2});
    auto light_a = make_tower([](TowerData& d) { d.aura = {0.2f}; }, {11, 2});
    auto light_b = make_tower([](TowerData& d) { d.aura = {0.3f}; }, {9, 2});
    std::vector<TowerLogic*> towers = {plain.get(), light_a.get(), light_b.get()};
    TowerAttack::apply_auras(towers);
    // With 0.2 and 0.3 both 1 away, adding would give 1.5; taking the best gives 1.3.
    EXPECT_FLOAT_EQ(plain->damage_mult, 1.3f) << "the best aura counts, they do not add up";
    EXPECT_FLOAT_EQ(light_a->damage_mult, 1.3f) << "the other light tower's aura, not its own";

    auto lonely = make_tower([](TowerData& d) { d.aura = {0.3f}; }, {2, 2});
    std::vector<TowerLogic*> alone = {lonely.get()};
    TowerAttack::apply_auras(alone);
    // An aura of 0.3 with nobody else in the list leaves its own tower at exactly 1.
    EXPECT_FLOAT_EQ(lonely->damage_mult, 1.0f);

    auto cathedral = make_tower(
        [](TowerData& d) {
            d.effect = "cathedral";
            d.aura = {0.15f};
        },
        {28, 9});
    // About 28 away from the cathedral, where no ordinary aura in this test would reach.
    auto far = make_tower({}, {1, 1});
    std::vector<TowerLogic*> map = {cathedral.get(), far.get()};
    TowerAttack::apply_auras(map);
    EXPECT_FLOAT_EQ(far->damage_mult, 1.15f) << "a cathedral reaches the whole map";
    EXPECT_FLOAT_EQ(cathedral->damage_mult, 1.0f);

    // The row stands on one line at x = 10, 12, 13, 15 and 19, so distances are plain differences
    // and a single pass can be checked for four effects at once.
    auto tail = make_tower(
        [](TowerData& d) {
            d.effect = "tailwind";
            d.effect_power = {0.4f};
        },
        {10, 2});
    auto steam = make_tower(
        [](TowerData& d) {
            d.effect = "steam";
            // For steam the power is a radius, unlike the others in the row: 1.5 covers the tower
            // 1 away but not the one 2 away.
            d.effect_power = {1.5f};
        },
        {12, 2});
    auto frost = make_tower(
        [](TowerData& d) {
            d.effect = "frost_blessing";
            d.effect_power = {0.2f};
        },
        {13, 2});
    auto fire = make_tower(
        [](TowerData& d) {
            d.effect = "fire_shield";
            d.effect_power = {9.0f};
        },
        {15, 2});
    auto beyond = make_tower({}, {19, 2});
    std::vector<TowerLogic*> row = {tail.get(), steam.get(), frost.get(), fire.get(), beyond.get()};
    TowerAttack::apply_auras(row);
    EXPECT_FLOAT_EQ(tail->aura_haste, 1.4f) << "tailwind speeds itself";
    EXPECT_FLOAT_EQ(steam->aura_haste, 1.4f) << "2 away, within the tailwind tower's range of 3";
    // 5 away from the tailwind tower, so its haste keeps the neutral value 1.
    EXPECT_FLOAT_EQ(fire->aura_haste, 1.0f);
    EXPECT_TRUE(steam->shrouded) << "steam hides itself";
    EXPECT_TRUE(frost->shrouded) << "1 away, within 1.5";
    EXPECT_FALSE(tail->shrouded) << "2 away";
    EXPECT_FLOAT_EQ(frost->frost_touch, 0.0f) << "the blessing is for the others";
    EXPECT_FLOAT_EQ(steam->frost_touch, 0.2f);
    EXPECT_FLOAT_EQ(fire->fire_shield, 9.0f);
    EXPECT_FLOAT_EQ(beyond->fire_shield, 0.0f) << "4 away";
    EXPECT_FLOAT_EQ(frost->fire_shield, 9.0f);

    // Values are computed from scratch: a tower that left takes its aura with it.
    std::vector<TowerLogic*> without = {tail.get(), steam.get(), frost.get()};
    // The fire tower still exists but is missing from the list, and that alone takes frost's
    // shield from 9 back to 0.
    TowerAttack::apply_auras(without);
    EXPECT_FLOAT_EQ(frost->fire_shield, 0.0f);
}

TEST(Contagion, BurnAndPoisonPassOnToLivingNeighbours) {
    TowerField f;
    // 0 carries both; 1 is 0.6 away; 2 is 0.7 beyond 1 (1.3 from 0); 3 is far; 4 is dead beside 0.
    f.add_all({{10}, {10.6f}, {11.3f}, {15}, {9.7f}});
    // The timer is what makes a monster pass things on; the two entries below are what it passes.
    f.list[0]->contagion_timer = 3.0f;
    f.list[0]->apply_dot("burn", 10.0f, 3.0f, Damage::MAGIC);
    f.list[0]->apply_dot("poison", 5.0f, 3.0f, Damage::MAGIC);
    // Killed before the pass: it is only 0.3 from the carrier, so distance would not spare it.
    f.list[4]->take_damage(1000.0f);
    // A stronger burn of its own: only its time is extended.
    f.list[1]->apply_dot("burn", 20.0f, 0.5f, Damage::MAGIC);
    // Monsters take their turn in list order, and the result depends on it: 1 is infected by 0
    // before its own turn comes.
    TowerAttack::spread_contagion(f.list);

    const DotEntry* burn1 = dot_of(*f.list[1], "burn");
    ASSERT_TRUE(burn1);
    // The incoming burn is the weaker one, so the 20 stays, but the time grows from 0.5 to 2 s.
    EXPECT_FLOAT_EQ(burn1->dps, 20.0f);
    EXPECT_FLOAT_EQ(burn1->time, 2.0f);
    const DotEntry* poison1 = dot_of(*f.list[1], "poison");
    ASSERT_TRUE(poison1);
    // A passed entry keeps 80 % of its strength, 5 × 0.8 = 4, and runs 2 s.
    EXPECT_FLOAT_EQ(poison1->dps, 4.0f);
    EXPECT_FLOAT_EQ(poison1->time, 2.0f);
    // Half of the carrier's 3 s, so an infection wears out as it travels.
    EXPECT_FLOAT_EQ(f.list[1]->contagion_timer, 1.5f);
    // Infected earlier in the same pass, 1 spreads on its own turn.
    const DotEntry* poison2 = dot_of(*f.list[2], "poison");
    ASSERT_TRUE(poison2);
    // 5 × 0.8 × 0.8 = 3.2 shows two steps. A direct infection by monster 0, 1.3 away, would have
    // left 4.
    EXPECT_FLOAT_EQ(poison2->dps, 3.2f);
    EXPECT_TRUE(f.list[3]->dots.empty());
    EXPECT_TRUE(f.list[4]->dots.empty());

    // Without a running contagion timer nothing spreads.
    TowerField g;
    g.add_all({{10}, {10.5f}});
    g.list[0]->apply_dot("poison", 5.0f, 3.0f, Damage::MAGIC);
    TowerAttack::spread_contagion(g.list);
    EXPECT_TRUE(g.list[1]->dots.empty());
}

TEST(LevelGain, NowAndNextOfTheNextLevel) {
    auto t = make_tower({});
    // Research is permanent and counts in both figures, unlike damage_mult further down.
    t->res_damage = 1.1f;
    t->upgrade();
    t->upgrade();
    LevelGain g = t->next_level_gain();
    EXPECT_TRUE(g.has_next);
    // Two upgrades bring the tower to level 3, so the gain compares 22 × 1.1 = 24.2 with 32 × 1.1
    // = 35.2 of level 4.
    EXPECT_FLOAT_EQ(g.damage.now, 22.0f * 1.1f);
    EXPECT_FLOAT_EQ(g.damage.next, 32.0f * 1.1f);
    EXPECT_FLOAT_EQ(g.range.now, 3.6f);
    EXPECT_FLOAT_EQ(g.range.next, 4.0f);
    EXPECT_FLOAT_EQ(g.rate.next, 1.7f);
    t->damage_mult = 2.0f;
    EXPECT_FLOAT_EQ(t->next_level_gain().damage.now, 22.0f * 1.1f) << "passing auras are left out";
    // The second argument is the number of decimals, and 4.0 keeps its zero so both sides read
    // alike.
    EXPECT_EQ(TowerLogic::gain_text(g.range, 1), "3.6 → 4.0");
    EXPECT_EQ(TowerLogic::gain_text({22.0f, 32.0f}, 0), "22 → 32");
    while (t->upgrade()) {
    }
    LevelGain top = t->next_level_gain();
    EXPECT_FALSE(top.has_next);
    // At the top, next repeats now instead of falling to 0; has_next is what tells the two
    // situations apart.
    EXPECT_FLOAT_EQ(top.damage.next, top.damage.now);
}
