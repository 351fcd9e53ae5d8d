/*
 * Builds the lists and labels of the two books from the content at the moment of asking. The
 * bestiary merges the catalogue's fixed ids with whatever else lies in the enemy folder, while
 * texts and recipes are passed on from the bestiary and the fusion book. The class keeps no state,
 * so each call for the monster list reads the folder and loads the records again.
 */
#include "src/ui/codex_source.h"

#include <algorithm>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "engine/core/translation.h"
#include "src/enemies/bestiary.h"
#include "src/enemies/enemy_data.h"
#include "src/towers/fusion_book.h"
#include "src/towers/tower_data.h"

namespace eld {

using namespace engine;

namespace {

// Record paths of one content folder, without the ".json".
std::vector<std::string> record_paths(const std::string& folder) {
    std::vector<std::string> out;
    // The length test comes first because size() - 5 would wrap around for shorter names; a bare
    // ".json" is dropped by it too.
    for (const std::string& f : content().list(folder))
        if (f.size() > 5 && f.compare(f.size() - 5, 5, ".json") == 0)
            out.push_back(folder + "/" + f.substr(0, f.size() - 5));
    return out;
}

}  // namespace

std::vector<std::shared_ptr<const EnemyData>> CodexSource::bestiary_entries() {
    std::vector<std::shared_ptr<const EnemyData>> known, other;
    for (const char* id : Bestiary::IDS) {
        const std::string path = std::string("data/enemies/") + id;
        // A catalogue id without a record is left out, so the list can be shorter than the
        // catalogue.
        if (!content().exists(path + ".json")) continue;
        if (auto e = load_record<EnemyData>(path)) known.push_back(e);
    }
    for (const std::string& path : record_paths("data/enemies")) {
        const std::string id = path.substr(path.rfind('/') + 1);
        // Ids of the catalogue were handled above; without this skip they would be listed twice.
        if (std::find(Bestiary::IDS.begin(), Bestiary::IDS.end(), id) != Bestiary::IDS.end()) continue;
        if (auto e = load_record<EnemyData>(path)) other.push_back(e);
    }
    // Region decides before rank: map 1 with rank 3 stands before map 2 with rank 0. Equal pairs
    // keep the order in which the folder listed them.
    std::stable_sort(other.begin(), other.end(), [](const auto& a, const auto& b) {
        return a->map != b->map ? a->map < b->map : a->rank < b->rank;
    });
    known.insert(known.end(), other.begin(), other.end());
    return known;
}

std::vector<std::string> CodexSource::hints(const EnemyData& d) { return Bestiary::hints(d); }

std::string CodexSource::stats_text(const EnemyData& d) { return Bestiary::stats_text(d); }

std::vector<std::shared_ptr<const TowerData>> CodexSource::recipe_entries() { return FusionBook::all(); }

std::shared_ptr<const TowerData> CodexSource::recipe_result(int a, int b) { return FusionBook::result(a, b); }

std::string CodexSource::pair_label(int a, int b) {
    // The kinds' names in the shown language, in the order the fusion book writes them.
    auto name = [](int k) {
        return k >= 0 && k < TowerData::KIND_COUNT ? Translation::t(TowerData::KIND_NAMES[size_t(k)])
                                                   : std::string("?");
    };
    // Sorting the two kinds gives (3, 1) and (1, 3) the same label; a kind out of range reads "?"
    // instead of indexing past the names.
    return Translation::fill("%s + %s", {name(std::min(a, b)), name(std::max(a, b))});
}

}  // namespace eld
