#pragma once
// Index: FusionOption (one partner a tower may fuse with, as the ring menu lists it) · FusionBook:
// the fusion and master ids, pair keys, the catalogue, pricing, labels, pairing rules, the new tower.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "src/towers/tower_data.h"
#include "src/towers/tower_logic.h"

namespace eld {

// A neighbour a tower could fuse with: what the pair makes, what it costs and whether it can be done
// now (else the German reason why not).
struct FusionOption {
    TowerLogic* partner = nullptr;
    // The definition the pair makes; null when the pair has none (or its record is broken).
    std::shared_ptr<const TowerData> result;
    // The result's name, or the pair's label when there is no result.
    std::string label;
    // Gold the fusion costs (-1 without a result).
    int cost = -1;
    bool ok = false;
    std::string reason;
};

// The catalogue of fusion and master towers and the rule of who may fuse with whom. Class-level
// operations over a catalogue filled on first use; the content caches' reset empties it as well.
class FusionBook {
public:
    static constexpr const char* FOLDER = "data/fusions";
    static constexpr std::array<const char*, 55> FUSIONS = {"sprengpfeil",
                                                            "eispfeil",
                                                            "brandpfeil",
                                                            "blitzpfeil",
                                                            "runenschuetzen",
                                                            "frostmoerser",
                                                            "hoellenkanone",
                                                            "donnerkanone",
                                                            "dampf",
                                                            "kristallblitz",
                                                            "glutsturm",
                                                            "inferno",
                                                            "elfen_bogenfeste",
                                                            "zwergen_bombarde",
                                                            "gletscher",
                                                            "phoenix",
                                                            "himmelsspitze",
                                                            "hexenkessel",
                                                            "titanenschleuder",
                                                            "obelisk",
                                                            "auge_des_sturms",
                                                            "kathedrale",
                                                            "schlangenbogen",
                                                            "ballista",
                                                            "windlaeufer",
                                                            "heilige_ballista",
                                                            "saeuremoerser",
                                                            "belagerungsfestung",
                                                            "runenkanone",
                                                            "druckwelle",
                                                            "sonnenmoerser",
                                                            "totenfrost",
                                                            "eisblock",
                                                            "eiskristall",
                                                            "blizzard",
                                                            "polarlicht",
                                                            "pestfeuer",
                                                            "meteorwerfer",
                                                            "feuersturm",
                                                            "sonnenturm",
                                                            "sumpfgewitter",
                                                            "donnerschleuder",
                                                            "runengewitter",
                                                            "sturmturm",
                                                            "himmelszorn",
                                                            "seuchenschleuder",
                                                            "fluchturm",
                                                            "seuchenwind",
                                                            "zwielicht",
                                                            "runenstein",
                                                            "sturmkatapult",
                                                            "komet",
                                                            "aether",
                                                            "sternenturm",
                                                            "wolkentempel"};

    // The same key for (a, b) and (b, a).
    static int pair_key(int a, int b) { return std::min(a, b) * 16 + std::max(a, b); }

    // Every sound fusion definition, in the order their pairs were first entered.
    static const std::vector<std::shared_ptr<const TowerData>>& all();
    // The definition for two base kinds, or null when the pair has none in the game.
    static std::shared_ptr<const TowerData> result(int a, int b);
    // The fusion's price: its build price times the research factor, rounded half away from zero.
    static int cost(const TowerData& definition, float research_factor = 1.0f);
    // "Bogen + Kanone": the kind names, the smaller kind first.
    static std::string pair_label(int a, int b);
    // What is wrong with a fusion record (empty when nothing): its tier, its recipe, its price, its effect.
    static std::string problem_of(const TowerData& definition);

    static bool are_neighbors(const TowerLogic& t1, const TowerLogic& t2);
    // Two neighbouring base towers.
    static bool can_pair(const TowerLogic& t1, const TowerLogic& t2);
    // They can pair, both are at their top level and the pair has a definition.
    static bool is_ready(const TowerLogic& t1, const TowerLogic& t2);
    // The new tower on keep's cell at level 1, with everything both towers cost plus the fusion's
    // price invested and keep's targeting; null when the pair has no definition. The caller charges
    // the price and replaces the two towers.
    static std::shared_ptr<TowerLogic> fuse(const TowerLogic& keep, const TowerLogic& other, int price,
                                            const TowerResearch& research = {});

    // Empties the catalogue; the next call loads it again.
    static void reset();
};

}  // namespace eld
