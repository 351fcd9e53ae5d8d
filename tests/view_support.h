#pragma once
// What view tests share: walking a figure's meshes and a monster on a straight route.
#include <memory>
#include <vector>

#include "engine/render/mesh_node.h"
#include "engine/render/node.h"
#include "src/enemies/enemy_logic.h"
#include "src/map/path_line.h"

namespace eld::test {

inline std::vector<engine::MeshNode*> meshes_below(engine::Node& node) {
    std::vector<engine::MeshNode*> out;
    if (auto* m = dynamic_cast<engine::MeshNode*>(&node)) out.push_back(m);
    for (const auto& c : node.children()) {
        auto more = meshes_below(*c);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

// A monster of default stats on a route 30 long.
struct Monster {
    std::shared_ptr<EnemyData> data = std::make_shared<EnemyData>();
    std::shared_ptr<PathLine> path = std::make_shared<PathLine>(std::vector<Vec2>{{0.0f, 0.0f}, {30.0f, 0.0f}});
    std::unique_ptr<EnemyLogic> logic;
    explicit Monster(bool elite = false) {
        logic = std::make_unique<EnemyLogic>(data, path, Vec2(30.0f, 0.0f), 1.0f);
        logic->elite = elite;
    }
};

}  // namespace eld::test
