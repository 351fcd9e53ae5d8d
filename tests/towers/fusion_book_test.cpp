// The fusion book over the installed fusion records and over small broken ones.
#include "src/towers/fusion_book.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "tests/content_fixture.h"

using namespace eld;
using namespace eld::engine;

namespace {

// Checks how two towers become one: which definition a pair of kinds leads to, what it costs, when
// two towers may fuse and what the new tower takes over. Tests on this fixture read the records of
// the source tree, with any pack unmounted and the caches and problem list emptied first, so
// reported problems come from the test's own load. The PAIRS table holds the expected ids, and
// base_tower builds the towers to fuse. BrokenFusions writes faulty records instead and expects
// their pairs to stay without a result.
class InstalledFusions : public ::testing::Test {
protected:
    void SetUp() override {
        content().unmount_pack();
        content().set_installed_root(ELD_SOURCE_DIR);
        clear_record_caches();
        ContentProblems::clear();
    }
    void TearDown() override {
        clear_record_caches();
        ContentProblems::clear();
    }
};

constexpr int A = TowerData::ARCHER, C = TowerData::CANNON, FR = TowerData::FROST, FI = TowerData::FIRE,
              L = TowerData::LIGHTNING, P = TowerData::POISON, CA = TowerData::CATAPULT, AR = TowerData::ARCANE,
              W = TowerData::WIND, LI = TowerData::LIGHT;

// Each unordered pair is listed once, with the swapped order tried by the test itself.
struct PairCase {
    int a, b;
    const char* id;
};

// Every unordered pair of the ten base kinds and the tower it makes.
const PairCase PAIRS[] = {
    {A, A, "elfen_bogenfeste"}, {A, C, "sprengpfeil"},        {A, FR, "eispfeil"},        {A, FI, "brandpfeil"},
    {A, L, "blitzpfeil"},       {A, P, "schlangenbogen"},     {A, CA, "ballista"},        {A, AR, "runenschuetzen"},
    {A, W, "windlaeufer"},      {A, LI, "heilige_ballista"},  {C, C, "zwergen_bombarde"}, {C, FR, "frostmoerser"},
    {C, FI, "hoellenkanone"},   {C, L, "donnerkanone"},       {C, P, "saeuremoerser"},    {C, CA, "belagerungsfestung"},
    {C, AR, "runenkanone"},     {C, W, "druckwelle"},         {C, LI, "sonnenmoerser"},   {FR, FR, "gletscher"},
    {FR, FI, "dampf"},          {FR, L, "kristallblitz"},     {FR, P, "totenfrost"},      {FR, CA, "eisblock"},
    {FR, AR, "eiskristall"},    {FR, W, "blizzard"},          {FR, LI, "polarlicht"},     {FI, FI, "phoenix"},
    {FI, L, "glutsturm"},       {FI, P, "pestfeuer"},         {FI, CA, "meteorwerfer"},   {FI, AR, "inferno"},
    {FI, W, "feuersturm"},      {FI, LI, "sonnenturm"},       {L, L, "himmelsspitze"},    {L, P, "sumpfgewitter"},
    {L, CA, "donnerschleuder"}, {L, AR, "runengewitter"},     {L, W, "sturmturm"},        {L, LI, "himmelszorn"},
    {P, P, "hexenkessel"},      {P, CA, "seuchenschleuder"},  {P, AR, "fluchturm"},       {P, W, "seuchenwind"},
    {P, LI, "zwielicht"},       {CA, CA, "titanenschleuder"}, {CA, AR, "runenstein"},     {CA, W, "sturmkatapult"},
    {CA, LI, "komet"},          {AR, AR, "obelisk"},          {AR, W, "aether"},          {AR, LI, "sternenturm"},
    {W, W, "auge_des_sturms"},  {W, LI, "wolkentempel"},      {LI, LI, "kathedrale"},
};

// Builds a tower from a bare definition that has only its kind set, standing at the centre of its
// cell: cell {3, 3} gives position (3.5, 3.5). The default level 5 is the one fusing asks for.
TowerLogic base_tower(int kind, Cell cell, int level = 5) {
    auto d = std::make_shared<TowerData>();
    d->kind = static_cast<TowerData::Kind>(kind);
    TowerLogic t(d, cell, Vec2(static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f));
    // The upgrade happens in the condition, so the body stays empty and a refused upgrade ends the
    // loop instead of spinning forever.
    while (t.level < level && t.upgrade()) {
    }
    return t;
}

}  // namespace

