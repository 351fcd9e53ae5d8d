/*
 * Flies single shots from launch to their end and checks where they land and how often they report
 * a hit. Arrows and orbs follow their target and vanish with it; cannonballs and lobbed shots fix
 * their landing point at launch and arrive there regardless. The caller moves the enemy and the
 * shot in separate update calls, so their order within a step matters.
 */
#include "src/projectiles/projectile.h"

#include <gtest/gtest.h>

#include "src/enemies/enemy_data.h"
#include "src/enemies/enemy_logic.h"
#include "src/towers/tower_logic.h"

using namespace eld;

namespace {

// A monster on a straight route along y = 0, and a tower of the given shot style.
struct Shot {
    std::shared_ptr<const PathLine> route =
        std::make_shared<const PathLine>(std::vector<Vec2>{{0.0f, 0.0f}, {40.0f, 0.0f}});
    std::shared_ptr<EnemyData> def = std::make_shared<EnemyData>();
    std::unique_ptr<EnemyLogic> target;
    std::shared_ptr<TowerLogic> tower;
    // Declared after the target and the tower, so it is destroyed before them and does not outlive
    // what it points to.
    Projectile p;
    int arrivals = 0;

    Shot(TowerData::Shot style, float target_distance) {
        def->speed = 1.6f;
        target = std::make_unique<EnemyLogic>(def, route, Vec2(50.0f, 0.0f), 1.0f);
        // The route runs along the x axis from 0, so this distance is also the target's x
        // position.
        target->distance = target_distance;
        auto d = std::make_shared<TowerData>();
        d->shot = style;
        d->splash_radius = {1.2f, 1.2f, 1.2f, 1.2f, 1.2f};
        tower = std::make_shared<TowerLogic>(d, Cell(0, 0), Vec2(0.0f));
        // The callback keeps the address of this Shot, so a Shot must stay where it was built and
        // not be copied or moved.
        p.arrived = [this](Projectile&) { ++arrivals; };
    }
    // Flies in steps of dt until the flight ends; returns the time it took.
    float fly(float dt = 0.01f) {
        float t = 0.0f;
        // The limit of 10 s ends the loop if a flight never finishes. The returned time counts
        // whole steps and can exceed the true flight by up to one dt.
        while (!p.is_done() && t < 10.0f) {
            p.update(dt);
            t += dt;
        }
        return t;
    }
};

}  // namespace

TEST(Projectile, ArrowReachesAStandingTargetAtArrowSpeed) {
    Shot s(TowerData::ARROW, 4.0f);
    s.target->apply_stun(10.0f);
    s.p.launch(Vec3(0.0f, Projectile::HIT_HEIGHT, 0.0f), s.target.get(), s.tower);
    EXPECT_FALSE(s.p.is_lobbed());
    // 4 units in 0.25 s is 16 units per second; the tolerance allows for one step of 0.01 s. Start
    // and hit height are equal, so the path is level.
    EXPECT_NEAR(s.fly(), 0.25f, 0.011f);
    EXPECT_EQ(s.p.status(), Projectile::Status::ARRIVED);
    EXPECT_EQ(s.arrivals, 1);
    EXPECT_EQ(s.p.update(0.1f), Projectile::Status::ARRIVED) << "a finished flight stays finished";
    EXPECT_EQ(s.arrivals, 1);
    EXPECT_NEAR(s.p.hit_centre().x, 4.0f, 1e-4f);
}

TEST(Projectile, OrbFollowsAMovingTarget) {
    Shot s(TowerData::ORB, 3.0f);
    s.p.launch(Vec3(0.0f, Projectile::HIT_HEIGHT, 0.0f), s.target.get(), s.tower);
    while (!s.p.is_done()) {
        // The enemy moves first, so the shot ends on its current position. The other way round it
        // would be up to 1.6 × 0.05 = 0.08 behind.
        s.target->update(0.05f);
        s.p.update(0.05f);
    }
    EXPECT_EQ(s.arrivals, 1);
    EXPECT_NEAR(s.p.position().x, s.target->position().x, 1e-4f);
}

