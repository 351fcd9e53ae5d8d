// A lobbed shot shows its tower: a catapult throws a plain rock in its shot colour, any other
// lobbing tower a glowing ball in that colour.
#include "src/projectiles/presentation/projectile_view.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_node.h"
#include "engine/render/node.h"
#include "src/projectiles/projectile.h"
#include "src/towers/tower_logic.h"

namespace eld {
namespace {

TEST(ProjectileView, LobbedShotIsARockFromACatapultAndAGlowingBallOtherwise) {
    ShapeKit kit;
    engine::Node world;
    const Color shot_color(0.2f, 0.7f, 0.3f, 1.0f);
    for (TowerData::Kind kind : {TowerData::CATAPULT, TowerData::POISON}) {
        auto def = std::make_shared<TowerData>();
        def->kind = kind;
        def->projectile_color = shot_color;
        Projectile shot;
        shot.kind = TowerData::LOB;
        shot.tower = std::make_shared<TowerLogic>(def, Cell(0, 0), Vec2(0.0f));
        ProjectileView view(kit, world, shot);
        ASSERT_EQ(view.root()->children().size(), 1u);
        auto* ball = dynamic_cast<engine::MeshNode*>(view.root()->children()[0].get());
        ASSERT_NE(ball, nullptr);
        const bool catapult = kind == TowerData::CATAPULT;
        EXPECT_EQ(ball->material->emission_energy > 0.0f, !catapult) << kind;
        const Color shown = catapult ? ball->tint : ball->material->emission;
        EXPECT_NEAR(glm::distance(Vec3(shown), Vec3(shot_color)), 0.0f, 1e-4f) << kind;
        // A catapult's rock is larger than a glowing ball.
        EXPECT_NEAR(ball->scale.x, catapult ? 0.48f : 0.32f, 1e-5f);
        view.remove();
    }
}

}  // namespace
}  // namespace eld