TEST_F(InstalledFusions, EveryPairOfBaseKindsResolvesToItsOwnTower) {
    // Ten kinds give 45 mixed pairs and 10 equal ones, 55 together.
    ASSERT_EQ(std::size(PAIRS), 55u);
    // Sets drop repeats, so 55 entries after the loop prove that no two pairs share an id or an
    // effect.
    std::set<std::string> ids;
    std::set<TowerData::Effect> effects;
    for (const PairCase& c : PAIRS) {
        SCOPED_TRACE(c.id);
        auto d = FusionBook::result(c.a, c.b);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->id, c.id);
        EXPECT_EQ(FusionBook::result(c.b, c.a), d) << "the order of the two towers does not matter";
        EXPECT_EQ(d->path, std::string("data/fusions/") + c.id);
        // Two equal kinds make a master tower, two different ones a fusion.
        EXPECT_EQ(d->tier, c.a == c.b ? TowerData::MASTER : TowerData::FUSION);
        EXPECT_TRUE(d->has_kind(c.a) && d->has_kind(c.b));
        EXPECT_GT(FusionBook::cost(*d), 0);
        ids.insert(d->id);
        effects.insert(d->effect_id);
    }
    EXPECT_EQ(ids.size(), 55u);
    EXPECT_EQ(effects.size(), 55u) << "each fusion and master tower has an effect of its own";
    EXPECT_EQ(FusionBook::all().size(), 55u);
    // The book has an order of its own: it opens with the archer and cannon fusion, not with the
    // equal pair that opens PAIRS.
    EXPECT_EQ(FusionBook::all().front()->id, "sprengpfeil");
    EXPECT_TRUE(ContentProblems::all().empty()) << ContentProblems::all().front().to_text();
}

TEST_F(InstalledFusions, PriceFollowsResearchAndRoundsHalfAway) {
    auto d = FusionBook::result(A, C);
    ASSERT_TRUE(d);
    // Prices are changed on a copy, so the book's own definition stays as loaded.
    TowerData copy = *d;
    copy.costs = {250.0f};
    EXPECT_EQ(FusionBook::cost(copy), 250);
    // The second argument scales the price: 250 * 0.9 = 225.
    EXPECT_EQ(FusionBook::cost(copy, 0.9f), 225);
    // 301 * 0.5 = 150.5 tells the rounding rules apart, as rounding half to even would give 150.
    copy.costs = {301.0f};
    EXPECT_EQ(FusionBook::cost(copy, 0.5f), 151) << "150.5 rounds away from zero";
}

TEST(FusionBookRules, NeighboursPairsAndReadiness) {
    // No content: the pair has no definition, so nothing is ever ready.
    TowerLogic a = base_tower(A, {3, 3});
    // One step away on both axes still counts as a neighbour; the next tower is two columns off
    // and doesn't.
    TowerLogic corner = base_tower(C, {4, 4});
    TowerLogic far = base_tower(C, {5, 3});
    EXPECT_TRUE(FusionBook::are_neighbors(a, corner)) << "touching at a corner";
    EXPECT_FALSE(FusionBook::are_neighbors(a, far)) << "two cells apart";
    EXPECT_FALSE(FusionBook::are_neighbors(a, a));
    EXPECT_TRUE(FusionBook::can_pair(a, corner));
    auto fusion = std::make_shared<TowerData>();
    fusion->tier = TowerData::FUSION;
    // Placed right beside the first tower, so distance can't be the reason for the refusal.
    TowerLogic fused(fusion, {3, 4}, Vec2(3.5f, 4.5f));
    EXPECT_FALSE(FusionBook::can_pair(a, fused)) << "fusion towers never fuse again";
    // The kinds are passed as cannon, archer but the label names the archer first, so it doesn't
    // depend on the order of the arguments.
    EXPECT_EQ(FusionBook::pair_label(C, A), "Bogen + Kanone");
    EXPECT_EQ(FusionBook::pair_label(LI, LI), "Licht + Licht");
}