TEST(Projectile, HomingShotVanishesWhenItsTargetDiesOrLeaves) {
    // A dead target is noticed by the shot itself; one that leaves has to be reported through
    // drop_target, since the shot holds only a plain pointer. Neither case may count as a hit.
    for (bool dropped : {false, true}) {
        Shot s(TowerData::ORB, 5.0f);
        s.p.launch(Vec3(0.0f, 0.5f, 0.0f), s.target.get(), s.tower);
        s.p.update(0.1f);
        if (dropped)
            s.p.drop_target(s.target.get());
        else
            s.target->take_damage(1000.0f);
        s.fly();
        EXPECT_EQ(s.p.status(), Projectile::Status::VANISHED);
        EXPECT_EQ(s.arrivals, 0);
    }
}

TEST(Projectile, CannonballLeadsAWalkingTarget) {
    Shot s(TowerData::CANNONBALL, 6.0f);
    s.p.launch(Vec3(0.0f, 0.0f, 0.0f), s.target.get(), s.tower);
    // Aim point at height 0.5: distance sqrt(36 + 0.25), flight about 0.82 s.
    float estimate = std::sqrt(36.25f) / Projectile::BALL_SPEED + 0.15f;
    // The lead is speed times estimated flight time, 1.6 × 0.82 = 1.31. The estimate uses the
    // distance to where the target stands at launch, not to the point it will reach.
    EXPECT_NEAR(s.p.land_point.x, 6.0f + 1.6f * estimate, 1e-3f);
    EXPECT_NEAR(s.p.land_point.x - 6.0f, 1.3f, 0.05f);
    EXPECT_FLOAT_EQ(s.p.splash, 1.2f);
    EXPECT_TRUE(s.p.is_lobbed());
}

TEST(Projectile, StunnedOrAttackingTargetsAreNotLed) {
    for (int how = 0; how < 2; ++how) {
        Shot s(TowerData::LOB, 6.0f);
        if (how == 0)
            s.target->apply_freeze(2.0f);
        else
            s.target->state = EnemyLogic::ATTACKING;
        // The landing point is settled in launch, so the freeze or the attack has to be in place
        // before this call.
        s.p.launch(Vec3(0.0f), s.target.get(), s.tower);
        EXPECT_FLOAT_EQ(s.p.land_point.x, 6.0f) << how;
    }
}

TEST(Projectile, LobbedShotArcsAndLandsEvenAfterItsTargetDied) {
    Shot s(TowerData::LOB, 8.0f);
    s.p.launch(Vec3(0.0f, 1.0f, 0.0f), s.target.get(), s.tower);
    float half = s.p.duration() * 0.5f;
    s.p.update(half);
    float straight = glm::length(s.p.land_point - Vec3(0.0f, 1.0f, 0.0f));
    float mid_height = (1.0f + Projectile::LAND_HEIGHT) * 0.5f;
    // At half time the shot is midway between its start and landing heights, plus an arc of 1.0
    // and 15 % of the straight distance, so longer shots rise higher.
    EXPECT_NEAR(s.p.position().y, mid_height + 1.0f + 0.15f * straight, 1e-3f) << "peak at half time";
    s.target->take_damage(1000.0f);
    s.p.drop_target(s.target.get());
    // The extra millisecond carries the flight past its end in spite of float rounding in the two
    // halves.
    s.p.update(half + 0.001f);
    EXPECT_EQ(s.p.status(), Projectile::Status::ARRIVED);
    EXPECT_EQ(s.arrivals, 1);
    // A lobbed shot hits around its landing point, whereas the arrow above hits where its target
    // stands.
    EXPECT_FLOAT_EQ(s.p.hit_centre().x, s.p.land_point.x);
}
