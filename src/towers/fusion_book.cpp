// Index: catalogue · pricing and labels · record checks · pairing · the new tower.
#include "src/towers/fusion_book.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "engine/core/translation.h"

namespace eld {

namespace {

struct Catalogue {
    bool loaded = false;
    std::map<int, std::shared_ptr<const TowerData>> by_pair;
    // Keys in the order they were first entered.
    std::vector<int> order;
    std::vector<std::shared_ptr<const TowerData>> all;
};

// Both statics are set up on the first call. The comma expression gives the flag a value to hold,
// so the cache-clear hook is registered once, and reset() does not undo that.
Catalogue& catalogue() {
    static Catalogue c;
    static const bool registered = (engine::detail::register_cache_clear([] { FusionBook::reset(); }), true);
    (void)registered;
    return c;
}

// A record that a load reported anything for is not offered: its pair shows its label instead.
bool has_reported_problem(const std::string& file) {
    const auto& all = engine::ContentProblems::all();
    return std::any_of(all.begin(), all.end(), [&](const engine::ContentProblem& p) { return p.file == file; });
}

void fill(Catalogue& c) {
    // Set before the records are read, so missing or rejected ones are not tried again until
    // reset().
    c.loaded = true;
    for (const char* id : FusionBook::FUSIONS) {
        const std::string path = std::string(FusionBook::FOLDER) + "/" + id;
        auto d = engine::load_record<TowerData>(path);
        // Not in the game yet: the pair shows its label.
        if (!d) continue;
        const std::string file = engine::record_file(path);
        const std::string problem = FusionBook::problem_of(*d);
        // problem_of() answers in the form "field: text", which is split at the first colon:
        // "costs: a fusion needs a price" is reported for field "costs" with the text "a fusion
        // needs a price". New messages there must keep the colon and the space.
        if (!problem.empty()) {
            engine::ContentProblems::report(file, problem.substr(0, problem.find(':')),
                                            problem.substr(problem.find(':') + 2) + "; the pair cannot be fused");
            continue;
        }
        if (has_reported_problem(file)) continue;
        // Reading both recipe entries relies on problem_of() having checked that there are exactly
        // two.
        const int key = FusionBook::pair_key(d->recipe[0], d->recipe[1]);
        // A later record for the same pair replaces the earlier one but keeps its place in the
        // order.
        if (!c.by_pair.count(key)) c.order.push_back(key);
        c.by_pair[key] = d;
    }
    // Filled in a second pass, so that a replaced record does not appear in the list beside its
    // successor.
    for (int key : c.order) c.all.push_back(c.by_pair[key]);
}

Catalogue& loaded() {
    Catalogue& c = catalogue();
    if (!c.loaded) fill(c);
    return c;
}

}  // namespace

// ---- catalogue ----

const std::vector<std::shared_ptr<const TowerData>>& FusionBook::all() { return loaded().all; }

std::shared_ptr<const TowerData> FusionBook::result(int a, int b) {
    // Keys are only distinct for kinds in range: (0, 17) would give 0 * 16 + 17 = 17, which is
    // also the key of (1, 1).
    if (a < 0 || b < 0 || a >= TowerData::KIND_COUNT || b >= TowerData::KIND_COUNT) return nullptr;
    const Catalogue& c = loaded();
    auto it = c.by_pair.find(pair_key(a, b));
    return it != c.by_pair.end() ? it->second : nullptr;
}

void FusionBook::reset() {
    Catalogue& c = catalogue();
    // Definitions already handed out live on through their shared pointers, but a reference from
    // all() now shows an empty list until the next load.
    c = Catalogue{};
}

// ---- pricing and labels ----

int FusionBook::cost(const TowerData& definition, float research_factor) {
    // -1 marks a missing price, the same value FusionOption starts with.
    if (definition.costs.empty()) return -1;
    return static_cast<int>(std::lround(static_cast<double>(definition.costs[0]) * research_factor));
}

std::string FusionBook::pair_label(int a, int b) {
    // The kind names are shown, so they come in the active language.
    auto name = [](int k) {
        return k >= 0 && k < TowerData::KIND_COUNT
                   ? engine::Translation::t(TowerData::KIND_NAMES[static_cast<size_t>(k)])
                   : std::string("?");
    };
    return name(std::min(a, b)) + " + " + name(std::max(a, b));
}

// ---- record checks ----

std::string FusionBook::problem_of(const TowerData& d) {
    // The size is checked first because the lines below index the recipe.
    if (d.recipe.size() != 2) return "recipe: needs exactly two tower kinds";
    for (int k : d.recipe)
        if (k < 0 || k >= TowerData::KIND_COUNT) return "recipe: names an unknown tower kind " + std::to_string(k);
    const bool equal = d.recipe[0] == d.recipe[1];
    if (d.tier == TowerData::BASE) return "tier: a fusion record must be a fusion (1) or master (2) tower";
    if (equal && d.tier != TowerData::MASTER) return "tier: two equal kinds make a master tower (2)";
    if (!equal && d.tier != TowerData::FUSION) return "tier: two different kinds make a fusion tower (1)";
    if (d.costs.empty()) return "costs: a fusion needs a price";
    if (d.effect_id == TowerData::Effect::NONE) return "effect: every fusion and master tower has an effect";
    if (d.effect_id == TowerData::Effect::UNKNOWN) return "effect: unknown effect \"" + d.effect + "\"";
    return {};
}

// ---- pairing ----

bool FusionBook::are_neighbors(const TowerLogic& t1, const TowerLogic& t2) {
    // A tower is at distance zero from itself and would pass the test below.
    if (&t1 == &t2) return false;
    // Diagonals count: cells (3, 4) and (4, 5) are neighbours, (3, 4) and (5, 4) are not.
    return std::abs(t1.cell.x - t2.cell.x) <= 1 && std::abs(t1.cell.y - t2.cell.y) <= 1;
}

bool FusionBook::can_pair(const TowerLogic& t1, const TowerLogic& t2) {
    // The tier test keeps fusion and master towers from being fused again.
    return t1.data->tier == TowerData::BASE && t2.data->tier == TowerData::BASE && are_neighbors(t1, t2);
}

bool FusionBook::is_ready(const TowerLogic& t1, const TowerLogic& t2) {
    // The lookup stands last, so the catalogue is not loaded for a pair that fails the cheaper
    // tests.
    return can_pair(t1, t2) && t1.is_max_level() && t2.is_max_level() && result(t1.data->kind, t2.data->kind);
}

// ---- the new tower ----

std::shared_ptr<TowerLogic> FusionBook::fuse(const TowerLogic& keep, const TowerLogic& other, int price,
                                             const TowerResearch& research) {
    // Only the recipe is checked here; neighbourhood and top level are is_ready()'s part, which
    // the caller asks first.
    auto d = result(keep.data->kind, other.data->kind);
    if (!d) return nullptr;
    auto tower = std::make_shared<TowerLogic>(d, keep.cell, keep.pos, research);
    // A negative price, such as the -1 from cost(), adds nothing. Towers with 200 and 150 invested
    // and a price of 300 give 650.
    tower->invested = keep.invested + other.invested + static_cast<float>(std::max(price, 0));
    tower->targeting = keep.targeting;
    return tower;
}

}  // namespace eld