TEST_F(InstalledFusions, FusedTowerKeepsTheCellTheTargetingAndEverythingPaid) {
    TowerLogic keep = base_tower(A, {3, 3});
    TowerLogic other = base_tower(C, {3, 4});
    // Also a neighbour of keep and of the same kind as other, so only its level 4 can make it
    // unready.
    TowerLogic low = base_tower(C, {2, 3}, 4);
    // Set by hand to make the sum known: 480 + 300 + the fusion price of 200 = 980.
    keep.invested = 480.0f;
    other.invested = 300.0f;
    keep.targeting = TowerLogic::STRONGEST;
    EXPECT_TRUE(FusionBook::is_ready(keep, other));
    EXPECT_FALSE(FusionBook::is_ready(keep, low)) << "below the top level";
    auto t = FusionBook::fuse(keep, other, 200);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->data->id, "sprengpfeil");
    // The first argument decides the place and the targeting; swapping the arguments would put the
    // new tower on the other cell.
    EXPECT_EQ(t->cell, keep.cell);
    EXPECT_EQ(t->pos, keep.pos);
    // Fusing starts the levels over at 1, with full hit points for that level.
    EXPECT_EQ(t->level, 1);
    EXPECT_FLOAT_EQ(t->hp, t->max_hp());
    EXPECT_FLOAT_EQ(t->invested, 980.0f);
    EXPECT_EQ(t->targeting, TowerLogic::STRONGEST);
}

class BrokenFusions : public test::ContentTest {};

TEST_F(BrokenFusions, ABadRecordIsReportedAndItsPairOnlyShowsItsLabel) {
    // The one valid record. It shows that faulty neighbours in the folder don't keep a good one
    // from loading.
    const char* good = R"({"id": "sprengpfeil", "tier": 1, "recipe": [0, 1], "costs": [300, 200, 300],
        "damage": [50, 60, 70], "attack_range": [4, 4, 4], "fire_rate": [1, 1, 1], "splash_radius": [0, 0, 0],
        "max_hp": [300, 300, 300], "effect": "sticky"})";
    dir.write("data/fusions/sprengpfeil.json", good);
    // A recipe naming a kind that does not exist.
    dir.write("data/fusions/eispfeil.json", R"({"id": "eispfeil", "tier": 1, "recipe": [0, 12], "costs": [300],
        "damage": [50], "attack_range": [4], "fire_rate": [1], "splash_radius": [0], "max_hp": [300],
        "effect": "pierce_frost"})");
    // A field with a bad value.
    dir.write("data/fusions/brandpfeil.json", R"({"id": "brandpfeil", "tier": 1, "recipe": [0, 3], "costs": [300],
        "damage": [50], "attack_range": [4], "fire_rate": [1], "splash_radius": [0], "max_hp": [300],
        "effect": "flame_trail", "dot_kind": "acid"})");
    // Two equal kinds marked as a plain fusion.
    dir.write("data/fusions/gletscher.json", R"({"id": "gletscher", "tier": 1, "recipe": [2, 2], "costs": [300],
        "damage": [50], "attack_range": [4], "fire_rate": [1], "splash_radius": [0], "max_hp": [300],
        "effect": "glacier"})");

    // Four files were written and three are faulty, each in a different way, so one definition is
    // left.
    ASSERT_EQ(FusionBook::all().size(), 1u);
    EXPECT_TRUE(FusionBook::result(A, C));
    EXPECT_FALSE(FusionBook::result(A, FI)) << "bad field";
    EXPECT_FALSE(FusionBook::result(FR, FR)) << "tier against the recipe";
    EXPECT_FALSE(FusionBook::result(A, L)) << "no record at all";
    // A kind outside the known ones simply has no result, even though a record on disk names it.
    EXPECT_FALSE(FusionBook::result(A, 12));
    const auto texts = problem_texts();
    // Matches parts of the messages, so the tests pin the file and key but not the wording after
    // them.
    auto has = [&](const std::string& part) {
        for (const auto& t : texts)
            if (t.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("data/fusions/eispfeil.json: recipe:")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(has("data/fusions/brandpfeil.json: dot_kind:"));
    EXPECT_TRUE(has("data/fusions/gletscher.json: tier:"));

    // Neighbouring level-5 towers of a broken pair can pair but are not ready.
    TowerLogic a = base_tower(A, {3, 3});
    // Archer and fire is the pair of brandpfeil.json, whose record was refused for its dot_kind.
    TowerLogic f = base_tower(FI, {3, 4});
    EXPECT_TRUE(FusionBook::can_pair(a, f));
    EXPECT_FALSE(FusionBook::is_ready(a, f));
    // fuse gives nothing for a pair without a definition, so a caller has to check the result
    // before using it.
    EXPECT_FALSE(FusionBook::fuse(a, f, 100));
}
