#pragma once
// A small round for tower tests: a straight route along y = 0 from x = 0 to x = 30, monsters placed
// by distance along it (or on a second route), and the round's list of monster pointers.
#include <memory>
#include <vector>

#include "src/enemies/enemy_data.h"
#include "src/enemies/enemy_logic.h"
#include "src/map/path_line.h"

namespace eld::test {

struct Monster {
    float distance = 0.0f;
    float hp = 30.0f;
    bool flying = false;
    float speed = 1.6f;
    bool undead = false;
    bool heavy = false;
    bool immune_fire = false;
    int rank = 0;
    float lateral = 0.0f;
    // Walk the second route instead (x = 8..12 along y = 2).
    bool second_route = false;
};

class TowerField {
public:
    std::shared_ptr<const PathLine> route =
        std::make_shared<const PathLine>(std::vector<Vec2>{{0.0f, 0.0f}, {30.0f, 0.0f}});
    std::shared_ptr<const PathLine> second =
        std::make_shared<const PathLine>(std::vector<Vec2>{{8.0f, 2.0f}, {12.0f, 2.0f}});
    std::vector<std::unique_ptr<EnemyLogic>> owned;
    std::vector<EnemyLogic*> list;

    EnemyLogic& add(const Monster& m) {
        auto def = std::make_shared<EnemyData>();
        def->max_hp = m.hp;
        def->flying = m.flying;
        def->speed = m.speed;
        def->undead = m.undead;
        def->heavy = m.heavy;
        def->immune_fire = m.immune_fire;
        def->rank = m.rank;
        auto e = std::make_unique<EnemyLogic>(def, m.second_route ? second : route, Vec2(40.0f, 0.0f), 1.0f, 1.0f,
                                              m.lateral);
        e->distance = m.distance;
        list.push_back(e.get());
        owned.push_back(std::move(e));
        return *owned.back();
    }
    void add_all(const std::vector<Monster>& ms) {
        for (const auto& m : ms) add(m);
    }
    int index_of(const EnemyLogic* e) const {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == e) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace eld::test
