#pragma once
#include <string>

#include "engine/render/model.h"
#include "engine/render/node.h"

namespace eld {

// Optional model files that replace the shape figures: assets/models/<folder>/<id>_<level>.glb or
// <id>.glb (folders "towers", "enemies", "traps", "citadel"). Lookups, misses included, are cached
// for the whole run, so views may ask on every build.
class ModelLibrary {
public:
    static constexpr const char* ROOT = "assets/models/";

    // The model for that folder, id and level (level 0 tries only the file without a level), or null.
    static engine::ModelPtr find(const std::string& folder, const std::string& id, int level = 0);
    // Whether the folder holds the file for exactly this level (not cached).
    static bool has_level_model(const std::string& folder, const std::string& id, int level);
    // Top of every mesh below node in node space, at least 0.5 (also for a node without meshes).
    static float height(const engine::Node& node);
    // Lookups answered from the cache so far (for tests).
    static int cache_hits();
};

}  // namespace eld
