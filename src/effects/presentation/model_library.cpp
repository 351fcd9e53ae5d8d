/*
 * Finds optional model files by folder, id and level, and remembers each answer, null included, in
 * one map for the whole process. A lookup goes to the content overlay only the first time its key
 * is asked for.
 */
#include "src/effects/presentation/model_library.h"

#include <algorithm>
#include <map>

#include "engine/core/content_overlay.h"

namespace eld {

namespace {

std::map<std::string, engine::ModelPtr>& cache() {
    static std::map<std::string, engine::ModelPtr> c;
    return c;
}
int g_hits = 0;

std::string file_of(const std::string& folder, const std::string& name) {
    return std::string(ModelLibrary::ROOT) + folder + "/" + name + ".glb";
}

}  // namespace

// Level 2 tries id_2.glb, then id.glb; the loop also moves on when the first file exists but loads
// as null. Each level has its own key, even where both end at the same file.
engine::ModelPtr ModelLibrary::find(const std::string& folder, const std::string& id, int level) {
    const std::string key = folder + "/" + id + "/" + std::to_string(level);
    auto it = cache().find(key);
    if (it != cache().end()) {
        ++g_hits;
        return it->second;
    }
    engine::ModelPtr found;
    std::string names[2];
    int count = 0;
    if (level > 0) names[count++] = id + "_" + std::to_string(level);
    names[count++] = id;
    for (int i = 0; i < count && !found; ++i) {
        const std::string path = file_of(folder, names[i]);
        if (engine::content().exists(path)) found = engine::Model::load(path);
    }
    // Storing null too means a file that appears later is not noticed for this key.
    cache().emplace(key, found);
    return found;
}

bool ModelLibrary::has_level_model(const std::string& folder, const std::string& id, int level) {
    return engine::content().exists(file_of(folder, id + "_" + std::to_string(level)));
}

float ModelLibrary::height(const engine::Node& node) {
    const engine::Aabb box = engine::subtree_bounds(node);
    return box.empty() ? 0.5f : std::max(box.max.y, 0.5f);
}

int ModelLibrary::cache_hits() { return g_hits; }

}  // namespace eld
